// The web pages under the page's own bar, on the real web engine.
#include "AppTest.h"
#include "ChildProcess.h"
#include "ShellFixture.h"
#include "UiTest.h"

#include "app/JQXTableBarController.h"
#include "core/ui/pages/JQXMyInfoHTML5ViewController.h"
#include "core/ui/pages/JQXWebViewController.h"
#include "me/JQXUserAgreementViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

#include <QPointer>

#include <memory>

namespace test {
namespace {

// An upper bound for waits on the real engine; waitUntil() returns as soon as its condition holds.
constexpr int kWebLimitMs = 30000;

class WebPagesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = std::make_unique<ui::Window>();
        opener = new ui::ViewController;
        nav = new ui::NavigationController(opener);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        processEvents();
    }
    // The window and the events its end leaves behind are dealt with before the base fixture goes
    // down.
    void TearDown() override {
        window.reset();
        processEvents();
        AppTest::TearDown();
    }

    // Moves the clock over the whole animated transition, so that a test meets the page at rest.
    void push(ui::ViewController *page) {
        nav->pushViewController(page, true);
        advance(ui::ViewController::kTransitionMs);
    }

    std::unique_ptr<ui::Window> window;
    // The bottom of the stack. Seeing it on top again is how the tests know that a page was left.
    ui::ViewController *opener = nullptr;
    ui::NavigationController *nav = nullptr;
};

TEST_F(WebPagesTest, AgreementShowsTheLocalPageUnderItsBar) {
    auto *page = new JQXUserAgreementViewController;
    push(page);
    NavigatonBarView *bar = page->navigationBarView();
    EXPECT_EQ(bar->titleLabel()->text(), "用户协议");
    EXPECT_FALSE(bar->leftButton()->isHidden());

    ui::WebView *web = page->webView();
    ASSERT_TRUE(web);
    // The web view begins below the page's own bar, 64 down, and takes the full width.
    EXPECT_EQ(web->y(), 64);
    EXPECT_EQ(web->width(), page->view()->width());
    bool loaded = false;
    bool ok = false;
    // Connected after the push, so the load must still be running at this point; a signal sent
    // earlier would be missed and the wait would run to its limit. Recording the outcome apart
    // from the arrival lets a failed load end the wait and be reported as such.
    QObject::connect(web, &ui::WebView::loadFinished, web, [&](bool success) {
        loaded = true;
        ok = success;
    });
    ASSERT_TRUE(waitUntil([&] { return loaded; }, kWebLimitMs));
    EXPECT_TRUE(ok);
    // This title comes from the loaded document and differs from the bar's "用户协议", so it shows
    // that the page's content really arrived.
    EXPECT_EQ(web->title(), "云朵狸用户注册协议");

    QPointer<JQXUserAgreementViewController> guard(page);
    ASSERT_TRUE(tap(bar->leftButton()));
    advance(ui::ViewController::kTransitionMs);
    EXPECT_EQ(nav->topViewController(), opener);
}

TEST_F(WebPagesTest, AFailedLoadOffersRetryOrLeaving) {
    auto *page = new JQXWebViewController;
    // Nothing listens on port 1: every load fails.
    page->setUrl(QStringLiteral("http://127.0.0.1:1/merchant"));
    push(page);

    // Without a title the bar still shows the back arrow and an empty bold title.
    NavigatonBarView *bar = page->navigationBarView();
    EXPECT_EQ(bar->titleLabel()->text(), QString());
    EXPECT_TRUE(bar->titleLabel()->font().bold());
    EXPECT_FALSE(bar->leftButton()->isHidden());
    // The page draws its own bar, so the navigation controller's bar is hidden, yet its colour is
    // still set and checked.
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(nav->navigationBar()->barTintColor(), QColor(236, 97, 79));

    ASSERT_TRUE(waitUntil([] { return currentAlert().has_value(); }, kWebLimitMs));
    const auto alert = currentAlert();
    EXPECT_EQ(alert->title, "提示");
    EXPECT_EQ(alert->message, "加载失败，点击确定重试");
    EXPECT_EQ(alert->buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));

    // "确定" tries the same address again, which fails again.
    ASSERT_TRUE(pressAlertButton(QStringLiteral("确定")));
    EXPECT_EQ(nav->topViewController(), page);
    // The page is still on top after "确定", and a second alert shows that the retry led to another
    // failed load.
    ASSERT_TRUE(waitUntil([] { return currentAlert().has_value(); }, kWebLimitMs));

    ASSERT_TRUE(pressAlertButton(QStringLiteral("取消")));
    advance(ui::ViewController::kTransitionMs);
    EXPECT_EQ(nav->topViewController(), opener);
}

// The shell starts without the web engine: the module is mapped when the first page
// that shows the web is opened, in a fresh process.
class WebEngineStartChild : public ShellTest {};

TEST_F(WebEngineStartChild, TheTabBarComesWithoutTheEngine) {
    // The other tests here open web pages and so map the engine into their process. The check that
    // it is absent means something only in a process of its own.
    YD_CHILD_PROCESS_ONLY();
    const QString engine = QStringLiteral("libQt6WebEngineCore");
    // With the guide marked as seen, the launch goes on to the tab bar, which the assertion below
    // requires.
    guideAlreadySeen();
    launchAndAwaitVersion();
    ASSERT_TRUE(qobject_cast<JQXTableBarController *>(root()));
    EXPECT_FALSE(hasMappedLibrary(engine));

    auto page = std::make_unique<JQXMyInfoHTML5ViewController>();
    page->setUrlString(QStringLiteral("about:blank"));
    ASSERT_TRUE(page->view());
    ASSERT_TRUE(page->myWebView());
    // Also proves the probe: if the library name were wrong, the earlier check for its absence
    // would pass for no reason.
    EXPECT_TRUE(hasMappedLibrary(engine));
}

// The child test is chosen by its full name as a string, so renaming the suite or the test means
// changing it here too. The child's output is printed when it fails.
TEST(WebEngineStart, TheShellStartsWithoutTheEngine) {
    const ChildResult child = runChildTest(QStringLiteral("WebEngineStartChild.TheTabBarComesWithoutTheEngine"));
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
}

} // namespace
} // namespace test
