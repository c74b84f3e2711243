// The program's own messaging sign-in over the stand-in service: the launch signs the
// session's account in, a dropped connection is reported and the thirty-second
// keep-alive signs in again; the "diz" tab's badge follows the unread count.
#include "../app/ShellFixture.h"
#include "KitClient.h"

#include "app/JQXTableBarController.h"
#include "core/net/NetworkCall.h"
#include "kits/im/LocalIMService.h"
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

TEST_F(KeepAliveRoad, ADroppedConnectionIsReportedAndTheKeepAliveSignsInAgain) {
    EXPECT_EQ(shared().imKit()->me(), kXiaotao);
    server().stateForTesting().area<server::MessagingService>().dropConnections(kXiaotao);
    ASSERT_TRUE(test::waitUntil([this] { return shared().lastConnectionStatus() == quint32(kIMStatusNoConnection); }));
    EXPECT_FALSE(signedIn());
    advance(AppDelegate::kKeepAliveMs - 100);
    EXPECT_FALSE(signedIn()) << "nothing before the keep-alive's time";
    advance(100);
    ASSERT_TRUE(test::waitUntil([this] { return signedIn(); }));
    EXPECT_EQ(shared().imKit()->me(), kXiaotao);
    EXPECT_EQ(shared().lastConnectionStatus(), quint32(kIMStatusLoginCompleted));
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
