/*
 * Builds the row for a reply that answers another replier. setModel() makes a button for the
 * answered name, textFor() lays out the text with that button standing in for the name, and
 * layoutSubviews() sizes the label from the finished container. heightWithModel() runs the same
 * textFor() without a button, so the measured height and the shown text agree as long as both go
 * through it.
 */
#include "posts/JQXCommunityReplayCell.h"

#include "core/ui/kit/Design.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {
// textFor() replaces this exact run, so its own pattern has to keep the "%1 :" spelling, space
// included.
QString nameRun(const JQXCommentModel &model) {
    return QStringLiteral("%1 :").arg(model.to_nickname);
}
// The place of the name button: one line of the 12-point font, as wide as the name but
// no wider than the reply's text.
QSizeF nameSize(const JQXCommentModel &model, qreal textWidth) {
    const qreal advance = std::ceil(QFontMetricsF(ui::Font::systemFont(12)).horizontalAdvance(nameRun(model)));
    // Both sides are whole numbers, so toSize() in setModel() rounds nothing and the button fills
    // its gap exactly.
    return QSizeF(std::min(advance, std::floor(textWidth)), 12);
}
} // namespace

JQXCommunityReplayCell::JQXCommunityReplayCell(Style, const QString &reuseIdentifier)
    : JQXReplyCell(reuseIdentifier, 0.5) {
    m_nameLabel->setAdjustsFontSizeToFitWidth(true);
    m_nameLabel->setTapAction([this] {
        if (m_clickReplayBlock)
            m_clickReplayBlock(m_model, m_nameLabel);
    });
    m_label = new ui::RichTextLabel(contentView());
    m_label->setObjectName(QStringLiteral("replyTextLabel"));
    m_label->setVerticalAlignment(ui::RichTextLabel::VerticalAlignment::Bottom);
    m_label->setBackgroundColor(Design::hex("#f1f0f6"));
}

qreal JQXCommunityReplayCell::textWidth() {
    // Taken from the screen, not from contentView(), so that a height can be worked out before a
    // row exists.
    return ui::Screen::width() - 15 - Design::s(28);
}

ui::TextContainer JQXCommunityReplayCell::textFor(const JQXCommentModel &model, ui::Button *button) {
    ui::TextContainer text;
    text.setFont(ui::Font::systemFont(12));
    // One arg() call fills both places, so a nickname containing "%2" stays as typed.
    text.setText(QStringLiteral("  回复@%1 :%2").arg(model.to_nickname, model.content));
    text.setLinesSpacing(0);
    text.addViewReplacingText(button, nameSize(model, textWidth()), nameRun(model));
    return text.createTextContainerWithTextWidth(textWidth());
}

void JQXCommunityReplayCell::setModel(const JQXCommentModel &model) {
    // The row shows its reply's praise count as it comes.
    showReply(model, model.praise_num);
    auto *button = new ui::Button(nameRun(model));
    button->setObjectName(QStringLiteral("replyNameButton"));
    button->setTag(1);
    button->setFont(ui::Font::systemFont(12));
    // A name longer than the line shrinks to show whole rather than end in "…".
    button->setAdjustsFontSizeToFitWidth(true);
    button->setTitleColor(Design::hex("#586b95"));
    button->resize(nameSize(model, textWidth()).toSize());
    button->addAction([this] {
        if (m_clickCommentBlock && m_nameButton)
            m_clickCommentBlock(m_model, m_nameButton);
    });
    m_nameButton = button;
    m_label->setTextContainer(textFor(model, button));
    // Has to follow setTextContainer(), because the layout reads the new container's height.
    layoutSubviews();
}

qreal JQXCommunityReplayCell::heightWithModel(const JQXCommentModel &model) {
    // The text height is rounded up as in layoutSubviews(): 28.4 counts as 29.
    return std::ceil(textFor(model, nullptr).textHeight()) + pictureSide() + 15;
}

void JQXCommunityReplayCell::layoutSubviews() {
    JQXReplyCell::layoutSubviews();
    const qreal textTop = layoutReplier();
    m_personButton->move(10, int(Design::s(10)));
    m_label->setFrame(QRectF(0, textTop, contentView()->width(), std::ceil(m_label->textContainer().textHeight())));
}

void JQXCommunityReplayCell::personTapped() {
    if (auto *delegate = m_delegate.get())
        delegate->intoPersoncommuntiy(m_model);
}
