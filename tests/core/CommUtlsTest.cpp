/*
 * Turns texts into colours through CommUtls::colorWithHexString and compares the whole ARGB value.
 * Each row gives a name for the test report, an input and the colour expected; a text that is not
 * six characters long once outer white space and one prefix are gone has to come out white.
 */
#include "core/CommonUtls/CommUtls.h"

#include "TableRows.h"

#include <gtest/gtest.h>

namespace {

struct ColorCase {
    const char *name;
    const char *text;
    QRgb expected;
};

// qRgb sets alpha to 0xff, so the comparison with color.rgba() also fails for a colour that is not
// opaque.
constexpr QRgb kGreen = qRgb(0x09, 0xba, 0x07);
constexpr QRgb kWhite = qRgb(0xff, 0xff, 0xff);

class ColorWithHexString : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorWithHexString, AnswersTheColourOrWhite) {
    const ColorCase &c = GetParam();
    const QColor color = CommUtls::colorWithHexString(QString::fromUtf8(c.text));
    EXPECT_EQ(color.rgba(), c.expected) << "got " << color.name(QColor::HexArgb).toStdString();
}

// Length decides between a colour and white: "0X#09ba07" loses 0X and keeps seven characters, so
// it is white, while "#zzba07" keeps six and its red pair counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorWithHexString,
    ::testing::Values(
        ColorCase{"hashLowerCase", "#09ba07", kGreen}, ColorCase{"hashUpperCase", "#09BA07", kGreen},
        ColorCase{"noPrefix", "09ba07", kGreen}, ColorCase{"prefix0x", "0x09ba07", kGreen},
        ColorCase{"prefix0X", "0X09BA07", kGreen}, ColorCase{"surroundingSpacesAndLineBreak", " \t#09ba07 \n", kGreen},
        ColorCase{"pageBackground", "#f1f0f6", qRgb(0xf1, 0xf0, 0xf6)}, ColorCase{"black", "#000000", qRgb(0, 0, 0)},
        ColorCase{"plainWhite", "ffffff", kWhite}, ColorCase{"fiveDigits", "#09ba0", kWhite},
        ColorCase{"eightDigits", "#09ba07ff", kWhite}, ColorCase{"prefixThenFiveDigits", "0x09ba0", kWhite},
        ColorCase{"empty", "", kWhite}, ColorCase{"onlyWhiteSpace", "        ", kWhite},
        ColorCase{"bothPrefixesDropOnlyOne", "0X#09ba07", kWhite},
        ColorCase{"twoHashesDropOnlyOne", "##09ba07", kWhite}, ColorCase{"spaceBeforeDigitInPair", "# 9ba07", kGreen},
        ColorCase{"spaceAfterDigitInPair", "#9 ba07", kGreen},
        ColorCase{"nonHexPairReadsZero", "#zzba07", qRgb(0, 0xba, 0x07)}),
    test::RowName());

} // namespace
