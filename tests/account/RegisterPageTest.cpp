// Registration end to end: the code exchange, the account, the automatic login and
// the way back to the running shell.
#include "AccountTest.h"
#include "DrawingCheck.h"

#include "account/JQXCheckBoxButton.h"
#include "account/JQXRegisterViewController.h"
#include "account/JQXRegisterViewModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "server/StandInServer.h"

using namespace account_test;

namespace {

// Expected both when a route answers with Html500 and when its body is broken. A Refusal instead
// shows the message that came with it, so the tables below tell the two kinds apart by their tip.
const QString kRegisterPageNetworkTip = QStringLiteral("请检查您的网络,稍后再试");
const QString kPassword = QStringLiteral("newpass_1");

class RegisterPageTest : public AccountTest {
protected:
    // The view model is attached before the push, so the page already has one when it comes up on
    // the gate. Tests then start with an empty form.
    void SetUp() override {
        AccountTest::SetUp();
        page = new JQXRegisterViewController;
        page->setViewModel(new JQXRegisterViewModel);
        pushOnGate(page.data());
    }

    // A code for the new number, typed in with the password.
    void fillForm() {
        // The number goes in before the tap because the code is requested for whatever the phone
        // field holds. The code typed later is the one the server issued for this same number.
        test::typeText(field(page, QStringLiteral("phoneTextField")), kNewPhone);
        ASSERT_TRUE(test::tap(button(page, QStringLiteral("codeButton"))));
        const QString code = waitForSmsCode(kNewPhone);
        // A fatal assertion leaves just this helper; gtest then carries on in the calling test.
        ASSERT_FALSE(code.isEmpty());
        ASSERT_TRUE(waitForTip(QStringLiteral("验证码已发送")));
        // The code tip has to be gone before the form is sent, so that the next waitForTip looks
        // at the registration's own tip.
        letTipGo();
        test::typeText(field(page, QStringLiteral("codeTextField")), code);
        test::typeText(field(page, QStringLiteral("passwordTextField")), kPassword);
    }

    // Registers and lets the success tip's second pass.
    void registerAndWait() {
        // Call this after the form is filled and after any fault is set. It ends at the moment the
        // automatic login is due and does not wait for its answer, so callers wait for the session
        // or for a failure tip themselves.
        ASSERT_TRUE(test::tap(button(page, QStringLiteral("registerButton"))));
        EXPECT_TRUE(test::isHudShowing(page->view()));
        ASSERT_TRUE(waitForTip(QStringLiteral("注册成功!")));
        // While the success tip shows there is neither a session nor a login request. The login
        // starts from the delay and not from the registration answer, and here the delay passes
        // only through the advance below.
        EXPECT_FALSE(store().checkUserIsLogin());
        EXPECT_TRUE(requestsTo(QStringLiteral("main/user/login")).isEmpty());
        advance(JQXRegisterViewController::kLoginDelayMs);
    }

    // Closing the gate can destroy the page, and a QPointer then turns null instead of dangling.
    QPointer<JQXRegisterViewController> page;
};

TEST_F(RegisterPageTest, RegistersLogsInAndClosesTheGate) {
    fillForm();
    registerAndWait();
    // The login answer arrives asynchronously, so the test waits for the stored session first and
    // then settles to let the gate finish closing.
    ASSERT_TRUE(test::waitUntil([&] { return store().checkUserIsLogin(); }));
    settle();

    EXPECT_FALSE(gateIsShowing());
    EXPECT_EQ(shell->presentedViewController(), nullptr);
    EXPECT_EQ(store().readAmount(), kNewPhone);
    EXPECT_FALSE(store().readAccountId().isEmpty());

    const auto registration = requestsTo(QStringLiteral("main/user/register"));
    // Exactly one request per route: neither the registration nor the login that follows may be
    // sent twice. The phone number serves as both uname and mobile.
    ASSERT_EQ(registration.size(), 1);
    EXPECT_EQ(fieldOf(registration.first(), QStringLiteral("uname")), kNewPhone);
    EXPECT_EQ(fieldOf(registration.first(), QStringLiteral("mobile")), kNewPhone);
    const auto login = requestsTo(QStringLiteral("main/user/login"));
    ASSERT_EQ(login.size(), 1);
    EXPECT_EQ(fieldOf(login.first(), QStringLiteral("uname")), kNewPhone);
    EXPECT_EQ(fieldOf(login.first(), QStringLiteral("passwd")), kPassword);
    // In Qt an empty string need not be null, so this asks for more than isEmpty would: the
    // automatic login has no sign value at all.
    EXPECT_TRUE(fieldOf(login.first(), QStringLiteral("sign")).isNull());
}

TEST_F(RegisterPageTest, CodeStepsAskForRegistrationAndTheSameNumber) {
    fillForm();
    // One tap on the code button makes two requests, getsigncode and then getcode. Both must carry
    // the same type, and the second must name the number that was typed.
    const auto first = requestsTo(QStringLiteral("main/public/getsigncode"));
    const auto second = requestsTo(QStringLiteral("main/public/getcode"));
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(fieldOf(first.first(), QStringLiteral("type")), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(second.first(), QStringLiteral("type")), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(second.first(), QStringLiteral("mobile")), kNewPhone);
}

// The automatic login fails: the user is told and stays, without a session.
struct LoginFailure {
    const char *name;
    server::FaultKind kind;
    // For a Refusal this is the fault's own message, for the other kinds the page's network tip.
    QString expectedTip;
    ACCOUNT_ROW_NAME(LoginFailure)
};

class RegisterLoginFailureTest : public RegisterPageTest, public ::testing::WithParamInterface<LoginFailure> {};

TEST_P(RegisterLoginFailureTest, SaysSoAndStays) {
    const LoginFailure &c = GetParam();
    fillForm();
    server::Fault fault;
    fault.kind = c.kind;
    // The message is the same in every row, but only the Refused row expects to see it. The other
    // two would fail if the page showed it instead of the network tip.
    fault.message = QStringLiteral("登录服务维护中");
    // Set before registerAndWait, because that helper ends by letting the login delay run out,
    // which sends the login.
    server().setFault(QStringLiteral("main/user/login"), fault);
    registerAndWait();

    ASSERT_TRUE(waitForTip(c.expectedTip));
    settle();
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_FALSE(store().checkUserIsLogin());
    EXPECT_TRUE(gateIsShowing());
    // The registration page itself is still on top, so the failed login has not sent the user back
    // to the page beneath it.
    EXPECT_EQ(gate->navigationController()->topViewController(), page.data());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RegisterLoginFailureTest,
    ::testing::Values(LoginFailure{"Refused", server::FaultKind::Refusal, QStringLiteral("登录服务维护中")},
                      LoginFailure{"ServerError", server::FaultKind::Html500, kRegisterPageNetworkTip},
                      LoginFailure{"BrokenBody", server::FaultKind::BrokenBody, kRegisterPageNetworkTip}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RegisterPageTest, RefusedRegistrationKeepsTheForm) {
    test::typeText(field(page, QStringLiteral("phoneTextField")), kNewPhone);
    // The code button is never tapped in this test, so this entry matches no code that was issued
    // and the registration is turned down.
    test::typeText(field(page, QStringLiteral("codeTextField")), QStringLiteral("123456"));
    test::typeText(field(page, QStringLiteral("passwordTextField")), kPassword);
    ASSERT_TRUE(test::tap(button(page, QStringLiteral("registerButton"))));

    ASSERT_TRUE(waitForTip(QStringLiteral("请先获取验证码")));
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_EQ(field(page, QStringLiteral("phoneTextField"))->text(), kNewPhone);
    EXPECT_EQ(field(page, QStringLiteral("codeTextField"))->text(), QStringLiteral("123456"));
    EXPECT_EQ(field(page, QStringLiteral("passwordTextField"))->text(), kPassword);
    // The full login delay passes to show that a refused registration has not started the timer
    // for the automatic login.
    advance(JQXRegisterViewController::kLoginDelayMs);
    EXPECT_TRUE(requestsTo(QStringLiteral("main/user/login")).isEmpty());
}

TEST_F(RegisterPageTest, CodeButtonCountsDownThenOffersAnotherCode) {
    test::typeText(field(page, QStringLiteral("phoneTextField")), kNewPhone);
    ui::Button *codeButton = button(page, QStringLiteral("codeButton"));
    ASSERT_TRUE(test::tap(codeButton));
    EXPECT_FALSE(codeButton->isEnabled());
    // Waiting for the code makes sure the exchange succeeded. A failed one would end the
    // count-down early and offer the button again at once.
    ASSERT_FALSE(waitForSmsCode(kNewPhone).isEmpty());

    advance(1000);
    EXPECT_EQ(codeButton->currentTitle(), QStringLiteral("剩余59秒"));
    // The phone field (its clear button while typing) ends before the count-down.
    const QStringList faults = test::DrawingCheck{}.faults(codeButton->parentWidget());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // Together with the first second this makes 60 seconds, where the title reads 0 but the button
    // is still disabled. It takes one more tick, at 61 seconds, to bring the new title and enable
    // it.
    advance(59000);
    EXPECT_EQ(codeButton->currentTitle(), QStringLiteral("剩余0秒"));
    EXPECT_FALSE(codeButton->isEnabled());
    advance(1000);
    EXPECT_EQ(codeButton->currentTitle(), QStringLiteral("重新获取"));
    EXPECT_TRUE(codeButton->isEnabled());
}

// A code exchange that sends no code says why and lets the user ask again at once.
struct CodeFailure {
    const char *name;
    // The route picks which of the two steps fails: getsigncode stops the exchange at the start,
    // getcode after the first step has passed.
    const char *route;
    server::FaultKind kind;
    QString expectedTip;
    ACCOUNT_ROW_NAME(CodeFailure)
};

class RegisterCodeFailureTest : public RegisterPageTest, public ::testing::WithParamInterface<CodeFailure> {};

TEST_P(RegisterCodeFailureTest, SaysWhyAndEndsTheCountDown) {
    const CodeFailure &c = GetParam();
    server::Fault fault;
    fault.kind = c.kind;
    fault.message = QStringLiteral("短信通道繁忙");
    server().setFault(QLatin1String(c.route), fault);
    test::typeText(field(page, QStringLiteral("phoneTextField")), kNewPhone);
    ui::Button *codeButton = button(page, QStringLiteral("codeButton"));
    ASSERT_TRUE(test::tap(codeButton));

    ASSERT_TRUE(waitForTip(c.expectedTip));
    // The clock is not advanced in this test, so it is the failure that ended the count-down and
    // not the passing of 60 seconds.
    EXPECT_TRUE(codeButton->isEnabled());
    EXPECT_EQ(codeButton->currentTitle(), QStringLiteral("重新获取"));
    // Even when the second step is the one that fails, no code may have been issued for the
    // number.
    EXPECT_TRUE(server().lastSmsCode(kNewPhone).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, RegisterCodeFailureTest,
                         ::testing::Values(CodeFailure{"FirstStepRefused", "main/public/getsigncode",
                                                       server::FaultKind::Refusal, QStringLiteral("短信通道繁忙")},
                                           CodeFailure{"FirstStepUnreachable", "main/public/getsigncode",
                                                       server::FaultKind::Html500, kRegisterPageNetworkTip},
                                           CodeFailure{"SecondStepUnreachable", "main/public/getcode",
                                                       server::FaultKind::Html500, kRegisterPageNetworkTip}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RegisterPageTest, AgreementBoxEnablesRegistering) {
    auto *box = test::find<JQXCheckBoxButton>(page->view(), QStringLiteral("agreementCheckBox"));
    ui::Button *registerButton = button(page, QStringLiteral("registerButton"));
    ASSERT_NE(box, nullptr);
    // The box starts checked, so registering is possible without touching it. The page's
    // isEbleRegister and the button's enabled state both follow the box from here on.
    EXPECT_TRUE(box->checked());
    EXPECT_TRUE(registerButton->isEnabled());

    ASSERT_TRUE(test::tap(box));
    EXPECT_FALSE(box->checked());
    EXPECT_FALSE(page->isEbleRegister());
    EXPECT_FALSE(registerButton->isEnabled());
    test::typeText(field(page, QStringLiteral("phoneTextField")), QStringLiteral("1"));
    // The result of the tap is left unchecked since the button is disabled. What counts is that no
    // alert appears, although the phone field holds just one digit.
    test::tap(registerButton);
    EXPECT_FALSE(test::currentAlert().has_value());

    ASSERT_TRUE(test::tap(box));
    EXPECT_TRUE(box->checked());
    EXPECT_TRUE(registerButton->isEnabled());
}

} // namespace
