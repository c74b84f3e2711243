// A start with the session kept in the desktop's keyring (a gnome-keyring-daemon of the
// test's own on the private session bus app_tests runs on), or moving between the
// keyring and the file: the window's first frame never waits for the keyring, and once
// it has answered the program shows what a logged-in start shows.
#include "KeyringDaemon.h"
#include "ShellFixture.h"

#include "account/JQXStartLoginViewController.h"
#include "app/JQXTableBarController.h"
#include "core/session/SessionSecrets.h"
#include "kits/im/FakeIMService.h"
#include "platform/ui/ProgressHUD.h"

namespace {

enum class Stored { File, Keyring };
// What the keyring does at the next start.
enum class AtStart { Answers, AnswersLate, TurnedAway, NotRunning };

struct StartCase {
    const char *name;
    Stored stored;
    AtStart atStart;
    bool loggedIn;
    bool inKeyringAfter;
};
void PrintTo(const StartCase &c, std::ostream *os) {
    *os << c.name;
}

class KeyringStart : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "run under tests/desktop/session-bus.sh";
        guideAlreadySeen();
        useStandIn();
        SessionSecrets::instance().resetForTesting();
    }
    void TearDown() override {
        daemon.stop();
        SessionSecrets::instance().resetForTesting();
        ShellTest::TearDown();
    }
    void keyringUse(const char *use) {
        platform::Settings::instance().setOverride(QStringLiteral("keyring/use"), QLatin1String(use));
    }
    // Logs a new account in; its token and messaging password as stored.
    void logIn() {
        ASSERT_TRUE(registerAndLogIn(QStringLiteral("13700137001"), QStringLiteral("peach_2026")));
        token = JQXUserInfoManagerShared::sharedInstance().readToken();
        password = JQXUserInfoManagerShared::sharedInstance().readLoginPwd();
        ASSERT_FALSE(token.isEmpty());
        ASSERT_FALSE(password.isEmpty());
    }
    // The program ends; the next start knows only what was stored.
    void quit() {
        delegate.reset();
        test::processEvents();
        SessionSecrets::instance().resetForTesting();
        platform::UserDefaults::resetForTesting();
    }
    // Launches and waits for the window's first frame.
    void launchToFirstFrame() {
        launch();
        bool framed = false;
        ui::Window::afterFirstFrame([&framed] { framed = true; });
        ASSERT_TRUE(test::waitUntil([&] { return framed; }));
    }
    JQXTableBarController *tabs() const { return qobject_cast<JQXTableBarController *>(root()); }
    bool loginPageShown() const {
        return window() && !window()->findChildren<JQXStartLoginViewController *>().isEmpty();
    }
    int keyringTips() const {
        int n = 0;
        for (const ui::ProgressHUD *hud : window()->findChildren<ui::ProgressHUD *>())
            n += hud->title() == AppDelegate::kKeyringAwayTitle;
        return n;
    }
    kits::FakeIMLoginService &imLogin() { return fakes.im->login(); }

    test::KeyringDaemon daemon{dataRoot() + QStringLiteral("/keyring-home")};
    QString token;
    QString password;
};

class KeyringStartTest : public KeyringStart, public ::testing::WithParamInterface<StartCase> {};

TEST_P(KeyringStartTest, ShowsTheTabsAsTheSessionIsAndSignsInToMessaging) {
    const StartCase &c = GetParam();
    ASSERT_TRUE(daemon.start());
    keyringUse(c.stored == Stored::Keyring ? "auto" : "off");
    logIn();
    ASSERT_EQ(SessionSecrets::instance().inKeyring(), c.stored == Stored::Keyring);
    quit();
    keyringUse(c.atStart == AtStart::TurnedAway ? "off" : "auto");
    if (c.atStart == AtStart::NotRunning) {
        ASSERT_TRUE(daemon.stop());
    }
    if (c.atStart == AtStart::AnswersLate)
        daemon.pause();

    launchToFirstFrame();
    if (c.atStart == AtStart::AnswersLate) {
        // The frame is out and the keyring silent: no login page, and no tabs while the
        // session is the keyring's (the file's secrets are the file's until moved).
        EXPECT_EQ(tabs() != nullptr, c.stored == Stored::File);
        EXPECT_FALSE(loginPageShown());
        daemon.resume();
    }
    ASSERT_TRUE(test::waitUntil([&] { return tabs() != nullptr; }));
    bool open = false;
    SessionSecrets::instance().whenOpen([&open] { open = true; });
    ASSERT_TRUE(test::waitUntil([&] { return open; }));
    test::processEvents();

    EXPECT_EQ(loginPageShown(), !c.loggedIn);
    EXPECT_EQ(JQXUserInfoManagerShared::sharedInstance().readToken(), c.loggedIn ? token : QString());
    if (c.loggedIn) {
        ASSERT_TRUE(test::waitUntil([&] { return bool(imLogin().pendingLogin); })) << "the messaging did not sign in";
        EXPECT_EQ(imLogin().askProvider().password, password);
    }
    EXPECT_EQ(keyringTips(), c.atStart == AtStart::NotRunning ? 1 : 0);
    EXPECT_EQ(SessionSecrets::instance().inKeyring(), c.inKeyringAfter);
    EXPECT_EQ(SessionSecrets::instance().waitsForKeyring(), 0) << "a read waited for the keyring";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, KeyringStartTest,
    ::testing::Values(StartCase{"InTheKeyring", Stored::Keyring, AtStart::Answers, true, true},
                      StartCase{"InAKeyringThatAnswersLate", Stored::Keyring, AtStart::AnswersLate, true, true},
                      StartCase{"MovedIntoTheKeyring", Stored::File, AtStart::Answers, true, true},
                      StartCase{"MovedIntoAKeyringThatAnswersLate", Stored::File, AtStart::AnswersLate, true, true},
                      StartCase{"MovedBackToTheFile", Stored::Keyring, AtStart::TurnedAway, true, false},
                      StartCase{"InAKeyringThatDoesNotRun", Stored::Keyring, AtStart::NotRunning, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(KeyringStart, ASessionKeptWhileItsKeyringIsAwayComesBackWithIt) {
    ASSERT_TRUE(daemon.start());
    keyringUse("auto");
    logIn();
    quit();
    ASSERT_TRUE(daemon.stop());
    launchToFirstFrame();
    ASSERT_TRUE(test::waitUntil([&] { return tabs() != nullptr; }));
    test::processEvents();
    EXPECT_TRUE(loginPageShown());
    EXPECT_EQ(keyringTips(), 1);
    // Only the start says it: later reads of the session do not.
    EXPECT_FALSE(JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin());
    test::processEvents();
    EXPECT_EQ(keyringTips(), 1);

    quit();
    ASSERT_TRUE(daemon.start());
    launchToFirstFrame();
    ASSERT_TRUE(test::waitUntil([&] { return tabs() != nullptr; }));
    test::processEvents();
    EXPECT_FALSE(loginPageShown());
    EXPECT_EQ(JQXUserInfoManagerShared::sharedInstance().readToken(), token);
    EXPECT_EQ(keyringTips(), 0);
}

} // namespace
