// The session's secrets in the desktop's keyring: a gnome-keyring-daemon of the test's
// own, unlocked with a test password, on the private session bus of session-bus.sh.
#include "AppTest.h"

#include "core/session/JQXAESCryptTool.h"
#include "core/session/JQXLoginModel.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/session/SessionSecrets.h"
#include "platform/foundation/Keyring.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>

namespace desktop_test {
namespace {

using platform::Keyring;

const QString kToken = QStringLiteral("tok-4f2a/+=");
const QString kPassword = QStringLiteral("im-pass-77");
const QString kNick = QStringLiteral("蓉城阿妹");

class SessionKeyringTest : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "run under tests/desktop/session-bus.sh";
        platform::Settings::instance().setOverride(QStringLiteral("keyring/use"), QStringLiteral("auto"));
        SessionSecrets::instance().resetForTesting();
    }
    void TearDown() override {
        stopKeyring();
        SessionSecrets::instance().resetForTesting();
        AppTest::TearDown();
    }

    // Starts (or starts again, with what it stored) the keyring daemon.
    void startKeyring() {
        const QString home = dataRoot() + QStringLiteral("/keyring-home");
        QDir().mkpath(home + QStringLiteral("/run"));
        QFile::setPermissions(home + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        m_daemon = std::make_unique<QProcess>();
        m_daemon->setProcessEnvironment(env);
        QDBusServiceWatcher watcher(QString::fromLatin1(Keyring::kSecretService), QDBusConnection::sessionBus(),
                                    QDBusServiceWatcher::WatchForRegistration);
        QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);
        m_daemon->start(
            QStringLiteral("gnome-keyring-daemon"),
            {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        ASSERT_TRUE(m_daemon->waitForStarted(10000)) << "gnome-keyring-daemon is missing";
        m_daemon->write("test-password");
        m_daemon->closeWriteChannel();
        ASSERT_TRUE(Keyring::isRunning() || registered.wait(10000)) << "the keyring daemon did not come up";
    }
    void stopKeyring() {
        if (!m_daemon)
            return;
        QDBusServiceWatcher watcher(QString::fromLatin1(Keyring::kSecretService), QDBusConnection::sessionBus(),
                                    QDBusServiceWatcher::WatchForUnregistration);
        QSignalSpy gone(&watcher, &QDBusServiceWatcher::serviceUnregistered);
        m_daemon->terminate();
        m_daemon->waitForFinished(10000);
        m_daemon.reset();
        EXPECT_TRUE(!Keyring::isRunning() || gone.wait(10000));
    }

    JQXUserInfoManagerShared &store() { return JQXUserInfoManagerShared::sharedInstance(); }
    void logIn() {
        const QJsonObject resultCode{{QStringLiteral("token"), kToken},
                                     {QStringLiteral("passwd"), kPassword},
                                     {QStringLiteral("nickName"), kNick},
                                     {QStringLiteral("accountId"), QStringLiteral("13800138000")}};
        store().loginSuccessfulSaveData(JQXLoginModel::fromJson(
            QJsonObject{{QStringLiteral("code"), 10000}, {QStringLiteral("resultCode"), resultCode}}));
    }
    // The program starts again: what this run learned is forgotten.
    void relaunch() {
        SessionSecrets::instance().resetForTesting();
        platform::UserDefaults::resetForTesting();
    }
    void expectSession() {
        EXPECT_EQ(store().readToken(), kToken);
        EXPECT_EQ(store().readLoginPwd(), kPassword);
        EXPECT_EQ(store().readNickName(), kNick);
        EXPECT_EQ(store().readAccountId(), QStringLiteral("13800138000"));
    }
    QByteArray defaultsFile() {
        QFile f(platform::UserDefaults::standard().filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString item(const QLatin1String &key) { return key + QLatin1Char(' ') + platform::Paths::dataDir(); }

    std::unique_ptr<QProcess> m_daemon;
};

TEST_F(SessionKeyringTest, WithoutASecretServiceTheSessionStaysInTheFile) {
    logIn();
    expectSession();
    EXPECT_FALSE(SessionSecrets::instance().inKeyring());
    const QString stored = platform::UserDefaults::standard().stringForKey(session_key::kAccessToken);
    EXPECT_EQ(JQXAESCryptTool::decrypt(stored), std::optional<QString>(kToken));
}

TEST_F(SessionKeyringTest, AFileSessionMovesIntoTheKeyringOnceOneRunsAndTheFileKeepsNoSecret) {
    logIn();
    const QByteArray tokenCipher =
        platform::UserDefaults::standard().stringForKey(session_key::kAccessToken).toLatin1();
    const QByteArray passwordCipher = platform::UserDefaults::standard().stringForKey(session_key::kPwd).toLatin1();
    relaunch();
    startKeyring();

    expectSession();
    EXPECT_TRUE(SessionSecrets::instance().inKeyring());
    EXPECT_EQ(Keyring::read(item(session_key::kAccessToken)), std::optional<QByteArray>(kToken.toUtf8()));
    const QByteArray file = defaultsFile();
    EXPECT_FALSE(file.contains(tokenCipher)) << "the token is still in the file";
    EXPECT_FALSE(file.contains(passwordCipher)) << "the password is still in the file";
    EXPECT_FALSE(platform::UserDefaults::standard().contains(session_key::kAccessToken));
    EXPECT_FALSE(platform::UserDefaults::standard().contains(session_key::kPwd));
    // The other values are under the keyring's key now, not the pass phrase's.
    const QString nick = platform::UserDefaults::standard().stringForKey(session_key::kNickName);
    EXPECT_NE(JQXAESCryptTool::decrypt(nick), std::optional<QString>(kNick));

    relaunch();
    expectSession();
}

TEST_F(SessionKeyringTest, AKeyringSessionComesBackToTheFileWhenTheKeyringIsTurnedAway) {
    startKeyring();
    logIn();
    EXPECT_TRUE(SessionSecrets::instance().inKeyring());
    EXPECT_FALSE(platform::UserDefaults::standard().contains(session_key::kAccessToken));
    relaunch();
    platform::Settings::instance().setOverride(QStringLiteral("keyring/use"), QStringLiteral("off"));

    expectSession();
    EXPECT_FALSE(SessionSecrets::instance().inKeyring());
    EXPECT_EQ(JQXAESCryptTool::decrypt(platform::UserDefaults::standard().stringForKey(session_key::kAccessToken)),
              std::optional<QString>(kToken));
    EXPECT_EQ(Keyring::read(item(session_key::kAccessToken)), std::nullopt) << "the keyring let go of the token";
}

TEST_F(SessionKeyringTest, AKeyringThatIsAwayLosesNothingAndItsSessionIsBackWithIt) {
    startKeyring();
    logIn();
    stopKeyring();
    relaunch();
    EXPECT_FALSE(store().checkUserIsLogin());
    EXPECT_EQ(store().readNickName(), QString());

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
    relaunch();
    EXPECT_FALSE(store().checkUserIsLogin());
}

} // namespace
} // namespace desktop_test
