/*
 * Shows one gift record as a row: the giver's picture with name and date beside it, the count and
 * icon at the right, the message below. setCellData() keeps the model and fills the views, then
 * layoutSubviews() derives the frames from the picture's and the name's. CellHeight() measures the
 * message apart from any row, so its font and width have to stay the same as those in the
 * constructor and in layoutSubviews().
 */
#include "posts/JQXFlowerDetailCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXTextLines.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "posts/JQXCountText.h"
#include "posts/JQXPostPages.h"

JQXFlowerDetailCell::JQXFlowerDetailCell(Style, const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    m_userPic = new ui::ImageView(content);
    m_userPic->setObjectName(QStringLiteral("giverImageView"));
    m_userPic->setCornerRadius(Design::s(5));
    m_userPic->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    m_nameLabel = new ui::Label(content);
    m_nameLabel->setObjectName(QStringLiteral("giverNameLabel"));
    m_nameLabel->setFont(ui::Font::systemFont(16));
    m_nameLabel->setTextColor(Design::hex("#3c6cad"));
    m_flowerImageView = new ui::ImageView(resourceImage(QStringLiteral("shop_sendFlower")), content);
    m_flowerCountLabel = new ui::Label(content);
    m_flowerCountLabel->setObjectName(QStringLiteral("giftCountLabel"));
    m_flowerCountLabel->setFont(ui::Font::systemFont(14));
    m_flowerCountLabel->setTextColor(Design::hex("#586b95"));
    m_flowerCountLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_flowerCountLabel->setAdjustsFontSizeToFitWidth(true);
    m_dateLabel = new ui::Label(content);
    m_dateLabel->setObjectName(QStringLiteral("giftDateLabel"));
    m_dateLabel->setFont(ui::Font::systemFont(14));
    m_dateLabel->setTextColor(Design::hex("#aaaaaa"));
    m_contentLabel = new ui::Label(content);
    m_contentLabel->setObjectName(QStringLiteral("giftMessageLabel"));
    m_contentLabel->setFont(ui::Font::systemFont(16));
    m_contentLabel->setTextColor(Design::hex("#333333"));
    // Zero lifts the line limit, in step with the 0 passed to JQXTextLines::height().
    m_contentLabel->setNumberOfLines(0);
    m_contentLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_line = new ui::View(content);
    m_line->setBackgroundColor(Design::hex("#cecece"));
}

QString JQXFlowerDetailCell::setupLabel(const QString &count) {
    const int v = JQXCountText::intValue(count);
    // Zero, negative and non-numeric counts give an empty text, so the number disappears while the
    // icon stays; "12000" gives "1.2万".
    return v > 0 ? JQXCountText::shortened(v) : QString();
}

void JQXFlowerDetailCell::setCellData(const JQXFlowerDetailModel &model) {
    // Kept because layoutSubviews() measures the message from m_model, also when it runs again
    // later.
    m_model = model;
    m_userPic->setImageUrl(model.headpic, avatarPlaceholder());
    m_nameLabel->setText(model.nickname);
    m_flowerCountLabel->setText(setupLabel(model.num));
    m_dateLabel->setText(model.create_time);
    m_contentLabel->setText(model.content);
    layoutSubviews();
}

qreal JQXFlowerDetailCell::textWidth() {
    return ui::Screen::width() - 2 * Design::s(10);
}

qreal JQXFlowerDetailCell::CellHeight(const JQXFlowerDetailModel &model) {
    // In design units the message starts at 10 + 30 + 5 = 45, so the 50 leaves 5 below it.
    return JQXTextLines::height(model.content, ui::Font::systemFont(16), textWidth(), 0) + Design::s(50);
}

void JQXFlowerDetailCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const qreal width = contentView()->width();
    const qreal height = contentView()->height();
    const qreal side = Design::s(30);
    const QRectF picture(Design::s(10), Design::s(10), side, side);
    m_userPic->setFrame(picture);
    const QRectF name(picture.right() + 10, picture.top(), width / 2, side / 2);
    m_nameLabel->setFrame(name);
    // What follows is placed from the local rectangle, not from the label's frame after this call.
    Makers::fitLineHeight(m_nameLabel);
    const QSize icon = m_flowerImageView->sizeHint();
    // Keeps the icon at its own size, 15 from the right edge and centred on the name's height.
    const QRectF iconFrame(width - 15 - icon.width(), name.center().y() - icon.height() / 2.0, icon.width(),
                           icon.height());
    m_flowerImageView->setFrame(iconFrame);
    // Fills the space from the name to 10 before the icon. With the name ending at 237.5 and the
    // icon starting at 340 that is 92.5; on a narrow row the width stops at 0 instead of turning
    // negative.
    m_flowerCountLabel->setFrame(
        QRectF(name.right(), name.top(), std::max<qreal>(0, iconFrame.left() - 10 - name.right()), name.height()));
    // The height is first a share of the row's, then fitted to the line by the call below.
    m_dateLabel->setFrame(QRectF(name.left(), name.bottom() + Design::s(5), width - name.left(), height * 3 / 14));
    Makers::fitLineHeight(m_dateLabel);
    // Uses textWidth() rather than the row's width, so the lines break where CellHeight() counted
    // them.
    m_contentLabel->setFrame(QRectF(picture.left(), picture.bottom() + Design::s(5), textWidth(),
                                    JQXTextLines::height(m_model.content, ui::Font::systemFont(16), textWidth(), 0)));
    // The separator lies on the row's bottom edge, inside the row.
    m_line->setFrame(QRectF(0, height - 1, width, 1));
}
