/*
 * Builds and places the parts a reply row has in common, leaving the text below the picture to the
 * subclass. showReply() fills the parts and keeps the model, while layoutReplier() sets the frames
 * from the current content width and returns where the subclass's text may start. Two buttons lie
 * over the picture and the praise area: the first calls personTapped(), the second the block set
 * by the owner.
 */
#include "posts/JQXReplyCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

qreal JQXReplyCell::pictureSide() {
    return Design::s(30);
}

// nameHeightOfPicture is a fraction of the picture's side, not a height in points; the rest of the
// side goes to the date.
JQXReplyCell::JQXReplyCell(const QString &reuseIdentifier, qreal nameHeightOfPicture)
    : ui::TableViewCell(Style::Default, reuseIdentifier), m_nameHeight(nameHeightOfPicture) {
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Design::hex("#f1f0f6"));
    QWidget *content = contentView();

    m_userPic = new ui::ImageView(content);
    m_userPic->setObjectName(QStringLiteral("replierImageView"));
    m_userPic->setCornerRadius(Design::s(5));
    m_userPic->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    m_personButton = new ui::Button(content);
    m_personButton->setObjectName(QStringLiteral("replierButton"));
    m_personButton->addAction([this] { personTapped(); });

    m_nameLabel = new ui::Label(content);
    m_nameLabel->setObjectName(QStringLiteral("replierNameLabel"));
    m_nameLabel->setFont(ui::Font::boldSystemFont(12));
    m_nameLabel->setTextColor(Design::hex("#586b95"));
    m_nameLabel->setNumberOfLines(0);

    m_flowerImageView = new ui::ImageView(resourceImage(QStringLiteral("shop_unpraise")), content);
    m_flowerCountLabel = new ui::Label(content);
    m_flowerCountLabel->setObjectName(QStringLiteral("replyPraiseCountLabel"));
    m_flowerCountLabel->setFont(ui::Font::systemFont(12));
    m_flowerCountLabel->setTextColor(Design::hex("#aaaaaa"));
    m_flowerCountLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_flowerCountLabel->setAdjustsFontSizeToFitWidth(true);

    m_clickBtn = new ui::Button(content);
    m_clickBtn->setObjectName(QStringLiteral("replyPraiseButton"));
    // Row and reply are read at the time of the tap, so a reused cell reports what it shows now,
    // provided setIndexPath() was called for the new row. The block receives the label itself and
    // can change the count in place.
    m_clickBtn->addAction([this] {
        if (m_clickBtnBlock)
            m_clickBtnBlock(m_flowerCountLabel, m_indexPath, m_model);
    });

    m_dateLabel = new ui::Label(content);
    m_dateLabel->setObjectName(QStringLiteral("replyDateLabel"));
    m_dateLabel->setFont(ui::Font::systemFont(10));
    m_dateLabel->setTextColor(Design::hex("#888888"));

    m_lineView = new ui::View(content);
    m_lineView->setBackgroundColor(Design::hex("#d8d8d8"));
}

// The count comes as finished text from the caller and is not taken from the model here.
void JQXReplyCell::showReply(const JQXCommentModel &model, const QString &count) {
    m_model = model;
    m_userPic->setImageUrl(model.headpic, avatarPlaceholder());
    m_nameLabel->setText(model.nickname);
    m_dateLabel->setText(model.create_time);
    m_flowerCountLabel->setText(count);
}

qreal JQXReplyCell::layoutReplier() {
    const qreal width = contentView()->width();
    const qreal a = pictureSide();
    const QRectF picture(10, 5, a, a);
    m_userPic->setFrame(picture);
    m_personButton->setFrame(picture);
    m_personButton->raise();

    // With a side of 30 and a fraction of 0.5, the name is 15 high, starts at x 50 and has its
    // centre at y 12.5.
    const qreal nameHeight = m_nameHeight * a;
    const qreal nameLeft = picture.right() + 10;
    const qreal nameCentre = picture.top() + nameHeight / 2;
    const QSize icon = m_flowerImageView->sizeHint();
    // Placed from the right edge at the image's own size. In a cell 320 wide, a 12 by 12 icon
    // starts at 293 and the count at 293 - 30 = 263.
    const QRectF iconFrame(width - 15 - icon.width(), nameCentre - icon.height() / 2.0, icon.width(), icon.height());
    m_flowerImageView->setFrame(iconFrame);
    const QRectF countFrame(iconFrame.left() - 10 - 20, picture.top(), 20, nameHeight);
    m_flowerCountLabel->setFrame(countFrame);
    // The tap area is half as high again as the name and runs from the count's left to the icon's
    // right: in that example 42 wide and 22.5 high.
    const qreal tapHeight = 1.5 * nameHeight;
    m_clickBtn->setFrame(
        QRectF(countFrame.left(), nameCentre - tapHeight / 2, iconFrame.right() - countFrame.left(), tapHeight));
    m_clickBtn->raise();
    // The name takes what is left up to the count, here 213, and is held at 0 so that a narrow
    // cell gives no negative width.
    m_nameLabel->setFrame(
        QRectF(nameLeft, picture.top(), std::max<qreal>(0, countFrame.left() - nameLeft), nameHeight));
    m_dateLabel->setFrame(QRectF(nameLeft, picture.top() + nameHeight, width - nameLeft,
                                 std::max<qreal>(0, picture.bottom() - picture.top() - nameHeight)));
    // Uses the content view's height, so the cell must have its final size before this runs.
    m_lineView->setFrame(QRectF(0, contentView()->height() - 0.5, width, 0.5));
    // With a side of 30 this is 5 + 30 + 5 = 40.
    return picture.bottom() + 5;
}
