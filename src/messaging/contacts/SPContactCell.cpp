/*
 * Shows one person or entry of a list as an avatar with a title and an optional subtitle. Filling
 * the row sets the child views and picks one of two title placements, depending on whether the
 * subtitle is empty; the layout pass reads that choice to compute the frames. A fill asks for a
 * layout itself only when the placement changes, so refilling a reused row of the same shape skips
 * that work.
 */
#include "messaging/contacts/SPContactCell.h"

#include "core/ui/kit/Design.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

SPContactCell::SPContactCell(const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(Style::Default, reuseIdentifier, parent) {
    setObjectName(QStringLiteral("contactCell"));
    m_avatar = new ui::ImageView(contentView());
    m_avatar->setObjectName(QStringLiteral("avatarImageView"));
    m_avatar->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    m_title = new ui::Label(contentView());
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_subtitle = new ui::Label(contentView());
    m_subtitle->setObjectName(QStringLiteral("subtitleLabel"));
    m_subtitle->setFont(ui::Font::systemFont(13));
    m_subtitle->setTextColor(QColor(0x88, 0x88, 0x88));
}

void SPContactCell::configureWithAvatar(const QImage &avatar, const QString &title, const QString &subtitle) {
    configureWithAvatar(SPAvatar{avatar, QString()}, title, subtitle);
}

void SPContactCell::configureWithAvatar(const SPAvatar &avatar, const QString &title, const QString &subtitle) {
    SPUtil::showAvatar(m_avatar, avatar);
    m_title->setFont(ui::Font::systemFont(16));
    m_title->setTextColor(Design::hex("#000000"));
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_subtitle->setHidden(subtitle.isEmpty());
    // A new cell starts at 850, so a first fill with a title alone asks for no layout here, while
    // one with a subtitle moves to 250 and is laid out at once.
    const int priority = subtitle.isEmpty() ? kPriorityWithoutSubtitle : kPriorityWithSubtitle;
    if (priority != m_priority) {
        m_priority = priority;
        ++m_layoutRequests;
        layoutSubviews();
    }
}

void SPContactCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const QRect bounds = contentView()->rect();
    // In a cell 320 wide and 64 high the side is 44, the title starts at x = 64 and is 186 wide.
    // The lower bound of 0 keeps a tiny cell from producing negative sizes.
    const int side = std::max(0, bounds.height() - 20);
    m_avatar->setFrame(QRectF(10, 10, side, side));
    m_avatar->setCornerRadius(side / 10.0);
    const int x = 20 + side;
    const int w = std::max(0, bounds.width() - x - 70);
    if (m_priority == kPriorityWithoutSubtitle) {
        m_title->setFrame(QRectF(x, 0, w, bounds.height()));
    } else {
        // The pair sits around the middle: at height 64 the title covers 10 to 32 and the subtitle
        // 34 to 52.
        m_title->setFrame(QRectF(x, bounds.height() / 2.0 - 22, w, 22));
        m_subtitle->setFrame(QRectF(x, bounds.height() / 2.0 + 2, w, 18));
    }
}
