/*
 * Checks that a window with an autosave name keeps its place from one start to the next, and that
 * a stored place which is unusable changes nothing. Each start() stands for a new run of the
 * program: windows share nothing but the stored defaults. Positions are counted from the available
 * area's corner, so a desktop panel does not shift them.
 */
#include "AppTest.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"

#include <QGuiApplication>
#include <QScreen>

namespace test {
namespace {

class WindowFrameTest : public AppTest {
protected:
    // A program's window, as the program makes it at each start.
    std::unique_ptr<ui::Window> start() {
        auto window = std::make_unique<ui::Window>();
        window->setFrameAutosaveName(QStringLiteral("main"));
        return window;
    }
    QPoint inside(int x, int y) const {
        return QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(x, y);
    }
};

TEST_F(WindowFrameTest, AWindowComesBackWhereItWasClosedOrLastStoodStill) {
    {
        auto window = start();
        window->show();
        window->move(inside(40, 24));
        window->close();
    }
    {
        auto window = start();
        EXPECT_EQ(window->pos(), inside(40, 24)) << "put back where it was closed";
        window->show();
        // A move is written once the window stands still, and the program may end without
        // closing it.
        window->move(inside(12, 8));
        // The window is destroyed after this without a close(), so the delayed write must have
        // stored the place.
        advance(5000);
    }
    EXPECT_EQ(start()->pos(), inside(12, 8));
}

TEST_F(WindowFrameTest, APlaceNoScreenShowsAnyMoreIsLeftToTheDesktop) {
    const QRect screens = QGuiApplication::primaryScreen()->virtualGeometry();
    // With one 1920x1080 screen at 0,0 the first value is "2419,1579", as right() is 1919 and
    // bottom() 1079. The last two cannot be read as a point.
    for (const QString &stored : {QStringLiteral("%1,%2").arg(screens.right() + 500).arg(screens.bottom() + 500),
                                  QStringLiteral("-9000,40"), QStringLiteral("not,a place"), QStringLiteral("40")}) {
        platform::UserDefaults::standard().setString(stored, QStringLiteral("windowFrame main"));
        // A window without an autosave name shows where a window stands when nothing is restored.
        const QPoint before = ui::Window().pos();
        EXPECT_EQ(start()->pos(), before) << stored.toStdString();
    }
}

} // namespace
} // namespace test
