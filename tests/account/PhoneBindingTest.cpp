// Phone binding after a first login with a partner account.
#include "AccountTest.h"

#include "account/JQXBindingPhoneViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "server/StandInServer.h"

using namespace account_test;

namespace {

const QString kBindPassword = QStringLiteral("bind_pass1");

// Starts its tests with the binding page open for a partner account without a phone. The helpers
// then fill in that page: askForCode enters the number and fetches the code, submit enters the
// rest.
class PhoneBindingTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        held = partnerLogin(QStringLiteral("wx-binder"));
        // The order matters: the login has to be answered with "0" for no phone and be held before
        // presentCheck can open the binding page from it. A fatal failure in SetUp keeps
        // GoogleTest from running the test body.
        ASSERT_EQ(held.bind, QStringLiteral("0"));
        ASSERT_TRUE(JQXPendingLogin::shared().isHolding());
        ASSERT_TRUE(JQXPendingLogin::shared().presentCheck(gate, QString()));
        settle();
        page = checkPage<JQXBindingPhoneViewController>();
        ASSERT_NE(page, nullptr);
    }

    // Returns an empty string if the button could not be tapped, so callers that need a real code
    // check for that.
    QString askForCode(const QString &mobile) {
        test::typeText(field(page, QStringLiteral("phoneTextField")), mobile);
        if (!test::tap(button(page, QStringLiteral("codeButton"))))
            return {};
        const QString code = waitForSmsCode(mobile);
        // Lets the tip of the code step disappear, so a later wait for a tip sees the answer to
        // the binding.
        letTipGo();
        return code;
    }
    // Does not touch the phone field, so the number must already have been typed, by askForCode or
    // by the test.
    void submit(const QString &code) {
        test::typeText(field(page, QStringLiteral("codeTextField")), code);
        test::typeText(field(page, QStringLiteral("passwordTextField")), kBindPassword);
        ASSERT_TRUE(test::tap(button(page, QStringLiteral("enterButton"))));
    }

    // The test's own copy of the answer. It stays readable after JQXPendingLogin lets go of its
    // login, which is when most of the comparisons are made.
    JQXLoginModel held;
    // A QPointer, because the page may be destroyed when the gate closes; it then turns null
    // instead of dangling.
    QPointer<JQXBindingPhoneViewController> page;
};

TEST_F(PhoneBindingTest, BindsThenWritesTheHeldLoginAndClosesTheGate) {
    EXPECT_FALSE(store().checkUserIsLogin()); // nothing stored while the binding is open
    EXPECT_EQ(page->uid(), held.userId);
    const QString code = askForCode(kNewPhone);
    ASSERT_FALSE(code.isEmpty());
    submit(code);

    ASSERT_TRUE(test::waitUntil([&] { return store().checkUserIsLogin(); }));
    settle();
    EXPECT_FALSE(gateIsShowing());
    EXPECT_FALSE(JQXPendingLogin::shared().isHolding());
    EXPECT_EQ(store().readUid(), held.userId);
    // The account id stays the service's (its identity folder, its messaging login).
    ASSERT_FALSE(held.accountId.isEmpty());
    // Guards the next two checks: with equal values, a mix-up of account id and phone would go
    // unnoticed.
    ASSERT_NE(held.accountId, kNewPhone);
    EXPECT_EQ(store().readAccountId(), held.accountId);
    EXPECT_EQ(store().readAmount(), kNewPhone);
    EXPECT_EQ(store().readBind(), QStringLiteral("1"));
    EXPECT_EQ(store().readNickName(), held.nickName);
    EXPECT_FALSE(store().readLoginPwd().isEmpty());
    EXPECT_TRUE(messagingSignIns().contains(held.accountId));

    // Signed, without a nonce asked for first; it shows the key the login handed out.
    const auto binding = requestsTo(QStringLiteral("main/user/bindmobile"));
    ASSERT_EQ(binding.size(), 1);
    const auto fields = server().decodeSign(fieldOf(binding.first(), QStringLiteral("sign")));
    ASSERT_TRUE(fields.has_value());
    const QStringList keys = fields->keys();
    // Compared as sets, so the order of the keys does not matter but an extra or missing field
    // fails.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              (QSet<QString>{QStringLiteral("uid"), QStringLiteral("mobile"), QStringLiteral("passwd"),
                             QStringLiteral("codeStr"), QStringLiteral("token")}));
    EXPECT_EQ(fields->value(QStringLiteral("uid")).toString(), held.userId);
    EXPECT_FALSE(held.accessToken.isEmpty());
    // The binding is sent before there is a session, so the access token from the held login is
    // what identifies the caller.
    EXPECT_EQ(fields->value(QStringLiteral("token")).toString(), held.accessToken);
    EXPECT_NE(store().readToken(), held.accessToken) << "the key is no session";
    EXPECT_TRUE(requestsTo(QStringLiteral("main/public/getnonce")).isEmpty());
}

// Getting a code takes two requests: getsigncode first, then getcode. The number is edited in
// between, and both must still carry the one that was in the field at the tap.
TEST_F(PhoneBindingTest, CodeStepsAskForBindingAndTheNumberFirstAsked) {
    ui::TextField *phone = field(page, QStringLiteral("phoneTextField"));
    test::typeText(phone, kNewPhone);
    ASSERT_TRUE(test::tap(button(page, QStringLiteral("codeButton"))));
    // Changed before the first answer arrives.
    phone->setText(QStringLiteral("13500135000"));
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/public/getcode"), 1));

    const auto first = requestsTo(QStringLiteral("main/public/getsigncode")).first();
    const auto second = requestsTo(QStringLiteral("main/public/getcode")).first();
    EXPECT_EQ(fieldOf(first, QStringLiteral("mobile")), kNewPhone);
    // A null string means the field is absent, which is stricter than being empty. Only the second
    // request names the type.
    EXPECT_TRUE(fieldOf(first, QStringLiteral("type")).isNull());
    EXPECT_EQ(fieldOf(second, QStringLiteral("mobile")), kNewPhone);
    EXPECT_EQ(fieldOf(second, QStringLiteral("type")), QStringLiteral("2"));
    // The code goes to the number first asked for, although the field now shows another.
    EXPECT_FALSE(waitForSmsCode(kNewPhone).isEmpty());
}

// Whether the binding closes is the answer's code, whatever its message says.
struct BindingAnswer {
    const char *name;
    // Empty means the server handles the binding itself; otherwise this answer is given in place
    // of its own.
    std::optional<server::Fault> fault;
    bool closes;
    QString tip;
    ACCOUNT_ROW_NAME(BindingAnswer)
};

// The kind is Refusal even when the code is 10000, which lets a row pair any code with any
// message.
server::Fault answerWith(int code, const QString &message) {
    server::Fault fault;
    fault.kind = server::FaultKind::Refusal;
    fault.code = code;
    fault.message = message;
    return fault;
}

class PhoneBindingAnswerTest : public PhoneBindingTest, public ::testing::WithParamInterface<BindingAnswer> {};

TEST_P(PhoneBindingAnswerTest, CodeDecides) {
    const BindingAnswer &c = GetParam();
    // Enough for the rows with a prepared answer, which does not depend on the code. The row
    // without one needs a code the server has sent, so it goes through askForCode.
    QString code = QStringLiteral("123456");
    if (c.fault) {
        server().setFault(QStringLiteral("main/user/bindmobile"), *c.fault);
        test::typeText(field(page, QStringLiteral("phoneTextField")), kNewPhone);
    } else {
        code = askForCode(kNewPhone);
    }
    submit(code);
    ASSERT_TRUE(waitForTip(c.tip));
    settle();

    // The gate and the held login go together: both are gone after a successful binding, and both
    // stay after a refusal so the user can try again.
    EXPECT_EQ(gateIsShowing(), !c.closes);
    EXPECT_EQ(JQXPendingLogin::shared().isHolding(), !c.closes);
    if (!c.closes) {
        // The same page object has to be there, not a new one opened in its place.
        EXPECT_EQ(checkPage<JQXBindingPhoneViewController>(), page.data());
        EXPECT_FALSE(test::isHudShowing(page->view()));
        EXPECT_FALSE(store().checkUserIsLogin());
    }
}

// The first and third rows show the same text, but one has been bound and the other carries 20001,
// so a page that judged by the message would fail one of them.
INSTANTIATE_TEST_SUITE_P(
    Answers, PhoneBindingAnswerTest,
    ::testing::Values(BindingAnswer{"Bound", std::nullopt, true, QStringLiteral("成功")},
                      BindingAnswer{"BoundWithAnotherMessage", answerWith(10000, QStringLiteral("绑定成功")), true,
                                    QStringLiteral("绑定成功")},
                      BindingAnswer{"RefusedSayingSuccess", answerWith(20001, QStringLiteral("成功")), false,
                                    QStringLiteral("成功")},
                      BindingAnswer{"Refused", answerWith(20001, QStringLiteral("该手机号已被其他账号绑定")), false,
                                    QStringLiteral("该手机号已被其他账号绑定")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PhoneBindingTest, TransportFailureHidesTheOverlayAndSaysSo) {
    server::Fault fault;
    fault.kind = server::FaultKind::Html500;
    server().setFault(QStringLiteral("main/user/bindmobile"), fault);
    test::typeText(field(page, QStringLiteral("phoneTextField")), kNewPhone);
    submit(QStringLiteral("123456"));
    // Read right after the tap, before the answer is handled. It proves the overlay was up,
    // without which its absence later would mean nothing.
    EXPECT_TRUE(test::isHudShowing(page->view()));

    ASSERT_TRUE(waitForTip(QStringLiteral("请检查您的网络,稍后再试")));
    EXPECT_FALSE(test::isHudShowing(page->view()));
    // A failed request does not give up the login, so the binding can be sent again from the same
    // page.
    EXPECT_TRUE(JQXPendingLogin::shared().isHolding());
    EXPECT_FALSE(store().checkUserIsLogin());
}

} // namespace
