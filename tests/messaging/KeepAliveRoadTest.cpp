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
#include "platform/ui/Label.h"
#include "platform/ui/TabBarItem.h"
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
