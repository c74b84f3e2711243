/*
 * Exercises the tab bar frame from its tabs and badge to the login gate and the new-box request.
 * Each test builds the frame through showTabBar(), which gives it a window and waits until no
 * request is in flight. A session, server fault or unread count that the frame must meet on
 * creation is set before that call; taps, count changes and posted notifications come after it.
 * Results are read from the controllers, the tip on screen and the server's record of requests.
 */
#include "ShellFixture.h"

#include "account/JQXStartLoginViewController.h"
#include "app/JQXTableBarController.h"
#include "core/Notifications.h"
#include "core/net/NetworkCall.h"
#include "kits/im/FakeIMService.h"
#include "me/JQXMyAccountViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"

namespace {

// The whole text is compared, so even its ASCII comma has to match what the app shows.
const QString kTabBarNetworkTip = QStringLiteral("请检查您的网络,稍后再试");

// A tab bar in a window of its own, its unread count from the shared facade started on
// the fake messaging kit.
class TabBarTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SPKitFacade::sharedInstance().callThisInDidFinishLaunching();
        // conversations() dereferences imKit() without a check. A fatal failure here keeps the
        // test body from running, so no test gets that far without a kit.
        ASSERT_TRUE(SPKitFacade::sharedInstance().imKit());
        useStandIn();
    }
    void TearDown() override {
        // Members are destroyed only after TearDown() has returned, so without this reset the
        // window would outlive the shell that the base class takes down.
        tabWindow.reset();
        ShellTest::TearDown();
    }

    // The result is a plain pointer into tabWindow's content, and a second call in the same test
    // replaces that window. The wait uses EXPECT because a function that returns a value cannot
    // use ASSERT.
    JQXTableBarController *showTabBar() {
        tabWindow = std::make_unique<ui::Window>();
        auto *tabs = new JQXTableBarController;
        tabWindow->setRootViewController(tabs);
        tabWindow->makeKeyAndVisible();
        // Start-up work that is still queued gets its turn first. If no request had gone out yet,
        // the wait below would be satisfied at once.
        test::processEvents();
        // The first tab's pages load; their answers come before a test moves the clock.
        EXPECT_TRUE(test::waitUntil([] { return net::requestsInFlight() == 0; }));
        test::processEvents();
        return tabs;
    }
    // The index has to name an existing tab: value() gives null outside the list, and that null
    // would be dereferenced here.
    ui::TabBarItem *item(JQXTableBarController *tabs, int index) {
        return tabs->viewControllers().value(index)->tabBarItem();
    }
    kits::IMConversationService &conversations() {
        return SPKitFacade::sharedInstance().imKit()->conversationService();
    }

    std::unique_ptr<ui::Window> tabWindow;
};

// The five tabs as the frame lays them out.
struct TabCase {
    // Becomes the suffix of the generated test name, so it must be unique in its table and hold
    // only characters that GoogleTest accepts there.
    const char *name;
    int index;
    QString title;
    // Compared with the class name in the meta-object, so a subclass of the expected page does not
    // match.
    const char *rootClass;
    QString image;
    QString selectedImage;
    bool barHidden;
};

class TabLayoutTest : public TabBarTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabLayoutTest, EachTabIsANavigationControllerAroundItsFeature) {
    JQXTableBarController *tabs = showTabBar();
    const TabCase &c = GetParam();
    // A missing tab and a controller of another type both end as null here, so the assertion below
    // reports them instead of a crash.
    auto *nav = qobject_cast<ui::NavigationController *>(tabs->viewControllers().value(c.index));
    ASSERT_TRUE(nav);
    ASSERT_TRUE(nav->topViewController());
    // STREQ compares the characters; EQ on two C strings would compare their addresses.
    EXPECT_STREQ(nav->topViewController()->metaObject()->className(), c.rootClass);
    EXPECT_EQ(nav->tabBarItem()->title(), c.title);
    EXPECT_EQ(nav->isNavigationBarHidden(), c.barHidden);
    for (const QString &picture : {c.image, c.selectedImage})
        EXPECT_FALSE(platform::Resources::imagePath(picture).isEmpty()) << picture.toStdString() << " is missing";
    // The loop above shows that the table's names resolve to pictures; these two lines show that
    // the tab's item has been given pictures.
    EXPECT_FALSE(nav->tabBarItem()->image().isNull());
    EXPECT_FALSE(nav->tabBarItem()->selectedImage().isNull());
    EXPECT_TRUE(test::findByText(tabs->tabBar(), c.title)) << "no tab titled " << c.title.toStdString();
}

// The picture names follow the resources letter for letter, "selectd" and "tababr" included. A
// name that resolves to no path fails the test.
INSTANTIATE_TEST_SUITE_P(
    Tabs, TabLayoutTest,
    ::testing::Values(
        TabCase{"Rez", 0, QStringLiteral("rez"), "JQXHomeFeelHappyViewController",
                QStringLiteral("tabbar_homefeel_unselect"), QStringLiteral("tabbar_homefeel_selectd"), false},
        TabCase{"Diz", 1, QStringLiteral("diz"), "JQXFriendCircleViewController",
                QStringLiteral("tabbar_friendship_unselect"), QStringLiteral("tabbar_friendship_selected"), false},
        TabCase{"Hometaste", 2, QStringLiteral("家乡味"), "JQXHometasteController",
                QStringLiteral("tabbar_hometaste_unselect"), QStringLiteral("tabbar_hometaste_selected"), false},
        TabCase{"Zod", 3, QStringLiteral("zod"), "JQXCityGroupViewController", QStringLiteral("tabbar_peach_nor"),
                QStringLiteral("tababr_peach_green"), true},
        TabCase{"Mine", 4, QStringLiteral("关于我"), "JQXMyAccountViewController",
                QStringLiteral("tabbar_mine_unselect"), QStringLiteral("tabbar_mine_selected"), true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TabBarTest, FrameStartsOnRezInGreenWithTheAccountPageReady) {
    JQXTableBarController *tabs = showTabBar();
    EXPECT_EQ(tabs->selectedIndex(), int(JQXTableBarController::kRezTab));
    EXPECT_EQ(tabs->tabBar()->tintColor(), QColor(0x09, 0xba, 0x07));
    EXPECT_EQ(tabs->tabBar()->unselectedItemTintColor(), QColor(53, 53, 53));
    EXPECT_EQ(tabs->shopController(), tabs->viewControllers().value(0));
    auto *mineNav = qobject_cast<ui::NavigationController *>(tabs->viewControllers().value(4));
    auto *mine = qobject_cast<JQXMyAccountViewController *>(mineNav->topViewController());
    ASSERT_TRUE(mine);
    // The account tab is never selected here, so its view model has to be in place once the frame
    // is up, not only when the page is first chosen.
    EXPECT_TRUE(mine->viewModel());
}

// The "diz" badge follows the messaging kit's total unread count.
struct BadgeCase {
    const char *name;
    int count;
    // An empty string means that no badge is shown, which is what a count of 0 must give.
    QString badge;
};

class UnreadBadgeTest : public TabBarTest, public ::testing::WithParamInterface<BadgeCase> {};

// The count goes to 3 before the row's value, so each row tests a change. From 3 to 0 the badge
// must be cleared, and from 3 to 7 it must read "7", not the sum "10".
TEST_P(UnreadBadgeTest, ShowsTheCountWithoutCap) {
    JQXTableBarController *tabs = showTabBar();
    conversations().setTotalUnreadCount(3);
    conversations().setTotalUnreadCount(GetParam().count);
    EXPECT_EQ(item(tabs, JQXTableBarController::kDizTab)->badgeValue(), GetParam().badge);
    EXPECT_TRUE(item(tabs, JQXTableBarController::kRezTab)->badgeValue().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Counts, UnreadBadgeTest,
                         ::testing::Values(BadgeCase{"None", 0, QString()}, BadgeCase{"Seven", 7, QStringLiteral("7")},
                                           BadgeCase{"HundredTwenty", 120, QStringLiteral("120")}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TabBarTest, NewTabBarShowsMessagesThatAlreadyWait) {
    // The count is set while no tab bar exists and does not change afterwards, so the frame has to
    // pick up the current total itself instead of waiting for the next change.
    conversations().setTotalUnreadCount(4);
    JQXTableBarController *tabs = showTabBar();
    EXPECT_EQ(item(tabs, JQXTableBarController::kDizTab)->badgeValue(), QStringLiteral("4"));
}

// Choosing "rez" needs a session; the keyboard toolbar is off only on "diz".
struct SelectCase {
    const char *name;
    // The tab selected in code before the tap. In each row it differs from the tapped tab, so the
    // tap is a real switch.
    int from;
    int to;
    bool loggedIn;
    bool presentsLogin;
    // The toolbar state expected after the tap; its opposite is set beforehand.
    bool toolbar;
};

class TabSelectionTest : public TabBarTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(TabSelectionTest, GatesRezAndSwitchesTheKeyboardToolbar) {
    const SelectCase &c = GetParam();
    // The session is stored before the frame is built, because the first tab already looks at it
    // while loading.
    test::storeSession(c.loggedIn ? test::Session{} : test::Session{QString()});
    JQXTableBarController *tabs = showTabBar();
    // Built without a session, the first tab asks for a login at once; only the tap counts here.
    if (tabs->presentedViewController()) {
        // A login page left over from start-up would be taken below for one that the tap
        // presented. It is closed without animation and the events are run before the tap.
        tabs->dismissViewController(false);
        test::processEvents();
    }
    tabs->setSelectedIndex(c.from);
    // Starting from the opposite value means that only the tap can make the check pass:
    // "DizWithoutSession" expects false and so starts from true. This comes after
    // setSelectedIndex(), so that selecting the first tab cannot overwrite it.
    KeyboardManager::sharedManager().setEnableAutoToolbar(!c.toolbar);

    ASSERT_TRUE(test::tap(tabs->tabBar()->itemView(c.to)));

    // Holds for the gated row too: without a session, tapping "rez" still ends on index 0, with
    // the login presented over it.
    EXPECT_EQ(tabs->selectedIndex(), c.to);
    EXPECT_EQ(KeyboardManager::sharedManager().enableAutoToolbar(), c.toolbar);
    auto *nav = qobject_cast<ui::NavigationController *>(tabs->presentedViewController());
    EXPECT_EQ(bool(nav), c.presentsLogin);
    if (nav) {
        EXPECT_TRUE(qobject_cast<JQXStartLoginViewController *>(nav->topViewController()));
    }
}

// "DizWithoutSession" and "ZodAfterDiz" also run without a session and expect no login, which
// shows that the gate belongs to "rez" and not to tab changes in general.
INSTANTIATE_TEST_SUITE_P(Taps, TabSelectionTest,
                         ::testing::Values(SelectCase{"RezWithoutSession", 2, 0, false, true, true},
                                           SelectCase{"RezWithSession", 2, 0, true, false, true},
                                           SelectCase{"DizWithoutSession", 0, 1, false, false, false},
                                           SelectCase{"HometasteAfterDiz", 1, 2, true, false, true},
                                           SelectCase{"ZodAfterDiz", 1, 3, false, false, true},
                                           SelectCase{"MineAfterDiz", 1, 4, true, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The new-box count on "NOTIFICATION_CHANGE_BOX". The service holds its answer back, so
// a request that went out shows up as the network tip once the request layer gives up.
struct BoxCase {
    const char *name;
    bool loggedIn;
    bool memoryWarning;
    // Empty where no request may go out.
    QString tip;
};

class BoxCountTest : public TabBarTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxCountTest, AsksOnlyWithASessionAndUntilAMemoryWarning) {
    const BoxCase &c = GetParam();
    test::storeSession(c.loggedIn ? test::Session{} : test::Session{QString()});
    // With a slow answer, a request that was sent still ends in a visible tip, and one that was
    // never sent leaves none.
    server().setFault(QStringLiteral("main/packet/newpacket"), server::Fault{server::FaultKind::Slow});
    JQXTableBarController *tabs = showTabBar();
    if (c.memoryWarning)
        tabs->didReceiveMemoryWarning();

    platform::NotificationCenter::defaultCenter().post(notifications::kChangeBox);
    // Has to reach past the request layer's time limit, or the "TransportFailure" row would find
    // no tip yet. That row also gives the two silent rows their meaning, since it shows that this
    // wait is long enough.
    advance(10000);

    EXPECT_EQ(test::currentTipText(), c.tip);
}

INSTANTIATE_TEST_SUITE_P(Changes, BoxCountTest,
                         ::testing::Values(BoxCase{"WithoutSession", false, false, QString()},
                                           BoxCase{"AfterMemoryWarning", true, true, QString()},
                                           BoxCase{"TransportFailure", true, false, kTabBarNetworkTip}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TabBarTest, BoxCountSendsTheTokenAndShowsARefusal) {
    test::Session session;
    // The token comes from the server itself and is stored before the frame is built, so the same
    // value can be looked for in the request below.
    session.token = server().issueTokenForTesting(QStringLiteral("13800138000"));
    test::storeSession(session);
    server().setFault(QStringLiteral("main/packet/newpacket"),
                      server::Fault{server::FaultKind::Refusal, QStringLiteral("宝箱服务繁忙"), 20001});
    showTabBar();

    platform::NotificationCenter::defaultCenter().post(notifications::kChangeBox);

    ASSERT_TRUE(test::waitUntil([] { return !test::currentTipText().isEmpty(); }));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("宝箱服务繁忙"));
    // This is a copy of the list, so the iterators found in it stay valid even if further requests
    // arrive.
    const auto requests = server().requests();
    auto sent = std::find_if(requests.cbegin(), requests.cend(),
                             [](const auto &r) { return r.route() == QLatin1String("main/packet/newpacket"); });
    ASSERT_NE(sent, requests.cend());
    const auto token = std::find_if(sent->query.cbegin(), sent->query.cend(),
                                    [](const auto &pair) { return pair.first == QLatin1String("token"); });
    ASSERT_NE(token, sent->query.cend());
    EXPECT_EQ(token->second, session.token);
}

} // namespace
