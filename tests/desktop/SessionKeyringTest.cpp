// The session's secrets in the desktop's keyring: a gnome-keyring-daemon of the test's
// own, unlocked with a test password, on the private session bus of session-bus.sh.
#include "AppTest.h"
#include "KeyringDaemon.h"

#include "core/session/JQXAESCryptTool.h"
#include "core/session/JQXLoginModel.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/session/SessionSecrets.h"
#include "platform/foundation/Keyring.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"

#include <QFile>
#include <QJsonObject>
#include <QTimer>

namespace desktop_test {
namespace {

using platform::Keyring;

// Each test drives the session store through logins, reads and simulated restarts while a keyring
// daemon starts, pauses or stops, and checks where the token and password end up. The login fills
// the store, relaunch drops what is held in memory, and the next read has to find the secrets
// again in the keyring or in the defaults file. SessionSecrets and UserDefaults are shared by the
// whole process, so they are reset between simulated runs. The order of login, relaunch and daemon
// start is what sets one scenario apart from another.
const QString kToken = QStringLiteral("tok-4f2a/+=");
const QString kPassword = QStringLiteral("im-pass-77");
const QString kNick = QStringLiteral("蓉城阿妹");

class SessionKeyringTest : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "run under tests/desktop/session-bus.sh";
        // With "auto" the store uses the keyring when one runs and the file otherwise; the
        // override makes this hold whatever the settings say.
        platform::Settings::instance().setOverride(QStringLiteral("keyring/use"), QStringLiteral("auto"));
        SessionSecrets::instance().resetForTesting();
    }
    void TearDown() override {
        // This also runs after tests that started no daemon or had already stopped it, so stop()
        // has to report success in those cases too.
        stopKeyring();
        SessionSecrets::instance().resetForTesting();
        AppTest::TearDown();
    }

    void startKeyring() { ASSERT_TRUE(m_daemon.start()) << "the keyring daemon did not come up"; }
    void stopKeyring() { EXPECT_TRUE(m_daemon.stop()); }

    JQXUserInfoManagerShared &store() { return JQXUserInfoManagerShared::sharedInstance(); }
    void logIn() {
        const QJsonObject resultCode{{QStringLiteral("token"), kToken},
                                     {QStringLiteral("passwd"), kPassword},
                                     {QStringLiteral("nickName"), kNick},
                                     {QStringLiteral("accountId"), QStringLiteral("13800138000")}};
        // The login travels as JSON through the model, with code 10000 outside and the session
        // values nested under resultCode, so the store saves what it would from a parsed answer.
        store().loginSuccessfulSaveData(JQXLoginModel::fromJson(
            QJsonObject{{QStringLiteral("code"), 10000}, {QStringLiteral("resultCode"), resultCode}}));
    }
    // The program starts again: what this run learned is forgotten.
    void relaunch() {
        // Both resets are needed: one forgets where the secrets live, the other drops the loaded
        // defaults, so the next read has to go back to what was stored.
        SessionSecrets::instance().resetForTesting();
        platform::UserDefaults::resetForTesting();
    }
    // The store's place is known (a move between keyring and file is done).
    void awaitOpen() {
        bool open = false;
        SessionSecrets::instance().whenOpen([&open] { open = true; });
        ASSERT_TRUE(test::waitUntil([&] { return open; }));
    }
    void expectSession() {
        EXPECT_EQ(store().readToken(), kToken);
        EXPECT_EQ(store().readLoginPwd(), kPassword);
        EXPECT_EQ(store().readNickName(), kNick);
        EXPECT_EQ(store().readAccountId(), QStringLiteral("13800138000"));
    }
    // Gives the raw bytes on disk, which can show a leftover that the UserDefaults object no
    // longer reports.
    QByteArray defaultsFile() {
        QFile f(platform::UserDefaults::standard().filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // An item is named by its key, a space and the data directory. It has to match the store's own
    // naming, or the logout test would find nothing under a wrong name and pass.
    static QString item(const QLatin1String &key) { return key + QLatin1Char(' ') + platform::Paths::dataDir(); }

    // One daemon object with one home directory serves the whole test, so items outlive a stop
    // followed by a start.
    test::KeyringDaemon m_daemon{dataRoot() + QStringLiteral("/keyring-home")};
};

TEST_F(SessionKeyringTest, WithoutASecretServiceTheSessionStaysInTheFile) {
    logIn();
    expectSession();
    EXPECT_FALSE(SessionSecrets::instance().inKeyring());
    // The raw default is read past the store to show that the file holds ciphertext which the
    // default pass phrase opens.
    const QString stored = platform::UserDefaults::standard().stringForKey(session_key::kAccessToken);
    EXPECT_EQ(JQXAESCryptTool::decrypt(stored), std::optional<QString>(kToken));
}

TEST_F(SessionKeyringTest, AFileSessionMovesIntoTheKeyringOnceOneRunsAndTheFileKeepsNoSecret) {
    logIn();
    // Both ciphertexts are taken before the move, because afterwards the defaults no longer have
    // them and the file could not be searched for the exact bytes.
    const QByteArray tokenCipher =
        platform::UserDefaults::standard().stringForKey(session_key::kAccessToken).toLatin1();
    const QByteArray passwordCipher = platform::UserDefaults::standard().stringForKey(session_key::kPwd).toLatin1();
    relaunch();
    startKeyring();

    // Read from the file while it moves, and from the keyring after.
    expectSession();
    // The checks on the final place have to wait for this; before it the secrets may still be on
    // their way.
    awaitOpen();
    expectSession();
    EXPECT_TRUE(SessionSecrets::instance().inKeyring());
    // The keyring holds the plain UTF-8 token, not the ciphertext that was in the file.
    EXPECT_EQ(Keyring::read(item(session_key::kAccessToken)), std::optional<QByteArray>(kToken.toUtf8()));
    const QByteArray file = defaultsFile();
    EXPECT_FALSE(file.contains(tokenCipher)) << "the token is still in the file";
    EXPECT_FALSE(file.contains(passwordCipher)) << "the password is still in the file";
    EXPECT_FALSE(platform::UserDefaults::standard().contains(session_key::kAccessToken));
    EXPECT_FALSE(platform::UserDefaults::standard().contains(session_key::kPwd));
    // The other values are under the keyring's key now, not the pass phrase's.
    const QString nick = platform::UserDefaults::standard().stringForKey(session_key::kNickName);
    EXPECT_NE(JQXAESCryptTool::decrypt(nick), std::optional<QString>(kNick));

    // The daemon keeps running across this restart, and with both secrets gone from the file they
    // can come from the keyring alone.
    relaunch();
    expectSession();
}

TEST_F(SessionKeyringTest, AReadWhileTheKeyringIsLateWaitsForItsAnswerAndNeverReadsTheFile) {
    startKeyring();
    logIn();
    relaunch();
    // Pausing comes after the relaunch and before the store is asked to open, so the new run finds
    // a daemon that is there but silent.
    m_daemon.pause();
    bool open = false;
    SessionSecrets::instance().whenOpen([&open] { open = true; });
    EXPECT_FALSE(open);
    EXPECT_FALSE(SessionSecrets::instance().isOpen());
    // The keyring answers once the read is waiting.
    QTimer::singleShot(0, [this] { m_daemon.resume(); });

    EXPECT_EQ(store().readToken(), kToken);
    EXPECT_TRUE(open);
    // The single wait belongs to the readToken call; the count is taken before expectSession reads
    // again.
    EXPECT_EQ(SessionSecrets::instance().waitsForKeyring(), 1);
    expectSession();
}

TEST_F(SessionKeyringTest, AKeyringSessionComesBackToTheFileWhenTheKeyringIsTurnedAway) {
    startKeyring();
    logIn();
    EXPECT_TRUE(SessionSecrets::instance().inKeyring());
    EXPECT_FALSE(platform::UserDefaults::standard().contains(session_key::kAccessToken));
    relaunch();
    // Set between the relaunch and the first read, so the new run finds its secrets in a keyring
    // it has been told not to use.
    platform::Settings::instance().setOverride(QStringLiteral("keyring/use"), QStringLiteral("off"));

    expectSession();
    EXPECT_FALSE(SessionSecrets::instance().inKeyring());
    EXPECT_EQ(JQXAESCryptTool::decrypt(platform::UserDefaults::standard().stringForKey(session_key::kAccessToken)),
              std::optional<QString>(kToken));
    // The item may leave the keyring after the reads have returned, so its removal is polled for.
    EXPECT_TRUE(test::waitUntil([&] { return !Keyring::read(item(session_key::kAccessToken)); }))
        << "the keyring let go of the token";
}

TEST_F(SessionKeyringTest, AKeyringThatIsAwayLosesNothingAndItsSessionIsBackWithIt) {
    startKeyring();
    logIn();
    stopKeyring();
    relaunch();
    EXPECT_FALSE(store().checkUserIsLogin());
    // The nickname is in the file, but its key went to the keyring, so without the daemon it reads
    // as empty.
    EXPECT_EQ(store().readNickName(), QString());

    // The run without a keyring has to be forgotten before the daemon returns, so that the next
    // read looks for it afresh.
    relaunch();
    startKeyring();
    expectSession();
}

TEST_F(SessionKeyringTest, LoggingOutTakesTheSecretsOutOfTheKeyring) {
    startKeyring();
    logIn();
    store().removeAllLoginData();
    EXPECT_FALSE(store().checkUserIsLogin());
    EXPECT_EQ(Keyring::read(item(session_key::kAccessToken)), std::nullopt);
    EXPECT_EQ(Keyring::read(item(session_key::kPwd)), std::nullopt);
    // The restart shows that logging out emptied what is stored and not just what was in memory.
    relaunch();
    EXPECT_FALSE(store().checkUserIsLogin());
}

} // namespace
} // namespace desktop_test
