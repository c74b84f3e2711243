// My peaches and selling them, end to end over the stand-in service.
#include "WalletTest.h"

#include "core/net/JsonMap.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/pages/JQXMyInfoHTML5ViewController.h"
#include "core/ui/views/JQXCountDownButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "wallet/JQXMyPeachViewController.h"
#include "wallet/JQXSellMyPeachViewModel.h"
#include "wallet/JQXSellPeachViewController.h"

#include <QFontMetricsF>

using namespace wallet_test;

namespace {

// Each test starts logged in as kRich, on the account page that WalletTest puts in the window. The
// helpers walk from there by tapping, so a test that uses them also passes through the sale check
// in front of the sell page.
class SellPeachesTest : public WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        logIn(kRich);
    }

    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a pointer. Callers must check the result for null before using it.
    JQXMyPeachViewController *openPeaches() {
        EXPECT_TRUE(tapMeRow(1));
        EXPECT_TRUE(waitIdle());
        return top<JQXMyPeachViewController>();
    }
    JQXSellPeachViewController *openSellPage() {
        JQXMyPeachViewController *peaches = openPeaches();
        if (!peaches)
            return nullptr;
        EXPECT_TRUE(test::tap(peaches->sellButton()));
        EXPECT_TRUE(waitIdle());
        settle();
        return top<JQXSellPeachViewController>();
    }
    // Asks the service directly with the test's own token, so the figure does not depend on what a
    // page shows. It uses the same route as the peaches page, so a test that counts requests must
    // take its baseline after calling this.
    qint64 ordinaryPeaches() { return json::int64(mainGet(QStringLiteral("user/mypeach")), u"resultCode.peachNum"); }
    QString balance() { return json::text(mainGet(QStringLiteral("user/money")), u"resultCode.money"); }
};

TEST_F(SellPeachesTest, SellsPeachesForMoneyAndShowsTheNewCounts) {
    const qint64 before = ordinaryPeaches();
    const QString balanceBefore = balance();
    // The test sells 100, so the account has to hold more than that for the remainder to be a
    // meaningful count.
    ASSERT_GT(before, 100);

    JQXSellPeachViewController *sell = openSellPage();
    ASSERT_TRUE(sell);
    EXPECT_EQ(test::find<ui::Label>(sell->view(), QStringLiteral("peachCountLabel"))->text(), QString::number(before));
    EXPECT_EQ(sell->phoneLabel()->text(), QStringLiteral("您绑定的手机号138****8000"));
    // Both fields say what goes in them.
    EXPECT_EQ(sell->sellCountField()->placeholder(), QStringLiteral("请输入卖桃数量"));
    EXPECT_EQ(sell->verificationField()->placeholder(), QStringLiteral("请输入验证码"));

    ASSERT_TRUE(test::typeText(sell->sellCountField(), QStringLiteral("100")));
    ASSERT_TRUE(test::tap(sell->verificationBtn()));
    // One tap sets off two requests, getsigncode and then getcode. Waiting until the service has a
    // code for this number covers both steps, and waitIdle() then lets the page take in the
    // answer.
    ASSERT_TRUE(test::waitUntil([&] { return !server().lastSmsCode(kRich.mobile).isEmpty(); }));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("验证码已发送"));
    const auto signStep = requestsTo(QStringLiteral("main/public/getsigncode"));
    const auto codeStep = requestsTo(QStringLiteral("main/public/getcode"));
    ASSERT_EQ(signStep.size(), 1);
    ASSERT_EQ(codeStep.size(), 1);
    EXPECT_EQ(fieldOf(signStep.first(), QStringLiteral("mobile")), kRich.mobile);
    // The two steps have to name the same type. WalletTest::sellPeaches sends the same 3 when it
    // sells without a page.
    EXPECT_EQ(fieldOf(signStep.first(), QStringLiteral("type")), QStringLiteral("3"));
    EXPECT_EQ(fieldOf(codeStep.first(), QStringLiteral("type")), QStringLiteral("3"));
    // The tip about the code has to leave first, so that the text read after the sale belongs to
    // the sale.
    letTipGo();

    ASSERT_TRUE(test::typeText(sell->verificationField(), server().lastSmsCode(kRich.mobile)));
    ASSERT_TRUE(test::tap(sell->sellBtn()));
    // Checked before any waiting, while the sale is still under way: the button must go dead with
    // the tap itself, or a second tap could sell twice.
    EXPECT_FALSE(sell->sellBtn()->isEnabled());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("卖桃成功"));
    const auto sale = requestsTo(QStringLiteral("main/trade/peach/sell"));
    ASSERT_EQ(sale.size(), 1);
    EXPECT_EQ(fieldOf(sale.first(), QStringLiteral("peachNum")), QStringLiteral("100"));
    EXPECT_EQ(fieldOf(sale.first(), QStringLiteral("token")), token());

    // The peaches page and ordinaryPeaches() have both asked by now, so the reload is recognised
    // by one request more than this count, not by a fixed number.
    const int peachRequests = int(requestsTo(QStringLiteral("main/user/mypeach")).size());
    // The page stays for kBackDelayMs after a sale. The first step stops 100 ms short of that and
    // must still find it on top; the next 100 ms reach the delay, and settle() runs the transition
    // back.
    advance(JQXSellPeachViewController::kBackDelayMs - 100);
    EXPECT_EQ(topPage(), sell);
    advance(100);
    settle();
    auto *peaches = top<JQXMyPeachViewController>();
    ASSERT_TRUE(peaches);
    // Waiting for the request itself comes first, since waitIdle() would also return at once if
    // the page had not yet begun to ask.
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/user/mypeach"), peachRequests + 1));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(peaches->norPeach()->rightTitleLabel()->text(), QString::number(before - 100));

    EXPECT_EQ(ordinaryPeaches(), before - 100);
    // 100 ordinary peaches at 0.01 yuan.
    const qint64 centsBefore = qRound64(balanceBefore.toDouble() * 100);
    // Both balances are turned into whole cents by rounding, because a product such as 0.29 * 100
    // falls just under 29 as a double. The sale adds 100 * 0.01 = 1.00 yuan, which is 100 cents.
    EXPECT_EQ(qRound64(balance().toDouble() * 100), centsBefore + 100);
}

TEST_F(SellPeachesTest, ShowsEveryGradeAndAsksAgainOnEachAppearance) {
    JQXMyPeachViewController *peaches = openPeaches();
    ASSERT_TRUE(peaches);
    EXPECT_EQ(requestsTo(QStringLiteral("main/user/mypeach")).size(), 1);
    const QJsonObject held = mainGet(QStringLiteral("user/mypeach"));
    // Pairs each row with the path of its figure in the answer. The expected texts come from the
    // service, so the test does not depend on the amounts the account starts with.
    const std::pair<JQXRowsView *, const char16_t *> rows[] = {
        {peaches->norPeach(), u"resultCode.peachNum"},
        {peaches->hundredPeach(), u"resultCode.hundredPeach"},
        {peaches->thousandPeach(), u"resultCode.thousandPeach"},
        {peaches->tenThousandPeach(), u"resultCode.tenthousandPeach"},
        {peaches->freezePeach(), u"resultCode.frozenPeach"},
    };
    for (const auto &[row, path] : rows)
        EXPECT_EQ(row->rightTitleLabel()->text(), json::text(held, path)) << QString::fromUtf16(path).toStdString();
    // Taken after the mainGet above, which goes to the same route and would otherwise spoil the
    // count at the end.
    const auto before = requestsTo(QStringLiteral("main/user/mypeach")).size();

    // The notice over the page: once as the page leaves, once as it comes back.
    test::tap(peaches->freezePeach());
    settle();
    auto *notice = top<JQXMyInfoHTML5ViewController>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->titleString(), JQXMyPeachViewController::kNoticeTitle);
    EXPECT_EQ(notice->urlString(), communityHost() + QStringLiteral("public/getnotice"));
    navigation()->popViewController(false);
    settle();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(requestsTo(QStringLiteral("main/user/mypeach")).size(), before + 2);
}

TEST_F(SellPeachesTest, OneTapOnSellMakesOneCheckAndOnePage) {
    JQXMyPeachViewController *peaches = openPeaches();
    ASSERT_TRUE(peaches);
    ASSERT_TRUE(test::tap(peaches->sellButton()));
    EXPECT_FALSE(peaches->sellButton()->isEnabled());
    // Calling the handler directly gets round the disabled button, so a second call during the
    // check must be ignored by the page itself and not just by its button.
    peaches->sellPeachButton();
    ASSERT_TRUE(waitIdle());
    settle();
    EXPECT_EQ(requestsTo(QStringLiteral("main/trade/peach/sellcheck")).size(), 1);
    // The three are the account page, the peaches and a single sell page; a second push would make
    // four.
    EXPECT_EQ(navigation()->viewControllers().size(), 3);
    EXPECT_TRUE(top<JQXSellPeachViewController>());
}

TEST_F(SellPeachesTest, ARefusedCheckSaysWhyAndStays) {
    // The fault is tied to the check's route, so the peaches page still loads normally. Only the
    // tap on the sell button meets the refusal, which must leave the page in place and the button
    // usable for another try.
    server().setFault(QStringLiteral("main/trade/peach/sellcheck"),
                      server::Fault{server::FaultKind::Refusal, QStringLiteral("您暂无可出售的蟠桃"), 20001});
    JQXMyPeachViewController *peaches = openPeaches();
    ASSERT_TRUE(peaches);
    ASSERT_TRUE(test::tap(peaches->sellButton()));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("您暂无可出售的蟠桃"));
    EXPECT_EQ(topPage(), peaches);
    EXPECT_TRUE(peaches->sellButton()->isEnabled());
}

TEST_F(SellPeachesTest, ARefusedFirstCodeStepEndsTheCountDown) {
    JQXSellPeachViewController *sell = openSellPage();
    ASSERT_TRUE(sell);
    // Set after the page is open, so it strikes the first of the two code steps. The tap has
    // already disabled the button by the time the refusal arrives, so the refusal has to end the
    // count and re-enable it, and getcode must not be sent.
    server().setFault(QStringLiteral("main/public/getsigncode"),
                      server::Fault{server::FaultKind::Refusal, QStringLiteral("手机号码格式不正确"), 20001});
    ASSERT_TRUE(test::typeText(sell->sellCountField(), QStringLiteral("5")));
    ASSERT_TRUE(test::tap(sell->verificationBtn()));
    EXPECT_FALSE(sell->verificationBtn()->isEnabled());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("手机号码格式不正确"));
    EXPECT_TRUE(sell->verificationBtn()->isEnabled());
    EXPECT_FALSE(sell->verificationBtn()->isCounting());
    EXPECT_EQ(sell->verificationBtn()->currentTitle(), QStringLiteral("重新获取"));
    EXPECT_TRUE(requestsTo(QStringLiteral("main/public/getcode")).isEmpty());
}

// The title follows the seconds gone by: after 1 s it shows 60 - 1 = 59, and after 1 + 58 = 59 s
// it shows 1. The last step goes to 61 s, one past the end, where the button must be enabled
// again. Until the first tick it shows a title without a number.
TEST_F(SellPeachesTest, TheCodeButtonCountsDownSixtySeconds) {
    JQXSellPeachViewController *sell = openSellPage();
    ASSERT_TRUE(sell);
    JQXCountDownButton *code = sell->verificationBtn();
    ASSERT_TRUE(test::typeText(sell->sellCountField(), QStringLiteral("5")));
    ASSERT_TRUE(test::tap(code));
    ASSERT_TRUE(waitIdle());
    EXPECT_FALSE(code->isEnabled());
    EXPECT_EQ(code->currentTitle(), QStringLiteral("获取语音验证码"));
    advance(1000);
    EXPECT_EQ(code->currentTitle(), QStringLiteral("剩余59秒"));
    advance(58000);
    EXPECT_EQ(code->currentTitle(), QStringLiteral("剩余1秒"));
    EXPECT_FALSE(code->isEnabled());
    advance(2000);
    EXPECT_EQ(code->currentTitle(), QStringLiteral("重新获取"));
    EXPECT_TRUE(code->isEnabled());
}

TEST_F(SellPeachesTest, AUsedCodeSellsNothing) {
    const qint64 before = ordinaryPeaches();
    JQXSellPeachViewController *sell = openSellPage();
    ASSERT_TRUE(sell);
    ASSERT_TRUE(test::typeText(sell->sellCountField(), QStringLiteral("10")));
    ASSERT_TRUE(test::tap(sell->verificationBtn()));
    ASSERT_TRUE(test::waitUntil([&] { return !server().lastSmsCode(kRich.mobile).isEmpty(); }));
    ASSERT_TRUE(waitIdle());
    letTipGo();
    const QString code = server().lastSmsCode(kRich.mobile);
    ASSERT_TRUE(test::typeText(sell->verificationField(), code));
    ASSERT_TRUE(test::tap(sell->sellBtn()));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("卖桃成功"));

    // The same code once more, from a page that stayed.
    sell->sellPeachGet();
    ASSERT_TRUE(waitIdle());
    // No letTipGo() came after the first sale, so a success tip left standing would fail here; the
    // second attempt has to replace it with another text. The count below then proves a single
    // sale, 10 fewer and not 20.
    EXPECT_NE(test::currentTipText(), QStringLiteral("卖桃成功"));
    EXPECT_EQ(ordinaryPeaches(), before - 10);
}

// One remembered number and the text expected after the label's fixed prefix.
struct MaskCase {
    const char *name;
    QString remembered;
    QString shown;
    WALLET_ROW_NAME(MaskCase)
};

// Adds parameters to the logged-in fixture. The cases pin the mask: the first three characters
// stay, up to four after them become stars, and the rest stays. So 13800138000 gives 138, four
// stars and 8000, while 12345 has two characters left to hide and gives 123**. Three characters or
// none come out unchanged.
class PhoneMaskTest : public SellPeachesTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(PhoneMaskTest, ShowsTheBoundPhoneMasked) {
    // Replaces the number that logIn() stored, before the page exists, so the label is filled from
    // this case. The page is then pushed directly, without the tap through the peaches page and
    // its check.
    JQXUserInfoManagerShared::sharedInstance().loginSaveAmount(GetParam().remembered);
    auto *page = new JQXSellPeachViewController;
    page->setViewModel(new JQXSellMyPeachViewModel);
    push(page);
    EXPECT_EQ(page->phoneLabel()->text(), QStringLiteral("您绑定的手机号") + GetParam().shown);
}

// Both the number and the code button's title stay legible (12 px at least) in the
// one row they share.
TEST_P(PhoneMaskTest, LeavesTheCodeButtonRoomForALegibleTitle) {
    JQXUserInfoManagerShared::sharedInstance().loginSaveAmount(GetParam().remembered);
    auto *page = new JQXSellPeachViewController;
    page->setViewModel(new JQXSellMyPeachViewModel);
    push(page);
    // Text widths are measured at the smallest size allowed and compared with the widths the
    // layout gave. A label or button narrower than that would have to cut its text or shrink it
    // further. The last check keeps the two from overlapping.
    const QFontMetricsF legible(ui::Font::systemFont(12));
    EXPECT_LE(legible.horizontalAdvance(page->verificationBtn()->currentTitle()), page->verificationBtn()->width());
    EXPECT_LE(legible.horizontalAdvance(page->phoneLabel()->text()), page->phoneLabel()->width());
    EXPECT_LE(page->phoneLabel()->frame().right(), page->verificationBtn()->frame().left());
}

INSTANTIATE_TEST_SUITE_P(Accounts, PhoneMaskTest,
                         ::testing::Values(MaskCase{"Phone", QStringLiteral("13800138000"),
                                                    QStringLiteral("138****8000")},
                                           MaskCase{"Short", QStringLiteral("12345"), QStringLiteral("123**")},
                                           MaskCase{"Three", QStringLiteral("123"), QStringLiteral("123")},
                                           MaskCase{"None", QString(), QString()}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SellPeachesTest, SellingWithoutASessionOpensTheLoginGateAndSendsNothing) {
    JQXSellPeachViewController *sell = openSellPage();
    ASSERT_TRUE(sell);
    // The session goes after the page has opened, as the way there needs one. Both fields are then
    // filled, so that the missing session is what stops the sale and not an empty field.
    JQXUserInfoManagerShared::sharedInstance().removeAllLoginData();
    ASSERT_TRUE(test::typeText(sell->sellCountField(), QStringLiteral("5")));
    ASSERT_TRUE(test::typeText(sell->verificationField(), QStringLiteral("123456")));
    ASSERT_TRUE(test::tap(sell->sellBtn()));
    settle();
    EXPECT_TRUE(sell->presentedViewController());
    EXPECT_TRUE(requestsTo(QStringLiteral("main/trade/peach/sell")).isEmpty());
}

} // namespace
