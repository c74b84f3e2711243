/*
 * Drives one JQXPay object through Alipay and WeChat payments and checks which of the actions
 * handed over at the start runs, how often and with what value. A test starts a payment first,
 * because a later return URL, kit callback or WeChat response runs the actions stored then. An
 * Outcome records each run by name and value. Tests that must see the requests or dictate the
 * answers swap in fake kits before the payment starts; the others let the local kits build and
 * decode the URLs.
 */
#include "AppTest.h"

#include "kits/Kits.h"
#include "kits/common/AnswerLater.h"
#include "kits/pay/AlipayKit.h"
#include "kits/pay/PaymentWindow.h"
#include "kits/pay/WeChatPayKit.h"
#include "kits/system/SystemEvents.h"
#include "shop/orders/JQXPay.h"

#include <QJsonObject>

#include <optional>

using namespace kits;

namespace {

// Registered with the kit in SetUp and reused as the scheme of the WeChat return URLs. One URL in
// the list of ignored ones spells it out by hand and has to change along with it.
const QString kWeChatAppId = QStringLiteral("wx7d3c9a1e5b2f8046");

// Which action ran, with what.
struct Outcome {
    // Grows in step with values: the name and the value at the same index belong to one call.
    QStringList ran;
    QList<QVariant> values;

    // The block keeps a pointer to this Outcome, so the Outcome must still be alive, at the same
    // address, whenever the block runs.
    JQXPay::Block action(const QString &name) {
        return [this, name](const QVariant &v) {
            ran << name;
            values << v;
        };
    }
};

// The local payment kits decode the return URLs, as they will in the program.
class JQXPayTest : public test::AppTest {
protected:
    // The kits are reset before the JQXPay is made, so that no fake or registration of an earlier
    // test is left, and the WeChat kit then gets the app id that its return URLs are built with.
    void SetUp() override {
        AppTest::SetUp();
        Kits::instance().reset();
        Kits::instance().weChatPay().registerApp(kWeChatAppId);
        pay = std::make_unique<JQXPay>();
    }
    // Goes in the reverse order of SetUp: the JQXPay first, then the kits it talks to, then the
    // base fixture.
    void TearDown() override {
        pay.reset();
        Kits::instance().reset();
        AppTest::TearDown();
    }
    // Records all three actions in the fixture's outcome. No test reads the order text back; the
    // status that returns decides which action runs.
    void startAlipay() {
        pay->AlipayWithOrderInfo(QStringLiteral("out_trade_no=\"A1\""), outcome.action(QStringLiteral("success")),
                                 outcome.action(QStringLiteral("cancel")), outcome.action(QStringLiteral("fail")));
    }
    void startWeChat() {
        pay->WXPay(QJsonObject{{QStringLiteral("partnerid"), QStringLiteral("1900000109")},
                               {QStringLiteral("prepayid"), QStringLiteral("wx201410272009395522657a690389285100")},
                               {QStringLiteral("noncestr"), QStringLiteral("5K8264ILTKCH16CQ")},
                               {QStringLiteral("timestamp"), 1414561699},
                               {QStringLiteral("package"), QStringLiteral("Sign=WXPay")},
                               {QStringLiteral("sign"), QStringLiteral("C380BEC2BFD727A4B6845133519F3AD6")}},
                   outcome.action(QStringLiteral("success")), outcome.action(QStringLiteral("cancel")),
                   outcome.action(QStringLiteral("fail")));
    }
    // Lets the local kit write the URL under the scheme JQXPay gives Alipay, so the tests need not
    // repeat how status and memo are encoded.
    static QUrl alipayReturn(const QString &status, const QString &memo) {
        return LocalAlipayKit::returnUrl(JQXPay::alipayReturnScheme(), status, memo);
    }

    // Declared before pay and so destroyed after it: the blocks pay holds point into this object.
    Outcome outcome;
    std::unique_ptr<JQXPay> pay;
};

struct AlipayCase {
    const char *name;
    const char *status;
    const char *memo;
    const char *action;
};

class JQXPayAlipayTest : public JQXPayTest, public ::testing::WithParamInterface<AlipayCase> {};

// The full round: start, build the return URL, hand it in. Status 6001 with the memo 用户中途取消 must
// run cancel, and cancel must receive that memo. Comparing the whole list also shows that no
// second action ran beside it.
TEST_P(JQXPayAlipayTest, TheResultStatusPicksTheActionWhichGetsTheMemo) {
    const AlipayCase &c = GetParam();
    startAlipay();
    pay->callBackUrl(alipayReturn(QString::fromUtf8(c.status), QString::fromUtf8(c.memo)));
    EXPECT_EQ(outcome.ran, QStringList{QLatin1String(c.action)});
    ASSERT_EQ(outcome.values.size(), 1);
    // An invalid QVariant reads as empty text too, so the Paid row does not tell an empty memo
    // from a missing one.
    EXPECT_EQ(outcome.values.first().toString(), QString::fromUtf8(c.memo));
}

// Both 4000 and 8000 end in fail, so a payment still being processed is reported to the page as a
// failure and not as a cancellation.
INSTANTIATE_TEST_SUITE_P(Results, JQXPayAlipayTest,
                         ::testing::Values(AlipayCase{"Paid", "9000", "", "success"},
                                           AlipayCase{"Cancelled", "6001", "用户中途取消", "cancel"},
                                           AlipayCase{"Failed", "4000", "订单支付失败", "fail"},
                                           AlipayCase{"Processing", "8000", "正在处理中", "fail"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Two poor results end differently. A URL without a query gives nothing to decide on, so no action
// runs and the payment stays open, which is why the second URL can still reach it. An empty
// resultStatus is a readable result that is neither success nor cancel, so it runs fail.
TEST_F(JQXPayTest, AnAlipayResultWithoutAStatusFailsAndOneThatIsNoDictionaryRunsNothing) {
    startAlipay();
    pay->callBackUrl(QUrl(QStringLiteral("yunduoli://safepay/"))); // nothing readable
    EXPECT_TRUE(outcome.ran.isEmpty());
    pay->callBackUrl(QUrl(QStringLiteral("yunduoli://safepay/?memo=x&resultStatus=")));
    EXPECT_EQ(outcome.ran, QStringList{QStringLiteral("fail")});
}

struct WeChatCase {
    const char *name;
    int errCode;
    const char *action;
};

class JQXPayWeChatTest : public JQXPayTest, public ::testing::WithParamInterface<WeChatCase> {};

// The action is still called with one argument, an invalid QVariant, so values holds one entry
// although there is no memo to pass.
TEST_P(JQXPayWeChatTest, TheErrorCodePicksTheActionWhichGetsNothing) {
    startWeChat();
    pay->callBackUrl(LocalWeChatPayKit::returnUrl(kWeChatAppId, GetParam().errCode));
    EXPECT_EQ(outcome.ran, QStringList{QLatin1String(GetParam().action)});
    ASSERT_EQ(outcome.values.size(), 1);
    EXPECT_FALSE(outcome.values.first().isValid());
}

INSTANTIATE_TEST_SUITE_P(Codes, JQXPayWeChatTest,
                         ::testing::Values(WeChatCase{"Paid", 0, "success"}, WeChatCase{"Cancelled", -2, "cancel"},
                                           WeChatCase{"Failed", -1, "fail"}, WeChatCase{"Other", -5, "fail"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The first response carries the cancel code but the type Other, so the type has to be looked at
// before the code. The second has the right scheme but the host "oauth". Both must leave the
// payment open: the genuine return at the end still finds its success action.
TEST_F(JQXPayTest, AWeChatResponseThatIsNoPaymentIsIgnored) {
    startWeChat();
    pay->onResp(WXBaseResp{WXBaseResp::Type::Other, kWXErrCodeUserCancel, {}, {}});
    pay->callBackUrl(QUrl(kWeChatAppId + QStringLiteral("://oauth?code=1"))); // no "pay" host
    EXPECT_TRUE(outcome.ran.isEmpty());
    pay->callBackUrl(LocalWeChatPayKit::returnUrl(kWeChatAppId, 0));
    EXPECT_EQ(outcome.ran, QStringList{QStringLiteral("success")});
}

class JQXPayOtherUrlTest : public JQXPayTest, public ::testing::WithParamInterface<const char *> {};

// Both fakes are primed with a successful answer and a payment is waiting, so a URL let through
// would show up as a processed URL or as a success. JQXPay therefore has to match scheme and host
// itself before it asks a kit.
TEST_P(JQXPayOtherUrlTest, IsIgnoredWithoutAskingTheKits) {
    const FakeKits fakes = Kits::instance().useFakes();
    fakes.alipay->nextResult = QVariantMap{{QStringLiteral("resultStatus"), QStringLiteral("9000")}};
    fakes.weChatPay->nextResponse = WXBaseResp{WXBaseResp::Type::Pay, 0, {}, {}};
    startAlipay();
    pay->callBackUrl(QUrl(QLatin1String(GetParam())));
    EXPECT_TRUE(fakes.alipay->processedUrls.isEmpty());
    EXPECT_TRUE(fakes.weChatPay->handledUrls.isEmpty());
    EXPECT_TRUE(outcome.ran.isEmpty());
}

// Several are near misses: "safepays" and "pay.x" each extend an accepted host, and
// "yunduoli:safepay" has no "//", so QUrl reads safepay as the path and the host is empty. Rows
// are named by index because GoogleTest names may not hold the characters of a URL.
INSTANTIATE_TEST_SUITE_P(Urls, JQXPayOtherUrlTest,
                         ::testing::Values("yunduoli://safepays/?resultStatus=9000",
                                           "wx7d3c9a1e5b2f8046://pay.x/?ret=0", "tencent1104832716://qzapp/mqzone/0",
                                           "https://www.yunduoli.com/pay", "yunduoli:safepay"),
                         [](const auto &info) { return std::to_string(info.index); });

// The first return uses the payment up: neither the same URL again nor one with another status
// runs anything. The WeChat half goes on with the same object and outcome, so the list grows from
// one success to two, not three.
TEST_F(JQXPayTest, AReportedPaymentCannotBeReplayedByASecondReturnUrl) {
    startAlipay();
    const QUrl paid = alipayReturn(QStringLiteral("9000"), QString());
    pay->callBackUrl(paid);
    pay->callBackUrl(paid);
    pay->callBackUrl(alipayReturn(QStringLiteral("6001"), QString()));
    EXPECT_EQ(outcome.ran, QStringList{QStringLiteral("success")});

    startWeChat();
    const QUrl wxPaid = LocalWeChatPayKit::returnUrl(kWeChatAppId, 0);
    pay->callBackUrl(wxPaid);
    pay->callBackUrl(wxPaid);
    EXPECT_EQ(outcome.ran, (QStringList{QStringLiteral("success"), QStringLiteral("success")}));
}

// The first payment's fail action starts the second from inside callBackUrl. JQXPay has to let go
// of the finished payment's actions before it runs one; clearing them afterwards would wipe those
// of A2, and the 9000 return would run nothing.
TEST_F(JQXPayTest, AnActionMayStartTheNextPaymentWhichThenKeepsItsOwnActions) {
    Outcome second;
    pay->AlipayWithOrderInfo(
        QStringLiteral("A1"), outcome.action(QStringLiteral("success")), nullptr, [&](const QVariant &) {
            pay->AlipayWithOrderInfo(QStringLiteral("A2"), second.action(QStringLiteral("success")), nullptr, nullptr);
        });
    pay->callBackUrl(alipayReturn(QStringLiteral("4000"), QString()));
    pay->callBackUrl(alipayReturn(QStringLiteral("9000"), QString()));
    EXPECT_TRUE(outcome.ran.isEmpty());
    EXPECT_EQ(second.ran, QStringList{QStringLiteral("success")});
}

// Starting a payment replaces all three actions, the null one included. Status 6001 picks cancel,
// which the second payment lacks, so neither the first payment's cancel nor the second's own fail
// may step in.
TEST_F(JQXPayTest, AnActionNotGivenIsSkippedAndNotTakenFromAnEarlierPayment) {
    startAlipay(); // an earlier payment that never came back
    Outcome later;
    pay->AlipayWithOrderInfo(QStringLiteral("A2"), later.action(QStringLiteral("success")), nullptr,
                             later.action(QStringLiteral("fail")));
    pay->callBackUrl(alipayReturn(QStringLiteral("6001"), QString()));
    EXPECT_TRUE(outcome.ran.isEmpty());
    EXPECT_TRUE(later.ran.isEmpty());
}

// Alipay can also answer through the callback handed over with the order. That answer ends the
// payment with cancel, so the 9000 result primed for the later URL finds no action left to run.
TEST_F(JQXPayTest, AnAlipayResultReportedWithoutAReturnUrlEndsThePaymentToo) {
    const FakeKits fakes = Kits::instance().useFakes();
    startAlipay();
    // Shows that the order reached the fake; without that there would be no callback to call next.
    ASSERT_EQ(fakes.alipay->schemes, QStringList{QStringLiteral("yunduoli")});
    fakes.alipay->immediateCallback(QVariantMap{{QStringLiteral("resultStatus"), QStringLiteral("6001")},
                                                {QStringLiteral("memo"), QStringLiteral("取消")}});
    fakes.alipay->nextResult = QVariantMap{{QStringLiteral("resultStatus"), QStringLiteral("9000")}};
    pay->callBackUrl(QUrl(QStringLiteral("yunduoli://safepay/")));
    EXPECT_EQ(outcome.ran, QStringList{QStringLiteral("cancel")});
    EXPECT_EQ(outcome.values.first().toString(), QStringLiteral("取消"));
}

// With a single callback no action is picked and no memo taken out: the whole result map arrives
// unchanged.
TEST_F(JQXPayTest, TheSingleCallbackAlipayFormHandsTheKitsResultOn) {
    const FakeKits fakes = Kits::instance().useFakes();
    pay->AlipayWithOrderInfo(QStringLiteral("A1"), outcome.action(QStringLiteral("callback")));
    const QVariantMap result{{QStringLiteral("resultStatus"), QStringLiteral("9000")}};
    fakes.alipay->immediateCallback(result);
    EXPECT_EQ(outcome.ran, QStringList{QStringLiteral("callback")});
    EXPECT_EQ(outcome.values.first().toMap(), result);
}

// The WeChat Pay request.

struct TimestampCase {
    const char *name;
    // Number, text or null. The Absent row puts a JSON null under the key; it does not leave the
    // key out.
    QJsonValue timestamp;
    quint32 expected;
};

class WeChatRequestTest : public JQXPayTest, public ::testing::WithParamInterface<TimestampCase> {};

// The payload holds an extra "appid" and no action is given; neither may keep the request from
// being sent.
TEST_P(WeChatRequestTest, IsBuiltFieldByFieldWithTheTimestampAsANumber) {
    const FakeKits fakes = Kits::instance().useFakes();
    pay->WXPay(QJsonObject{{QStringLiteral("partnerid"), QStringLiteral("1900000109")},
                           {QStringLiteral("prepayid"), QStringLiteral("wx2014")},
                           {QStringLiteral("noncestr"), QStringLiteral("5K8264IL")},
                           {QStringLiteral("timestamp"), GetParam().timestamp},
                           {QStringLiteral("package"), QStringLiteral("Sign=WXPay")},
                           {QStringLiteral("sign"), QStringLiteral("C380BEC2")},
                           {QStringLiteral("appid"), QStringLiteral("ignored")}},
               nullptr, nullptr, nullptr);
    ASSERT_EQ(fakes.weChatPay->requests.size(), 1);
    const WXPayReq &req = fakes.weChatPay->requests.first();
    EXPECT_EQ(req.partnerId, QStringLiteral("1900000109"));
    EXPECT_EQ(req.prepayId, QStringLiteral("wx2014"));
    EXPECT_EQ(req.nonceStr, QStringLiteral("5K8264IL"));
    EXPECT_EQ(req.package, QStringLiteral("Sign=WXPay"));
    EXPECT_EQ(req.sign, QStringLiteral("C380BEC2"));
    EXPECT_EQ(req.timeStamp, GetParam().expected);
}

// Text is parsed to the same number. Null and -5 become 0; a plain conversion of -5 to quint32
// would wrap round to 4294967291.
INSTANTIATE_TEST_SUITE_P(Timestamps, WeChatRequestTest,
                         ::testing::Values(TimestampCase{"Number", QJsonValue(1414561699), 1414561699u},
                                           TimestampCase{"Text", QJsonValue(QStringLiteral("1414561699")), 1414561699u},
                                           TimestampCase{"Absent", QJsonValue(), 0u},
                                           TimestampCase{"Negative", QJsonValue(-5), 0u}),
                         [](const auto &info) { return std::string(info.param.name); });

// A payment WeChat never receives fails at once, so the paying page stops waiting.
struct UnsentCase {
    const char *name;
    bool objectPayload;
    bool kitTakesIt;
    // Requests that reach the kit: 0 when the payload is text and no request can be built, 1 when
    // the kit is asked and refuses.
    int sent;
};

class WeChatUnsentTest : public JQXPayTest, public ::testing::WithParamInterface<UnsentCase> {};

// Fail has to run inside WXPay itself, before any response. The success sent in afterwards checks
// that this failure also closed the payment.
TEST_P(WeChatUnsentTest, FailsAtOnceAndOnlyOnce) {
    const FakeKits fakes = Kits::instance().useFakes();
    fakes.weChatPay->sendAnswer = GetParam().kitTakesIt;
    const QJsonValue payload = GetParam().objectPayload
                                   ? QJsonValue(QJsonObject{{QStringLiteral("prepayid"), QStringLiteral("T1")}})
                                   : QJsonValue(QStringLiteral("partnerid=1"));
    pay->WXPay(payload, outcome.action(QStringLiteral("success")), outcome.action(QStringLiteral("cancel")),
               outcome.action(QStringLiteral("fail")));
    EXPECT_EQ(fakes.weChatPay->requests.size(), GetParam().sent);
    EXPECT_EQ(outcome.ran, QStringList{QStringLiteral("fail")});
    pay->onResp(WXBaseResp{WXBaseResp::Type::Pay, kWXSuccess, {}, {}});
    EXPECT_EQ(outcome.ran, QStringList{QStringLiteral("fail")}) << "a late response runs nothing more";
}

// Each row has one cause: NoObject leaves the kit willing to send, KitRefuses passes a proper
// object.
INSTANTIATE_TEST_SUITE_P(Payloads, WeChatUnsentTest,
                         ::testing::Values(UnsentCase{"NoObject", false, true, 0},
                                           UnsentCase{"KitRefuses", true, false, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// Follows the whole loop: WXPay opens the local window, cancelling it makes the kit open the
// return URL, SystemEvents passes that to the delegate, and the delegate calls callBackUrl.
TEST_F(JQXPayTest, ALocalPaymentComesBackThroughTheProgramsUrlRoad) {
    // The local WeChat kit reopens the program with its outcome; the delegate hands the URL on.
    struct Delegate : ApplicationEvents {
        JQXPay *pay;
        bool openURL(const QUrl &url, const QString &) override {
            pay->callBackUrl(url);
            return false;
        }
        void didReceiveRemoteNotification(const QVariantMap &) override {}
        void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &) override {}
        void willEnterForeground() override {}
        void didBecomeActive() override {}
    } delegate;
    delegate.pay = pay.get();
    SystemEvents::instance().setDelegate(&delegate);
    startWeChat();
    // The kit's window stands in for WeChat; cancelling there tells the service nothing.
    ASSERT_TRUE(kits::PaymentWindow::current());
    kits::PaymentWindow::current()->cancel();
    // The kit answers after its latency, so the clock has to be moved on before an outcome can be
    // expected.
    advance(kLocalKitLatencyMs);
    // The delegate is a local of this test, so SystemEvents must not keep pointing to it once the
    // test returns.
    SystemEvents::instance().setDelegate(nullptr);
    EXPECT_EQ(outcome.ran, QStringList{QStringLiteral("cancel")});
}

} // namespace
