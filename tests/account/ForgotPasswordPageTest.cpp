// Password reset end to end.
#include "AccountTest.h"

#include "account/JQXForgotPassWordViewController.h"
#include "account/JQXForgotPasswordViewModel.h"
#include "core/net/NetworkCall.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "server/StandInServer.h"

using namespace account_test;

namespace {

// Differs from kDemoPassword, so the two logins at the end of the first test can tell a changed
// password from an unchanged one.
const QString kNewPassword = QStringLiteral("peach_2027");

// Pushes the page straight onto the gate's own navigation stack, so the gate lies directly beneath
// it and is what a finished reset has to uncover.
class ForgotPasswordPageTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // The view model is set before the push because pushOnGate() also loads the page, which
        // should find its model in place.
        page = new JQXForgotPassWordViewController;
        page->setViewModel(new JQXForgotPasswordViewModel);
        pushOnGate(page.data());
    }

    // Types only the code and the new password. Each test types the phone number itself
    // beforehand, since asking for a code already needs it.
    void fill(const QString &code) {
        test::typeText(field(page, QStringLiteral("codeTextField")), code);
        test::typeText(field(page, QStringLiteral("passwordTextField")), kNewPassword);
    }
    ui::NavigationController *gateNavigation() const { return gate->navigationController(); }

    // A guarded pointer that turns null when the page is destroyed, which is how the closing test
    // sees that the pop really freed it.
    QPointer<JQXForgotPassWordViewController> page;
};

TEST_F(ForgotPasswordPageTest, ResetsThePasswordAndGoesBack) {
    test::typeText(field(page, QStringLiteral("phoneTextField")), kDemoPhone);
    ASSERT_TRUE(test::tap(button(page, QStringLiteral("codeButton"))));
    const QString code = waitForSmsCode(kDemoPhone);
    ASSERT_FALSE(code.isEmpty());
    ASSERT_TRUE(waitForTip(QStringLiteral("验证码已发送")));
    // The tip has to be gone before the form is used again, and so that the next waitForTip()
    // starts from an empty screen.
    letTipGo();
    const auto codeSteps = requestsTo(QStringLiteral("main/public/getcode"));
    ASSERT_FALSE(codeSteps.isEmpty());
    // Both steps of a reset's code request carry type 4, unlike the new-device check, whose second
    // step carries type 1.
    EXPECT_EQ(fieldOf(requestsTo(QStringLiteral("main/public/getsigncode")).first(), QStringLiteral("type")),
              QStringLiteral("4"));
    EXPECT_EQ(fieldOf(codeSteps.first(), QStringLiteral("type")), QStringLiteral("4"));

    fill(code);
    ASSERT_TRUE(test::tap(button(page, QStringLiteral("submitButton"))));
    ASSERT_TRUE(waitForTip(QStringLiteral("修改成功")));
    EXPECT_FALSE(test::isHudShowing(page->view()));
    const auto reset = requestsTo(QStringLiteral("main/user/resetpassword"));
    // One tap must send exactly one reset, so a doubled request fails here before its fields are
    // compared.
    ASSERT_EQ(reset.size(), 1);
    EXPECT_EQ(fieldOf(reset.first(), QStringLiteral("mobile")), kDemoPhone);
    EXPECT_EQ(fieldOf(reset.first(), QStringLiteral("verificationCode")), code);
    EXPECT_EQ(fieldOf(reset.first(), QStringLiteral("password")), kNewPassword);

    // Brackets the delay from both sides: 100 ms before kBackDelayMs the page must still be on
    // top, and after the last 100 ms it goes. settle() then lets the pop finish.
    advance(JQXForgotPassWordViewController::kBackDelayMs - 100);
    EXPECT_EQ(gateNavigation()->topViewController(), page.data());
    advance(100);
    settle();
    EXPECT_EQ(gateNavigation()->topViewController(), gate.data());

    // Asks the service rather than the page: the new password must be answered with 10000 and the
    // old one with anything else.
    EXPECT_EQ(passwordLogin(kDemoPhone, kNewPassword).code, 10000);
    EXPECT_NE(passwordLogin(kDemoPhone, kDemoPassword).code, 10000);
}

// The page binds its view model through ViewModelBinding: closing the page while its
// reset is on its way aborts the request, and the answer's handler never runs.
TEST_F(ForgotPasswordPageTest, ClosingThePageAbortsItsRequest) {
    // The slow fault holds the answer back, which leaves the request open for as long as the test
    // needs to close the page.
    server::Fault slow;
    slow.kind = server::FaultKind::Slow;
    server().setFault(QStringLiteral("main/user/resetpassword"), slow);
    test::typeText(field(page, QStringLiteral("phoneTextField")), kDemoPhone);
    fill(QStringLiteral("654321"));
    ASSERT_TRUE(test::tap(button(page, QStringLiteral("submitButton"))));
    // Waits until the service has the request and is holding its answer. Popping earlier might
    // abort a request that never arrived, and the hang-up below would prove nothing.
    ASSERT_TRUE(test::waitUntil([&] { return server().heldAnswerCount() == 1; }));
    ASSERT_EQ(net::requestsInFlight(), 1);
    // Taken while the page still exists, because the model can't be reached through the page after
    // the pop.
    QPointer<JQXForgotPasswordViewModel> viewModel(page->viewModel());

    gateNavigation()->popViewController(false);
    settle();
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(viewModel.isNull());
    EXPECT_EQ(net::requestsInFlight(), 0);
    // The service sees the caller hang up.
    EXPECT_TRUE(test::waitUntil([&] { return server().heldAnswerCount() == 0; }));
    // Runs the clock past the moment the held answer would have come. A handler that was still
    // alive would show its tip by then.
    advance(server::StandInServer::kSlowHoldMs);
    EXPECT_TRUE(test::currentTipText().isEmpty());
    EXPECT_EQ(gateNavigation()->topViewController(), gate.data());
}

// A reset that does not go through: the reason, no overlay, the form as it was.
struct ResetFailure {
    const char *name;
    // Without a value no fault is set and the service gives its own answer.
    std::optional<server::FaultKind> fault;
    QString expectedTip;
    ACCOUNT_ROW_NAME(ResetFailure)
};

class ForgotPasswordFailureTest : public ForgotPasswordPageTest, public ::testing::WithParamInterface<ResetFailure> {};

TEST_P(ForgotPasswordFailureTest, SaysWhyAndStays) {
    const ResetFailure &c = GetParam();
    if (c.fault) {
        server::Fault fault;
        fault.kind = *c.fault;
        server().setFault(QStringLiteral("main/user/resetpassword"), fault);
    }
    test::typeText(field(page, QStringLiteral("phoneTextField")), kDemoPhone);
    // No code was requested in this test, so the service has none on record for the number and
    // refuses this one.
    fill(QStringLiteral("654321"));
    ASSERT_TRUE(test::tap(button(page, QStringLiteral("submitButton"))));

    ASSERT_TRUE(waitForTip(c.expectedTip));
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_EQ(field(page, QStringLiteral("phoneTextField"))->text(), kDemoPhone);
    EXPECT_EQ(field(page, QStringLiteral("codeTextField"))->text(), QStringLiteral("654321"));
    // Waits out the whole delay of a successful reset, to show that a failed one does not start
    // the way back.
    advance(JQXForgotPassWordViewController::kBackDelayMs);
    settle();
    EXPECT_EQ(gateNavigation()->topViewController(), page.data());
}

// The first row expects the service's own words. The other two have no usable answer, an HTML
// error page and JSON sent as plain text, and both must end in the same network tip.
INSTANTIATE_TEST_SUITE_P(Answers, ForgotPasswordFailureTest,
                         ::testing::Values(ResetFailure{"NoCodeAskedFor", std::nullopt,
                                                        QStringLiteral("请先获取验证码")},
                                           ResetFailure{"ServerError", server::FaultKind::Html500,
                                                        QStringLiteral("请检查您的网络,稍后再试")},
                                           ResetFailure{"WrongContentType", server::FaultKind::JsonAsTextPlain,
                                                        QStringLiteral("请检查您的网络,稍后再试")}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
