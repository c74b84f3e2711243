// The SMS check of a login from a device the service does not trust yet.
#include "AccountTest.h"
#include "DrawingCheck.h"

#include "account/JQXRegisterViewModel.h"
#include "account/JQXReqMsgViewController.h"
#include "account/JQXWriMsgViewController.h"
#include "core/session/UUID.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "server/StandInServer.h"

using namespace account_test;

namespace {

// Starts each test with a correct password login that the service has put on hold, and with the
// notice page already open over the gate. A failed ASSERT in SetUp() keeps the test body from
// running on a half-built state.
class NewDeviceCheckTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        held = passwordLogin(kDemoPhone, kDemoPassword);
        // "1" says the login is accepted but the device must be checked first. Without it no login
        // is held, and presentCheck() has nothing to work on.
        ASSERT_EQ(held.loginStatue, QStringLiteral("1"));
        ASSERT_TRUE(JQXPendingLogin::shared().presentCheck(gate, kDemoPhone));
        settle();
        notice = checkPage<JQXReqMsgViewController>();
        ASSERT_NE(notice, nullptr);
    }

    // Confirms the number and answers the code page once the code went out.
    JQXWriMsgViewController *openCodePage() {
        // The alert opens only through the tap, so its button is pressed only if the tap worked.
        // Each failed step answers null, which callers turn into a test failure.
        if (!test::tap(button(notice, QStringLiteral("sureButton"))) || !test::pressAlertButton(QStringLiteral("确定")))
            return nullptr;
        settle();
        if (!waitForTip(QStringLiteral("验证码已发送")))
            return nullptr;
        // Lets the tip close before the page is handed over, so that it takes the caller's next
        // tap.
        letTipGo();
        return checkPage<JQXWriMsgViewController>();
    }

    // The test's own copy of the login answer, to compare with what is stored later. The copy that
    // gets written is the one JQXPendingLogin holds.
    JQXLoginModel held;
    QPointer<JQXReqMsgViewController> notice;
};

TEST_F(NewDeviceCheckTest, VerifiesThenWritesTheHeldLoginAndClosesTheGate) {
    EXPECT_FALSE(store().checkUserIsLogin()); // nothing stored while the check is open
    // Counted after the set-up's login, so the comparison at the end covers only the requests of
    // the check itself.
    const int noncesBefore = int(requestsTo(QStringLiteral("main/public/getnonce")).size());
    JQXWriMsgViewController *codePage = openCodePage();
    ASSERT_NE(codePage, nullptr);
    const QString code = waitForSmsCode(kDemoPhone);
    ASSERT_FALSE(code.isEmpty());
    // The code has already arrived, so both steps are on record and first() has something to
    // return.
    const auto first = requestsTo(QStringLiteral("main/public/getsigncode")).first();
    const auto second = requestsTo(QStringLiteral("main/public/getcode")).first();
    EXPECT_EQ(fieldOf(first, QStringLiteral("mobile")), kDemoPhone);
    EXPECT_EQ(fieldOf(first, QStringLiteral("type")), QStringLiteral("4"));
    EXPECT_EQ(fieldOf(second, QStringLiteral("type")), QStringLiteral("1"));

    test::typeText(field(codePage, QStringLiteral("codeTextField")), code);
    ASSERT_TRUE(test::tap(button(codePage, QStringLiteral("submitButton"))));
    // The session is written before the gate has finished closing, so the wait is for the session
    // and settle() then covers the dismissal.
    ASSERT_TRUE(test::waitUntil([&] { return store().checkUserIsLogin(); }));
    settle();

    EXPECT_FALSE(gateIsShowing());
    EXPECT_FALSE(JQXPendingLogin::shared().isHolding());
    EXPECT_EQ(store().readAccountId(), kDemoAccountId);
    EXPECT_EQ(store().readAmount(), kDemoPhone);
    // The user id comes from the held login, which shows that the check completes that login and
    // doesn't start another.
    EXPECT_EQ(store().readUid(), held.userId);
    // The login withheld the messaging password; the check's answer brings it.
    EXPECT_TRUE(held.passwd.isEmpty());
    EXPECT_FALSE(store().readLoginPwd().isEmpty());
    EXPECT_TRUE(messagingSignIns().contains(kDemoAccountId));

    const auto verify = requestsTo(QStringLiteral("main/user/verifylogin"));
    ASSERT_EQ(verify.size(), 1);
    const auto fields = server().decodeSign(fieldOf(verify.first(), QStringLiteral("sign")));
    ASSERT_TRUE(fields.has_value());
    // Compares the whole object, so an additional field fails the test just as a missing or wrong
    // one does.
    EXPECT_EQ(*fields, (QJsonObject{{QStringLiteral("mobile"), kDemoPhone},
                                    {QStringLiteral("codeStr"), code},
                                    {QStringLiteral("deviceId"), UUID::getUUID()},
                                    {QStringLiteral("source"), QStringLiteral("ios")},
                                    {QStringLiteral("pushToken"), QStringLiteral("push-device-7")}}));
    // Verifying must not fetch a nonce of its own.
    EXPECT_EQ(requestsTo(QStringLiteral("main/public/getnonce")).size(), noncesBefore);

    // The device is trusted from now on: the next login needs no check.
    JQXUserInfoManagerShared::sharedInstance().removeAllLoginData();
    // The same login got "1" in SetUp(). The session was cleared just before, so the login check
    // that follows can pass only through what this login writes.
    EXPECT_EQ(passwordLogin(kDemoPhone, kDemoPassword).loginStatue, QStringLiteral("0"));
    EXPECT_TRUE(store().checkUserIsLogin());
}

TEST_F(NewDeviceCheckTest, CancellingTheConfirmationSendsNothing) {
    ASSERT_TRUE(test::tap(button(notice, QStringLiteral("sureButton"))));
    // A copy of the alert, taken while it is open, so its title and buttons can be compared before
    // one is pressed.
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, QStringLiteral("确定手机号码"));
    EXPECT_EQ(alert->buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("取消")));
    settle();
    // The very same notice page must still be on top, not a new one of its kind.
    EXPECT_EQ(checkPage<JQXReqMsgViewController>(), notice.data());
    // Looks for the first of the two code steps; with no such request the sending never began.
    EXPECT_TRUE(requestsTo(QStringLiteral("main/public/getsigncode")).isEmpty());
}

TEST_F(NewDeviceCheckTest, TheSentCodesTipLiesOverTheCodePage) {
    // Repeats the steps of openCodePage() by hand, because that helper waits until the tip is gone
    // and this test needs it on screen.
    ASSERT_TRUE(test::tap(button(notice, QStringLiteral("sureButton"))));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    settle();
    ASSERT_TRUE(waitForTip(QStringLiteral("验证码已发送")));
    auto *codePage = checkPage<JQXWriMsgViewController>();
    ASSERT_NE(codePage, nullptr);
    const QStringList faults = test::DrawingCheck{}.faults(codePage->view());
    // Prints each fault on a line of its own when the list is not empty.
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(NewDeviceCheckTest, AnotherCodeIsAskedForAtOnce) {
    JQXWriMsgViewController *codePage = openCodePage();
    ASSERT_NE(codePage, nullptr);
    ASSERT_FALSE(waitForSmsCode(kDemoPhone).isEmpty());
    // Tapped without letting a minute pass, which shows that the page has no waiting time of its
    // own and leaves the limit to the service.
    ASSERT_TRUE(test::tap(button(codePage, QStringLiteral("againButton"))));
    // The service allows one code a minute: its refusal is what the user reads.
    ASSERT_TRUE(waitForTip(QStringLiteral("验证码发送过于频繁，请稍后再试")));
    // One request from openCodePage() and one from this tap: the second did reach the service,
    // although it was refused.
    EXPECT_EQ(requestsTo(QStringLiteral("main/public/getsigncode")).size(), 2);
}

struct VerifyFailure {
    const char *name;
    // Without a value the service judges the typed code itself.
    std::optional<server::FaultKind> fault;
    QString code;
    QString expectedTip;
    ACCOUNT_ROW_NAME(VerifyFailure)
};

class NewDeviceFailureTest : public NewDeviceCheckTest, public ::testing::WithParamInterface<VerifyFailure> {};

TEST_P(NewDeviceFailureTest, SaysWhyAndStays) {
    const VerifyFailure &c = GetParam();
    JQXWriMsgViewController *codePage = openCodePage();
    ASSERT_NE(codePage, nullptr);
    ASSERT_FALSE(waitForSmsCode(kDemoPhone).isEmpty());
    // Set only now and only for the verifying route, so that the code page could still be opened
    // the normal way.
    if (c.fault) {
        server::Fault fault;
        fault.kind = *c.fault;
        server().setFault(QStringLiteral("main/user/verifylogin"), fault);
    }
    test::typeText(field(codePage, QStringLiteral("codeTextField")), c.code);
    ASSERT_TRUE(test::tap(button(codePage, QStringLiteral("submitButton"))));

    ASSERT_TRUE(waitForTip(c.expectedTip));
    // Gives a mistaken dismissal the time to finish; without it the page might still be found
    // while it was already leaving.
    settle();
    EXPECT_EQ(checkPage<JQXWriMsgViewController>(), codePage);
    EXPECT_FALSE(store().checkUserIsLogin());
    // The login must stay held, or a second try with the right code would have nothing to
    // complete.
    EXPECT_TRUE(JQXPendingLogin::shared().isHolding());
}

// An empty code is reported like a wrong one. In the last row the fault decides the answer, so the
// code typed there has no influence.
INSTANTIATE_TEST_SUITE_P(
    Answers, NewDeviceFailureTest,
    ::testing::Values(VerifyFailure{"WrongCode", std::nullopt, QStringLiteral("000000"), QStringLiteral("验证码错误")},
                      VerifyFailure{"EmptyCode", std::nullopt, QString(), QStringLiteral("验证码错误")},
                      VerifyFailure{"ServerError", server::FaultKind::Html500, QStringLiteral("123456"),
                                    QStringLiteral("请检查您的网络,稍后再试")}),
    [](const auto &info) { return std::string(info.param.name); });

// What the notice, the confirmation and the code page show of the number.
struct Masking {
    const char *name;
    // The full number given to the page; `shown` is the text expected wherever that number is
    // displayed.
    QString mobile;
    QString shown;
    ACCOUNT_ROW_NAME(Masking)
};

// Builds on the plain gate fixture, since what is displayed depends only on the number and needs
// no held login.
class NumberMaskingTest : public AccountTest, public ::testing::WithParamInterface<Masking> {};

TEST_P(NumberMaskingTest, ShowsTheNumberMasked) {
    const Masking &c = GetParam();
    // Made by hand instead of through presentCheck(), so the number can be of any length, even
    // empty.
    auto *page = new JQXReqMsgViewController;
    page->setMobile(c.mobile);
    // The navigation controller is required: the page pushes the code page onto it, and
    // checkPage() looks for its top page there.
    gate->presentViewController(new ui::NavigationController(page), false);
    settle();

    auto *label = test::find<ui::Label>(page->view(), QStringLiteral("noticeLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("由于你在新设备上登录，需要验证你的手机号（%1）").arg(c.shown));
    ASSERT_TRUE(test::tap(button(page, QStringLiteral("sureButton"))));
    ASSERT_TRUE(test::currentAlert().has_value());
    EXPECT_EQ(test::currentAlert()->message, QStringLiteral("我们将发送验证码短信到这个号码:\n") + c.shown);
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    settle();

    auto *codePage = checkPage<JQXWriMsgViewController>();
    ASSERT_NE(codePage, nullptr);
    // Only the labels are masked. The code page is passed the full number, which it needs to ask
    // for another code.
    EXPECT_EQ(codePage->phone(), c.mobile);
    EXPECT_EQ(test::find<ui::Label>(codePage->view(), QStringLiteral("phoneLabel"))->text(), c.shown);
}

// The first three characters stay, up to four after them become stars, and the rest stays:
// 13800138000 gives 138, four stars and 8000. Five characters leave two to hide, seven leave four,
// and three or fewer are shown unchanged.
INSTANTIATE_TEST_SUITE_P(Numbers, NumberMaskingTest,
                         ::testing::Values(Masking{"Mobile", kDemoPhone, QStringLiteral("138****8000")},
                                           Masking{"Empty", QString(), QString()},
                                           Masking{"ThreeCharacters", QStringLiteral("138"), QStringLiteral("138")},
                                           Masking{"FiveCharacters", QStringLiteral("13800"), QStringLiteral("138**")},
                                           Masking{"SevenCharacters", QStringLiteral("1380013"),
                                                   QStringLiteral("138****")}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
