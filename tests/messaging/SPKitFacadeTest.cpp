/*
 * Drives a facade of its own against the fake kit, from start-up and sign-in to profile answers,
 * pushes and the feedback desk, up to sign-out and the facade's end. The fixture sets the
 * application keys and installs the fakes before it builds the facade; a test then starts the
 * facade, signs in where it needs to, and plays the kit's part through the fake services. Delays
 * run on the clock that advance() moves, which lets tests check them to the millisecond. The
 * parameterised fixtures add tables of cases to the common one, and each case's name becomes part
 * of the test's name.
 */
#include "AppTest.h"
#include "UiTest.h"

#include "kits/Kits.h"
#include "kits/im/FakeIMService.h"
#include "kits/im/ui/IMConversationViewController.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <optional>

using kits::IMConversationClass;

namespace {

// Two different values, so that a test can tell which of them the kit was started with.
const QString kFirstKey = QStringLiteral("23245218");
const QString kOtherKey = QStringLiteral("60026702");

class SPKitFacadeTest : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        platform::Settings::instance().setOverride(QStringLiteral("kits/imAppKey"), kFirstKey);
        platform::Settings::instance().setOverride(QStringLiteral("kits/imAppKeyOther"), kOtherKey);
        fakes = kits::Kits::instance().useFakes();
        // An instance of its own, not the shared one: a test can destroy it, and no handlers or
        // credentials carry over to the next test.
        facade = std::make_unique<SPKitFacade>();
        // The window is looked up at each call, so a test may create it after the facade, or not
        // at all, in which case the hook gives null.
        facade->hooks().window = [this] { return window.get(); };
    }
    void TearDown() override {
        // The facade ends while the window and the fakes it works with still exist.
        facade.reset();
        window.reset();
        kits::Kits::instance().reset();
        AppTest::TearDown();
    }

    kits::FakeIMLoginService &login() { return fakes.im->login(); }
    // For tests that need a kit object. Those whose start code leaves none call the facade
    // directly, because the assertion here would fail.
    void start() {
        facade->callThisInDidFinishLaunching();
        ASSERT_NE(facade->imKit(), nullptr);
    }
    // The main tab frame, its first tab a navigation controller.
    ui::NavigationController *showTabFrame() {
        window = std::make_unique<ui::Window>();
        auto *tabs = new ui::TabBarController();
        auto *nav = new ui::NavigationController(new ui::ViewController());
        tabs->setViewControllers({nav, new ui::ViewController()});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        return nav;
    }

    // What the sign-in callbacks reported. Each field starts out unset, so a callback that never
    // ran can be told from one that did.
    struct SignIn {
        bool prelogined = false;
        bool succeeded = false;
        std::optional<rx::Error> failed;
    };
    // The callbacks hold a reference to `out` and may run long after this returns, for instance
    // from completeLogin(), so the SignIn has to outlive everything that can still answer.
    void signIn(SignIn &out, const QString &id = QStringLiteral("13800000000"),
                const QString &password = QStringLiteral("pw123456")) {
        facade->callThisAfterISVAccountLoginSuccessWithIMLoginId(
            id, password, [&out] { out.prelogined = true; }, [&out] { out.succeeded = true; },
            [&out](const rx::Error &e) { out.failed = e; });
    }

    kits::FakeKits fakes;
    std::unique_ptr<ui::Window> window;
    std::unique_ptr<SPKitFacade> facade;
};

// Start-up.

TEST_F(SPKitFacadeTest, StartsWithoutAConnectionAndFollowsTheKitsReports) {
    // A facade that has heard nothing from the kit answers 1002; after that it repeats the last
    // status reported, as it came.
    EXPECT_EQ(facade->lastConnectionStatus(), 1002u);
    start();
    SignIn s;
    // The sign-in comes first because it puts in place the status handler that the reports below
    // go to.
    signIn(s);
    login().reportStatus(1001);
    EXPECT_EQ(facade->lastConnectionStatus(), 1001u);
    EXPECT_FALSE(facade->tribeSystemConversation()) << "the tribe-system listener waits for 1004";
    login().reportStatus(1004);
    EXPECT_EQ(facade->lastConnectionStatus(), 1004u);
    ASSERT_TRUE(facade->tribeSystemConversation());
    EXPECT_EQ(facade->tribeSystemConversation(), facade->imKit()->tribeService().tribeSystemConversation());
    login().reportStatus(1007);
    EXPECT_EQ(facade->lastConnectionStatus(), 1007u);
}

// `stored` is the saved environment, with nullopt for nothing saved; `firstKey` says which
// application key is expected for it.
struct EnvironmentCase {
    const char *name;
    std::optional<int> stored;
    bool firstKey;
};

class FacadeEnvironmentTest : public SPKitFacadeTest, public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(FacadeEnvironmentTest, TheStoredEnvironmentPicksTheApplicationKey) {
    const EnvironmentCase &c = GetParam();
    // Has to be written before the launch call, which is when the facade reads it.
    if (c.stored)
        platform::UserDefaults::standard().setObject(*c.stored, QStringLiteral("lastEnvironment"));
    facade->callThisInDidFinishLaunching();
    // Nothing stored counts as environment 1. A stored 0 is a value of its own and not the same as
    // absence: it reaches the kit as 0 and goes with the other key.
    EXPECT_EQ(fakes.im->environment, c.stored.value_or(1));
    // Comparing the whole list also shows that the kit was started exactly once.
    EXPECT_EQ(fakes.im->startedWithKeys, QStringList{c.firstKey ? kFirstKey : kOtherKey});
    EXPECT_FALSE(fakes.im->logEnabled);
}

// The default of 1 and a stored 2 go with the first key; 0, 3 and 5 go with the other.
INSTANTIATE_TEST_SUITE_P(Environments, FacadeEnvironmentTest,
                         ::testing::Values(EnvironmentCase{"Absent", std::nullopt, true},
                                           EnvironmentCase{"Two", 2, true}, EnvironmentCase{"Zero", 0, false},
                                           EnvironmentCase{"Three", 3, false}, EnvironmentCase{"Five", 5, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// `code` is what the fake kit's start returns. `hasKit` and `succeeds` are separate because code
// 100 counts as a success and still leaves the facade without a kit object.
struct StartCase {
    const char *name;
    int code;
    bool hasKit;
    bool succeeds;
};

class FacadeStartTest : public SPKitFacadeTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FacadeStartTest, TheKitsStartResultDecidesWhatFollows) {
    const StartCase &c = GetParam();
    showTabFrame();
    fakes.im->startCode = c.code;
    // One entry for each call of the hook, so the comparison with a one-entry list also shows that
    // the bars are styled only once.
    QStringList ran;
    facade->hooks().applyBarAppearance = [&](const SPBarAppearance &look) {
        ran << QStringLiteral("bars");
        EXPECT_EQ(look.barTintColor, QColor(0x37, 0x36, 0x3b));
        EXPECT_EQ(look.tabBarTintColor, QColor(0x00, 0xb4, 0xff));
    };
    facade->callThisInDidFinishLaunching();
    // Runs whatever the start queued without a delay before the results are read.
    advance(0);

    EXPECT_EQ(facade->imKit() != nullptr, c.hasKit);
    // The facade registers its handlers under its description(), which serves as the key to find
    // them by.
    const bool pushHandled = fakes.im->pushService().handlers().contains(facade->description());
    EXPECT_EQ(pushHandled, c.succeeds);
    if (c.succeeds) {
        EXPECT_EQ(ran, QStringList{QStringLiteral("bars")});
        EXPECT_FALSE(test::currentAlert());
        // The already started case gets this far with a null imKit(), so the delegate can only be
        // checked when there is a kit.
        if (c.hasKit) {
            EXPECT_EQ(facade->imKit()->conversationService().messageLifeDelegate(), facade.get());
        }
    } else {
        EXPECT_TRUE(ran.isEmpty());
        const auto alert = test::currentAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, QStringLiteral("错误"));
        EXPECT_EQ(alert->message, QStringLiteral("SDK初始化失败, 请检查网络后重试"));
        EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("重试")});
        EXPECT_TRUE(test::pressAlertButton(QStringLiteral("重试")));
        advance(0);
        EXPECT_EQ(fakes.im->startedWithKeys.size(), 1); // "重试" only closes it
    }
    if (c.hasKit) {
        EXPECT_TRUE(facade->imKit()->contactService().contactOnlineStatusEnabled());
        EXPECT_EQ(facade->imKit()->uiSettings().avatarCornerRadius, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Results, FacadeStartTest,
                         ::testing::Values(StartCase{"Started", 0, true, true},
                                           StartCase{"AlreadyStarted", 100, false, true},
                                           StartCase{"Failed", 7, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Sign-in.

struct EmptyCredentialsCase {
    const char *name;
    const char *id;
    const char *password;
};

class FacadeEmptyCredentialsTest : public SPKitFacadeTest,
                                   public ::testing::WithParamInterface<EmptyCredentialsCase> {};

TEST_P(FacadeEmptyCredentialsTest, FailsAtOnceWithCodeTwoWithoutAskingTheKit) {
    start();
    SignIn s;
    signIn(s, QLatin1String(GetParam().id), QLatin1String(GetParam().password));
    // No events are processed between the call and this check: the facade refuses empty
    // credentials itself and reports the failure before the sign-in call returns.
    ASSERT_TRUE(s.failed);
    EXPECT_EQ(s.failed->code, 2);
    // The error carries the kit's login domain although the kit was never asked, so callers see
    // one domain for both sources.
    EXPECT_EQ(s.failed->domain, kits::kIMLoginErrorDomain);
    EXPECT_FALSE(s.prelogined);
    EXPECT_TRUE(login().preLogins.isEmpty());
    EXPECT_EQ(login().loginCalls, 0);
    // The settings and listeners are installed all the same.
    EXPECT_TRUE(login().connectionStatusHandlers().contains(facade->description()));
    EXPECT_EQ(facade->imKit()->uiSettings().maxBubbleWidth, 280);
    EXPECT_FALSE(facade->imKit()->conversationService().readFlagEnabled());
}

INSTANTIATE_TEST_SUITE_P(Credentials, FacadeEmptyCredentialsTest,
                         ::testing::Values(EmptyCredentialsCase{"NoPassword", "13800000000", ""},
                                           EmptyCredentialsCase{"NoId", "", "pw123456"},
                                           EmptyCredentialsCase{"Neither", "", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SPKitFacadeTest, ASignInPreLogsInThenSucceedsWhenTheKitAnswers) {
    start();
    SignIn s;
    signIn(s);
    // The fake accepts a pre-login unless told otherwise, and the callback has already run when
    // the call returns.
    EXPECT_TRUE(s.prelogined);
    EXPECT_EQ(login().preLogins, QStringList{QStringLiteral("13800000000")});
    // The kit fetches the credentials through a provider when it logs in; asking it here shows
    // what the real login would be given.
    const kits::IMLoginInfo info = login().askProvider();
    EXPECT_TRUE(info.success);
    EXPECT_EQ(info.loginId, QStringLiteral("13800000000"));
    EXPECT_EQ(info.password, QStringLiteral("pw123456"));
    EXPECT_FALSE(s.succeeded); // asynchronous
    login().completeLogin();
    EXPECT_TRUE(s.succeeded);
    EXPECT_FALSE(s.failed);
}

// `code` 0 means no error, even though an error object is passed along with it. `kitSignedIn` is
// what the kit says about itself when the answer comes, and it outweighs the code.
struct CompletionCase {
    const char *name;
    int code;
    bool kitSignedIn;
    bool succeeds;
};

class FacadeCompletionTest : public SPKitFacadeTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(FacadeCompletionTest, AnErrorFailsTheSignInUnlessTheKitIsSignedInAnyway) {
    const CompletionCase &c = GetParam();
    start();
    // A refused pre-login does not stop the sign-in: its callback stays silent, and the kit's
    // later answer alone decides the outcome.
    login().preLoginAnswer = false;
    SignIn s;
    signIn(s);
    EXPECT_FALSE(s.prelogined);
    // Set before the answer is given, since the facade looks at it while handling that answer.
    login().loggedIn = c.kitSignedIn;
    login().completeLogin(rx::Error{QStringLiteral("kits.im"), c.code, {}});
    EXPECT_EQ(s.succeeded, c.succeeds);
    // Together with the line above: exactly one of the two outcomes is reported, never both and
    // never neither.
    EXPECT_EQ(s.failed.has_value(), !c.succeeds);
    if (s.failed) {
        EXPECT_EQ(s.failed->code, c.code);
    }
}

// Code 7 appears twice: with the kit signed out it is a failure, with the kit signed in the same
// code ends as a success.
INSTANTIATE_TEST_SUITE_P(Completions, FacadeCompletionTest,
                         ::testing::Values(CompletionCase{"NoError", 0, false, true},
                                           CompletionCase{"Refused", 7, false, false},
                                           CompletionCase{"RefusedButSignedIn", 7, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SPKitFacadeTest, RepeatedSignInsKeepOneStatusHandlerAndTheLatestCredentials) {
    start();
    SignIn first, second;
    signIn(first, QStringLiteral("13800000000"), QStringLiteral("old"));
    signIn(second, QStringLiteral("13800000000"), QStringLiteral("new"));
    // Both sign-ins register under the same description(), so the second handler has to replace
    // the first; two would report each status change twice.
    EXPECT_EQ(login().connectionStatusHandlers().keys().count(facade->description()), 1);
    // The provider is asked after both sign-ins and has to give the newer password, not the one it
    // was first set up with.
    EXPECT_EQ(login().askProvider().password, QStringLiteral("new"));
}

TEST_F(SPKitFacadeTest, WithoutAKitObjectASignInAsksNothingAndAnswersNothing) {
    // With this code the start leaves imKit() null, so neither the sign-in nor the sign-out below
    // has a kit to ask.
    fakes.im->startCode = 100;
    facade->callThisInDidFinishLaunching();
    SignIn s;
    signIn(s);
    EXPECT_EQ(login().loginCalls, 0);
    // None of the callbacks runs, the failure one included, so a caller cannot count on an answer
    // when there is no kit.
    EXPECT_FALSE(s.prelogined || s.succeeded || s.failed);
    facade->callThisBeforeISVAccountLogout();
    EXPECT_EQ(login().logoutCalls, 0);
}

TEST_F(SPKitFacadeTest, SignOutAsksTheKitAndKeepsTheHandlers) {
    start();
    SignIn s;
    signIn(s);
    facade->callThisBeforeISVAccountLogout();
    EXPECT_EQ(login().logoutCalls, 1);
    // Signing out ends the session only; the handler and the kit object stay for the next sign-in.
    EXPECT_TRUE(login().connectionStatusHandlers().contains(facade->description()));
    EXPECT_NE(facade->imKit(), nullptr);
}

// Profile providers.

TEST_F(SPKitFacadeTest, TheCustomConversationProviderAnswersOnlyForTheTribeSystemEntry) {
    start();
    SignIn s;
    signIn(s);
    const auto &providers = facade->imKit()->profileProviders();
    ASSERT_TRUE(providers.customConversation);
    std::optional<kits::IMProfileItem> entry, other;
    providers.customConversation(QStringLiteral("imcustomSPTribeSystem"), [&](bool ok, const kits::IMProfileItem &i) {
        if (ok)
            entry = i;
    });
    // Unlike the callback above, this one stores whatever it gets, even with a false result.
    // `other` staying empty therefore shows that the provider did not call back at all for an
    // unknown id.
    providers.customConversation(QStringLiteral("imcustomOther"),
                                 [&](bool, const kits::IMProfileItem &i) { other = i; });
    // Read without moving the clock: this provider answers within the call, while the tribe
    // provider takes its time.
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->displayName, QStringLiteral("群系统信息"));
    EXPECT_EQ(entry->avatarName, QStringLiteral("demo_group_120"));
    EXPECT_FALSE(other);
}

TEST_F(SPKitFacadeTest, TheTribeProviderAnswersTwoSecondsLaterWithTheTribesPicture) {
    start();
    const QImage head = SPUtil::picture(QStringLiteral("IMTribeHread"));
    // Two null images compare equal, so without this check a missing picture would let the last
    // comparison pass.
    ASSERT_FALSE(head.isNull());
    SignIn s;
    signIn(s);
    std::optional<kits::IMProfileItem> item;
    facade->imKit()->profileProviders().tribe(kits::IMTribe{QStringLiteral("t1"), QStringLiteral("老乡群"), {}, 1},
                                              [&](bool, const kits::IMProfileItem &i) { item = i; });
    // One millisecond short of the delay, then exactly on it, which pins down both ends.
    advance(SPKitFacade::kTribeProfileDelayMs - 1);
    EXPECT_FALSE(item);
    advance(1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->displayName, QStringLiteral("老乡群"));
    EXPECT_EQ(item->avatar, head);
}

// Pushes.

struct PushCase {
    const char *name;
    bool launching;
    // 0 is active, 1 inactive and 2 in the background, as in the desk's cases further down.
    int applicationState;
    const char *conversationId;
    IMConversationClass cls;
    bool tabFrame;
    // Whether the conversation shows before any time passes. `opensLater` means only after the
    // launch delay, and both false means that the push is ignored.
    bool opensAtOnce;
    bool opensLater;
};

class FacadePushTest : public SPKitFacadeTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(FacadePushTest, OpensThePushedConversationInTheFirstTab) {
    const PushCase &c = GetParam();
    // Without a tab frame this is null and opened() stays empty; that case checks that a delivery
    // gets by when there is no first tab.
    ui::NavigationController *firstTab = c.tabFrame ? showTabFrame() : nullptr;
    if (!c.tabFrame) {
        window = std::make_unique<ui::Window>();
        window->setRootViewController(new ui::NavigationController(new ui::ViewController()));
    }
    start();
    // Evaluated anew at each call, because the page on top can change as the clock moves.
    auto opened = [&]() -> QString {
        auto *page =
            firstTab ? qobject_cast<kits::IMConversationViewController *>(firstTab->topViewController()) : nullptr;
        return page ? page->conversationId() : QString();
    };
    fakes.im->pushService().deliver(
        kits::IMPushResult{c.launching, c.applicationState, QLatin1String(c.conversationId), c.cls});
    EXPECT_EQ(!opened().isEmpty(), c.opensAtOnce);
    advance(SPKitFacade::kLaunchPushDelayMs - 1);
    EXPECT_EQ(!opened().isEmpty(), c.opensAtOnce) << "a launching push waits its full time";
    advance(1);
    EXPECT_EQ(!opened().isEmpty(), c.opensAtOnce || c.opensLater);
    if (!opened().isEmpty()) {
        // The page's id is built from the class and the pushed id: "t1" of a tribe becomes
        // "tribe:t1", and "u1" of a person becomes "p2p:u1".
        const QString prefix = c.cls == IMConversationClass::Tribe ? QStringLiteral("tribe:") : QStringLiteral("p2p:");
        EXPECT_EQ(opened(), prefix + QLatin1String(c.conversationId));
        EXPECT_EQ(firstTab->viewControllers().size(), 2) << "the tab's first page and the conversation";
    }
}

// WhileActive and Launching both have state 0, so the launching flag alone makes the difference
// between being ignored and opening after the delay. NoConversationId, NoClass and NoTabFrame each
// change one field of Background, which shows that each is needed for the page to open.
INSTANTIATE_TEST_SUITE_P(
    Pushes, FacadePushTest,
    ::testing::Values(PushCase{"Background", false, 2, "u1", IMConversationClass::P2P, true, true, false},
                      PushCase{"InactiveTribe", false, 1, "t1", IMConversationClass::Tribe, true, true, false},
                      PushCase{"WhileActive", false, 0, "u1", IMConversationClass::P2P, true, false, false},
                      PushCase{"Launching", true, 0, "t1", IMConversationClass::Tribe, true, false, true},
                      PushCase{"NoConversationId", false, 2, "", IMConversationClass::P2P, true, false, false},
                      PushCase{"NoClass", false, 2, "u1", IMConversationClass::None, true, false, false},
                      PushCase{"OtherClass", false, 2, "c1", IMConversationClass::Other, true, false, false},
                      PushCase{"NoTabFrame", false, 2, "u1", IMConversationClass::P2P, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The feedback desk's answers.

struct DeskCase {
    const char *name;
    int applicationState; // 0 active
    int answers;          // how often the desk speaks
    int feedbackPages;    // on the first tab afterwards
};

class FacadeDeskTest : public SPKitFacadeTest, public ::testing::WithParamInterface<DeskCase> {};

TEST_P(FacadeDeskTest, TheDesksAnswerOpensOneFeedbackPageInTheFirstTabUnlessTheProgramIsActive) {
    const DeskCase &c = GetParam();
    ui::NavigationController *firstTab = showTabFrame();
    start();
    // Signs the fake kit in directly, without going through the facade's sign-in and its
    // callbacks.
    login().signInAs(QStringLiteral("13800000000"));
    for (int i = 0; i < c.answers; ++i) {
        facade->imKit()->feedbackService().deskSpoke(c.applicationState);
        test::processEvents();
        // Lets the page's transition finish, so that a second answer meets a feedback page that is
        // already showing.
        advance(ui::ViewController::kTransitionMs + 10);
    }
    // The whole stack is counted, not just the page on top, so a second feedback page would be
    // noticed wherever it lies.
    int pages = 0;
    for (ui::ViewController *page : firstTab->viewControllers())
        pages += qobject_cast<kits::IMFeedbackViewController *>(page) ? 1 : 0;
    EXPECT_EQ(pages, c.feedbackPages);
}

// AgainWhileItShows lets the desk speak twice and still expects one page: the second answer must
// not push another.
INSTANTIATE_TEST_SUITE_P(States, FacadeDeskTest,
                         ::testing::Values(DeskCase{"Active", 0, 1, 0}, DeskCase{"Inactive", 1, 1, 1},
                                           DeskCase{"Background", 2, 1, 1}, DeskCase{"AgainWhileItShows", 2, 2, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SPKitFacadeTest, RegisteringThePushHandlerAgainReplacesIt) {
    ui::NavigationController *firstTab = showTabFrame();
    start();                         // registers it once
    facade->exampleHandleAPNSPush(); // and the launch registers it again
    fakes.im->pushService().deliver(kits::IMPushResult{false, 2, QStringLiteral("u1"), IMConversationClass::P2P});
    // If both registrations were kept, the one push would open two conversations and the stack
    // would hold three pages.
    EXPECT_EQ(firstTab->viewControllers().size(), 2) << "opened once";
    EXPECT_EQ(fakes.im->pushService().handlers().keys(), QStringList{facade->description()});
}

TEST_F(SPKitFacadeTest, APushWaitingForTheLaunchIsDroppedWhenTheFacadeEnds) {
    ui::NavigationController *firstTab = showTabFrame();
    start();
    fakes.im->pushService().deliver(kits::IMPushResult{true, 0, QStringLiteral("u1"), IMConversationClass::P2P});
    // The delayed opening is still pending at this point. It must not outlive the facade, or it
    // would run on a destroyed object once the clock reaches the delay.
    facade.reset();
    advance(SPKitFacade::kLaunchPushDelayMs);
    // The full delay has passed and the window is still there, so an opening that had survived
    // would have added a second page.
    EXPECT_EQ(firstTab->viewControllers().size(), 1);
}

} // namespace
