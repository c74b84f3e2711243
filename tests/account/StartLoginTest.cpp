#include "LoginGateFixture.h"

#include "account/JQXForgotPassWordViewController.h"
#include "account/JQXForgotPasswordViewModel.h"
#include "account/JQXRegisterViewController.h"
#include "account/JQXRegisterViewModel.h"
#include "account/JQXReqMsgViewController.h"
#include "account/JQXWriMsgViewController.h"
#include "core/session/PushToken.h"
#include "core/ui/pages/NavigatonBarView.h"
#include "kits/push/FakePushKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

using test::kDemoAccountId;
using test::kDemoMobile;
using test::kDemoPassword;
using test::kNetworkTip;

class StartLoginTest : public test::LoginGateTest {
protected:
    void trustThisDevice() { ASSERT_TRUE(server().trustDeviceForTesting(kDemoMobile, UUID::getUUID())); }
    // Logs in through the page and waits until the answer has been handled.
    void logInAsDemo() {
        tapLogin(kDemoMobile, kDemoPassword);
        expectSessionOf(kDemoAccountId, kDemoMobile);
    }
    // A login from this device, which the service does not trust yet: the notice of
    // the SMS check shows over the gate.
    JQXReqMsgViewController *logInFromNewDevice() {
        presentGate();
        tapLogin(kDemoMobile, kDemoPassword);
        EXPECT_TRUE(test::waitUntil([this] { return checkPage<JQXReqMsgViewController>() != nullptr; }));
        settle();
        return checkPage<JQXReqMsgViewController>();
    }
};

// The page as it is presented: no way back, the remembered account ready.

TEST_F(StartLoginTest, OffersNoWayBackAndStartsWithTheRememberedAccount) {
    store().loginSaveAmount(QStringLiteral("13900139000"));
    JQXStartLoginViewController *page = presentGate();
    EXPECT_EQ(page->amountField()->text(), QStringLiteral("13900139000"));
    EXPECT_TRUE(page->psdField()->text().isEmpty());
    EXPECT_TRUE(page->psdField()->isSecureTextEntry());
    NavigatonBarView *bar = page->navigationBarView();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("登录"));
    EXPECT_FALSE(bar->leftButton()->isVisible());
    EXPECT_TRUE(page->navigationController()->isNavigationBarHidden());

    page->leftButtonClick();
    settle();
    EXPECT_EQ(presentedTop(), page) << "the gate's back action closed it";
}

TEST_F(StartLoginTest, ClosesItselfWhenASessionIsAlreadyStored) {
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, QStringLiteral("token-5f2c"));
    presentGate();
    settle();
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

// What the page refuses before anything is sent, and what it lets through: only
// emptiness is refused. A refused row is then completed, and the first nonce the
// service sees must be the completed one's.
struct InputCase {
    const char *name;
    QString account;
    QString password;
    QString refusal; // empty: sent at once
};

class LoginInputTest : public StartLoginTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(LoginInputTest, RefusesOnlyEmptyFields) {
    const InputCase &c = GetParam();
    presentGate();
    tapLogin(c.account, c.password);
    if (!c.refusal.isEmpty()) {
        const auto alert = test::currentAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, QStringLiteral("温馨提示"));
        EXPECT_EQ(alert->message, c.refusal);
        EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确定")});
        ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
        EXPECT_FALSE(test::currentAlert());
        tapLogin(kDemoMobile, kDemoPassword);
    }
    EXPECT_FALSE(test::currentAlert());
    ASSERT_TRUE(awaitRequest(QStringLiteral("public/getnonce")));
    const auto nonce = server().requests().value(0);
    EXPECT_EQ(nonce.path, QStringLiteral("public/getnonce"));
    EXPECT_EQ(valueOf(nonce.form, QStringLiteral("uname")), c.refusal.isEmpty() ? c.account : kDemoMobile);

    ASSERT_TRUE(awaitRequest(QStringLiteral("user/login")));
    const QJsonObject fields = signedFields(*lastRequest(QStringLiteral("user/login")));
    EXPECT_EQ(fields.value(QStringLiteral("password")).toString(), c.refusal.isEmpty() ? c.password : kDemoPassword);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LoginInputTest,
    ::testing::Values(InputCase{"EmptyAccount", QString(), kDemoPassword, QStringLiteral("账号不能为空！")},
                      InputCase{"EmptyPassword", kDemoMobile, QString(),
                                QStringLiteral("密码只能输入6-20个字母、数字、下划线！")},
                      InputCase{"BothEmpty", QString(), QString(), QStringLiteral("账号不能为空！")},
                      InputCase{"OneCharacterPassword", kDemoMobile, QStringLiteral("x"), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

// A finished login: the signed call carries the six members, the session is stored
// before the page hears of it, messaging signs in and the gate closes.

TEST_F(StartLoginTest, TrustedDeviceLogsInSignsInToMessagingAndCloses) {
    trustThisDevice();
    fakes.push->deviceId = QStringLiteral("push-7d1e");
    presentGate();
    logInAsDemo();

    const QJsonObject fields = signedFields(*lastRequest(QStringLiteral("user/login")));
    EXPECT_EQ(fields.value(QStringLiteral("uname")).toString(), kDemoMobile);
    EXPECT_EQ(fields.value(QStringLiteral("deviceId")).toString(), UUID::getUUID());
    EXPECT_EQ(fields.value(QStringLiteral("source")).toString(), QStringLiteral("ios"));
    EXPECT_EQ(fields.value(QStringLiteral("pushToken")).toString(), QStringLiteral("push-7d1e"));
    EXPECT_FALSE(fields.value(QStringLiteral("nonce")).toString().isEmpty());
    EXPECT_FALSE(server().consumeNonce(fields.value(QStringLiteral("nonce")).toString()))
        << "the nonce should have been spent by the login";

    EXPECT_EQ(test::currentTipText(), QStringLiteral("登录成功"));
    settle();
    EXPECT_EQ(host->presentedViewController(), nullptr) << "the gate stayed after a finished login";
}

TEST_F(StartLoginTest, NextGateOffersTheAccountOfTheLastLogin) {
    trustThisDevice();
    store().loginSaveAmount(QStringLiteral("13900139000"));
    presentGate();
    logInAsDemo();
    settle();
    store().removeAllLoginData();
    JQXStartLoginViewController *next = presentGate();
    EXPECT_EQ(next->amountField()->text(), kDemoMobile);
}

// Where "pushToken" comes from: this run's push token (the application delegate
// writes it), else the push channel's device id, else nothing.
struct PushTokenCase {
    const char *name;
    QString runToken;
    QString pushDeviceId;
    QString sent;
};

class PushTokenTest : public StartLoginTest, public ::testing::WithParamInterface<PushTokenCase> {
protected:
    void TearDown() override {
        PushToken::set(QString());
        StartLoginTest::TearDown();
    }
};

TEST_P(PushTokenTest, SignedLoginCarriesTheBestPushTokenThereIs) {
    const PushTokenCase &c = GetParam();
    PushToken::set(c.runToken);
    fakes.push->deviceId = c.pushDeviceId;
    presentGate();
    tapLogin(kDemoMobile, kDemoPassword);
    ASSERT_TRUE(awaitRequest(QStringLiteral("user/login")));
    const QJsonObject fields = signedFields(*lastRequest(QStringLiteral("user/login")));
    ASSERT_TRUE(fields.contains(QStringLiteral("pushToken")));
    EXPECT_EQ(fields.value(QStringLiteral("pushToken")).toString(), c.sent);
}

INSTANTIATE_TEST_SUITE_P(Sources, PushTokenTest,
                         ::testing::Values(PushTokenCase{"RunToken", QStringLiteral("tok-a1"), QStringLiteral("dev-b2"),
                                                         QStringLiteral("tok-a1")},
                                           PushTokenCase{"PushChannelDeviceId", QString(), QStringLiteral("dev-b2"),
                                                         QStringLiteral("dev-b2")},
                                           PushTokenCase{"Neither", QString(), QString(), QString()}),
                         [](const auto &info) { return std::string(info.param.name); });

// Failures: the gate stays, nothing is stored, and the user is told why.
struct FailureCase {
    const char *name;
    QString account;
    QString password;
    QString faultRoute; // empty: no fault
    server::Fault fault;
    QString tip;
};

class LoginFailureTest : public StartLoginTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoginFailureTest, TellsWhyAndStoresNothing) {
    const FailureCase &c = GetParam();
    trustThisDevice();
    if (!c.faultRoute.isEmpty())
        server().setFault(c.faultRoute, c.fault);
    JQXStartLoginViewController *page = presentGate();
    tapLogin(c.account, c.password);
    ASSERT_TRUE(test::waitUntil([] { return !test::currentTipText().isEmpty(); }));
    EXPECT_EQ(test::currentTipText(), c.tip);
    EXPECT_FALSE(test::isHudShowing(page->view()));
    expectNoSessionKeys();
    settle();
    EXPECT_EQ(presentedTop(), page);

    // The page takes the next try once the tip has gone.
    server().clearFaults();
    tipGone();
    logInAsDemo();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LoginFailureTest,
    ::testing::Values(FailureCase{"WrongPassword",
                                  kDemoMobile,
                                  QStringLiteral("wrong-pass"),
                                  QString(),
                                  {},
                                  QStringLiteral("密码错误，请重新输入")},
                      FailureCase{"UnknownAccount",
                                  QStringLiteral("13100000000"),
                                  kDemoPassword,
                                  QString(),
                                  {},
                                  QStringLiteral("账号不存在，请先注册")},
                      FailureCase{"NonceRefused", kDemoMobile, kDemoPassword, QStringLiteral("main/public/getnonce"),
                                  server::Fault{server::FaultKind::Refusal, QStringLiteral("请求过于频繁"), 20001},
                                  QStringLiteral("请求过于频繁")},
                      FailureCase{"NonceUnreachable", kDemoMobile, kDemoPassword,
                                  QStringLiteral("main/public/getnonce"), server::Fault{server::FaultKind::Html500},
                                  kNetworkTip},
                      FailureCase{"NonceBrokenBody", kDemoMobile, kDemoPassword, QStringLiteral("main/public/getnonce"),
                                  server::Fault{server::FaultKind::BrokenBody}, kNetworkTip},
                      FailureCase{"LoginUnreachable", kDemoMobile, kDemoPassword, QStringLiteral("main/user/login"),
                                  server::Fault{server::FaultKind::Html500}, kNetworkTip},
                      FailureCase{"LoginRefused", kDemoMobile, kDemoPassword, QStringLiteral("main/user/login"),
                                  server::Fault{server::FaultKind::Refusal, QStringLiteral("账号已冻结"), 20003},
                                  QStringLiteral("账号已冻结")}),
    [](const auto &info) { return std::string(info.param.name); });

// The nonce answer completes the login that asked for it, whatever the fields hold
// by the time it arrives.
TEST_F(StartLoginTest, EditsAfterTheTapDoNotChangeTheLoginUnderWay) {
    trustThisDevice();
    presentGate();
    tapLogin(kDemoMobile, kDemoPassword);
    fill(gate->amountField(), QStringLiteral("13900139000"));
    fill(gate->psdField(), QStringLiteral("other-pass"));
    ASSERT_TRUE(test::waitUntil([this] { return store().checkUserIsLogin(); }));
    const QJsonObject fields = signedFields(*lastRequest(QStringLiteral("user/login")));
    EXPECT_EQ(fields.value(QStringLiteral("uname")).toString(), kDemoMobile);
    EXPECT_EQ(fields.value(QStringLiteral("password")).toString(), kDemoPassword);
}

// A device the service does not trust yet: the answer waits in memory for the SMS
// check, and nothing of it is stored or signed in meanwhile.

TEST_F(StartLoginTest, NewDeviceOpensTheCheckWithoutStoringAnything) {
    JQXReqMsgViewController *notice = logInFromNewDevice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->mobile(), kDemoMobile);
    EXPECT_TRUE(JQXPendingLogin::shared().isHolding());
    EXPECT_EQ(JQXPendingLogin::shared().answer().loginStatue, QStringLiteral("1"));
    expectNoSessionKeys();
    EXPECT_NE(test::currentTipText(), QStringLiteral("登录成功"));

    // Backing out of the check gives the login up; the gate stays for another try.
    notice->leftButtonClick();
    settle();
    EXPECT_EQ(presentedTop(), gate.data());
    EXPECT_EQ(gate->presentedViewController(), nullptr);
    EXPECT_FALSE(store().checkUserIsLogin());
    EXPECT_FALSE(JQXPendingLogin::shared().isHolding());
}

// Passing the SMS check turns the held answer into the session, signs in to messaging
// and closes the gate with the check's pages.
TEST_F(StartLoginTest, PassedDeviceCheckCompletesTheLoginAndClosesTheGate) {
    JQXReqMsgViewController *notice = logInFromNewDevice();
    ASSERT_TRUE(notice);
    ASSERT_TRUE(test::tap(test::find<ui::Button>(notice->view(), QStringLiteral("sureButton"))));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    settle();
    auto *codePage = qobject_cast<JQXWriMsgViewController *>(notice->navigationController()->topViewController());
    ASSERT_TRUE(codePage);
    // The code answer's message shows over the page until it closes.
    ASSERT_TRUE(test::waitUntil([] { return !test::currentTipText().isEmpty(); }));
    tipGone();
    ASSERT_FALSE(server().lastSmsCode(kDemoMobile).isEmpty());
    ASSERT_TRUE(test::typeText(codePage->codeStrField(), server().lastSmsCode(kDemoMobile)));
    ASSERT_TRUE(test::tap(test::find<ui::Button>(codePage->view(), QStringLiteral("submitButton"))));

    expectSessionOf(kDemoAccountId, kDemoMobile);
    settle();
    EXPECT_EQ(host->presentedViewController(), nullptr) << "the gate stayed after the check passed";
    EXPECT_FALSE(JQXPendingLogin::shared().isHolding());
}

// The links push their pages, each with a view model of its own.
struct StartLoginLinkCase {
    const char *name;
    QString button;
    const char *pageClass;
};

class LoginLinkTest : public StartLoginTest, public ::testing::WithParamInterface<StartLoginLinkCase> {};

TEST_P(LoginLinkTest, PushesANewPage) {
    const StartLoginLinkCase &c = GetParam();
    JQXStartLoginViewController *page = presentGate();
    ASSERT_TRUE(test::tap(test::findByText(page->view(), c.button)));
    settle();
    ui::ViewController *top = presentedTop();
    ASSERT_TRUE(top);
    EXPECT_STREQ(top->metaObject()->className(), c.pageClass);
    if (auto *reg = qobject_cast<JQXRegisterViewController *>(top)) {
        EXPECT_TRUE(reg->viewModel());
    }
    if (auto *reset = qobject_cast<JQXForgotPassWordViewController *>(top)) {
        EXPECT_TRUE(reset->viewModel());
    }
    EXPECT_EQ(page->navigationController()->viewControllers().value(0), page);
}

INSTANTIATE_TEST_SUITE_P(Links, LoginLinkTest,
                         ::testing::Values(StartLoginLinkCase{"Register", QStringLiteral("没有账号？去注册"),
                                                              "JQXRegisterViewController"},
                                           StartLoginLinkCase{"ForgotPassword", QStringLiteral("忘记密码"),
                                                              "JQXForgotPassWordViewController"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
