// The input checks of the three pages that take a phone number, an SMS code and a
// password: what each refuses before anything is sent, and the field lengths.
#include "AccountTest.h"

#include "account/JQXBindingPhoneViewController.h"
#include "account/JQXForgotPassWordViewController.h"
#include "account/JQXForgotPasswordViewModel.h"
#include "account/JQXRegisterViewController.h"
#include "account/JQXRegisterViewModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

#include <QLineEdit>

using namespace account_test;

namespace {

enum class Page { Registration, PasswordReset, PhoneBinding };

// Ties a page to the object name of its submit button and to the service route its form uses, so
// one test body can serve all three pages.
struct PageKind {
    Page page;
    const char *name;
    const char *submitButton;
    const char *route; // where an accepted form goes
    ACCOUNT_ROW_NAME(PageKind)
};

// The suites below all run over these rows. A page added here also needs its own branch in open(),
// or the tests get a null page and stop at their first assertion.
const PageKind kPages[] = {
    {Page::Registration, "Registration", "registerButton", "main/user/register"},
    {Page::PasswordReset, "PasswordReset", "submitButton", "main/user/resetpassword"},
    {Page::PhoneBinding, "PhoneBinding", "enterButton", "main/user/bindmobile"},
};

// Opens one of the three pages the way its kind requires and fills its fields. The test classes
// below add only their parameters.
class AccountFormTest : public AccountTest {
protected:
    // Registration and password reset are built here and pushed on the gate's stack, while phone
    // binding is reached through a held login. The result may be null, so callers assert it before
    // use.
    ui::ViewController *open(Page kind) {
        switch (kind) {
        case Page::Registration: {
            auto *page = new JQXRegisterViewController;
            page->setViewModel(new JQXRegisterViewModel);
            return pushOnGate(page);
        }
        case Page::PasswordReset: {
            auto *page = new JQXForgotPassWordViewController;
            page->setViewModel(new JQXForgotPasswordViewModel);
            return pushOnGate(page);
        }
        // The binding page is not built by the test: a partner login is fetched from the test
        // server and held, and presentCheck puts the page over the gate. The transition must be
        // over before checkPage looks for it.
        case Page::PhoneBinding:
            JQXPendingLogin::shared().hold(partnerLogin(QStringLiteral("wx-form")));
            JQXPendingLogin::shared().presentCheck(gate, QString());
            settle();
            return checkPage<JQXBindingPhoneViewController>();
        }
        // Reached only with a value outside the enum, since all three kinds return above.
        return nullptr;
    }

    // Typed where the keyboard has the keys, else pasted as a whole.
    static void enter(ui::TextField *field, const QString &text) {
        // A number pad cannot type the letter in "1380013800a" or the space in "13800 38000", so
        // such text is set directly. Without this the page's own check would not get to see the
        // bad character.
        const bool digitsOnly = field->keyboardType() == ui::TextField::KeyboardType::NumberPad;
        if (digitsOnly && text.contains(QRegularExpression(QStringLiteral("\\D"))))
            field->setText(text);
        else
            test::typeText(field, text);
    }
};

// Checks of the submit button, in the order the pages make them.

struct SubmitCase {
    const char *name;
    QString phone;
    QString code;
    QString password;
    QString refusal; // empty: the form goes to the service
    ACCOUNT_ROW_NAME(SubmitCase)
};

// This is the submit button's wording for a bad number; the code button's test further down
// expects a different one.
const QString kPhoneRefusal = QStringLiteral("手机号码格式不正确！");
const QString kCodeRefusal = QStringLiteral("请输入正确的验证码");
// The limits the rule enforces: 6 to 20 letters, digits or underscores.
const QString kPasswordRefusal = QStringLiteral("密码只能输入6-20个字母、数字、下划线");

// The rows follow the order of the checks: phone, then code, then password. A row that breaks a
// later field keeps the earlier ones valid, so its refusal can come only from the field it names.
// "PhoneCheckedBeforeCode" breaks all three and expects the phone's refusal, which pins the order.
// The last row is the accepted one: 10 letters, an underscore and 9 digits make exactly 20
// characters.
const SubmitCase kSubmitCases[] = {
    {"PhoneOfTenDigits", QStringLiteral("1380013800"), QStringLiteral("123456"), QStringLiteral("abc123"),
     kPhoneRefusal},
    {"PhoneWithALetter", QStringLiteral("1380013800a"), QStringLiteral("123456"), QStringLiteral("abc123"),
     kPhoneRefusal},
    {"PhoneCheckedBeforeCode", QStringLiteral("138"), QString(), QString(), kPhoneRefusal},
    {"EmptyCode", kNewPhone, QString(), QStringLiteral("abc123"), kCodeRefusal},
    {"CodeWithALetter", kNewPhone, QStringLiteral("12a"), QStringLiteral("abc123"), kCodeRefusal},
    {"EmptyPassword", kNewPhone, QStringLiteral("123456"), QString(), kPasswordRefusal},
    {"PasswordOfFive", kNewPhone, QStringLiteral("123456"), QStringLiteral("abc12"), kPasswordRefusal},
    {"PasswordWithAHyphen", kNewPhone, QStringLiteral("123456"), QStringLiteral("abc-123"), kPasswordRefusal},
    {"PasswordOfTwentyOne", kNewPhone, QStringLiteral("123456"), QString(21, QLatin1Char('a')), kPasswordRefusal},
    // Any code of digits, and a password at the rule's upper limit.
    {"OneDigitCodeAndPasswordOfTwenty", kNewPhone, QStringLiteral("7"), QStringLiteral("abcdefghij_123456789"),
     QString()},
};

class SubmitRefusalTest : public AccountFormTest,
                          public ::testing::WithParamInterface<std::tuple<PageKind, SubmitCase>> {};

// Fills the whole form, taps submit and then follows one of two paths: an empty refusal expects a
// request, anything else expects an alert and no request.
TEST_P(SubmitRefusalTest, RefusesWithAnAlertAndSendsNothing) {
    const auto &[kind, c] = GetParam();
    ui::ViewController *page = open(kind.page);
    ASSERT_NE(page, nullptr);
    enter(field(page, QStringLiteral("phoneTextField")), c.phone);
    enter(field(page, QStringLiteral("codeTextField")), c.code);
    enter(field(page, QStringLiteral("passwordTextField")), c.password);
    ASSERT_TRUE(test::tap(button(page, QLatin1String(kind.submitButton))));

    // Acceptance is shown by the request reaching the page's route. What the service answers does
    // not matter here.
    if (c.refusal.isEmpty()) {
        EXPECT_FALSE(test::currentAlert().has_value());
        EXPECT_TRUE(waitForRequests(QLatin1String(kind.route), 1));
        return;
    }
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, QStringLiteral("温馨提示"));
    EXPECT_EQ(alert->message, c.refusal);
    EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确定")});
    // A refusal comes before any loading overlay; one left showing would cover a page that waits
    // for no answer.
    EXPECT_FALSE(test::isHudShowing(page->view()));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    // Lets the alert finish closing before the test checks that it has gone.
    test::processEvents();
    EXPECT_FALSE(test::currentAlert().has_value());
    EXPECT_TRUE(requestsTo(QLatin1String(kind.route)).isEmpty());
}

// The code button's own check.

struct CodeButtonCase {
    const char *name;
    QString phone;
    ACCOUNT_ROW_NAME(CodeButtonCase)
};

// The last two numbers have eleven characters, so a check of the length alone would let them
// through.
const CodeButtonCase kCodeButtonCases[] = {
    {"Empty", QString()},
    {"TenDigits", QStringLiteral("1380013800")},
    {"ElevenWithALetter", QStringLiteral("1380013800a")},
    {"ElevenWithASpace", QStringLiteral("13800 38000")},
};

class CodeButtonRefusalTest : public AccountFormTest,
                              public ::testing::WithParamInterface<std::tuple<PageKind, CodeButtonCase>> {};

// Taps the code button with a bad number and nothing else filled in, so the check must not depend
// on the other fields.
TEST_P(CodeButtonRefusalTest, RefusesTheNumberAndLeavesTheButtonReady) {
    const auto &[kind, c] = GetParam();
    ui::ViewController *page = open(kind.page);
    ASSERT_NE(page, nullptr);
    enter(field(page, QStringLiteral("phoneTextField")), c.phone);
    ui::Button *codeButton = button(page, QStringLiteral("codeButton"));
    ASSERT_TRUE(test::tap(codeButton));

    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, QStringLiteral("温馨提示"));
    EXPECT_EQ(alert->message, QStringLiteral("您输入的手机号码格式不正确"));
    // The button has neither gone inactive nor changed its title, so the user can correct the
    // number and tap again at once.
    EXPECT_TRUE(codeButton->isEnabled());
    EXPECT_EQ(codeButton->currentTitle(), QStringLiteral("获取验证码"));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    test::processEvents();
    EXPECT_TRUE(requestsTo(QStringLiteral("main/public/getsigncode")).isEmpty());
}

// Length limits: typing stops at the limit and a paste beyond it changes nothing.

struct LengthCase {
    // `before` is typed into the empty field, `typed` is then added by key or by paste, and
    // `after` is the text that must remain.
    const char *name;
    const char *field;
    QString before;
    QString typed;
    bool pasted;
    QString after;
    ACCOUNT_ROW_NAME(LengthCase)
};

// Typing twelve digits keeps the first eleven. A paste is taken or refused as a whole: 3 + 9 = 12
// digits exceed eleven, so "138" stays, while 3 + 8 = 11 just fit. For the code, 2 + 5 = 7 exceed
// six, so "12" stays.
const LengthCase kLengthCases[] = {
    {"PhoneTwelfthDigitTyped", "phoneTextField", QString(), QStringLiteral("138001380001"), false,
     QStringLiteral("13800138000")},
    {"PhonePasteBeyondElevenRefusedWhole", "phoneTextField", QStringLiteral("138"), QStringLiteral("001380001"), true,
     QStringLiteral("138")},
    {"PhonePasteUpToElevenTaken", "phoneTextField", QStringLiteral("138"), QStringLiteral("00138000"), true,
     QStringLiteral("13800138000")},
    {"CodeSeventhDigitTyped", "codeTextField", QString(), QStringLiteral("1234567"), false, QStringLiteral("123456")},
    {"CodePasteBeyondSixRefusedWhole", "codeTextField", QStringLiteral("12"), QStringLiteral("34567"), true,
     QStringLiteral("12")},
};

class FieldLengthTest : public AccountFormTest,
                        public ::testing::WithParamInterface<std::tuple<PageKind, LengthCase>> {};

TEST_P(FieldLengthTest, KeepsTheLimit) {
    const auto &[kind, c] = GetParam();
    ui::ViewController *page = open(kind.page);
    ASSERT_NE(page, nullptr);
    ui::TextField *target = field(page, QLatin1String(c.field));
    test::typeText(target, c.before);
    // insert() adds the text at the cursor in one edit, as a paste does, and so keeps what was
    // typed before. Setting the field's text would replace it and miss the case.
    if (c.pasted)
        target->lineEdit()->insert(c.typed);
    else
        test::typeText(target, c.typed);
    EXPECT_EQ(target->text(), c.after);
}

// The phone field while typing: the whole number stays in sight beside the field's
// clear button, its first digit included.
class PhoneFieldTest : public AccountFormTest, public ::testing::WithParamInterface<PageKind> {};

// Types a full number and measures the field while it is still being edited, with the clear button
// taking up part of its width.
TEST_P(PhoneFieldTest, ShowsTheWholeNumberBesideItsClearButton) {
    ui::ViewController *page = open(GetParam().page);
    ASSERT_NE(page, nullptr);
    ui::TextField *phone = field(page, QStringLiteral("phoneTextField"));
    test::typeText(phone, QStringLiteral("13800138000"));
    test::processEvents();
    ASSERT_TRUE(phone->isEditing());
    const QWidget *clear = phone->findChild<QWidget *>(QStringLiteral("clearButton"));
    ASSERT_TRUE(clear && clear->isVisible());
    QLineEdit *edit = phone->lineEdit();
    // Asks which character lies at the left edge: 0 means the first digit is there, while a
    // scrolled field would give a later index.
    EXPECT_EQ(edit->cursorPositionAt(QPoint(1, edit->height() / 2)), 0) << "the number's start has scrolled away";
    // The editing area must end before the clear button begins, or the last digits would run under
    // it.
    EXPECT_LE(edit->geometry().right(), clear->geometry().left());
}

// Joins both names, as in "Registration_EmptyCode". GoogleTest needs names that are unique within
// a suite, and the case name alone would repeat for each page.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<std::tuple<PageKind, Case>> &info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Pairs the pages with the cases: 3 pages and 10 cases make 30 tests.
INSTANTIATE_TEST_SUITE_P(Pages, SubmitRefusalTest,
                         ::testing::Combine(::testing::ValuesIn(kPages), ::testing::ValuesIn(kSubmitCases)),
                         caseName<SubmitCase>);
INSTANTIATE_TEST_SUITE_P(Pages, CodeButtonRefusalTest,
                         ::testing::Combine(::testing::ValuesIn(kPages), ::testing::ValuesIn(kCodeButtonCases)),
                         caseName<CodeButtonCase>);
// There is no second parameter here, so the page's name alone is unique.
INSTANTIATE_TEST_SUITE_P(Pages, PhoneFieldTest, ::testing::ValuesIn(kPages),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Pages, FieldLengthTest,
                         ::testing::Combine(::testing::ValuesIn(kPages), ::testing::ValuesIn(kLengthCases)),
                         caseName<LengthCase>);

} // namespace
