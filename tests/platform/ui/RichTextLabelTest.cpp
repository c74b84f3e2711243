/*
 * Tests text in which a run of characters is replaced by a view or by reserved space. A
 * TextContainer collects the text and its places, createTextContainerWithTextWidth() lays it out
 * for a width, and the label then shows it and puts the views where the places ended up. The tests
 * check position, taps, height, refused runs and vertical alignment.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/RichTextLabel.h"

#include <QFontMetricsF>

namespace test {
namespace {

class RichTextLabelTest : public UiFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, as showing a page depends on it.
        UiFixture::SetUp();
        show(page("Text"));
        root = pages["Text"]->view();
    }

    // "  回复@小红 :你好" with "小红 :" given over to a button, as a reply row shows it.
    ui::TextContainer reply(ui::Button *button, const QString &name = QStringLiteral("小红"),
                            const QString &text = QStringLiteral("你好")) {
        ui::TextContainer container;
        container.setFont(ui::Font::systemFont(12));
        // Both arguments are filled in one pass, so a name containing "%2" would not be replaced
        // again.
        container.setText(QStringLiteral("  回复@%1 :%2").arg(name, text));
        if (button) {
            // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
            // returning a container cannot do.
            EXPECT_TRUE(container.addViewReplacingText(button, QStringLiteral("%1 :").arg(name)));
        }
        return container;
    }

    ui::View *root = nullptr;
};

TEST_F(RichTextLabelTest, AButtonTakesThePlaceOfItsRunAndAnswersTaps) {
    auto *button = new ui::Button(QStringLiteral("小红 :"));
    button->setObjectName(QStringLiteral("nameButton"));
    button->setFont(ui::Font::systemFont(12));
    // reply() passes no size along with the button, so the size is set first; the place keeps it,
    // as checked below.
    button->resize(40, 12);
    int taps = 0;
    button->addAction([&taps] { ++taps; });

    auto *label = new ui::RichTextLabel(root);
    label->setGeometry(10, 10, 280, 40);
    // The layout width equals the label's width of 280.
    label->setTextContainer(reply(button).createTextContainerWithTextWidth(280));
    label->show();
    processEvents();

    // The button was made without a parent. The label adopts it, which makes x() below relative to
    // the label.
    ASSERT_EQ(button->parentWidget(), label);
    const QFontMetricsF metrics(ui::Font::systemFont(12));
    EXPECT_NEAR(button->x(), metrics.horizontalAdvance(QStringLiteral("  回复@")), 1.5)
        << "right after the text before the run";
    EXPECT_EQ(button->size(), QSize(40, 12));
    EXPECT_TRUE(tap(button));
    EXPECT_EQ(taps, 1);
}

TEST_F(RichTextLabelTest, HeightFollowsTheWidthAndTheTallestPlace) {
    // Sixty characters about 12 wide need some 720, so they wrap at 280 and wrap more often at
    // 140.
    ui::TextContainer text = reply(nullptr, QStringLiteral("小红"), QString(60, QChar(0x597d)));
    ui::RichTextLabel label;
    label.setTextContainer(text);
    const int wide = label.getHeightWithWidth(280);
    const int narrow = label.getHeightWithWidth(140);
    EXPECT_GT(narrow, wide) << "more lines";
    EXPECT_GT(wide, 12) << "sixty characters do not fit one line of 280";

    ui::TextContainer one = reply(nullptr);
    ui::TextContainer tall = reply(nullptr);
    // A null view with a size only reserves room, which is enough to affect the layout.
    ASSERT_TRUE(tall.addViewReplacingText(nullptr, QSizeF(30, 40), QStringLiteral("小红 :")));
    label.setTextContainer(one);
    const int plain = label.getHeightWithWidth(280);
    label.setTextContainer(tall);
    EXPECT_GE(label.getHeightWithWidth(280), 40) << "a place taller than the text raises its line";
    EXPECT_LT(plain, 40);
}

TEST_F(RichTextLabelTest, RefusesRunsItCannotPlace) {
    ui::TextContainer text = reply(nullptr);
    EXPECT_FALSE(text.addViewReplacingText(nullptr, QSizeF(10, 10), QStringLiteral("小明")));
    EXPECT_FALSE(text.addViewReplacingText(nullptr, QSizeF(10, 10), QString()));
    // The text has 11 characters and the name starts at index 5. A run of 100 from there passes
    // the end; 5 and 6 are then taken, so the run 6 to 7 overlaps, while the run at 7 merely
    // touches and is accepted.
    EXPECT_FALSE(text.addView(nullptr, QSizeF(10, 10), 5, 100)) << "beyond the text";
    ASSERT_TRUE(text.addView(nullptr, QSizeF(10, 10), 5, 2));
    EXPECT_FALSE(text.addView(nullptr, QSizeF(10, 10), 6, 2)) << "overlaps a run already given over";
    EXPECT_TRUE(text.addView(nullptr, QSizeF(10, 10), 7, 1));
    // Only the two accepted runs have places; the refused ones left nothing behind.
    EXPECT_EQ(text.createTextContainerWithTextWidth(200).viewRects().size(), 2);
}

TEST_F(RichTextLabelTest, BottomAlignmentMovesTextAndViewsDown) {
    auto *button = new ui::Button(QStringLiteral("小红 :"));
    button->resize(30, 12);
    auto *label = new ui::RichTextLabel(root);
    label->setGeometry(0, 0, 280, 60);
    label->setTextContainer(reply(button).createTextContainerWithTextWidth(280));
    label->show();
    const int top = button->y();
    label->setVerticalAlignment(ui::RichTextLabel::VerticalAlignment::Bottom);
    // The text starts at the top by default, so the shift is all the spare height: with a text
    // height of 15 it would be 60 - 15 = 45.
    EXPECT_NEAR(button->y() - top, 60 - label->textContainer().textHeight(), 1.0);
}

} // namespace
} // namespace test
