// A tip's second line starts after a comma, not inside a word.
#include "AppTest.h"

#include "platform/ui/Font.h"
#include "platform/ui/LineBreaks.h"

#include <QFontMetricsF>

namespace {

// A text with the most it may take up on one line and the text it should become; `shown` equals
// `text` where no break is expected.
struct BreakCase {
    const char *name;
    const char *text;
    qreal widthInChars; // of the font's full-width character
    const char *shown;
};

class LineBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaks, ASecondLineStartsAfterTheLastCommaThatFits) {
    const QFont font = ui::Font::boldSystemFont(15);
    // The width is measured in the font passed to the call, so a case counts characters instead of
    // pixels. The spare half character keeps rounding from deciding the result.
    const qreal width = GetParam().widthInChars * QFontMetricsF(font).horizontalAdvance(QStringLiteral("七"));
    EXPECT_EQ(ui::breakAfterPunctuation(QString::fromUtf8(GetParam().text), font, width),
              QString::fromUtf8(GetParam().shown));
}

// In "theLastCommaThatFits" the commas are the 3rd and 6th characters and 6.5 characters fit, so
// the break goes after the 6th. In "noCommaFits" the comma is the 9th, beyond the width, and the
// text stays whole.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaks,
    ::testing::Values(BreakCase{"withdrawal", "提现申请已提交，审核周期七个工作日", 13.5,
                                "提现申请已提交，\n审核周期七个工作日"},
                      BreakCase{"fitsOnOneLine", "提现申请已提交", 13.5, "提现申请已提交"},
                      BreakCase{"theLastCommaThatFits", "一二，三四，五六七八九十", 6.5, "一二，三四，\n五六七八九十"},
                      BreakCase{"noCommaFits", "一二三四五六七八，九十", 6.5, "一二三四五六七八，九十"},
                      BreakCase{"noComma", "一二三四五六七八九十", 6.5, "一二三四五六七八九十"},
                      BreakCase{"brokenAlready", "一二三，四五\n六七八九十", 6.5, "一二三，四五\n六七八九十"},
                      BreakCase{"commaLast", "一二三四五六七八九十。", 6.5, "一二三四五六七八九十。"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
