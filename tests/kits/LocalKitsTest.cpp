/*
 * Drives the local kits through the registry the way the application does: start or configure a
 * kit, make a request, move the test's time on by the kit latency, then look at the callback or at
 * what the recording delegate received. Payments take a longer road: a request opens a payment
 * window, a tap on it makes a choice, and the result returns as a URL through the system events.
 * Return URLs are also handed straight to the share and payment kits to check which ones they
 * accept and how they read them. A few cases build a kit of their own instead of using the
 * registry's.
 */
#include "KitsFixture.h"
#include "UiTest.h"

#include "kits/common/AnswerLater.h"
#include "kits/ecommerce/LocalECommerceKit.h"
#include "kits/im/FakeIMService.h"
#include "kits/im/LocalIMService.h"
#include "kits/pay/AlipayKit.h"
#include "kits/pay/PaymentWindow.h"

#include "kits/pay/WeChatPayKit.h"
#include "kits/push/LocalPushKit.h"
#include "kits/share/LocalShareKit.h"
#include "platform/foundation/Settings.h"
#include <QApplication>
#include <QImage>
#include <QLabel>

#include <QPushButton>
#include <QUrlQuery>

#include <optional>

using namespace kits;

namespace {

class LocalKitsTest : public test::KitsTest {
protected:
    // The delegate can point to the member app, which dies with the fixture, while SystemEvents
    // lives on. Clearing it first leaves no dangling pointer during the rest of the teardown.
    void TearDown() override {
        SystemEvents::instance().setDelegate(nullptr);
        KitsTest::TearDown();
    }
    // Hears nothing until a test installs it with setDelegate().
    test::RecordingDelegate app;
};

// Messaging: the kit's start (its sign-in runs against the stand-in service in the
// messaging tests).

TEST_F(LocalKitsTest, MessagingStartsOnceAndNeedsAKey) {
    IMService &service = Kits::instance().im();
    // A start without a key fails and creates no kit, and it does not block the later start with a
    // key.
    EXPECT_EQ(service.syncInit(QString()).code, kIMStartNoAppKey);
    EXPECT_FALSE(service.kitForApp());
    EXPECT_EQ(service.syncInit(QStringLiteral("23245218")).code, kIMStartOk);
    auto kit = service.kitForApp();
    EXPECT_EQ(service.syncInit(QStringLiteral("23245218")).code, kIMStartAlreadyStarted);
    // A repeated start reports that the kit is running and keeps the same object, so handlers
    // registered on it stay in place.
    EXPECT_EQ(service.kitForApp(), kit);
}

TEST_F(LocalKitsTest, ASignInAnsweredAfterTheKitWasSwappedOutRunsNothing) {
    IMService &service = Kits::instance().im();
    service.syncInit(QStringLiteral("23245218"));
    auto kit = service.kitForApp();
    // Both credentials are filled in, so the sign-in does not end early with the empty-credentials
    // error that the next case covers.
    kit->loginService().setLoginInfoProvider([] {
        return IMLoginInfo{true, QStringLiteral("a"), QStringLiteral("b"), {}, {}};
    });
    bool answered = false;
    kit->loginService().asyncLogin([&](const rx::Error &) { answered = true; });
    // Drops the test's own handle first; otherwise it would keep the kit alive through the reset.
    // The reference named service must not be used after the reset either.
    kit.reset();
    Kits::instance().reset(); // the kit object and its login service end here
    // Lets the latency pass and the event queue run, so a callback that had survived the kit would
    // show itself before the check.
    advance(kLocalKitLatencyMs);
    test::processEvents();
    EXPECT_FALSE(answered);
}

TEST_F(LocalKitsTest, ASignInWithoutCredentialsFailsWithCodeTwoWithoutTheService) {
    IMService &service = Kits::instance().im();
    service.syncInit(QStringLiteral("23245218"));
    auto kit = service.kitForApp();
    QList<int> statuses;
    // Registered before the sign-in starts, so that the connecting status is not missed.
    kit->loginService().connectionStatusHandlers().add(QStringLiteral("t"), 1, [&](int s) { statuses << s; });
    // The third field is empty where the previous case has "b", which is enough to count as
    // missing credentials.
    kit->loginService().setLoginInfoProvider([] { return IMLoginInfo{true, QStringLiteral("a"), QString(), {}, {}}; });
    std::optional<rx::Error> answer;
    kit->loginService().asyncLogin([&](const rx::Error &e) { answer = e; });
    EXPECT_FALSE(answer) << "never before the call returns";
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->code, kIMLoginErrorEmptyCredentials);
    // A refused sign-in still passes through the connecting status before it reports no
    // connection, so listeners see a complete pair of changes.
    EXPECT_EQ(statuses, (QList<int>{kIMStatusConnecting, kIMStatusNoConnection}));
    EXPECT_FALSE(kit->loginService().isCurrentLogined());
}

TEST_F(LocalKitsTest, APushThatNamesAConversationReachesTheMessagingPushHandlers) {
    QList<IMPushResult> got;
    Kits::instance().im().pushService().handlers().add(QStringLiteral("t"), 1,
                                                       [&](const IMPushResult &r) { got << r; });
    // The conversation keys sit at the top level of the payload, beside "aps" and not inside it.
    Kits::instance().push().handleReceiveRemoteNotification(
        {{QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("你好")}}},
         {IMPushService::conversationIdKey(), QStringLiteral("tribe-42")},
         {IMPushService::conversationTypeKey(), QStringLiteral("tribe")}});
    // Carries no conversation, so the messaging handlers are not called: three notifications go in
    // and two results come out.
    Kits::instance().push().handleReceiveRemoteNotification({{QStringLiteral("logout"), true}});
    // At launch the payload is nested one level deeper, under the remote notification key of the
    // launch options. The result has the same form but isLaunching is true.
    Kits::instance().push().handleLaunching(
        {{kLaunchOptionsRemoteNotificationKey,
          QVariantMap{{IMPushService::conversationIdKey(), QStringLiteral("u1")},
                      {IMPushService::conversationTypeKey(), QStringLiteral("p2p")}}}});

    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].conversationId, QStringLiteral("tribe-42"));
    EXPECT_EQ(got[0].conversationClass, IMConversationClass::Tribe);
    EXPECT_FALSE(got[0].isLaunching);
    EXPECT_EQ(got[1].conversationId, QStringLiteral("u1"));
    EXPECT_EQ(got[1].conversationClass, IMConversationClass::P2P);
    EXPECT_TRUE(got[1].isLaunching);
}

TEST_F(LocalKitsTest, TheUnreadTotalReachesItsListenersWhenItChanges) {
    // Used directly without being installed in the registry, because only its conversation service
    // is needed.
    FakeIMService fake;
    IMConversationService &conversations = fake.preparedKit().conversationService();
    QList<int> tabBadge, other;
    // Two different keys, so both listeners stay registered; under one shared key the second would
    // replace the first.
    conversations.totalUnreadChangedHandlers().add(QStringLiteral("tabBar"), 1, [&](int n) { tabBadge << n; });
    conversations.totalUnreadChangedHandlers().add(QStringLiteral("home"), 1, [&](int n) { other << n; });
    conversations.setTotalUnreadCount(3);
    conversations.setTotalUnreadCount(3);  // no change, no report
    conversations.setTotalUnreadCount(-2); // a kit's miscount reads as none
    // 3 is reported, the repeated 3 is not, and -2 is stored as 0. Since 3 to 0 is a change,
    // listeners hear 0 and never the negative number.
    EXPECT_EQ(tabBadge, (QList<int>{3, 0}));
    EXPECT_EQ(other, tabBadge);
    EXPECT_EQ(conversations.totalUnreadCount(), 0);
}

// E-commerce: the session (the media store has its own cases).

TEST_F(LocalKitsTest, TheSessionStartsAfterTheLatencyAndThenReportsThePushDeviceId) {
    ECommerceKit &ec = Kits::instance().ecommerce();
    ec.setEnvironment(2);
    // Set before asyncInit(), along with the environment, so the session starts with both choices
    // in place.
    ec.setCloudPushEnabled(true);
    bool started = false;
    ec.asyncInit([&] { started = true; }, [](const rx::Error &) { FAIL() << "no failure expected"; });
    // Before the start completes the device id is empty, so a caller has to read it after the
    // success callback.
    EXPECT_TRUE(ec.cloudPushDeviceId().isEmpty());
    advance(kLocalKitLatencyMs);
    EXPECT_TRUE(started);
    EXPECT_FALSE(ec.cloudPushDeviceId().isEmpty());
    // The id is the push kit's own, which lets either kit be asked for it once the session has
    // started.
    EXPECT_EQ(ec.cloudPushDeviceId(), Kits::instance().push().getDeviceId());
}

// Sharing: which returns the kit takes.

struct ReturnUrlCase {
    const char *name;
    const char *url;
    bool taken;
};

class ShareReturnTest : public LocalKitsTest, public ::testing::WithParamInterface<ReturnUrlCase> {
protected:
    void SetUp() override {
        // The base must run first: it resets the registry, which would throw away a share kit
        // configured before it.
        LocalKitsTest::SetUp();
        ShareKit &share = Kits::instance().share();
        share.setAppKey(QStringLiteral("5dcfec6a8f14493bae42935f"));
        share.setWeChat({QStringLiteral("wxd85f19af2af78567"), QStringLiteral("secret"), QStringLiteral("http://r")});
        share.setQQ({QStringLiteral("1104832716"), QStringLiteral("key"), QStringLiteral("http://r")});
        share.setWeiboSSO(QStringLiteral("https://api.weibo.com/oauth2/default.html"));
    }
};

TEST_P(ShareReturnTest, TakesOnlyTheConfiguredPartnersReturns) {
    // The scheme selects the partner: the WeChat app id itself, "tencent" plus the QQ app id, or
    // "wb" plus the share app key. The upper-case WeChat URL matches because QUrl lower-cases
    // schemes. The host matters too: "pay" under the WeChat scheme is refused, which leaves that
    // return to the payment kit.
    EXPECT_EQ(Kits::instance().share().handleOpenURL(QUrl(QLatin1String(GetParam().url))), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(Urls, ShareReturnTest,
                         ::testing::Values(ReturnUrlCase{"WeChat", "wxd85f19af2af78567://oauth?code=1", true},
                                           ReturnUrlCase{"WeChatOtherCase", "WX7D3C9A1E5B2F8046://oauth?code=1", true},
                                           ReturnUrlCase{"QQ", "tencent1104832716://qzapp/mqzone/0", true},
                                           ReturnUrlCase{"Weibo", "wb5dcfec6a8f14493bae42935f://response", true},
                                           ReturnUrlCase{"WeChatPayIsThePayments", "wxd85f19af2af78567://pay/?ret=0",
                                                         false},
                                           ReturnUrlCase{"OtherWeChatApp", "wx0000000000000000://oauth", false},
                                           ReturnUrlCase{"Alipay", "yunduoli://safepay/?resultStatus=9000", false},
                                           ReturnUrlCase{"Web", "https://www.yunduoli.com/", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LocalKitsTest, QQCountsAsInstalledOnlyWhenTheSettingSaysSo) {
    // Built directly, so the answers depend on the setting and not on the kit in the registry.
    LocalShareKit share;
    auto &settings = platform::Settings::instance();
    EXPECT_FALSE(share.isQQInstalled());
    settings.setOverride(QStringLiteral("kits/qqInstalled"), QStringLiteral("1"));
    EXPECT_TRUE(share.isQQInstalled());
    // Of the values tried, "1" counts as installed and "yes" does not. The same object gives both
    // answers, so the setting is read at each call and not kept from construction.
    settings.setOverride(QStringLiteral("kits/qqInstalled"), QStringLiteral("yes"));
    EXPECT_FALSE(share.isQQInstalled());
}

// Payments: the local kits pay at once and come back through the system's URL road.

struct AlipayDecodeCase {
    const char *name;
    const char *url;
    bool dictionary;
    const char *status;
    const char *memo;
};

class AlipayDecodeTest : public LocalKitsTest, public ::testing::WithParamInterface<AlipayDecodeCase> {};

TEST_P(AlipayDecodeTest, ReadsTheResultOfAReturnUrl) {
    const AlipayDecodeCase &c = GetParam();
    std::optional<QVariant> result;
    Kits::instance().alipay().processOrderWithPaymentResult(QUrl(QString::fromUtf8(c.url)),
                                                            [&](const QVariant &r) { result = r; });
    // Checked with no time advanced or events processed, so the kit must call back before
    // processOrderWithPaymentResult() returns.
    ASSERT_TRUE(result);
    // A URL without a query still produces a callback, but with something other than a map.
    // Callers therefore have to check the type before they read fields.
    ASSERT_EQ(result->typeId() == QMetaType::QVariantMap, c.dictionary);
    if (c.dictionary) {
        EXPECT_EQ(result->toMap().value(QStringLiteral("resultStatus")).toString(), QString::fromUtf8(c.status));
        // The memo arrives percent-encoded as UTF-8 and must come out decoded: the twelve escaped
        // bytes of the cancelled case become four characters. An empty memo compares equal to "".
        EXPECT_EQ(result->toMap().value(QStringLiteral("memo")).toString(), QString::fromUtf8(c.memo));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, AlipayDecodeTest,
    ::testing::Values(
        AlipayDecodeCase{"Paid", "yunduoli://safepay/?resultStatus=9000&memo=&result=ok", true, "9000", ""},
        AlipayDecodeCase{"CancelledWithMemo",
                         "yunduoli://safepay/?resultStatus=6001&memo=%E7%94%A8%E6%88%B7%E5%8F%96%E6%B6%88", true,
                         "6001", "用户取消"},
        AlipayDecodeCase{"NoResult", "yunduoli://safepay/", false, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// The kits' windows stand in for the payment apps: cancelling and failing tell the
// service nothing and come back by the return URL with the matching status.
struct PaymentChoiceCase {
    const char *name;
    bool weChat;
    bool cancel;
    const char *status; // Alipay's "resultStatus" or WeChat's "ret"
};

class PaymentChoiceTest : public LocalKitsTest, public ::testing::WithParamInterface<PaymentChoiceCase> {};

TEST_P(PaymentChoiceTest, ComesBackByTheReturnUrlWithItsStatus) {
    // Installed before the payment starts, since the return URL is seen only through the delegate.
    SystemEvents::instance().setDelegate(&app);
    if (GetParam().weChat) {
        WeChatPayKit &wx = Kits::instance().weChatPay();
        // Registration has to come first: without it sendReq() returns false and no window opens.
        wx.registerApp(QStringLiteral("wxd85f19af2af78567"));
        ASSERT_TRUE(wx.sendReq(WXPayReq{QStringLiteral("p"), QStringLiteral("T1"), QStringLiteral("n"), 1,
                                        QStringLiteral("Sign=WXPay"), QStringLiteral("s")}));
    } else {
        // No result callback is passed, so the outcome is observed through the return URL alone,
        // as in the WeChat branch.
        Kits::instance().alipay().payOrder(QStringLiteral("out_trade_no=\"T1\"&total_fee=\"45.80\""),
                                           QStringLiteral("yunduoli"), nullptr);
    }
    PaymentWindow *window = PaymentWindow::current();
    ASSERT_TRUE(window);
    // Both branches end in the same window with the same trade number, taken from the request's
    // second field for WeChat and from out_trade_no for Alipay.
    EXPECT_EQ(window->tradeNo(), QStringLiteral("T1"));
    advance(kLocalKitLatencyMs);
    EXPECT_TRUE(app.urls.isEmpty()) << "nothing comes back before a choice";
    ASSERT_TRUE(test::tap(GetParam().cancel ? window->cancelButton() : window->failButton()));
    // The tap removes the current window at once, while the URL follows only after another
    // latency. Code that watches the window alone would act before the result exists.
    EXPECT_FALSE(PaymentWindow::current());
    advance(kLocalKitLatencyMs);
    ASSERT_EQ(app.urls.size(), 1);
    const QUrlQuery query(app.urls.first());
    // The two apps name their status differently. A cancelled Alipay payment returns
    // resultStatus=6001 and a cancelled WeChat payment ret=-2.
    EXPECT_EQ(query.queryItemValue(GetParam().weChat ? QStringLiteral("ret") : QStringLiteral("resultStatus")),
              QLatin1String(GetParam().status));
}

INSTANTIATE_TEST_SUITE_P(Choices, PaymentChoiceTest,
                         ::testing::Values(PaymentChoiceCase{"AlipayCancelled", false, true, "6001"},
                                           PaymentChoiceCase{"AlipayFailed", false, false, "4000"},
                                           PaymentChoiceCase{"WeChatCancelled", true, true, "-2"},
                                           PaymentChoiceCase{"WeChatFailed", true, false, "-1"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LocalKitsTest, AnAlipayOrderTextGivesItsTradeAndAmount) {
    const QString order = QStringLiteral("out_trade_no=\"T20261201\"&total_fee=\"79.80\"&subject=\"a%3Db\"");
    // The field is found by name and loses its surrounding quotes: out_trade_no="T20261201" gives
    // T20261201. A name that is not in the order gives an empty string, not an error.
    EXPECT_EQ(LocalAlipayKit::orderField(order, QStringLiteral("out_trade_no")), QStringLiteral("T20261201"));
    EXPECT_EQ(LocalAlipayKit::orderField(order, QStringLiteral("total_fee")), QStringLiteral("79.80"));
    EXPECT_EQ(LocalAlipayKit::orderField(order, QStringLiteral("seller")), QString());
}

struct WeChatReturnCase {
    const char *name;
    int errCode;
};

class WeChatReturnTest : public LocalKitsTest, public ::testing::WithParamInterface<WeChatReturnCase> {};

TEST_P(WeChatReturnTest, AReturnUrlReportsAPayResponseWithItsCode) {
    WeChatPayKit &wx = Kits::instance().weChatPay();
    wx.registerApp(QStringLiteral("wxd85f19af2af78567"));
    std::optional<WXBaseResp> resp;
    // A round trip: returnUrl() writes the code into a URL for the registered app id, and
    // handleOpenURL() must read the same code back. The handler runs before the call returns, so
    // no time is advanced.
    EXPECT_TRUE(wx.handleOpenURL(LocalWeChatPayKit::returnUrl(QStringLiteral("wxd85f19af2af78567"), GetParam().errCode),
                                 [&](const WXBaseResp &r) { resp = r; }));
    ASSERT_TRUE(resp);
    EXPECT_EQ(resp->type, WXBaseResp::Type::Pay);
    EXPECT_EQ(resp->errCode, GetParam().errCode);
}

INSTANTIATE_TEST_SUITE_P(Codes, WeChatReturnTest,
                         ::testing::Values(WeChatReturnCase{"Success", kWXSuccess},
                                           WeChatReturnCase{"Cancel", kWXErrCodeUserCancel},
                                           WeChatReturnCase{"Failure", kWXErrCodeCommon}),
                         [](const auto &info) { return std::string(info.param.name); });

// The payment app covers the phone's screen: no frame of its own, the program's window
// shaded under it, its card in the middle with the amount to pay.
TEST_F(LocalKitsTest, ThePaymentWindowCoversTheProgramsWindowShadedWithItsCardInTheMiddle) {
    QWidget program;
    // An uneven position and a phone-like size make the geometry comparison meaningful, as a
    // default-placed window would be unlikely to match by chance.
    program.setGeometry(300, 100, 320, 568);
    program.setStyleSheet(QStringLiteral("background: #ffffff;"));
    program.show();
    Kits::instance().alipay().payOrder(QStringLiteral("out_trade_no=\"T2\"&total_fee=\"45.80\""),
                                       QStringLiteral("yunduoli"), nullptr);
    PaymentWindow *window = PaymentWindow::current();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->geometry(), program.geometry());
    window->show();
    QApplication::processEvents();
    // The card's position is relative to its parent, so it is mapped into the window's coordinates
    // before the centres are compared.
    const QRect card(window->card()->mapTo(window, QPoint(0, 0)), window->card()->size());
    const QPoint offset = card.center() - window->rect().center();
    // Integer centres of odd and even sizes can differ by a pixel on each axis, hence the
    // tolerance of 2 in total.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    const QImage drawn = window->grab().toImage();
    // Lightness runs from 0 to 255 and plain white has 255, so a value under 160 cannot be the
    // bare white page.
    EXPECT_LT(drawn.pixelColor(5, 5).lightness(), 160) << "the page beside the card lies in the shade";
    // Sampled just inside the card's top edge, away from its middle, to read the card's
    // background.
    EXPECT_EQ(drawn.pixelColor(card.center().x(), card.top() + 4), QColor(Qt::white));
    auto *trade = window->findChild<QLabel *>(QStringLiteral("tradeLabel"));
    ASSERT_TRUE(trade);
    EXPECT_TRUE(trade->text().contains(QStringLiteral("￥45.80")));
    window->cancel();
}

TEST_F(LocalKitsTest, WeChatTakesNoUrlOfAnotherSchemeAndNeedsRegistrationToPay) {
    WeChatPayKit &wx = Kits::instance().weChatPay();
    // No app id has been registered yet, so the otherwise complete request is refused.
    EXPECT_FALSE(wx.sendReq(WXPayReq{QStringLiteral("p"), QStringLiteral("pp"), QStringLiteral("n"), 1,
                                     QStringLiteral("Sign=WXPay"), QStringLiteral("s")}));
    wx.registerApp(QStringLiteral("wxd85f19af2af78567"));
    bool called = false;
    // The path and the ret value look like a successful payment, but the scheme is not the
    // registered app id. The kit must leave the URL to others and not run the handler.
    EXPECT_FALSE(
        wx.handleOpenURL(QUrl(QStringLiteral("yunduoli://pay/?ret=0")), [&](const WXBaseResp &) { called = true; }));
    EXPECT_FALSE(called);

    // Without a prepay id there is nothing to pay.
    EXPECT_FALSE(wx.sendReq(WXPayReq{QStringLiteral("p"), QString(), QStringLiteral("n"), 1,
                                     QStringLiteral("Sign=WXPay"), QStringLiteral("s")}));
    // Neither refused request may leave a payment window behind.
    EXPECT_FALSE(PaymentWindow::current());
}

} // namespace
