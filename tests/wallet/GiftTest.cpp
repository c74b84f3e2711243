// Peaches as a gift to a chat partner.
#include "WalletTest.h"

#include "core/net/JsonMap.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "wallet/JQXSendPeachViewController.h"

using namespace wallet_test;

namespace {

// Checks the page that sends peaches to a chat partner, both by what the service receives and by
// what the page hands back to the chat. The fixture puts the page on top of a plain chat page and
// records its callback in a list; send() types a count and presses the button without waiting, so
// a test can look at the page while the request is still open. Accepted gifts must reach the
// callback and uncover the chat, while failed ones must leave the page up and the callback unused.
const QString kGiftRoute = QStringLiteral("community/flowers/add");

// Logs in as the giver and opens the page with the other seeded account as the receiver.
class GiftTest : public WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        logIn(kRich);
        // A chat stands under the page as the conversation would.
        chat = new ui::ViewController;
        chat->setTitle(QStringLiteral("chat"));
        // The bar must be visible, as the tests read its title and tap its cancel button.
        navigation()->setNavigationBarHidden(false);
        push(chat);
        page = new JQXSendPeachViewController;
        page->setPersonID(kUnbound.accountId);
        // Joins count and message with a bar, so that one string shows both, such as "7|送桃成功".
        page->setSendPeach([this](const QString &count, const QString &message) { sent << count + u'|' + message; });
        push(page);
    }
    void send(const QString &count) {
        ASSERT_TRUE(test::typeText(page->textField(), count));
        ASSERT_TRUE(test::tap(page->btn()));
    }

    QPointer<ui::ViewController> chat;
    QPointer<JQXSendPeachViewController> page;
    QStringList sent;
};

TEST_F(GiftTest, ShowsTheFormInTheChatsBar) {
    EXPECT_EQ(navigation()->navigationBar()->title(), QStringLiteral("送桃"));
    EXPECT_TRUE(test::findByText(page->view(), QStringLiteral("*每送出1枚桃，您收藏的桃子将会减少一枚")));
    EXPECT_EQ(page->textField()->placeholder(), QStringLiteral("填写数量"));
    ASSERT_TRUE(test::tap(test::find<ui::Button>(navigation()->navigationBar(), QStringLiteral("cancelButton"))));
    settle();
    EXPECT_EQ(topPage(), chat.data());
}

TEST_F(GiftTest, AGiftMovesThePeachesAndTellsTheChat) {
    // Logs in as the given account to read its count, so the session changes with each call. The
    // giver must be logged in again before anything is sent.
    const auto held = [this](const QString &mobile) {
        logIn(Account{mobile, QString()});
        return json::int64(mainGet(QStringLiteral("user/mypeach")), u"resultCode.peachNum");
    };
    const qint64 mine = held(kRich.mobile);
    const qint64 theirs = held(kUnbound.mobile);
    logIn(kRich);
    // The leading zeros must be gone from both the request and the chat's text: "007" becomes "7".
    send(QStringLiteral("007"));
    // Looked at before the wait, while the answer is still due.
    EXPECT_FALSE(page->btn()->isEnabled());
    ASSERT_TRUE(waitIdle());
    settle();
    EXPECT_EQ(sent, QStringList{QStringLiteral("7|送桃成功")});
    EXPECT_EQ(topPage(), chat.data());
    const auto gift = requestsTo(kGiftRoute);
    ASSERT_EQ(gift.size(), 1);
    EXPECT_EQ(fieldOf(gift.first(), QStringLiteral("flowersnum")), QStringLiteral("7"));
    EXPECT_EQ(fieldOf(gift.first(), QStringLiteral("accountId")), kUnbound.accountId);
    EXPECT_EQ(fieldOf(gift.first(), QStringLiteral("type")), QStringLiteral("2"));
    EXPECT_EQ(fieldOf(gift.first(), QStringLiteral("source")), QStringLiteral("ios"));
    EXPECT_EQ(fieldOf(gift.first(), QStringLiteral("content")), QStringLiteral("猴年送桃，大吉大利"));
    // Compared with the counts read beforehand, so the seeded amounts may change without breaking
    // the test.
    EXPECT_EQ(held(kRich.mobile), mine - 7);
    EXPECT_EQ(held(kUnbound.mobile), theirs + 7);
}

TEST_F(GiftTest, ALeftPageStillTellsTheChatOfAnAcceptedGift) {
    send(QStringLiteral("2"));
    // Leaves the page before the answer is waited for; the callback has to come although the page
    // is no longer on the stack.
    ASSERT_TRUE(test::tap(test::find<ui::Button>(navigation()->navigationBar(), QStringLiteral("cancelButton"))));
    settle();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sent, QStringList{QStringLiteral("2|送桃成功")});
    EXPECT_EQ(topPage(), chat.data());
}

// One way for the request to fail, with the tip and the button state that must follow.
struct GiftFailure {
    const char *name;
    server::FaultKind fault;
    QString tip;
    bool buttonUsable;
    WALLET_ROW_NAME(GiftFailure)
};

class GiftFailureTest : public GiftTest, public ::testing::WithParamInterface<GiftFailure> {};

TEST_P(GiftFailureTest, SaysSoAndStays) {
    const GiftFailure &c = GetParam();
    // The refusal carries its own text, yet the expected tip is the page's "发送失败", so the
    // service's wording must not be what shows.
    server().setFault(kGiftRoute, server::Fault{c.fault, QStringLiteral("您的桃子不足"), 20001});
    send(QStringLiteral("5"));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(test::currentTipText(), c.tip);
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_EQ(page->btn()->isEnabled(), c.buttonUsable);
    EXPECT_EQ(page->btn()->backgroundColor(), QColor(c.buttonUsable ? "#09ba07" : "#888888"));
    EXPECT_EQ(page->textField()->text(), QStringLiteral("5"));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(topPage(), page.data());
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, GiftFailureTest,
    ::testing::Values(GiftFailure{"Refused", server::FaultKind::Refusal, QStringLiteral("发送失败"), true},
                      GiftFailure{"Unreachable", server::FaultKind::Html500, QStringLiteral("请检查您的网络"), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GiftTest, TwoQuickPressesSendOnce) {
    // A refusal keeps the page open, so both presses meet the same page.
    server().setFault(kGiftRoute, server::Fault{server::FaultKind::Refusal, QStringLiteral("您的桃子不足"), 20001});
    send(QStringLiteral("3"));
    // Calls the handler directly: the first press has disabled the button, so a second tap would
    // not test the handler's own guard.
    page->btnClick();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(requestsTo(kGiftRoute).size(), 1);
}

} // namespace
