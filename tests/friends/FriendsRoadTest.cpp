// The person page end to end: the program's messaging kit and a second one against the
// stand-in service, the friend actions going through both.
#include "FriendsUiTest.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "friends/JQXEditRemarkViewController.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "kits/im/LocalIMService.h"
#include "messaging/SPKitFacade.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "server/ServerState.h"
#include "server/areas/messaging/MessagingAccounts.h"

namespace friends_test {
namespace {

const QString kAmei = QStringLiteral("yunduo10002");   // the program's user here
const QString kYehang = QStringLiteral("yunduo10007"); // a stranger to her

class FriendsRoad : public FriendsUiTest {
protected:
    FriendsRoad() { localMessaging = true; }
    void SetUp() override {
        FriendsUiTest::SetUp();
        bool done = false;
        SPKitFacade::sharedInstance().callThisAfterISVAccountLoginSuccessWithIMLoginId(kAmei, password(kAmei), {},
                                                                                      [&] { done = true; });
        ASSERT_TRUE(test::waitUntil([&] { return done; }));
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken,
                                                 server().issueTokenForTesting(QStringLiteral("13900139000")));
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccountId, kAmei);
        other = std::make_unique<kits::LocalIMService>();
        other->syncInit(QStringLiteral("23245218"));
        otherKit = other->kitForApp();
        otherKit->loginService().setLoginInfoProvider(
            [pw = password(kYehang)] { return kits::IMLoginInfo{true, kYehang, pw, {}, {}}; });
        std::optional<rx::Error> signedIn;
        otherKit->loginService().asyncLogin([&](const rx::Error &e) { signedIn = e; });
        ASSERT_TRUE(test::waitUntil([&] { return signedIn.has_value(); }));
        ASSERT_EQ(signedIn->code, 0);
        test::processEvents();
    }
    void TearDown() override {
        otherKit.reset();
        other.reset();
        FriendsUiTest::TearDown();
    }
    QString password(const QString &account) {
        server::Database &db = server().databaseForTesting();
        const auto row = db.selectOne(QStringLiteral("SELECT id FROM users WHERE account_id = ?"), {account});
        return row ? server::messagingPassword(db, row->value(QStringLiteral("id")).toLongLong()) : QString();
    }
    kits::IMKit &mine() { return *SPKitFacade::sharedInstance().imKit(); }
    JQXPersonMaterialViewController *open(const QString &type, bool isfriend) {
        auto *p = new JQXPersonMaterialViewController;
        p->setAccountId(kYehang);
        p->setType(type);
        p->setIsfriend(isfriend);
        nav->setViewControllers({new ui::ViewController});
        nav->pushViewController(p, false);
        settle();
        EXPECT_TRUE(test::waitUntil([p] { return test::find(p->view(), QStringLiteral("sectionsView")) != nullptr; }));
        return p;
    }
    ui::Button *button(ui::ViewController *p, const char *name) {
        return test::find<ui::Button>(p->view(), QLatin1String(name));
    }

    std::unique_ptr<kits::LocalIMService> other;
    std::shared_ptr<kits::IMKit> otherKit;
};

TEST_F(FriendsRoad, AddingReachesTheOtherAndAfterAcceptingAMessageOpensTheConversation) {
    auto *page = open(QStringLiteral("3"), false);
    EXPECT_EQ(test::find<ui::Label>(page->view(), QStringLiteral("accountLabel"))->text(), "账号： yun****0007");
    const int before = otherKit->contactService().contactSystemConversation()->count();
    ASSERT_EQ(button(page, "secondActionButton")->title(), "加为好友");
    ASSERT_TRUE(test::tap(button(page, "secondActionButton")));
    ASSERT_TRUE(test::waitUntil([&] { return otherKit->contactService().contactSystemConversation()->count() > before; }));
    EXPECT_EQ(test::currentTipText(), "请求发送成功，等待对方验证");

    std::optional<rx::Error> accepted;
    otherKit->contactService().answerRequest(kits::IMPerson(kAmei), true, QString(), [&](const rx::Error &e) { accepted = e; });
    ASSERT_TRUE(test::waitUntil([&] { return accepted.has_value() && mine().contactService().isFriend(kYehang); }));
    EXPECT_EQ(accepted->code, 0);

    page = open(QStringLiteral("3"), true);
    page->markChage();
    settle();
    auto *edit = qobject_cast<JQXEditRemarkViewController *>(nav->topViewController());
    ASSERT_TRUE(edit);
    test::find<ui::TextField>(edit->view(), QStringLiteral("remarkTextField"))->setText(QStringLiteral("夜航船"));
    edit->buttonClick();
    ASSERT_TRUE(test::waitUntil([&] { return nav->topViewController() == page; }));
    settle();
    ASSERT_TRUE(test::waitUntil([&] {
        auto *mark = test::find<ui::Label>(page->view(), QStringLiteral("markNameLabel"));
        return mark && mark->text() == QStringLiteral("夜航船");
    }));
    ASSERT_EQ(button(page, "firstActionButton")->title(), "发送消息");
    ASSERT_TRUE(test::tap(button(page, "firstActionButton")));
    ASSERT_TRUE(test::waitUntil([&] { return nav->viewControllers().size() == 2 && nav->topViewController() != page; }));
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 2);
}

TEST_F(FriendsRoad, BlackListingStopsTheirMessagesAndRemovingEndsTheFriendshipOnBothSides) {
    std::optional<int> added;
    otherKit->contactService().addContact(kAmei, QString(), [&](int r) { added = r; });
    ASSERT_TRUE(test::waitUntil([&] { return added.has_value(); }));
    std::optional<rx::Error> accepted;
    mine().contactService().answerRequest(kits::IMPerson(kYehang), true, QString(), [&](const rx::Error &e) { accepted = e; });
    ASSERT_TRUE(test::waitUntil([&] { return otherKit->contactService().isFriend(kAmei); }));

    auto *page = open(QStringLiteral("2"), true);
    ASSERT_EQ(button(page, "secondActionButton")->title(), "删除好友");
    ASSERT_TRUE(test::tap(button(page, "secondActionButton")));
    ASSERT_TRUE(test::waitUntil([&] { return !mine().contactService().isFriend(kYehang) && !otherKit->contactService().isFriend(kAmei); }));
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1);

    page = open(QStringLiteral("4"), false);
    ASSERT_EQ(button(page, "secondActionButton")->title(), "拉入黑名单");
    ASSERT_TRUE(test::tap(button(page, "secondActionButton")));
    ASSERT_TRUE(test::waitUntil([&] { return mine().contactService().isBlackContact(kYehang); }));
    EXPECT_EQ(test::currentTipText(), "成功拉入黑名单");
    std::optional<rx::Error> sent;
    otherKit->conversationService().conversationForPerson(kits::IMPerson(kAmei))->sendMessage(
        kits::IMMessageBody::makeText(QStringLiteral("在吗")), {}, nullptr,
        [&](const rx::Error &e, const kits::IMMessagePtr &) { sent = e; });
    ASSERT_TRUE(test::waitUntil([&] { return sent.has_value(); }));
    EXPECT_NE(sent->code, 0);
    test::processEvents();
    const auto theirs = mine().conversationService().fetchConversation(kits::IMPerson(kYehang).longId());
    EXPECT_TRUE(!theirs || theirs->count() == 0);
}

} // namespace
} // namespace friends_test
