/*
 * Fills and lays out one reply row: the base class shows the replier and the count, and this class
 * adds the text and a reply button squeezed in between name and count. The row's height is worked
 * out separately from its layout, so both measure the text through the same helper.
 */
#include "posts/JQXCommunityDetailCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXTextLines.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "posts/JQXCountText.h"

JQXCommunityDetailCell::JQXCommunityDetailCell(Style, const QString &reuseIdentifier)
    : JQXReplyCell(reuseIdentifier, 0.6) {
    m_replayBtn = new ui::Button(QStringLiteral("回复"), contentView());
    m_replayBtn->setObjectName(QStringLiteral("replyButton"));
    m_replayBtn->setFont(ui::Font::systemFont(12));
    m_replayBtn->setTitleColor(Design::hex("#586b95"));
    m_replayBtn->setContentHorizontalAlignment(Qt::AlignRight);
    m_replayBtn->setContentEdgeInsets(QMargins(20, 0, 0, 0));
    m_replayBtn->addAction([this] {
        // With no block set, a tap does nothing.
        if (m_replayBlock)
            m_replayBlock(m_replayBtn);
    });

    m_contentLabel = new ui::Label(contentView());
    m_contentLabel->setObjectName(QStringLiteral("replyContentLabel"));
    m_contentLabel->setFont(ui::Font::systemFont(12));
    m_contentLabel->setNumberOfLines(0);
    m_contentLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QString JQXCommunityDetailCell::setupLabel(const QString &count) {
    return JQXCountText::shortened(JQXCountText::intValue(count));
}

void JQXCommunityDetailCell::setModel(const JQXCommentModel &model) {
    showReply(model, setupLabel(model.praise_num));
    m_contentLabel->setText(model.content);
    layoutSubviews();
}

qreal JQXCommunityDetailCell::textHeight(const QString &text, qreal width) {
    // The font must stay the one given to m_contentLabel, or the measured height no longer fits
    // the drawn text.
    return JQXTextLines::height(text, ui::Font::systemFont(12), width, 0);
}

qreal JQXCommunityDetailCell::heightWithModel(const JQXCommentModel &model) {
    // The 20 matches the side margins in layoutSubviews(), so the two heights agree when the row
    // is as wide as the screen.
    return textHeight(model.content, ui::Screen::width() - 20) + pictureSide() + 15;
}

void JQXCommunityDetailCell::layoutSubviews() {
    JQXReplyCell::layoutSubviews();
    const qreal textTop = layoutReplier();
    m_personButton->move(10, 8);
    const qreal width = contentView()->width();
    const QRectF name = m_nameLabel->frame();
    const QRectF count = m_flowerCountLabel->frame();
    // Placed from the count leftwards, then the name gives way. With width 375, name at 50 and
    // count at 320, the button spans 240 to 300 and the name gets min(187.5, 190) = 187.5.
    const QRectF reply(count.left() - 20 - 60, name.top(), 60, name.height());
    m_replayBtn->setFrame(reply);
    m_nameLabel->setFrame(
        QRectF(name.left(), name.top(), std::min(width / 2, reply.left() - name.left()), name.height()));
    const qreal maxW = width - 20;
    m_contentLabel->setFrame(QRectF(10, textTop, maxW, textHeight(m_model.content, maxW)));
}

void JQXCommunityDetailCell::personTapped() {
    if (auto *delegate = m_delegate.get())
        delegate->intoPersoncommuntiyFromcell(m_model);
}
