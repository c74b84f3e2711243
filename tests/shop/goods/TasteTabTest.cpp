// The "家乡味" tab: the login gate on its first showing only, the two titles that follow
// the pager (switching at exactly half a page), and the region picture's band that
// opens the goods grid.
#include "GoodsTest.h"

#include "account/JQXStartLoginViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "shop/goods/JQXBackControllerController.h"
#include "shop/goods/JQXHTFreshViewController.h"
#include "shop/goods/JQXHTTasteViewController.h"
#include "shop/goods/JQXHometasteController.h"

namespace goods_test {
namespace {

// Drives the tab by taps and scroll offsets and reads the outcome from the page's own buttons,
// headers and pager. What comes first decides the result: logInAs() before showTasteTab() keeps
// the gate away, the other order brings it up over the page. root() looks the page up again at
// every call, so it gives null while another page is on show. The pager tests start logged in,
// which leaves nothing lying over the page they touch.
class TasteTab : public GoodsTest {
protected:
    JQXHometasteController *root() const { return tastePage<JQXHometasteController>(); }
    // Both casts must hold: a navigation controller is presented and a login page is on top of it.
    // With nothing presented, or another kind of page, qobject_cast gives null and the answer is
    // false.
    bool gateShown() const {
        auto *nav = qobject_cast<ui::NavigationController *>(tabs()->presentedViewController());
        return nav && qobject_cast<JQXStartLoginViewController *>(nav->topViewController());
    }
    void closeGate() {
        tabs()->dismissViewController(false);
        settle();
    }
    // Selects another tab, then "家乡味" again by its item.
    void comeBack() {
        // Leaving for another tab first makes the following showTasteTab() a second showing of the
        // page.
        tabs()->setSelectedIndex(JQXTableBarController::kMineTab);
        settle();
        showTasteTab();
    }
};

TEST_F(TasteTab, WithoutASessionTheGateComesOnTheFirstShowingOnly) {
    showTasteTab();
    ASSERT_TRUE(gateShown());
    // The pages are built beneath it all the same.
    ASSERT_TRUE(root());
    EXPECT_TRUE(root()->backController()->isViewLoaded());
    EXPECT_TRUE(root()->freshController()->isViewLoaded());
    closeGate();

    // The second showing still has no session, so a gate that looked at the session alone would
    // come up again here. The third has one and must stay free of it too.
    comeBack();
    EXPECT_FALSE(gateShown());
    logInAs();
    comeBack();
    EXPECT_FALSE(gateShown());
}

TEST_F(TasteTab, WithASessionNoGateComes) {
    logInAs();
    showTasteTab();
    EXPECT_FALSE(gateShown());
    ASSERT_TRUE(root());
    // The first title goes with headscroll and the second with headview; the pager tests below
    // expect the same pairs.
    EXPECT_TRUE(root()->back()->isSelected());
    EXPECT_FALSE(root()->shop()->isSelected());
    EXPECT_TRUE(root()->headscroll()->isVisible());
    EXPECT_FALSE(root()->headview()->isVisible());
}

struct Offset {
    const char *name;
    // A fraction of the pager's width: 0.5 on a pager 400 wide is an offset of 200.
    qreal shareOfPage;
    bool second;
};

class TasteTabPager : public TasteTab, public ::testing::WithParamInterface<Offset> {};

TEST_P(TasteTabPager, TheTitlesSwitchAtExactlyHalfAPage) {
    logInAs();
    showTasteTab();
    ui::ScrollView *pager = root()->tableScroll();
    // Goes to three quarters first, so the second title is selected and the offset under test is a
    // real change. Otherwise "Start" would set 0 on a pager already at 0 and pass with no scroll
    // handling. On a width of 400 the pager stands at 300, then 199.6 must switch back and 200
    // must not.
    pager->setContentOffset(QPointF(pager->width() * 0.75, 0));
    pager->setContentOffset(QPointF(pager->width() * GetParam().shareOfPage, 0));
    const bool second = GetParam().second;
    EXPECT_EQ(root()->shop()->isSelected(), second);
    EXPECT_EQ(root()->back()->isSelected(), !second);
    EXPECT_EQ(root()->headview()->isVisible(), second);
    EXPECT_EQ(root()->headscroll()->isVisible(), !second);
}

// 0.499 and 0.5 enclose the boundary: the second title belongs to offsets at or above half. The
// name ends up in the test's name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Pager, TasteTabPager,
                         ::testing::Values(Offset{"Start", 0, false}, Offset{"JustShortOfHalf", 0.499, false},
                                           Offset{"ExactlyHalf", 0.5, true}, Offset{"Whole", 1, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TasteTab, TheTitlesJumpWithoutAnimation) {
    logInAs();
    showTasteTab();
    ui::ScrollView *pager = root()->tableScroll();
    // Tapping the title that is already selected must leave the pager at 0.
    ASSERT_TRUE(test::tap(root()->back()));
    EXPECT_EQ(pager->contentOffset(), QPointF(0, 0));
    ASSERT_TRUE(test::tap(root()->shop()));
    EXPECT_EQ(pager->contentOffset(), QPointF(root()->view()->width(), 0)) << "no animation to wait for";
    EXPECT_TRUE(root()->shop()->isSelected());
    EXPECT_TRUE(test::findByText(root()->freshController()->view(), JQXHTFreshViewController::kNotice));
    ASSERT_TRUE(test::tap(root()->back()));
    EXPECT_EQ(pager->contentOffset(), QPointF(0, 0));
    EXPECT_TRUE(root()->back()->isSelected());
}

TEST_F(TasteTab, TheWholeBandOfTheRegionPictureOpensTheGridAndTheSlogansDoNot) {
    logInAs();
    showTasteTab();
    JQXBackControllerController *first = root()->backController();
    QWidget *slogan = test::findByText(first->view(), QStringLiteral("点击地域进入商场"));
    ASSERT_TRUE(slogan);
    // The slogan lets the touch through to the page, which does nothing with it.
    ASSERT_TRUE(test::tapAt(first->view(), slogan->geometry().center()));
    settle();
    EXPECT_EQ(tastePage<JQXHometasteController>(), root());

    // Beside the picture, at the left edge of the band.
    ui::Button *band = first->regionButton();
    // Shows that x = 2 inside the band lies left of the picture, so the next tap can't open the
    // grid by way of the picture itself.
    EXPECT_LT(band->x() + 2, first->mapImageView()->x());
    ASSERT_TRUE(test::tapAt(band, QPointF(2, band->height() / 2.0)));
    settle();
    auto *grid = tastePage<JQXHTTasteViewController>();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->viewModel());
    EXPECT_FALSE(tabs()->tabBar()->isVisible()) << "the grid hides the tab bar";
    awaitAnswers();
}

} // namespace
} // namespace goods_test
