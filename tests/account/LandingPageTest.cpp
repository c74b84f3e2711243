/*
 * Checks the landing page's missing bar, its two links and its button layout in a window of the
 * test's own. Each test calls show() itself, which makes the page the root of a navigation
 * controller, so a test can change settings before anything is built. Taps and pops only start a
 * transition, so settle() has to run before the navigation stack is examined. The link and layout
 * suites reuse this set-up and run once per table row.
 */
#include "AppTest.h"
#include "UiTest.h"

#include "account/JQXLoginViewController.h"
#include "account/JQXRegisterViewController.h"
#include "account/JQXRegisterViewModel.h"
#include "account/JQXStartLoginViewController.h"
#include "account/JQXStartLoginViewModel.h"
#include "core/ui/pages/NavigatonBarView.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <QPointer>

#include <memory>

namespace {

// The landing page first in a navigation controller of a window of its own.
class LandingPageTest : public test::AppTest {
protected:
    // Drops the window first and processes events before the base class tears down, so whatever
    // the window's end has queued still runs in a complete application.
    void TearDown() override {
        window.reset();
        test::processEvents();
        AppTest::TearDown();
    }
    // Kept out of SetUp() because the layout test must override the screen height before the page
    // exists.
    void show() {
        window = std::make_unique<ui::Window>();
        page = new JQXLoginViewController;
        nav = new ui::NavigationController(page);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        test::processEvents();
    }
    void settle() { advance(ui::ViewController::kTransitionMs); }
    ui::Button *button(const QString &name) { return test::find<ui::Button>(page->view(), name); }

    std::unique_ptr<ui::Window> window;
    // The page and its controller are only watched here; the window's root controller keeps them
    // alive, and both pointers clear when they go.
    QPointer<JQXLoginViewController> page;
    QPointer<ui::NavigationController> nav;
};

TEST_F(LandingPageTest, ShowsNoBarAndHasNoWayBack) {
    show();
    EXPECT_TRUE(nav->isNavigationBarHidden());
    ASSERT_TRUE(page->navigationBarView());
    EXPECT_FALSE(page->navigationBarView()->isVisible());
    EXPECT_FALSE(page->navigationBarView()->leftButton()->isVisible());
    // The hidden button can't be tapped, so its handler is called directly. The page is the first
    // on the stack and must stay on top.
    page->leftButtonClick();
    settle();
    EXPECT_EQ(nav->topViewController(), page.data());
    EXPECT_TRUE(page->closeInteractiveGesture());
    for (const char *name : {"logoImageView", "advertImageView"}) {
        auto *picture = test::find<ui::ImageView>(page->view(), QString::fromLatin1(name));
        ASSERT_TRUE(picture) << name;
        EXPECT_FALSE(picture->image().isNull()) << name;
        // Compares centres with a tolerance of one point, because whole-number positions can't
        // centre odd widths exactly. A picture 101 wide in a 320 wide view starts at 109, which
        // puts its centre at 159.5 instead of 160.
        EXPECT_NEAR(picture->x() + picture->width() / 2.0, page->view()->width() / 2.0, 1.0) << name;
    }
}

// Each tap pushes a new page with a new view model; coming back shows the page again
// without any bar.
struct LinkCase {
    const char *name;
    QString button;
    // Compared as text with the class name from the page's meta object, so it must match the C++
    // class exactly.
    const char *pageClass;
};

class LandingLinkTest : public LandingPageTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    // Answers null for a page of another kind, which fails the checks on the model. The common
    // QObject type lets the test compare the models of either page.
    QObject *viewModelOf(ui::ViewController *vc) {
        if (auto *login = qobject_cast<JQXStartLoginViewController *>(vc))
            return login->viewModel();
        if (auto *reg = qobject_cast<JQXRegisterViewController *>(vc))
            return reg->viewModel();
        return nullptr;
    }
};

TEST_P(LandingLinkTest, EveryTapPushesANewPage) {
    const LinkCase &c = GetParam();
    show();
    ASSERT_TRUE(test::tap(button(c.button)));
    settle();
    // Guarded pointers matter here: once the first page is freed they turn null, so a second page
    // that happens to get the same address is not mistaken for the first.
    QPointer<ui::ViewController> first = nav->topViewController();
    ASSERT_TRUE(first);
    EXPECT_STREQ(first->metaObject()->className(), c.pageClass);
    QPointer<QObject> firstModel = viewModelOf(first);
    EXPECT_TRUE(firstModel);
    // The landing page is covered by now, so isVisible() would be false whatever the bar's own
    // state. isVisibleTo() asks whether the bar would show if the page's view did.
    EXPECT_TRUE(page->navigationBarView()->isVisibleTo(page->view()))
        << "the page shows its own bar again as it leaves";

    nav->popViewController(true);
    settle();
    EXPECT_EQ(nav->topViewController(), page.data());
    EXPECT_FALSE(page->navigationBarView()->isVisible());
    EXPECT_TRUE(nav->isNavigationBarHidden());

    ASSERT_TRUE(test::tap(button(c.button)));
    settle();
    ui::ViewController *second = nav->topViewController();
    EXPECT_NE(second, first.data());
    EXPECT_STREQ(second->metaObject()->className(), c.pageClass);
    EXPECT_TRUE(viewModelOf(second));
    EXPECT_NE(viewModelOf(second), firstModel.data());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LandingLinkTest,
    ::testing::Values(LinkCase{"Login", QStringLiteral("loginButton"), "JQXStartLoginViewController"},
                      LinkCase{"Register", QStringLiteral("registerButton"), "JQXRegisterViewController"}),
    [](const auto &info) { return std::string(info.param.name); });

// "登录" sits 350/568 of the screen height down; the buttons keep their height and gap.
struct ScreenCase {
    const char *name;
    int height;
    // The expected top in whole points. For a height of 667, 350 * 667 / 568 is 411.003, hence
    // 411; for 568 it is exactly 350.
    int loginTop;
};

class LandingLayoutTest : public LandingPageTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LandingLayoutTest, ButtonsFollowTheScreenHeight) {
    // Has to come before show(), since the page takes its layout from the screen height when it is
    // built.
    platform::Settings::instance().setOverride(QStringLiteral("screen/height"), QString::number(GetParam().height));
    show();
    ui::Button *login = button(QStringLiteral("loginButton"));
    ui::Button *signUp = button(QStringLiteral("registerButton"));
    ASSERT_TRUE(login && signUp);
    // Margins of 35 on both sides of a 320 wide screen leave a width of 250. The second button
    // starts 60 lower, which is the height of 40 plus a gap of 20, so at 667 it lies at 471.
    EXPECT_EQ(login->geometry(), QRect(35, GetParam().loginTop, 320 - 70, 40));
    EXPECT_EQ(signUp->geometry(), QRect(35, GetParam().loginTop + 60, 320 - 70, 40));
    EXPECT_EQ(login->currentTitle(), QStringLiteral("登录"));
    EXPECT_EQ(signUp->currentTitle(), QStringLiteral("注册"));
}

INSTANTIATE_TEST_SUITE_P(Screens, LandingLayoutTest,
                         ::testing::Values(ScreenCase{"DesignHeight", 568, 350}, ScreenCase{"TallerScreen", 667, 411}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
