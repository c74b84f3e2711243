/*
 * Follows URLs, notifications and foreground events to the app's delegate, whether they come from
 * direct calls, from the command line or from a second launch over a local socket. SystemEvents is
 * one object for the whole process: it holds events back until a delegate is set and then delivers
 * them in order. EventBridge reads the command line and either hands its events to the program
 * already listening on the name or starts to listen itself. The later tests cover which folder the
 * socket may lie in, whose connections are heard, and the running window coming to the front.
 */
#include "KitsFixture.h"

#include "kits/push/PushKit.h"
#include "kits/system/EventBridge.h"

#include "platform/foundation/Paths.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kits;

namespace {

class SystemEventsTest : public test::KitsTest {
protected:
    void TearDown() override {
        // The delegate is a member of the fixture, while SystemEvents outlives it, so the pointer
        // has to be taken back before the fixture is destroyed.
        SystemEvents::instance().setDelegate(nullptr);
        KitsTest::TearDown();
    }
    // A name of this case alone, so parallel runs do not meet.
    static QString uniqueServerName() {
        static int n = 0;
        // The process id keeps parallel test programs apart and the counter keeps calls within one
        // program apart: process 4711 gets names ending in 4711-1, then 4711-2.
        return QStringLiteral("yunduoli-events-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
    }
    // Not set as the delegate in SetUp, because some tests need events to arrive while there is
    // none.
    test::RecordingDelegate app;
};

TEST_F(SystemEventsTest, EventsBeforeTheDelegateWaitForItAndArriveInOrder) {
    SystemEvents &events = SystemEvents::instance();
    // With no delegate the answer is false, but the URL is kept all the same and delivered below.
    EXPECT_FALSE(
        events.openURL(QUrl(QStringLiteral("yunduoli://safepay/?resultStatus=9000")), QStringLiteral("alipay")));
    events.receiveRemoteNotification({{QStringLiteral("logout"), true}});
    events.enterForeground();
    EXPECT_TRUE(app.events.isEmpty());

    // Setting the delegate delivers what has waited before the call returns, so no event loop is
    // needed before the check.
    events.setDelegate(&app);
    EXPECT_EQ(app.events,
              (QStringList{QStringLiteral("openURL"), QStringLiteral("push"), QStringLiteral("foreground")}));
    EXPECT_EQ(app.payloads.first().value(QStringLiteral("logout")), QVariant(true));

    // With the delegate in place the answer is its own.
    app.takesUrls = true;
    EXPECT_TRUE(events.openURL(QUrl(QStringLiteral("wx7d3c9a1e5b2f8046://pay/?ret=0")), QStringLiteral("wechat")));
    app.takesUrls = false;
    EXPECT_FALSE(events.openURL(QUrl(QStringLiteral("https://example.com/")), QString()));
}

// The token comes after the kits' latency, so storing it (which starts the cipher
// library) is no part of the first frame.
TEST_F(SystemEventsTest, TheDeviceTokenArrivesAfterTheKitsLatencyAndStaysTheSame) {
    SystemEvents::instance().setDelegate(&app);
    SystemEvents::instance().registerForRemoteNotifications();
    // One step short of the latency there must be no token yet; the single step after it brings
    // it.
    advance(kLocalKitLatencyMs - 1);
    EXPECT_TRUE(app.tokens.isEmpty());
    advance(1);
    ASSERT_EQ(app.tokens.size(), 1);
    EXPECT_EQ(app.tokens.first().size(), 32);
    EXPECT_EQ(app.tokens.first(), SystemEvents::localDeviceToken());
}

// The command line.

struct ArgumentsCase {
    const char *name;
    // The whole command line, with the program's name first.
    QStringList arguments;
    QList<SystemEvent> events;
    // Whether an error text is expected; which text it is stays unchecked.
    bool error;
};

// Builds the event the parser should give for a URL, with "commandline" as its source and no
// payload.
SystemEvent urlEvent(const char *url) {
    return SystemEvent{SystemEvent::Kind::OpenURL, QUrl(QLatin1String(url)), QStringLiteral("commandline"), {}};
}
SystemEvent pushEvent(const QVariantMap &payload) {
    return SystemEvent{SystemEvent::Kind::RemoteNotification, {}, {}, payload};
}

class ArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsTest, ReadsTheEventsOfACommandLine) {
    const auto parsed = EventBridge::parseArguments(GetParam().arguments);
    // Checked in the failing cases too: each of them must give an error and no event.
    EXPECT_EQ(parsed.events, GetParam().events);
    EXPECT_EQ(!parsed.error.isEmpty(), GetParam().error);
}

// Takes the place of argv[0]; the case named Nothing shows that it yields neither an event nor an
// error.
const QString kProgram = QStringLiteral("yunduoli");

// Each of the two options takes the argument after it as its value, and the events keep the order
// of the command line. Options of others are passed over together with their values, as with
// "-platform offscreen". A missing value, a URL without a scheme, and a push that is broken JSON
// or an array instead of an object are errors.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ArgumentsTest,
    ::testing::Values(
        ArgumentsCase{"Nothing", {kProgram}, {}, false},
        ArgumentsCase{"Url",
                      {kProgram, QStringLiteral("--open-url"), QStringLiteral("yunduoli://safepay/?resultStatus=9000")},
                      {urlEvent("yunduoli://safepay/?resultStatus=9000")},
                      false},
        ArgumentsCase{"PushAndUrlInOrder",
                      {kProgram, QStringLiteral("--push"), QStringLiteral(R"({"logout":true})"),
                       QStringLiteral("--open-url"), QStringLiteral("wx1://pay/?ret=-2")},
                      {pushEvent({{QStringLiteral("logout"), true}}), urlEvent("wx1://pay/?ret=-2")},
                      false},
        ArgumentsCase{"OtherOptionsAreLeftAlone",
                      {kProgram, QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--open-url"),
                       QStringLiteral("yunduoli://x")},
                      {urlEvent("yunduoli://x")},
                      false},
        ArgumentsCase{"MissingValue", {kProgram, QStringLiteral("--open-url")}, {}, true},
        ArgumentsCase{
            "UrlWithoutScheme", {kProgram, QStringLiteral("--open-url"), QStringLiteral("safepay")}, {}, true},
        ArgumentsCase{"PushNotAnObject", {kProgram, QStringLiteral("--push"), QStringLiteral("[1,2]")}, {}, true},
        ArgumentsCase{"PushBroken", {kProgram, QStringLiteral("--push"), QStringLiteral("{\"logout\":")}, {}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EventEncodingTest, AnEventSurvivesTheWire) {
    // The memo is percent-encoded already, so an encoding that escaped it a second time would show
    // up as a different URL.
    const SystemEvent url = urlEvent("yunduoli://safepay/?memo=%E5%8F%96%E6%B6%88&resultStatus=6001");
    // The nested map checks that a payload keeps its structure and is not flattened to text.
    const SystemEvent push = pushEvent({{QStringLiteral("imConversationId"), QStringLiteral("t1")},
                                        {QStringLiteral("aps"), QVariantMap{{QStringLiteral("badge"), 3}}}});
    EXPECT_EQ(EventBridge::decode(EventBridge::encode(url)), url);
    const auto back = EventBridge::decode(EventBridge::encode(push));
    // An assertion, because decode may give nothing and the value is read right after.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->payload.value(QStringLiteral("imConversationId")), QVariant(QStringLiteral("t1")));
    // Compared as an int because JSON does not tell integers from other numbers, so the variant
    // may come back with another type.
    EXPECT_EQ(back->payload.value(QStringLiteral("aps")).toMap().value(QStringLiteral("badge")).toInt(), 3);
    // What cannot be used gives no event at all: a URL without a scheme, a payload that is not an
    // object, or a line that is not JSON.
    EXPECT_FALSE(EventBridge::decode("{\"type\":\"openURL\",\"url\":\"no scheme\"}"));
    EXPECT_FALSE(EventBridge::decode("{\"type\":\"push\",\"payload\":\"text\"}"));
    EXPECT_FALSE(EventBridge::decode("not json"));
}

// The hand-over between launches.

TEST_F(SystemEventsTest, ASecondLaunchHandsItsEventsToTheRunningProgram) {
    SystemEvents::instance().setDelegate(&app);
    const QString name = uniqueServerName();
    EventBridge running(name);
    // False tells the caller to go on as the running program. Nobody answers on the new name yet,
    // so this bridge listens.
    ASSERT_FALSE(running.handOverOrListen({kProgram}));
    ASSERT_TRUE(running.isListening());

    EventBridge second(name);
    // True means the events are with the running program and this launch is not needed; the second
    // bridge must not listen as well.
    EXPECT_TRUE(second.handOverOrListen({kProgram, QStringLiteral("--open-url"),
                                         QStringLiteral("yunduoli://safepay/?resultStatus=9000"),
                                         QStringLiteral("--push"), QStringLiteral(R"({"logout":true})")}));
    EXPECT_FALSE(second.isListening());
    // Both bridges live in this process, so the first can read what was sent only while the event
    // loop turns.
    ASSERT_TRUE(test::waitUntil([&] { return app.events.size() >= 2; }));
    EXPECT_EQ(app.events, (QStringList{QStringLiteral("openURL"), QStringLiteral("push")}));
    EXPECT_EQ(app.urls.first().host(), QStringLiteral("safepay"));
    EXPECT_EQ(app.payloads.first().value(QStringLiteral("logout")), QVariant(true));
}

TEST_F(SystemEventsTest, AFirstLaunchKeepsItsOwnEvents) {
    const QString name = uniqueServerName();
    EventBridge first(name);
    // Nobody answers on the name, so the launch goes on with its own events and splits them: the
    // notification goes into the launch options and the URL waits like an early event.
    EXPECT_FALSE(
        first.handOverOrListen({kProgram, QStringLiteral("--open-url"), QStringLiteral("tencent1104832716://qzapp"),
                                QStringLiteral("--push"), QStringLiteral(R"({"imConversationId":"u1"})")}));
    EXPECT_TRUE(first.isListening());
    // The notification is a launch option; the URL waits for the delegate.
    EXPECT_EQ(SystemEvents::instance()
                  .launchOptions()
                  .value(kLaunchOptionsRemoteNotificationKey)
                  .toMap()
                  .value(QStringLiteral("imConversationId")),
              QVariant(QStringLiteral("u1")));
    SystemEvents::instance().setDelegate(&app);
    // Only the URL arrives. The notification is not delivered a second time, since the launch
    // options already hold it.
    EXPECT_EQ(app.events, QStringList{QStringLiteral("openURL")});
    EXPECT_EQ(app.urls.first().scheme(), QStringLiteral("tencent1104832716"));
}

TEST_F(SystemEventsTest, AConnectionsUnreadableLinesAreDroppedAndTheRestDelivered) {
    SystemEvents::instance().setDelegate(&app);
    const QString name = uniqueServerName();
    EventBridge running(name);
    // Listens without a command line, so every event the delegate sees comes from the client
    // below.
    ASSERT_TRUE(running.listen());

    QLocalSocket client;
    client.connectToServer(name);
    ASSERT_TRUE(client.waitForConnected(2000));
    // The line break ends the bad message, so the event after it starts on a fresh line and can be
    // read by itself.
    client.write("garbage that is not an event\n");
    client.write(EventBridge::encode(urlEvent("yunduoli://safepay/?resultStatus=6001")));
    client.flush();
    ASSERT_TRUE(test::waitUntil([&] { return !app.urls.isEmpty(); }));
    // Exactly one event: the bad line produced none and did not cost the client its connection.
    EXPECT_EQ(app.events, QStringList{QStringLiteral("openURL")});
    client.disconnectFromServer();
}

TEST_F(SystemEventsTest, AnOverlongMessageClosesItsConnection) {
    SystemEvents::instance().setDelegate(&app);
    const QString name = uniqueServerName();
    EventBridge running(name);
    ASSERT_TRUE(running.listen());

    QLocalSocket client;
    client.connectToServer(name);
    ASSERT_TRUE(client.waitForConnected(2000));
    // There is no line break in it, so it never becomes a complete message. The bridge has to give
    // up on length alone instead of gathering bytes without end.
    client.write(QByteArray(EventBridge::kMaxMessageBytes + 1024, 'x'));
    ASSERT_TRUE(test::waitUntil([&] {
        client.write(QByteArray(1024, 'x')); // keeps writing until the program hangs up
        client.flush();
        return client.state() == QLocalSocket::UnconnectedState;
    }));
    EXPECT_TRUE(app.events.isEmpty());
}

TEST_F(SystemEventsTest, ANameLeftByAProgramThatEndedIsTakenOverButARunningOneIsNot) {
    const QString name = uniqueServerName();
    {
        EventBridge running(name);
        // This bridge holds the name until the block ends; its destruction frees the name for what
        // follows.
        ASSERT_TRUE(running.listen());
        EventBridge second(name);
        EXPECT_FALSE(second.listen()); // the running program answers on it
    }
    // What a crashed program leaves: the name's file, and nobody behind it.
    QFile stale(QDir::tempPath() + QLatin1Char('/') + name);
    // A local socket name without a slash is looked up in the temporary folder, so the leftover
    // has to lie there. An empty ordinary file is enough, as nobody accepts a connection on it.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EventBridge next(name);
    // The leftover must not block the name for good, or a program that crashed could not listen
    // again at its next start.
    EXPECT_TRUE(next.listen());
}

} // namespace

// Where the socket lies, and who may use it.

namespace {

// Sets an environment variable for the scope (unset when `value` is null).
class ScopedEnv {
public:
    // The old value and whether there was one are both read before the change, because an empty
    // old value alone could not be told from an unset variable.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name)) {
        // A null array unsets the variable, while an empty one that is not null sets it to the
        // empty string.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Puts the old state back on each way out of the scope, also when a failed assertion returns
    // early.
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // The pointer is kept and not the text, so the name has to outlive the object, as a string
    // literal does.
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

// Mode 0700, the only one of the two that a folder for the socket may have.
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// Mode 0755: others can list and enter the folder, though not write to it.
constexpr auto kOpen =
    kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
// Used both as the user and as the group of the other user.
constexpr uid_t kNobody = 65534;

class EventSocketTest : public SystemEventsTest {
protected:
    // A folder for each test, removed together with what was made in it.
    QTemporaryDir temp;
};

TEST_F(EventSocketTest, LiesInTheUsersRuntimeFolderNamedForItsDataFolder) {
    const QString runtime = temp.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // Needed for the folder to be accepted: one that is open to others is passed over, as the
    // fallback cases show.
    ASSERT_TRUE(QFile::setPermissions(runtime, kOwnerOnly));
    ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    const QString first = EventBridge::defaultServerName();
    EXPECT_TRUE(first.startsWith(runtime + QLatin1Char('/'))) << first.toStdString();
    EXPECT_EQ(EventBridge::defaultServerName(), first) << "one data folder, one name";
    // A different data folder must give a different name, or two programs with separate data would
    // take each other for the running one.
    platform::Paths::setRootForTesting(temp.filePath(QStringLiteral("second")));
    const QString second = EventBridge::defaultServerName();
    // Put back before the check, so the rest of the test and the teardown work with the fixture's
    // own folder again.
    platform::Paths::setRootForTesting(dataRoot());
    EXPECT_NE(second, first) << "a second data folder runs a program of its own";
}

struct FolderCase {
    const char *name;
    bool runtimeSet;                              // XDG_RUNTIME_DIR names a folder (left open to others)
    std::function<void(const QString &)> prepare; // what lies at the fallback's place beforehand
    // When false, there must be no folder, no default name and no listening, rather than a socket
    // in a less private place.
    bool usable;
};
// Has GoogleTest name the case in its messages instead of printing the bytes of the struct.
void PrintTo(const FolderCase &c, std::ostream *os) {
    *os << c.name;
}

// Takes only the parameter interface, because the fixture already derives from testing::Test and
// TestWithParam would bring in a second one.
class FallbackFolderTest : public EventSocketTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FallbackFolderTest, IsTheUsersOwnAndClosedToOthers) {
    const FolderCase &c = GetParam();
    const QString tmp = temp.filePath(QStringLiteral("tmp"));
    const QString open = temp.filePath(QStringLiteral("open-run"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_TRUE(QFile::setPermissions(open, kOpen));
    // An empty QByteArray() is null and so unsets the variable. Otherwise it names a folder of
    // mode 0755, which must be passed over in favour of the fallback.
    ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtimeSet ? QFile::encodeName(open) : QByteArray());
    // QDir::tempPath() follows TMPDIR, so the fallback is made inside this test's folder and a
    // real one of the user is left alone.
    ScopedEnv tmpdir("TMPDIR", QFile::encodeName(tmp));
    // The effective user id is part of the name, so users who share a temporary folder do not
    // meet: user 1000 gets yunduoli-1000.
    const QString fallback = tmp + QStringLiteral("/yunduoli-") + QString::number(::geteuid());
    if (c.prepare)
        c.prepare(fallback);
    // An assertion or a skip inside prepare leaves only that function, so the test itself has to
    // stop here.
    if (HasFatalFailure() || IsSkipped())
        return;

    const QString dir = EventBridge::privateRuntimeDir();
    // An unusable place has to fail all the way: no folder, then no name, then a default bridge
    // that does not listen.
    if (!c.usable) {
        EXPECT_TRUE(dir.isEmpty()) << dir.toStdString();
        EXPECT_TRUE(EventBridge::defaultServerName().isEmpty());
        EventBridge bridge;
        EXPECT_FALSE(bridge.listen());
        return;
    }
    EXPECT_EQ(dir, fallback);
    // The mask leaves out the flags Qt adds for the current user. What remains must be the owner's
    // bits alone, also where the folder was 0755 beforehand.
    EXPECT_EQ(QFileInfo(fallback).permissions() & kOpen, kOwnerOnly);
    EventBridge bridge;
    EXPECT_TRUE(bridge.listen());
}

INSTANTIATE_TEST_SUITE_P(Folders, FallbackFolderTest,
                         ::testing::Values(FolderCase{"NoRuntimeFolder", false, nullptr, true},
                                           FolderCase{"ARuntimeFolderOpenToOthers", true, nullptr, true},
                                           FolderCase{"LeftOpenByAnEarlierRun", false,
                                                      [](const QString &at) {
                                                          // The folder is the user's own and only its mode is
                                                          // too wide, so it is closed to 0700 and used, not
                                                          // refused.
                                                          ASSERT_TRUE(QDir().mkpath(at));
                                                          ASSERT_TRUE(QFile::setPermissions(at, kOpen));
                                                      },
                                                      true},
                                           FolderCase{"ALinkLaidThere", false,
                                                      [](const QString &at) {
                                                          // The link's target is the user's own and has mode
                                                          // 0700, so the link itself is the only reason left
                                                          // to refuse.
                                                          const QString elsewhere = at + QStringLiteral("-elsewhere");
                                                          ASSERT_TRUE(QDir().mkpath(elsewhere));
                                                          ASSERT_TRUE(QFile::setPermissions(elsewhere, kOwnerOnly));
                                                          ASSERT_TRUE(QFile::link(elsewhere, at));
                                                      },
                                                      false},
                                           FolderCase{"AnotherUsersFolder", false,
                                                      [](const QString &at) {
                                                          if (::geteuid() != 0)
                                                              GTEST_SKIP() << "needs root to give a folder away";
                                                          ASSERT_TRUE(QDir().mkpath(at));
                                                          // The mode is right, which leaves the owner as the
                                                          // only thing wrong with the folder.
                                                          ASSERT_TRUE(QFile::setPermissions(at, kOwnerOnly));
                                                          ASSERT_EQ(::chown(QFile::encodeName(at).constData(), kNobody,
                                                                            kNobody),
                                                                    0);
                                                      },
                                                      false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EventSocketTest, AnotherUsersProcessIsNotHeard) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a process as another user";
    SystemEvents::instance().setDelegate(&app);
    // A socket others could reach, were it not for the check of who is calling.
    ASSERT_TRUE(QFile::setPermissions(temp.path(), kOpen));
    const QString name = temp.filePath(QStringLiteral("events"));
    EventBridge running(name);
    ASSERT_TRUE(running.listen());
    // Done after listen(), because the socket's file does not exist before. With 0777 the file's
    // mode stops nobody, so a refusal has to come from looking at the caller.
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0777), 0);

    const QByteArray path = QFile::encodeName(name);
    // The path, the line and the address are all made before the fork, since the child must not
    // allocate memory.
    const QByteArray line = EventBridge::encode(urlEvent("yunduoli://safepay/?resultStatus=9000"));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly smaller, so that a zero byte of the cleared address still ends the path.
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // The child gives up its group before its user, because once it is no longer root it could not
    // change the group any more.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only calls that are safe after a fork: the other user connects, writes, and
        // waits until the program hangs up.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            ::_exit(4);
        // The program may hang up before the line is written: refused all the same.
        if (::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL) != line.size())
            ::_exit(errno == EPIPE || errno == ECONNRESET ? 0 : 5);
        // Zero means the program closed the connection and -1 that it was cut off; both count as
        // hung up. A byte that arrives means the caller was answered, and gives 6.
        char byte = 0;
        ::_exit(::read(fd, &byte, 1) <= 0 ? 0 : 6);
    }
    int status = -1;
    // The wait must not block: the listening bridge lives in this process and can hang up only
    // while the event loop turns, and the child ends only after that.
    ASSERT_TRUE(test::waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }));
    // A child killed by a signal has no exit code to read below.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no other user, 4: no connection, 5: not written, 6: not hung up";
    // Gives an event that was read but is still queued the chance to reach the delegate before the
    // check.
    test::processEvents();
    EXPECT_TRUE(app.events.isEmpty()) << "another user's event was delivered";

    // This user's own are heard on the same socket.
    EventBridge second(name);
    // Also shows that the silence before was no dead socket: the same bridge still listens after
    // refusing the other user.
    EXPECT_TRUE(second.sendToRunningInstance({urlEvent("yunduoli://safepay/?resultStatus=6001")}));
    EXPECT_TRUE(test::waitUntil([&] { return !app.events.isEmpty(); }));
}

TEST_F(EventSocketTest, ASecondStartBringsTheRunningWindowToTheFront) {
    const QString name = temp.filePath(QStringLiteral("events"));
    ui::Window window;
    window.makeKeyAndVisible();
    // A second window takes the activation away, so that the first can be active at the end only
    // because it was brought forward.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 2000));
    EventBridge running(name);
    ASSERT_FALSE(running.handOverOrListen({kProgram}));

    EventBridge second(name);
    // The command line carries no event, and the hand-over must succeed all the same: finding the
    // running program is what counts.
    EXPECT_TRUE(second.handOverOrListen({kProgram})) << "the second start goes on beside the first";
    EXPECT_FALSE(second.isListening());
    // The request is handled by the first bridge in this process, so the window can come forward
    // only while the event loop turns.
    EXPECT_TRUE(test::waitUntil([&] { return window.isActiveWindow(); }));
}

} // namespace
