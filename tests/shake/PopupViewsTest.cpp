/*
 * Puts the shake pop-ups into a window and checks their geometry, titles, callbacks and dismissal.
 * The fixture builds the window and an empty page, show() hangs a pop-up on that page's view and
 * runs the events, and each test then measures or taps the laid-out buttons. A pop-up added this
 * way is not known to PopupPresenter, so the dismissal test that expects a removal presents its
 * pop-up instead. The view whose look depends on a kind is run through a table of cases.
 */
#include "AppTest.h"
#include "UiTest.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PopupPresenter.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shake/JQXShakeAdvViewController.h"
#include "shake/JQXShakePopupViews.h"

#include <memory>

namespace {

// The views in a window of their own, so taps land as a finger's would.
class PopupViewsTest : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = std::make_unique<ui::Window>();
        page = new ui::ViewController;
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        test::processEvents();
    }
    void TearDown() override {
        // The window goes first, so its widgets are destroyed while the environment set up by the
        // base class still stands.
        window.reset();
        AppTest::TearDown();
    }
    template <typename V> V *show(V *v) {
        // setParent hides a widget in Qt, so show() has to come after it. The page's view then
        // owns the pop-up and no test deletes one.
        v->setParent(page->view());
        v->show();
        test::processEvents();
        return v;
    }
    // A button's frame in the coordinates of the pop-up that holds it.
    static QRectF inView(ui::Button *button, QWidget *popup) {
        // mapTo climbs through however many views lie between the two, but the pop-up must be an
        // ancestor of the button.
        return QRectF(button->mapTo(popup, QPoint(0, 0)), button->size());
    }

    std::unique_ptr<ui::Window> window;
    QPointer<ui::ViewController> page;
};

TEST_F(PopupViewsTest, BoxFoundButtonsSitAThirdAboveTheBottom) {
    auto *popup = show(new PopupView);
    const QRectF upper = inView(popup->sureBtn(), popup);
    EXPECT_NEAR(upper.height(), 30, 1.5); // frames snap to whole points
    // On a 568-point screen a third of the height is 189.33; less 20, the button's bottom lies
    // 169.33 above the pop-up's.
    EXPECT_NEAR(popup->height() - upper.bottom(), 568 / 3.0 - 20, 1.5);
    EXPECT_NEAR(upper.center().x(), popup->width() / 2.0, 1);
    EXPECT_NEAR(upper.width(), 320 / 3.0, 1.5);
    const QRectF lower = inView(popup->leaveBtn(), popup);
    EXPECT_NEAR(lower.top() - upper.bottom(), 20, 1);
    EXPECT_EQ(popup->sureBtn()->currentTitle(), QStringLiteral("确  定"));
    EXPECT_EQ(popup->leaveBtn()->currentTitle(), QStringLiteral("离  开"));
    EXPECT_DOUBLE_EQ(popup->alpha(), 0.7);
    // The picture leaves 10 points free on both sides of a 320-point width: 10 + 300 + 10.
    EXPECT_EQ(popup->backImageview()->frame(), QRectF(10, 20, 300, 533));
}

TEST_F(PopupViewsTest, UnsetCallbacksLeaveButtonsInert) {
    auto *popup = show(new PopupView);
    EXPECT_TRUE(test::tap(popup->sureBtn()));
    EXPECT_TRUE(test::tap(popup->leaveBtn()));
    int sure = 0;
    // A block set after the pop-up is on screen still takes effect, and the earlier tap is not
    // made up for: the count is 1, not 2.
    popup->setSureClickBlock([&] { ++sure; });
    EXPECT_TRUE(test::tap(popup->sureBtn()));
    EXPECT_EQ(sure, 1);
}

TEST_F(PopupViewsTest, NothingFoundReportsOneLeaveAndEveryContinue) {
    auto *popup = show(new PopViewNo);
    int leaves = 0;
    int continues = 0;
    popup->setClickLeaveBlock([&](ui::Button *) { ++leaves; });
    popup->setClickContinueBlock([&](ui::Button *button) {
        EXPECT_EQ(button, popup->continueBtn());
        ++continues;
    });
    // Both buttons get two taps, but only the first on leave may reach its block, while continue
    // passes on both.
    EXPECT_TRUE(test::tap(popup->leaveBtn()));
    EXPECT_TRUE(test::tap(popup->leaveBtn()));
    EXPECT_TRUE(test::tap(popup->continueBtn()));
    EXPECT_TRUE(test::tap(popup->continueBtn()));
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(continues, 2);
    EXPECT_TRUE(popup->clickContinue());
    const QRectF upper = inView(popup->continueBtn(), popup);
    // 189.33 less 50 puts the bottom of the upper button 139.33 above the pop-up's.
    EXPECT_NEAR(popup->height() - upper.bottom(), 568 / 3.0 - 50, 1);
}

TEST_F(PopupViewsTest, DismissOnAViewAddedStraightToAPageDismissesNothing) {
    auto *popup = show(new PopViewNo);
    auto *reward = new JQXShakeAdvViewController(QString(), 0, 0, page);
    popup->setParentVC(reward);
    popup->dismissAction();
    // Leaves time for a delayed or animated removal to show itself before the pop-up is checked.
    advance(1000);
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(PopupViewsTest, DismissTakesDownWhatTheParentPresented) {
    // Not put up with show(): dismissAction works on what the parent controller has presented, so
    // the presenter must know this pop-up.
    auto *popup = new PopupView;
    popup->setParentVC(page);
    int dismissed = 0;
    ui::PopupPresenter::present(page, popup, ui::PopupAnimation::Fade, [&] { ++dismissed; });
    advance(ui::PopupPresenter::kAnimationMs);
    EXPECT_EQ(ui::PopupPresenter::popupView(page), popup);
    popup->dismissAction();
    advance(ui::PopupPresenter::kAnimationMs);
    // Asks the presenter rather than the pop-up, which may be gone once its dismissal has run.
    EXPECT_EQ(ui::PopupPresenter::popupView(page), nullptr);
    EXPECT_EQ(dismissed, 1);
}

struct KindCase {
    const char *name;
    const char *kind;
    bool ruleShown;
    const char *fuelTitle;
    qreal fuelBottomFromBottom; // on a 568-point screen
};
// Lets a failure message name the case. It must stay in the namespace of KindCase, where
// GoogleTest finds it by argument lookup.
void PrintTo(const KindCase &c, std::ostream *os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// beside the fixture's.
class RedpaperKindTest : public PopupViewsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(RedpaperKindTest, KindChoosesPictureAndButtons) {
    auto *popup = show(new JQXRedpaperView);
    popup->setIsM(QString::fromUtf8(GetParam().kind));
    test::processEvents();
    EXPECT_EQ(popup->ruleBtn()->isVisible(), GetParam().ruleShown);
    EXPECT_EQ(popup->fuelBtn()->currentTitle(), QString::fromUtf8(GetParam().fuelTitle));
    // Both formulas in the table give 119.33 (189.33 - 20 - 50 and 189.33 - 70), so this button
    // keeps its place whatever the kind.
    EXPECT_NEAR(popup->height() - inView(popup->fuelBtn(), popup).bottom(), GetParam().fuelBottomFromBottom, 1);
    int rules = 0;
    int fuels = 0;
    popup->setRuleClickBlock([&] { ++rules; });
    popup->setFuelClickBlock([&] { ++fuels; });
    EXPECT_TRUE(test::tap(popup->fuelBtn()));
    // A hidden rule button is not tapped, and its count then has to stay 0.
    if (GetParam().ruleShown) {
        EXPECT_TRUE(test::tap(popup->ruleBtn()));
    }
    EXPECT_EQ(fuels, 1);
    EXPECT_EQ(rules, GetParam().ruleShown ? 1 : 0);
}

// Kind "1": the upper button's bottom 169.3 above, the lower one 20 + 30 below it.
INSTANTIATE_TEST_SUITE_P(Kinds, RedpaperKindTest,
                         ::testing::Values(KindCase{"Reward", "1", true, "离开", 568 / 3.0 - 20 - 50},
                                           KindCase{"Emptied", "2", false, "加油", 568 / 3.0 - 70},
                                           KindCase{"Unknown", "7", false, "加油", 568 / 3.0 - 70}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
