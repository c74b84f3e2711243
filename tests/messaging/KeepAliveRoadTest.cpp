// The program's own messaging sign-in over the stand-in service: the launch signs the
// session's account in, a dropped connection is reported and signed in again after a
// back-off, a line cut without a word is found by the keep-alive's ping; the "diz"
// tab's badge follows the unread count.
#include "../app/ShellFixture.h"
#include "KitClient.h"

#include "app/JQXTableBarController.h"
#include "core/net/NetworkCall.h"
#include "kits/im/LocalIMService.h"
#include "kits/im/ui/IMConversationViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarItem.h"
#include "server/Database.h"
#include "server/ServerState.h"
#include "server/areas/messaging/MessagingService.h"

using namespace kits;

namespace messaging_test {
namespace {

class KeepAliveRoad : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        useStandIn();
        guideAlreadySeen();
        Kits::instance().setIm(std::make_unique<LocalIMService>());
        test::Session session;
        session.token = server().issueTokenForTesting(QStringLiteral("13800138000"));
        session.accountId = kXiaotao;
        session.password = messagingPasswordOf(server(), kXiaotao); // the login answer's "passwd"
        test::storeSession(session);
        // The program's delegate on the shared facade, as the program runs.
        delegate = std::make_unique<AppDelegate>(nullptr);
        ASSERT_TRUE(delegate->didFinishLaunchingWithOptions({}));
        ASSERT_TRUE(test::waitUntil([this] { return signedIn(); })) << "the launch signs the session's account in";
    }
    void TearDown() override {
        tabWindow.reset();
        others.clear();
        ShellTest::TearDown();
    }
    SPKitFacade &shared() { return SPKitFacade::sharedInstance(); }
    bool signedIn() { return shared().imKit() && shared().imKit()->isSignedIn(); }

    std::unique_ptr<ui::Window> tabWindow;
    std::vector<std::unique_ptr<KitClient>> others;
};

TEST_F(KeepAliveRoad, ADroppedConnectionIsReportedAndSignedInAgainAfterABackOff) {
    EXPECT_EQ(shared().imKit()->me(), kXiaotao);
    server().stateForTesting().area<server::MessagingService>().dropConnections(kXiaotao);
    ASSERT_TRUE(test::waitUntil([this] { return shared().lastConnectionStatus() == quint32(kIMStatusNoConnection); }));
    EXPECT_FALSE(signedIn());
    advance(SPKitFacade::kFirstReconnectMs - 1);
    test::processEvents();
    EXPECT_FALSE(signedIn()) << "nothing before the first back-off";
    advance(1);
    ASSERT_TRUE(test::waitUntil([this] { return signedIn(); }));
    EXPECT_EQ(shared().imKit()->me(), kXiaotao);
    EXPECT_EQ(shared().lastConnectionStatus(), quint32(kIMStatusLoginCompleted));
    EXPECT_FALSE(shared().isReconnecting());
}

// A network change leaves the line open on the phone's side while nothing goes through:
// only the keep-alive's ping finds out, and the line is back within a minute.
TEST_F(KeepAliveRoad, ASilentlyCutLineIsFoundByThePingAndBackWithinAMinute) {
    const IMConversationPtr chat =
        shared().imKit()->conversationService().conversationForId(QStringLiteral("p2p:") + kAmei);
    ASSERT_TRUE(chat);
    auto *page = new IMConversationViewController(shared().imKitObject(), chat);
    std::unique_ptr<ui::ViewController> owner(page);
    page->view();
    ASSERT_TRUE(page->connectionBanner());
    EXPECT_FALSE(page->connectionBanner()->isVisibleTo(page->view()));

    server().stateForTesting().area<server::MessagingService>().silenceConnections(kXiaotao);
    qint64 waited = AppDelegate::kKeepAliveMs;
    advance(AppDelegate::kKeepAliveMs);
    test::processEvents();
    EXPECT_EQ(shared().lastConnectionStatus(), quint32(kIMStatusLoginCompleted)) << "the ping waits for its answer";
    waited += IMWebSocketChannel::kPingTimeoutMs;
    advance(IMWebSocketChannel::kPingTimeoutMs);
    ASSERT_TRUE(test::waitUntil([this] { return shared().lastConnectionStatus() == quint32(kIMStatusNoConnection); }));
    EXPECT_TRUE(page->connectionBanner()->isVisibleTo(page->view())) << "the conversation page says so";
    EXPECT_EQ(page->connectionBanner()->text(), IMConversationViewController::kLineDownText);

    waited += SPKitFacade::kFirstReconnectMs;
    advance(SPKitFacade::kFirstReconnectMs);
    ASSERT_TRUE(test::waitUntil([this] { return signedIn(); }));
    EXPECT_LE(waited, 60'000);
    EXPECT_FALSE(page->connectionBanner()->isVisibleTo(page->view()));
    EXPECT_EQ(shared().imKit()->me(), kXiaotao);
}

// A relay that stays away is tried again every 16 s once the back-off has grown: the
// keep-alive does not end the back-off and leave the next try to itself, 30 s on.
TEST_F(KeepAliveRoad, ARelayThatStaysAwayIsTriedEverySixteenSeconds) {
    platform::Settings::instance().setOverride(QStringLiteral("messaging/address"),
                                               QStringLiteral("ws://127.0.0.1:1/im/"));
    server().stateForTesting().area<server::MessagingService>().dropConnections(kXiaotao);
    ASSERT_TRUE(test::waitUntil([this] { return shared().lastConnectionStatus() == quint32(kIMStatusNoConnection); }));
    for (qint64 waited = 0; waited < 2 * AppDelegate::kKeepAliveMs + SPKitFacade::kMaxReconnectMs; waited += 1'000) {
        advance(1'000);
        test::waitUntil([] { return false; }, 20); // the refused connection is told
    }
    EXPECT_TRUE(shared().isReconnecting());
    EXPECT_TRUE(shared().reconnectScheduled());
    platform::Settings::instance().setOverride(QStringLiteral("messaging/address"), QString());
    for (qint64 waited = 0; waited < SPKitFacade::kMaxReconnectMs && !signedIn(); waited += 1'000) {
        advance(1'000);
        test::waitUntil([this] { return signedIn(); }, 50);
    }
    EXPECT_TRUE(signedIn()) << "back within one period of the back-off";
}

// A message sent over a line cut without a word: the line is found cut while the user
// waits, the notice says what comes next, the "!" can be tapped (while the line is down
// it says the same), the message goes again once the line is back, and it shows once,
// sent; the service keeps it once.
TEST_F(KeepAliveRoad, AMessageSentOverASilentlyCutLineGoesOnceTheLineIsBack) {
    const IMConversationPtr chat =
        shared().imKit()->conversationService().conversationForId(QStringLiteral("p2p:") + kAmei);
    ASSERT_TRUE(chat);
    auto *page = new IMConversationViewController(shared().imKitObject(), chat);
    std::unique_ptr<ui::ViewController> owner(page);
    page->view()->resize(320, 568);
    page->view()->show();
    QStringList notices;
    shared().imKit()->uiHooks().notification = [&](ui::ViewController *, const QString &, const QString &text, int) {
        notices << text;
    };
    server().stateForTesting().area<server::MessagingService>().silenceConnections(kXiaotao);
    page->sendText(QStringLiteral("断线时发的"));
    const IMMessagePtr sent = chat->objectAt(chat->count() - 1);
    ASSERT_TRUE(sent);
    advance(IMWebSocketChannel::kSendProbeMs + IMWebSocketChannel::kSendPingTimeoutMs);
    ASSERT_TRUE(test::waitUntil([this] { return shared().lastConnectionStatus() == quint32(kIMStatusNoConnection); }))
        << "found cut within " << IMWebSocketChannel::kSendProbeMs + IMWebSocketChannel::kSendPingTimeoutMs << " ms";
    ASSERT_TRUE(test::waitUntil([&] { return sent->status == IMMessage::Status::Failed; }));
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_EQ(notices.last(), IMConversationViewController::kWillResendText) << "no raw kit text";
    ASSERT_TRUE(test::waitUntil([&] { return page->resendMarkFor(sent->messageId) != nullptr; }));
    const qsizetype before = notices.size();
    ASSERT_TRUE(test::tap(page->resendMarkFor(sent->messageId)));
    ASSERT_TRUE(test::waitUntil([&] { return notices.size() > before; })) << "the mark answers a tap";
    EXPECT_EQ(notices.last(), IMConversationViewController::kWillResendText);

    advance(SPKitFacade::kFirstReconnectMs);
    ASSERT_TRUE(test::waitUntil([this] { return signedIn(); }));
    ASSERT_TRUE(test::waitUntil([&] { return sent->status == IMMessage::Status::Sent; }));
    test::waitUntil([] { return false; }, 100);
    int shown = 0;
    for (int i = 0; i < chat->count(); ++i)
        shown += chat->objectAt(i)->body.text == QStringLiteral("断线时发的") ? 1 : 0;
    EXPECT_EQ(shown, 1);
    const auto stored = server().databaseForTesting().selectOne(
        QStringLiteral("SELECT COUNT(*) AS n FROM im_messages WHERE body LIKE ?"), {QStringLiteral("%断线时发的%")});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value(QStringLiteral("n")).toInt(), 1);
}

TEST_F(KeepAliveRoad, TheDizBadgeFollowsTheUnreadCount) {
    tabWindow = std::make_unique<ui::Window>();
    auto *tabs = new JQXTableBarController;
    tabWindow->setRootViewController(tabs);
    tabWindow->makeKeyAndVisible();
    ASSERT_TRUE(test::waitUntil([] { return net::requestsInFlight() == 0; }));
    IMConversationService &conversations = shared().imKit()->conversationService();
    ui::TabBarItem *diz = tabs->viewControllers().value(JQXTableBarController::kDizTab)->tabBarItem();
    auto badge = [diz] { return diz->badgeValue().toInt(); };
    ASSERT_TRUE(test::waitUntil([&] { return badge() == conversations.totalUnreadCount(); }));
    const int before = badge();

    others.push_back(signedInClient(server(), kAmei));
    KitClient &amei = *others.back();
    const IMConversationPtr toXiaotao = amei.withPerson(kXiaotao);
    ASSERT_EQ(amei.send(toXiaotao, IMMessageBody::makeText(QStringLiteral("小桃，晚上吃火锅"))).code, 0);
    ASSERT_EQ(amei.send(toXiaotao, IMMessageBody::makeText(QStringLiteral("老地方"))).code, 0);
    ASSERT_TRUE(test::waitUntil([&] { return badge() == before + 2; })) << "badge " << badge();

    for (const IMConversationPtr &c : conversations.conversations())
        c->markAsRead();
    ASSERT_TRUE(test::waitUntil([&] { return diz->badgeValue().isEmpty(); }));
    EXPECT_EQ(conversations.totalUnreadCount(), 0);
}

} // namespace
} // namespace messaging_test
