// The wallet's input rules and the texts it shows for server values.
#include "wallet/JQXWalletRules.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One typed text and the amount that should go to the service for it.
struct AmountCase {
    const char *name;
    QString typed;
    std::optional<QString> sent; // nullopt: refused
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in its
    // messages, where it would otherwise dump the raw bytes of the struct.
    friend void PrintTo(const AmountCase &c, std::ostream *os) { *os << c.name; }
};

class WithdrawalAmountTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(WithdrawalAmountTest, AcceptsPlainAmountsOfAtLeastTwoYuan) {
    EXPECT_EQ(JQXWalletRules::withdrawalAmount(GetParam().typed), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Typed, WithdrawalAmountTest,
                         ::testing::Values(AmountCase{"Empty", QString(), std::nullopt},
                                           AmountCase{"One", QStringLiteral("1"), std::nullopt},
                                           AmountCase{"JustUnder", QStringLiteral("1.99"), std::nullopt},
                                           AmountCase{"ThreeDecimals", QStringLiteral("2.555"), std::nullopt},
                                           AmountCase{"Letters", QStringLiteral("abc"), std::nullopt},
                                           AmountCase{"DigitsThenLetters", QStringLiteral("20abc"), std::nullopt},
                                           AmountCase{"Negative", QStringLiteral("-5"), std::nullopt},
                                           AmountCase{"Exponent", QStringLiteral("2e3"), std::nullopt},
                                           AmountCase{"TrailingPoint", QStringLiteral("2."), std::nullopt},
                                           AmountCase{"TooManyDigits", QStringLiteral("1234567890"), std::nullopt},
                                           AmountCase{"Two", QStringLiteral("2"), QStringLiteral("2")},
                                           AmountCase{"TwoAndAHalf", QStringLiteral("2.5"), QStringLiteral("2.5")},
                                           AmountCase{"TwoWithCents", QStringLiteral("2.00"), QStringLiteral("2.00")},
                                           AmountCase{"Spaces", QStringLiteral(" 12.30 "), QStringLiteral("12.30")}),
                         [](const auto &info) { return std::string(info.param.name); });

// One balance as the service writes it and the same sum in whole cents.
struct BalanceCase {
    const char *name;
    QString balance;
    qint64 cents;
    friend void PrintTo(const BalanceCase &c, std::ostream *os) { *os << c.name; }
};

class BalanceCentsTest : public ::testing::TestWithParam<BalanceCase> {};

// Yuan and cents are to be exact for each text. A missing decimal counts as zero, so 128.5 is 128
// * 100 + 50 = 12850, and 2 is 200. Text that is absent or is no number gives 0, so a caller
// cannot tell it from an empty wallet.
TEST_P(BalanceCentsTest, ReadsTheServersTextWithoutFloats) {
    EXPECT_EQ(JQXWalletRules::balanceCents(GetParam().balance), GetParam().cents);
}

INSTANTIATE_TEST_SUITE_P(Balances, BalanceCentsTest,
                         ::testing::Values(BalanceCase{"Missing", QString(), 0},
                                           BalanceCase{"Unreadable", QStringLiteral("n/a"), 0},
                                           BalanceCase{"JustUnder", QStringLiteral("1.99"), 199},
                                           BalanceCase{"Whole", QStringLiteral("2"), 200},
                                           BalanceCase{"Cents", QStringLiteral("2.00"), 200},
                                           // 0.29 * 100 is 28.999... as a float.
                                           BalanceCase{"NoRoundingLoss", QStringLiteral("0.29"), 29},
                                           BalanceCase{"OneDecimal", QStringLiteral("128.5"), 12850}),
                         [](const auto &info) { return std::string(info.param.name); });

// One typed count and the number expected for it, with nullopt for a refused text.
struct GiftCase {
    const char *name;
    QString typed;
    std::optional<qint64> count;
    friend void PrintTo(const GiftCase &c, std::ostream *os) { *os << c.name; }
};

class GiftCountTest : public ::testing::TestWithParam<GiftCase> {};

// The limit applies to the value and not to the length: 0000999999999 has thirteen digits but is
// accepted as 999999999, while 1000000000, one above that, is refused. Zero is refused however it
// is written, and 12ab is refused as a whole instead of being read as 12.
TEST_P(GiftCountTest, TakesTheWholeTextAsACount) {
    EXPECT_EQ(JQXWalletRules::giftCount(GetParam().typed), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Typed, GiftCountTest,
                         ::testing::Values(GiftCase{"Empty", QString(), std::nullopt},
                                           GiftCase{"Zero", QStringLiteral("0"), std::nullopt},
                                           GiftCase{"Zeros", QStringLiteral("000"), std::nullopt},
                                           GiftCase{"TooLarge", QStringLiteral("1000000000"), std::nullopt},
                                           GiftCase{"DigitsThenLetters", QStringLiteral("12ab"), std::nullopt},
                                           GiftCase{"One", QStringLiteral("1"), 1},
                                           GiftCase{"LeadingZeros", QStringLiteral("007"), 7},
                                           GiftCase{"Largest", QStringLiteral("999999999"), 999999999},
                                           GiftCase{"LargestPadded", QStringLiteral("0000999999999"), 999999999}),
                         [](const auto &info) { return std::string(info.param.name); });

// One status number with the text and colour it should be shown in; the colour is kept as a hex
// string.
struct StatusCase {
    const char *name;
    qint64 status;
    QString text;
    QString color;
    friend void PrintTo(const StatusCase &c, std::ostream *os) { *os << c.name; }
};

class RecordStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(RecordStatusTest, ShowsTextInItsColour) {
    const auto look = JQXWalletRules::recordStatus(GetParam().status);
    EXPECT_EQ(look.text, GetParam().text);
    // The expected string is turned into a QColor first, so colours are compared by value and not
    // by how they are spelled.
    EXPECT_EQ(look.color, QColor(GetParam().color));
}

// The known statuses run from 0 to 5, and the last two rows step just outside at either end.
// Numbers beyond the range must give the grey unknown text, so a status the client has not learned
// is still displayed. The three outcomes that go against the user, 2, 4 and 5, share one red.
INSTANTIATE_TEST_SUITE_P(
    Statuses, RecordStatusTest,
    ::testing::Values(StatusCase{"Reviewing", 0, QStringLiteral("正在审核"), QStringLiteral("#000000")},
                      StatusCase{"Approved", 1, QStringLiteral("审核成功"), QStringLiteral("#000000")},
                      StatusCase{"Refused", 2, QStringLiteral("审核失败"), QStringLiteral("#ed604f")},
                      StatusCase{"PaidOut", 3, QStringLiteral("提现成功"), QStringLiteral("#09ba07")},
                      StatusCase{"PayoutFailed", 4, QStringLiteral("提现失败"), QStringLiteral("#ed604f")},
                      StatusCase{"Returned", 5, QStringLiteral("退回零钱"), QStringLiteral("#ed604f")},
                      StatusCase{"Unknown", 6, QStringLiteral("未知状态"), QStringLiteral("#888888")},
                      StatusCase{"Negative", -1, QStringLiteral("未知状态"), QStringLiteral("#888888")}),
    [](const auto &info) { return std::string(info.param.name); });

// A null text stands for a grade missing from the answer and becomes 0, so the row is not left
// blank. A present count passes through unchanged.
TEST(PeachCountTextTest, AGradeTheAnswerLeavesOutIsZero) {
    EXPECT_EQ(JQXWalletRules::peachCountText(QString()), QStringLiteral("0"));
    EXPECT_EQ(JQXWalletRules::peachCountText(QStringLiteral("8650")), QStringLiteral("8650"));
}

} // namespace
