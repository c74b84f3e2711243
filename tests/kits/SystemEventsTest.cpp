#include "KitsFixture.h"

#include "kits/push/PushKit.h"
#include "kits/system/EventBridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>

using namespace kits;

namespace {

class SystemEventsTest : public test::KitsTest {
protected:
    void TearDown() override {
        SystemEvents::instance().setDelegate(nullptr);
        KitsTest::TearDown();
    }
    // A name of this case alone, so parallel runs do not meet.
    static QString uniqueServerName() {
        static int n = 0;
        return QStringLiteral("yunduoli-events-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
    }
    test::RecordingDelegate app;
};

TEST_F(SystemEventsTest, EventsBeforeTheDelegateWaitForItAndArriveInOrder) {
    SystemEvents &events = SystemEvents::instance();
    EXPECT_FALSE(
        events.openURL(QUrl(QStringLiteral("yunduoli://safepay/?resultStatus=9000")), QStringLiteral("alipay")));
    events.receiveRemoteNotification({{QStringLiteral("logout"), true}});
    events.enterForeground();
    EXPECT_TRUE(app.events.isEmpty());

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
    QStringList arguments;
    QList<SystemEvent> events;
    bool error;
};

SystemEvent urlEvent(const char *url) {
    return SystemEvent{SystemEvent::Kind::OpenURL, QUrl(QLatin1String(url)), QStringLiteral("commandline"), {}};
}
SystemEvent pushEvent(const QVariantMap &payload) {
    return SystemEvent{SystemEvent::Kind::RemoteNotification, {}, {}, payload};
}

class ArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsTest, ReadsTheEventsOfACommandLine) {
    const auto parsed = EventBridge::parseArguments(GetParam().arguments);
    EXPECT_EQ(parsed.events, GetParam().events);
    EXPECT_EQ(!parsed.error.isEmpty(), GetParam().error);
}

const QString kProgram = QStringLiteral("yunduoli");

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
    const SystemEvent url = urlEvent("yunduoli://safepay/?memo=%E5%8F%96%E6%B6%88&resultStatus=6001");
    const SystemEvent push = pushEvent({{QStringLiteral("imConversationId"), QStringLiteral("t1")},
                                        {QStringLiteral("aps"), QVariantMap{{QStringLiteral("badge"), 3}}}});
    EXPECT_EQ(EventBridge::decode(EventBridge::encode(url)), url);
    const auto back = EventBridge::decode(EventBridge::encode(push));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->payload.value(QStringLiteral("imConversationId")), QVariant(QStringLiteral("t1")));
    EXPECT_EQ(back->payload.value(QStringLiteral("aps")).toMap().value(QStringLiteral("badge")).toInt(), 3);
    EXPECT_FALSE(EventBridge::decode("{\"type\":\"openURL\",\"url\":\"no scheme\"}"));
    EXPECT_FALSE(EventBridge::decode("{\"type\":\"push\",\"payload\":\"text\"}"));
    EXPECT_FALSE(EventBridge::decode("not json"));
}

// The hand-over between launches.

TEST_F(SystemEventsTest, ASecondLaunchHandsItsEventsToTheRunningProgram) {
    SystemEvents::instance().setDelegate(&app);
    const QString name = uniqueServerName();
    EventBridge running(name);
    ASSERT_FALSE(running.handOverOrListen({kProgram}));
    ASSERT_TRUE(running.isListening());

    EventBridge second(name);
    EXPECT_TRUE(second.handOverOrListen({kProgram, QStringLiteral("--open-url"),
                                         QStringLiteral("yunduoli://safepay/?resultStatus=9000"),
                                         QStringLiteral("--push"), QStringLiteral(R"({"logout":true})")}));
    EXPECT_FALSE(second.isListening());
    ASSERT_TRUE(test::waitUntil([&] { return app.events.size() >= 2; }));
    EXPECT_EQ(app.events, (QStringList{QStringLiteral("openURL"), QStringLiteral("push")}));
    EXPECT_EQ(app.urls.first().host(), QStringLiteral("safepay"));
    EXPECT_EQ(app.payloads.first().value(QStringLiteral("logout")), QVariant(true));
}

TEST_F(SystemEventsTest, AFirstLaunchKeepsItsOwnEvents) {
    const QString name = uniqueServerName();
    EventBridge first(name);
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
    EXPECT_EQ(app.events, QStringList{QStringLiteral("openURL")});
    EXPECT_EQ(app.urls.first().scheme(), QStringLiteral("tencent1104832716"));
}

TEST_F(SystemEventsTest, AConnectionsUnreadableLinesAreDroppedAndTheRestDelivered) {
    SystemEvents::instance().setDelegate(&app);
    const QString name = uniqueServerName();
    EventBridge running(name);
    ASSERT_TRUE(running.listen());

    QLocalSocket client;
    client.connectToServer(name);
    ASSERT_TRUE(client.waitForConnected(2000));
    client.write("garbage that is not an event\n");
    client.write(EventBridge::encode(urlEvent("yunduoli://safepay/?resultStatus=6001")));
    client.flush();
    ASSERT_TRUE(test::waitUntil([&] { return !app.urls.isEmpty(); }));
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
        ASSERT_TRUE(running.listen());
        EventBridge second(name);
        EXPECT_FALSE(second.listen()); // the running program answers on it
    }
    // What a crashed program leaves: the name's file, and nobody behind it.
    QFile stale(QDir::tempPath() + QLatin1Char('/') + name);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EventBridge next(name);
    EXPECT_TRUE(next.listen());
}

} // namespace
