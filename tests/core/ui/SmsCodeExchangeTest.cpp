// The two-step SMS-code exchange, alone and behind the code button as the code pages
// use them, against the stand-in service.
#include "Recorder.h"
#include "ServerTest.h"
#include "UiTest.h"

#include "core/CommonUtls/NSStringValidation.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/views/JQXCountDownButton.h"
#include "core/user/JQXPhoneCodeExchange.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QJsonDocument>

#include <memory>

namespace test {
namespace {

const QString kMobile = QStringLiteral("13912345678");

// The fields of the last request that reached that route, empty when none did.
QMap<QString, QString> lastRequest(server::StandInServer &server, const QString &route) {
    QMap<QString, QString> fields;
    // Held in a local so that the reverse iterators stay valid during the walk. Going backwards
    // makes the first match the latest request.
    const auto requests = server.requests();
    for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
        if (it->route() != route)
            continue;
        for (const auto &pair : it->query)
            fields.insert(pair.first, pair.second);
        // Form fields are inserted after the query, so when a name occurs in both, the form's
        // value replaces the query's.
        for (const auto &pair : it->form)
            fields.insert(pair.first, pair.second);
        break;
    }
    return fields;
}

// --- the first step's answer decides whether the second is sent ------------------

struct FirstStepRow {
    const char *name;
    QByteArray answer; // JSON of the first step's answer
    QString tip;       // what the user is told; empty: the code was asked for
};

class FirstStepAnswers : public ::testing::TestWithParam<FirstStepRow> {};

TEST_P(FirstStepAnswers, OnlyAnIssuedSignLeadsToTheSecondStep) {
    // A JSON array has no object, so object() returns an empty one. The row with [1,2] therefore
    // enters the exchange as an answer without code or result.
    const QJsonObject answer = QJsonDocument::fromJson(GetParam().answer).object();
    // Records what the second step was called with. An empty list at the end proves that the
    // exchange stopped after the first step.
    QList<QVariantMap> secondSteps;
    // Both steps answer at once through just(), so the results can be checked right after the
    // recorder is created, without a server or waiting.
    auto signStep = [answer](const QVariantMap &) { return rx::Observable<QJsonObject>::just(answer); };
    auto codeStep = [&secondSteps](const QVariantMap &params) {
        secondSteps.append(params);
        JQXOPhoneCodeModel sent;
        sent.mapped = true;
        sent.code = 10000;
        sent.message = QStringLiteral("验证码已发送");
        return rx::Observable<JQXOPhoneCodeModel>::just(sent);
    };
    // The two numbers are the purposes of the first and the second step; the outcome checked below
    // does not depend on them.
    Recorder<JQXOPhoneCodeModel> out(JQXPhoneCodeExchange::request(signStep, codeStep, kMobile, 1, 1));

    if (GetParam().tip.isEmpty()) {
        ASSERT_EQ(secondSteps.size(), 1);
        // The sign must travel unchanged from the first answer's resultCode into the second step's
        // parameters.
        EXPECT_EQ(secondSteps[0].value(QStringLiteral("sign")).toString(), "s-1");
        ASSERT_EQ(out.values.size(), 1u);
        EXPECT_TRUE(out.errors.empty());
        return;
    }
    EXPECT_TRUE(secondSteps.isEmpty());
    EXPECT_TRUE(out.values.empty());
    ASSERT_EQ(out.errors.size(), 1u);
    // A failed first step arrives as an error of the exchange's own kind, not as a value, and
    // tipFor turns it into the text for the user.
    EXPECT_TRUE(JQXPhoneCodeExchange::isExchangeError(out.errors[0]));
    EXPECT_EQ(JQXPhoneCodeExchange::tipFor(out.errors[0]), GetParam().tip);
}

const QString kNetworkTip = QStringLiteral("请检查您的网络,稍后再试");

// The second step needs both code 10000, as number or as text, and an object in resultCode that
// holds a sign. A refusal shows the server's message if there is one. If the code is 10000 but the
// sign is unusable, the message is ignored: "成功" would mislead the user, so the network tip
// appears instead.
INSTANTIATE_TEST_SUITE_P(
    SmsCode, FirstStepAnswers,
    ::testing::Values(
        FirstStepRow{"issued", R"({"code":10000,"message":"","resultCode":{"sign":"s-1"}})", QString()},
        FirstStepRow{"codeAsText", R"({"code":"10000","resultCode":{"sign":"s-1"}})", QString()},
        FirstStepRow{"refusedWithMessage", R"({"code":20001,"message":"手机号码格式不正确","resultCode":""})",
                     QStringLiteral("手机号码格式不正确")},
        FirstStepRow{"refusedSilently", R"({"code":20001,"message":"","resultCode":""})", kNetworkTip},
        FirstStepRow{"resultAsText", R"({"code":10000,"message":"成功","resultCode":"s-1"})", kNetworkTip},
        FirstStepRow{"resultNull", R"({"code":10000,"message":"成功","resultCode":null})", kNetworkTip},
        FirstStepRow{"noSign", R"({"code":10000,"message":"成功","resultCode":{}})", kNetworkTip},
        FirstStepRow{"notAnObject", R"([1,2])", kNetworkTip}),
    [](const auto &info) { return std::string(info.param.name); });

// --- against the stand-in service -----------------------------------------------

class SmsCodeExchangeTest : public ServerTest {};

TEST_F(SmsCodeExchangeTest, TheCodeIsSentForTheNumberTheSignWasIssuedFor) {
    // The new-device check: purpose 4 for the sign, 1 for the code.
    Recorder<JQXOPhoneCodeModel> out(JQXPhoneCodeExchange::request(kMobile, 4, 1));
    // Real requests are answered asynchronously; nothing recorded may be read before the exchange
    // has finished.
    ASSERT_TRUE(waitUntil([&] { return out.finished(); }));
    ASSERT_EQ(out.values.size(), 1u);
    EXPECT_EQ(out.last().code, 10000);
    EXPECT_EQ(out.last().message, "验证码已发送");
    EXPECT_FALSE(server().lastSmsCode(kMobile).isEmpty());

    // Each step is checked at its own route, so swapping the two purposes would be caught: 4
    // belongs to the first and 1 to the second.
    const auto first = lastRequest(server(), QStringLiteral("main/public/getsigncode"));
    const auto second = lastRequest(server(), QStringLiteral("main/public/getcode"));
    EXPECT_EQ(first.value(QStringLiteral("mobile")), kMobile);
    EXPECT_EQ(first.value(QStringLiteral("type")), "4");
    EXPECT_EQ(second.value(QStringLiteral("mobile")), kMobile);
    EXPECT_EQ(second.value(QStringLiteral("type")), "1");
    EXPECT_FALSE(second.value(QStringLiteral("sign")).isEmpty());
}

TEST_F(SmsCodeExchangeTest, PhoneBindingSendsTheNumberAloneFirst) {
    // Without a first purpose the field is left out altogether rather than sent empty, which is
    // why the check asks for the key and not for its value.
    Recorder<JQXOPhoneCodeModel> out(JQXPhoneCodeExchange::request(kMobile, std::nullopt, 2));
    ASSERT_TRUE(waitUntil([&] { return out.finished(); }));
    EXPECT_EQ(out.values.size(), 1u);
    EXPECT_FALSE(lastRequest(server(), QStringLiteral("main/public/getsigncode")).contains(QStringLiteral("type")));
}

// A code page in miniature: the phone field, the code button and the tips, wired as
// the registration, reset and sell pages wire them through their view models.
class CodeButtonFlow : public ServerTest {
protected:
    // The server fixture is set up first, since a tap on the button ends in requests to it. The
    // page, the field and the button are kept as raw pointers that are used while the window
    // lives.
    void SetUp() override {
        ServerTest::SetUp();
        window = std::make_unique<ui::Window>();
        page = new ui::ViewController;
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        phoneField = new ui::TextField(page->view());
        phoneField->setObjectName(QStringLiteral("phoneTextField"));
        phoneField->setGeometry(20, 100, 150, 40);
        codeButton = new JQXCountDownButton(page->view());
        codeButton->setObjectName(QStringLiteral("countDownButton"));
        codeButton->setTitle(QStringLiteral("获取验证码"));
        codeButton->setGeometry(180, 100, 100, 40);
        phoneField->show();
        codeButton->show();
        codeButton->addToucheHandler([this](JQXCountDownButton *button, int) {
            // The number is copied at the moment of the tap. Later edits of the field cannot
            // change what this request is sent for.
            const QString phone = phoneField->text();
            // The length is tested separately because the digit check alone accepts an empty or
            // short text. A rejected number returns before the count-down starts and before a
            // request is made.
            if (phone.size() != 11 || !NSStringValidation::isPureNumandCharacters(phone))
                return;
            // Started before the request, so the button is already counting while the answer is on
            // its way. The error branch has to undo this.
            button->startSmsCountDown();
            bag.add(JQXPhoneCodeExchange::request(phone, 3, 3)
                        .subscribe(
                            [this](const JQXOPhoneCodeModel &model) {
                                // Counted in both branches, so that a test can wait for an answer
                                // without knowing whether it will be a value or an error.
                                ++answers;
                                JQXLoading::JQXToolTipInWindow(model.message, page->view());
                            },
                            [this](const rx::Error &error) {
                                ++answers;
                                // Only an error stops the count-down. A refused second step
                                // arrives as a model with the server's message, takes the branch
                                // above and leaves the button counting.
                                codeButton->stop();
                                JQXLoading::JQXToolTipInWindow(JQXPhoneCodeExchange::tipFor(error), page->view());
                            }));
        });
    }
    void TearDown() override {
        // Dropped first, because the callbacks use the page and the button, which must not be
        // reached once the window is gone. The tip is closed next, and the window goes before the
        // server.
        bag.dispose();
        if (ui::Toast *tip = ui::Toast::current())
            tip->close();
        advance(1000);
        window.reset();
        ServerTest::TearDown();
    }

    // Types a number, taps the button and changes the field before the answers come.
    void askForCode() {
        ASSERT_TRUE(typeText(phoneField, kMobile));
        ASSERT_TRUE(tap(codeButton));
        // Eleven digits again, but a different number: if the exchange read the field a second
        // time, the recorded request would show it.
        phoneField->setText(QStringLiteral("13700000000"));
        ASSERT_TRUE(waitUntil([this] { return answers > 0; }));
    }

    std::unique_ptr<ui::Window> window;
    ui::ViewController *page = nullptr;
    ui::TextField *phoneField = nullptr;
    JQXCountDownButton *codeButton = nullptr;
    // Must be set back to zero before waiting for another answer, or the wait ends at once on the
    // old count.
    int answers = 0;
    // Keeps the subscriptions alive after the tap handler has returned.
    rx::DisposeBag bag;
};

// In the rows below stillCounting and codeAsked go together: once the first step has succeeded,
// the second is sent and the count-down goes on, even when the second is refused.
struct FlowRow {
    const char *name;
    QString route; // where the fault is set; empty for none
    server::Fault fault;
    QString tip;
    bool stillCounting;
    bool codeAsked; // whether the second step was sent
};

class CodeButtonAnswers : public CodeButtonFlow, public ::testing::WithParamInterface<FlowRow> {};

TEST_P(CodeButtonAnswers, TipAndCountDownFollowTheAnswer) {
    const FlowRow &row = GetParam();
    if (!row.route.isEmpty())
        server().setFault(row.route, row.fault);
    // The fault has to be in place by now, since this call types, taps and waits for the answer in
    // one go.
    askForCode();

    EXPECT_EQ(currentTipText(), row.tip);
    EXPECT_EQ(codeButton->isCounting(), row.stillCounting);
    EXPECT_EQ(codeButton->isEnabled(), !row.stillCounting);
    // The button keeps its first title while counting; after a stop it offers to fetch the code
    // again.
    EXPECT_EQ(codeButton->currentTitle(),
              row.stillCounting ? QStringLiteral("获取验证码") : QStringLiteral("重新获取"));
    const auto second = lastRequest(server(), QStringLiteral("main/public/getcode"));
    EXPECT_EQ(!second.isEmpty(), row.codeAsked);
    if (row.codeAsked) {
        // The field already holds the other number, so this proves that the second step uses the
        // number captured at the tap.
        EXPECT_EQ(second.value(QStringLiteral("mobile")), kMobile);
    }

    // A refused number can be asked for again at once.
    if (!row.stillCounting) {
        server().clearFaults();
        advance(3000);
        // The retry is sent for the number now in the field, 13700000000, which passes the same
        // length and digit checks.
        answers = 0;
        ASSERT_TRUE(tap(codeButton));
        ASSERT_TRUE(waitUntil([this] { return answers > 0; }));
        EXPECT_EQ(currentTipText(), "验证码已发送");
        EXPECT_TRUE(codeButton->isCounting());
    }
}

// A refusal carries a message, which becomes the tip whichever step it hits. The server error and
// the broken body carry none, so the network tip is shown. Faults on the first route stop the
// count-down and keep the second route free of requests.
INSTANTIATE_TEST_SUITE_P(
    SmsCode, CodeButtonAnswers,
    ::testing::Values(FlowRow{"sent", QString(), {}, QStringLiteral("验证码已发送"), true, true},
                      FlowRow{"signRefused",
                              QStringLiteral("main/public/getsigncode"),
                              {server::FaultKind::Refusal, QStringLiteral("今日验证码次数已用完"), 20001},
                              QStringLiteral("今日验证码次数已用完"),
                              false,
                              false},
                      FlowRow{"signUnreachable",
                              QStringLiteral("main/public/getsigncode"),
                              {server::FaultKind::Html500},
                              QStringLiteral("请检查您的网络,稍后再试"),
                              false,
                              false},
                      FlowRow{"signBrokenBody",
                              QStringLiteral("main/public/getsigncode"),
                              {server::FaultKind::BrokenBody},
                              QStringLiteral("请检查您的网络,稍后再试"),
                              false,
                              false},
                      FlowRow{"codeRefused",
                              QStringLiteral("main/public/getcode"),
                              {server::FaultKind::Refusal, QStringLiteral("验证码发送过于频繁，请稍后再试"), 20001},
                              QStringLiteral("验证码发送过于频繁，请稍后再试"),
                              true,
                              true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CodeButtonFlow, AnInvalidNumberStartsNothing) {
    // Ten digits, one short of the required eleven.
    ASSERT_TRUE(typeText(phoneField, QStringLiteral("1391234567")));
    ASSERT_TRUE(tap(codeButton));
    EXPECT_TRUE(codeButton->isEnabled());
    EXPECT_FALSE(codeButton->isCounting());
    // No waiting is needed: the handler returns before it creates a request, so nothing can arrive
    // later.
    EXPECT_TRUE(server().requests().isEmpty());
}

} // namespace
} // namespace test
