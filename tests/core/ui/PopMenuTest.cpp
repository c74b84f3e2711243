/*
 * Wraps a content view with one row button in a pop-up menu and shows it at a given place over the
 * window. Tests then tap inside or outside the panel, move the menu into a page, or dim what lies
 * behind it. A tap on the cover closes the menu: the delegate is told while it is still on screen,
 * and the deletion follows once events run. The content belongs to the menu and goes with it.
 */
#include "ViewsFixture.h"

#include "core/ui/views/HMPopMenu.h"
#include "core/ui/views/StretchableImageView.h"
#include "platform/ui/Button.h"

#include <QPointer>

namespace test {
namespace {

// Notes what the menu looked like when it told its delegate.
struct Watcher : HMPopMenuDelegate {
    void popMenuDidDismissed(HMPopMenu *menu) override {
        told = true;
        // The state is read inside the call, since the menu may be gone by the time the test
        // looks.
        menuStillShown = menu && menu->isVisible() && menu->parentWidget() != nullptr;
    }
    bool told = false;
    bool menuStillShown = false;
};

class PopMenuTest : public ViewsTest {
protected:
    void open(const QRectF &rect) {
        // Made without a parent, because the menu takes it in and deletes it along with itself.
        content = new ui::View;
        content->setObjectName(QStringLiteral("menuContentView"));
        row = new ui::Button(QStringLiteral("设置"), content);
        row->setGeometry(0, 0, 100, 30);
        row->addAction([this] { rowTapped = true; });
        menu = new HMPopMenu(content);
        // Set before the menu is shown, so a dismissal at whatever moment reaches the watcher.
        menu->setDelegate(&watcher);
        menu->showInRect(rect);
    }
    // The menu and its parts delete themselves on closing, so guarded pointers let a test ask
    // whether they are gone.
    QPointer<HMPopMenu> menu;
    QPointer<ui::View> content;
    QPointer<ui::Button> row;
    Watcher watcher;
    bool rowTapped = false;
};

TEST_F(PopMenuTest, ShowsTheContentInsetInThePanelOverTheWindow) {
    open(QRectF(175, 0, 140, 100));
    EXPECT_EQ(menu->parentWidget(), window.get());
    EXPECT_EQ(menu->geometry(), window->rect());
    EXPECT_EQ(menu->cover()->geometry(), menu->rect());
    EXPECT_EQ(menu->container()->geometry(), QRect(175, 0, 140, 100));
    EXPECT_EQ(content->parentWidget(), menu->container());
    // The insets are 5 on the left and right, 12 at the top and 8 at the bottom: 140 - 10 = 130
    // wide and 100 - 20 = 80 high.
    EXPECT_EQ(content->geometry(), QRect(5, 12, 130, 80));
    EXPECT_FALSE(menu->container()->image().isNull());
}

TEST_F(PopMenuTest, TapOutsideClosesAndTellsTheDelegateFirst) {
    open(QRectF(175, 0, 140, 100));
    // The panel spans x from 175 to 315 and ends at y = 100, so this point lies well outside it.
    ASSERT_TRUE(tapAt(menu->cover(), QPointF(40, 400)));
    EXPECT_TRUE(watcher.told);
    EXPECT_TRUE(watcher.menuStillShown);
    processEvents();
    // Read only after events have run, as the menu outlives the call to its delegate.
    EXPECT_FALSE(menu);
    EXPECT_FALSE(rowTapped);
}

TEST_F(PopMenuTest, TapsInsideThePanelStayThere) {
    open(QRectF(175, 0, 140, 100));
    // The panel's margin, outside the content view.
    ASSERT_TRUE(tapAt(menu->container(), QPointF(2, 50)));
    // Choosing a row runs its action but does not close the menu; a page that wants it closed
    // calls dismiss().
    ASSERT_TRUE(tap(row));
    EXPECT_TRUE(rowTapped);
    processEvents();
    EXPECT_TRUE(menu);
    EXPECT_FALSE(watcher.told);
}

TEST_F(PopMenuTest, PageMovesTheMenuIntoItsView) {
    open(QRectF(10, 0, 140, 100));
    menu->moveToView(page());
    EXPECT_EQ(menu->parentWidget(), page());
    // Qt hides a widget when it gets a new parent, so the menu has to be shown again after the
    // move.
    EXPECT_TRUE(menu->isVisible());
    ASSERT_TRUE(tap(row));
    EXPECT_TRUE(rowTapped);
    menu->dismiss();
    processEvents();
    EXPECT_FALSE(menu);
    // The content is deleted with the menu, so a page must not keep a plain pointer to it.
    EXPECT_FALSE(content);
}

// A page under a navigation bar and over a tab bar is shorter than the window: the
// menu and its cover fit the page, and the panel keeps its place from the page's top.
TEST_F(PopMenuTest, MovedIntoAShorterPageTheMenuFitsIt) {
    auto *shorter = new ui::View(page());
    // Takes 64 off the top and 49 off the bottom of the page.
    shorter->setGeometry(0, 64, page()->width(), page()->height() - 64 - 49);
    shorter->show();
    open(QRectF(175, 0, 140, 100));
    menu->moveToView(shorter);
    EXPECT_EQ(menu->geometry(), shorter->rect());
    EXPECT_EQ(menu->cover()->geometry(), menu->rect());
    EXPECT_EQ(menu->container()->geometry(), QRect(175, 0, 140, 100));
    // The cover must still take taps just above the lower edge of the shorter page.
    ASSERT_TRUE(tapAt(menu->cover(), QPointF(40, shorter->height() - 10)));
    EXPECT_TRUE(watcher.told);
}

TEST_F(PopMenuTest, DimBackgroundDarkensTheCover) {
    open(QRectF(10, 0, 140, 100));
    menu->setDimBackground(true);
    // Three tenths of full opacity, rounded to a whole alpha value.
    EXPECT_EQ(menu->cover()->backgroundColor().alpha(), qRound(255 * 0.3));
    menu->setDimBackground(false);
    EXPECT_EQ(menu->cover()->backgroundColor().alpha(), 0);
}

} // namespace
} // namespace test
