/*
 * Builds and drives the screen that the derived fixtures work on: one window, one tab, one
 * navigation stack, over fake kits and a local server. SetUp installs the kits before the
 * messaging facade starts and shows the window last. A test then calls logIn when it needs a
 * session, hands a page to showRoot, and uses settle for transitions and awaitAnswers for requests
 * still in flight. TearDown takes the same things down in reverse.
 */
#include "FriendsUiTest.h"

#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/im/LocalIMService.h"
#include "messaging/SPKitFacade.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ProgressHUD.h"

namespace friends_test {

void FriendsUiTest::SetUp() {
    ServerTest::SetUp();
    fakes = kits::Kits::instance().useFakes();
    // Read once here, so a derived fixture must set the flag before it calls this SetUp.
    if (localMessaging)
        kits::Kits::instance().setIm(std::make_unique<kits::LocalIMService>());
    SPKitFacade::sharedInstance().callThisInDidFinishLaunching();
    window = std::make_unique<ui::Window>();
    tabs = new ui::TabBarController;
    nav = new ui::NavigationController(new ui::ViewController);
    tabs->setViewControllers({nav});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    test::processEvents();
}

void FriendsUiTest::TearDown() {
    // Pages go while kits and server still exist, and queued events run before the kits are reset.
    window.reset();
    test::processEvents();
    kits::Kits::instance().reset();
    ServerTest::TearDown();
}

void FriendsUiTest::logIn() {
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, server().issueTokenForTesting(kDemoPhone));
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccountId, kDemoAccount);
    JQXUserInfoManagerShared::writeEncrypted(session_key::kUserId, QStringLiteral("10001"));
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAmount, kDemoPhone);
}

void FriendsUiTest::showRoot(ui::ViewController *page) {
    nav->setViewControllers({page});
    settle();
    awaitAnswers();
}

void FriendsUiTest::settle() {
    advance(ui::ViewController::kTransitionMs + 50);
}

void FriendsUiTest::awaitAnswers() {
    // An answer may queue work and start the overlay's fade, so the events and the fade are run
    // after the last request ends.
    EXPECT_TRUE(test::waitUntil([] { return net::requestsInFlight() == 0; }));
    test::processEvents();
    advance(ui::ProgressHUD::kFadeMs + ui::Animation::kFrameMs);
}

void FriendsUiTest::reappearOffline(const char *hostKey) {
    // Set before the page reappears, so that the reload it triggers already uses the unreachable
    // host.
    platform::Settings::instance().setOverride(QLatin1String(hostKey), QStringLiteral("http://127.0.0.1:1/"));
    nav->pushViewController(new ui::ViewController, false);
    settle();
    nav->popViewController(false);
    settle();
    awaitAnswers();
}

ui::ViewController *FriendsUiTest::presentedTop() const {
    // Null covers three cases: no tabs, nothing presented, or a presented controller that is not a
    // navigation controller.
    auto *presented = qobject_cast<ui::NavigationController *>(tabs ? tabs->presentedViewController() : nullptr);
    return presented ? presented->topViewController() : nullptr;
}

} // namespace friends_test
