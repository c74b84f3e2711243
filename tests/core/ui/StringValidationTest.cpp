// The text checks of the account and address pages, and the masked phone number.
#include "core/CommonUtls/CommUtls.h"
#include "core/CommonUtls/NSStringValidation.h"

#include <gtest/gtest.h>

#include <QFont>

namespace {

using Check = bool (*)(const QString &);

// The check is a plain function pointer, which lets static functions with the same signature share
// one test body. A new rule needs only new rows.
struct CheckRow {
    const char *name;
    Check check;
    QString text;
    bool expected;
};

// One suite for all the yes-or-no checks; the row's name tells which check and which input failed.
class TextChecks : public ::testing::TestWithParam<CheckRow> {};

TEST_P(TextChecks, AcceptOrRefuseTheWholeText) {
    const CheckRow &row = GetParam();
    // The text is printed on failure, because the row's name alone does not show the exact
    // characters.
    EXPECT_EQ(row.check(row.text), row.expected) << row.text.toStdString();
}

using V = NSStringValidation;
// Four digits outside ASCII. They tell a check for digits of any script from one that compares
// with 0 to 9.
const QString kFullWidthDigits = QStringLiteral("１２３４");

// Rows come in pairs around a limit, such as passwords of 5, 6, 20 and 21 characters. Similar
// checks differ on purpose: the digit check accepts an empty text, the integer check does not;
// full-width digits pass as digits but not as a mainland number; 199 is a mainland number while
// 190 fails isMyPhone; a@b passes isMyEmail, but isEmail wants a dot in the domain. The password
// with a trailing newline matters because a plain $ in a regular expression also matches before a
// final newline.
INSTANTIATE_TEST_SUITE_P(
    Validation, TextChecks,
    ::testing::Values(
        // Digits only: any script, the empty text included.
        CheckRow{"digitsEmpty", V::isPureNumandCharacters, QString(), true},
        CheckRow{"digitsPhone", V::isPureNumandCharacters, QStringLiteral("13812345678"), true},
        CheckRow{"digitsFullWidth", V::isPureNumandCharacters, kFullWidthDigits, true},
        CheckRow{"digitsWithLetter", V::isPureNumandCharacters, QStringLiteral("1381234567a"), false},
        CheckRow{"digitsWithSpace", V::isPureNumandCharacters, QStringLiteral("138 1234"), false},
        CheckRow{"digitsWithPoint", V::isPureNumandCharacters, QStringLiteral("12.5"), false},
        // Passwords: 6 to 20 word characters of any script.
        CheckRow{"passwordSix", V::isPassWord, QStringLiteral("ab_12C"), true},
        CheckRow{"passwordTwenty", V::isPassWord, QStringLiteral("abcdefghij0123456789"), true},
        CheckRow{"passwordFive", V::isPassWord, QStringLiteral("ab_12"), false},
        CheckRow{"passwordTwentyOne", V::isPassWord, QStringLiteral("abcdefghij0123456789x"), false},
        CheckRow{"passwordSpace", V::isPassWord, QStringLiteral("abc 123"), false},
        CheckRow{"passwordHyphen", V::isPassWord, QStringLiteral("abc-123"), false},
        CheckRow{"passwordChinese", V::isPassWord, QStringLiteral("云朵狸密码好"), true},
        CheckRow{"passwordTrailingNewline", V::isPassWord, QStringLiteral("abc123\n"), false},
        // Identity numbers: exactly 15 or 18 digits.
        CheckRow{"id15", V::isIdNumber, QStringLiteral("110101800101123"), true},
        CheckRow{"id18", V::isIdNumber, QStringLiteral("110101198001011234"), true},
        CheckRow{"id16", V::isIdNumber, QStringLiteral("1101011980010112"), false},
        CheckRow{"id17", V::isIdNumber, QStringLiteral("11010119800101123"), false},
        CheckRow{"id18WithX", V::isIdNumber, QStringLiteral("11010119800101123X"), false},
        // Post codes: six digits not beginning with 0.
        CheckRow{"zip", V::isZipCode, QStringLiteral("100080"), true},
        CheckRow{"zipLeadingZero", V::isZipCode, QStringLiteral("010080"), false},
        CheckRow{"zipSeven", V::isZipCode, QStringLiteral("1000800"), false},
        CheckRow{"zipFive", V::isZipCode, QStringLiteral("10008"), false},
        // Numbers read by a scanner: white space around is ignored.
        CheckRow{"intPlain", V::isPureInt, QStringLiteral("42"), true},
        CheckRow{"intSignedSpaced", V::isPureInt, QStringLiteral(" -7 "), true},
        CheckRow{"intFraction", V::isPureInt, QStringLiteral("4.2"), false},
        CheckRow{"intEmpty", V::isPureInt, QString(), false},
        CheckRow{"intTrailingLetter", V::isPureInt, QStringLiteral("42a"), false},
        CheckRow{"floatFraction", V::isPureFloat, QStringLiteral("3.25"), true},
        CheckRow{"floatExponent", V::isPureFloat, QStringLiteral("-1.5e3"), true},
        CheckRow{"floatTwoPoints", V::isPureFloat, QStringLiteral("1.2.3"), false},
        CheckRow{"floatWord", V::isPureFloat, QStringLiteral("abc"), false},
        // One decimal at most.
        CheckRow{"pointWhole", V::isNumberAndPoint, QStringLiteral("12"), true},
        CheckRow{"pointOneDecimal", V::isNumberAndPoint, QStringLiteral("12.5"), true},
        CheckRow{"pointTwoDecimals", V::isNumberAndPoint, QStringLiteral("12.55"), false},
        CheckRow{"pointBare", V::isNumberAndPoint, QStringLiteral("12."), false},
        // Phone patterns.
        CheckRow{"mobile138", V::isMobileNumber, QStringLiteral("13812345678"), true},
        CheckRow{"mobile188", V::isMobileNumber, QStringLiteral("18812345678"), true},
        CheckRow{"mobile153", V::isMobileNumber, QStringLiteral("15312345678"), true},
        CheckRow{"mobileTenDigits", V::isMobileNumber, QStringLiteral("1381234567"), false},
        CheckRow{"mobile120", V::isMobileNumber, QStringLiteral("12012345678"), false},
        CheckRow{"mainland199", V::isMainlandMobile, QStringLiteral("19912345678"), true},
        CheckRow{"mainland166", V::isMainlandMobile, QStringLiteral("16612345678"), true},
        CheckRow{"mainlandTrimmed", V::isMainlandMobile, QStringLiteral(" 13812345678 "), true},
        CheckRow{"mainland128", V::isMainlandMobile, QStringLiteral("12812345678"), false},
        CheckRow{"mainlandTwelveDigits", V::isMainlandMobile, QStringLiteral("138123456789"), false},
        CheckRow{"mainlandFullWidth", V::isMainlandMobile, QStringLiteral("１３８１２３４５６７８"), false},
        CheckRow{"myPhone170", V::isMyPhone, QStringLiteral("17012345678"), true},
        CheckRow{"myPhone190", V::isMyPhone, QStringLiteral("19012345678"), false},
        // Mail addresses.
        CheckRow{"email", V::isEmail, QStringLiteral("li.ming+zb@yunduoli.com.cn"), true},
        CheckRow{"emailNoDomainDot", V::isEmail, QStringLiteral("liming@localhost"), false},
        CheckRow{"emailNoAt", V::isEmail, QStringLiteral("liming.yunduoli.com"), false},
        CheckRow{"myEmail", V::isMyEmail, QStringLiteral("a@b"), true},
        CheckRow{"myEmailNoAt", V::isMyEmail, QStringLiteral("ab"), false},
        // Account names.
        CheckRow{"accountWord", V::isAccontWithoutChinese, QStringLiteral("zhang_san9"), true},
        CheckRow{"accountWordDot", V::isAccontWithoutChinese, QStringLiteral("zhang.san"), false},
        CheckRow{"accountChinese", V::isAccontWithChinese, QStringLiteral("张三_zs01"), true},
        CheckRow{"accountChineseSpace", V::isAccontWithChinese, QStringLiteral("张 三"), false}),
    [](const auto &info) { return std::string(info.param.name); });

// The expected value is a weight, not a character count: two letters and two Chinese characters
// give 2 + 2 * 2 = 6.
struct LengthRow {
    const char *name;
    QString text;
    int expected;
};

class WeightedLength : public ::testing::TestWithParam<LengthRow> {};

TEST_P(WeightedLength, CountsChineseCharactersTwice) {
    // Callers that limit a name by this length allow half as many Chinese characters as Latin
    // ones.
    EXPECT_EQ(V::islenghtWithString(GetParam().text), GetParam().expected);
}

// The full-width exclamation mark counts once although it is as wide as a Chinese character: 2 + 1
// = 3. Width on screen is not what decides the weight.
INSTANTIATE_TEST_SUITE_P(Validation, WeightedLength,
                         ::testing::Values(LengthRow{"empty", QString(), 0},
                                           LengthRow{"latinThenChinese", QStringLiteral("ab中文"), 6},
                                           LengthRow{"fullWidthPunctuation", QStringLiteral("好！"), 3}),
                         [](const auto &info) { return std::string(info.param.name); });

// Both texts have the same length, as one star replaces one hidden digit.
struct MaskRow {
    const char *name;
    QString phone;
    QString shown;
};

class MaskedPhone : public ::testing::TestWithParam<MaskRow> {};

// Inputs shorter than a full number must give a sensible result too, without reading past their
// end.
TEST_P(MaskedPhone, HidesTheMiddleOfWhatThereIs) {
    EXPECT_EQ(CommUtls::maskedPhone(GetParam().phone), GetParam().shown);
}

// The first three characters stay, up to four after them become stars, and the rest is shown.
// Eleven digits split into 3 + 4 + 4, seven into 3 + 4, five into 3 + 2. With three or fewer there
// is nothing to hide and the text comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Validation, MaskedPhone,
                         ::testing::Values(MaskRow{"eleven", QStringLiteral("13812345678"),
                                                   QStringLiteral("138****5678")},
                                           MaskRow{"seven", QStringLiteral("1381234"), QStringLiteral("138****")},
                                           MaskRow{"five", QStringLiteral("13812"), QStringLiteral("138**")},
                                           MaskRow{"three", QStringLiteral("138"), QStringLiteral("138")},
                                           MaskRow{"empty", QString(), QString()}),
                         [](const auto &info) { return std::string(info.param.name); });

// Compares two measurements of one text instead of fixed sizes, so the result does not hang on the
// exact metrics of the installed font.
TEST(ContentSize, WrapsWithinTheGivenWidth) {
    QFont font;
    // A pixel size, unlike a point size, does not vary with the screen's resolution.
    font.setPixelSize(14);
    const QString text = QStringLiteral("云朵狸是一款面向家乡与邻里的社区服务应用，摇蟠桃、寻宝箱、逛家乡味。");
    // The limit is far wider than the text, so this height is that of a single line and serves as
    // the yardstick.
    const QSizeF oneLine = V::contentSizeWithText(text, font, QSizeF(10000, 10000));
    // The text has 34 characters. At about 14 pixels each it is some 476 wide, so a width of 120
    // needs four lines or more, comfortably above the doubled height asked for below.
    const QSizeF wrapped = V::contentSizeWithText(text, font, QSizeF(120, 10000));
    // The returned width must respect the limit, so a caller can use the size directly as a
    // label's frame.
    EXPECT_LE(wrapped.width(), 120);
    EXPECT_GT(wrapped.height(), oneLine.height() * 2);
    // An empty text should take practically no width; the half pixel leaves room for a rounding
    // remainder.
    EXPECT_TRUE(V::contentSizeWithText(QString(), font, QSizeF(120, 100)).width() <= 0.5);
}

} // namespace
