/*
 * Sends shakes through a shared Shake instance, once from a window's menu action and once by a
 * direct call, and counts what the observers hear. A subscription lasts as long as the bag holding
 * it, so each test's bags must end before another test can rely on the observer count.
 */
#include "AppTest.h"

#include "platform/device/Shake.h"
#include "platform/ui/Window.h"

#include <QAction>

using device::Shake;

namespace test {
namespace {

class ShakeTest : public AppTest {
protected:
    rx::DisposeBag bag;
};

TEST_F(ShakeTest, TheWindowsMenuItemAndATestCallReachEveryObserver) {
    ui::Window window;
    window.makeKeyAndVisible();
    QList<QWidget *> shakenIn;
    int second = 0;
    bag << Shake::instance().observe([&](const Shake::Motion &m) { shakenIn << m.window.data(); });
    bag << Shake::instance().observe([&](const Shake::Motion &) { ++second; });

    QAction *item = Shake::actionOf(&window);
    ASSERT_TRUE(item);
    EXPECT_EQ(item, window.shakeAction());
    EXPECT_EQ(item->text(), QStringLiteral("摇一摇"));
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    EXPECT_EQ(Shake::instance().addActionTo(&window), item) << "one item per window";

    // The action reports its own window and the bare shake() reports a null one, hence {&window,
    // nullptr}.
    item->trigger();
    Shake::instance().shake();
    EXPECT_EQ(shakenIn, (QList<QWidget *>{&window, nullptr}));
    EXPECT_EQ(second, 2);
}

TEST_F(ShakeTest, AnObserverWhoseBagEndedHearsNoMore) {
    int heard = 0;
    {
        rx::DisposeBag pageBag;
        pageBag << Shake::instance().observe([&](const Shake::Motion &) { ++heard; });
        Shake::instance().shake();
    }
    Shake::instance().shake();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Shake::instance().observerCount(), 0u);
}

} // namespace
} // namespace test
