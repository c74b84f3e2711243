/*
 * Draws one group-buy record as a fixed layout: goods picture and title, a badge carrying group
 * size and price, and under a rule a bar with the state and up to two buttons. createUI places
 * everything once; setModel then fills it for whichever record the reused cell shows, taking
 * words, colour and button visibility from groupbuy::recordLook. A tap reports the state and ids
 * of the stored record, so setModel has to come before a tap can mean anything.
 */
#include "shop/groupbuy/JQXMyCustomerTableViewCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/TableView.h"
#include "shop/groupbuy/GroupBuyRules.h"
#include "shop/groupbuy/GroupBuyUI.h"

using namespace groupbuy_ui;

JQXMyCustomerTableViewCell::JQXMyCustomerTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    createUI();
    setSelectionStyle(SelectionStyle::None);
}

JQXMyCustomerTableViewCell *JQXMyCustomerTableViewCell::jqxMyCustomerCellWithTableView(ui::TableView *tableView) {
    // Registering here, ahead of the dequeue, spares the table's owner from doing it.
    tableView->registerClass<JQXMyCustomerTableViewCell>(kIdentifier);
    return qobject_cast<JQXMyCustomerTableViewCell *>(tableView->dequeueReusableCell(kIdentifier));
}

void JQXMyCustomerTableViewCell::createUI() {
    const qreal w = ui::Screen::width();
    ui::View *content = contentView();
    m_iconImageView = new ui::ImageView(resourceImage(QStringLiteral("orderCenter_placeHolder")), content);
    m_iconImageView->setObjectName(QStringLiteral("iconImageView"));
    m_iconImageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    m_iconImageView->setFrame(QRectF(10, 15, 60, 60));
    m_titleLabel = label(QString(), 11, Design::hex("#000000"), content, QStringLiteral("titleLabel"));
    m_titleLabel->setFrame(QRectF(80, 15, w - 90, 14));
    const QPixmap badgePicture = resourceImage(QStringLiteral("homeTaste_kaituan"));
    // About 28.6 points high. The width follows the picture's own proportions, or is six times the
    // height (about 171) without a picture.
    const qreal badgeHeight = 60.0 * 10 / 21;
    const qreal badgeWidth =
        badgePicture.isNull() ? badgeHeight * 6 : badgeHeight * badgePicture.width() / badgePicture.height();
    auto *badge = new ui::ImageView(badgePicture, content);
    badge->setObjectName(QStringLiteral("badgeImageView"));
    badge->setContentMode(ui::ImageView::ContentMode::ScaleToFill);
    badge->setFrame(QRectF(80, 15 + 14 + 10, badgeWidth, badgeHeight));
    m_saleCountLabel = label(QString(), 10, Qt::white, content, QStringLiteral("saleCountLabel"));
    // The two labels lie on the badge side by side: the count spans 110 to 146, and the price
    // starts at 80 + 66 = 146 and runs to the badge's end.
    m_saleCountLabel->setFrame(QRectF(80 + 30, badge->frame().top(), 36, badgeHeight));
    m_discountPriceLabel = label(QString(), 11, Qt::white, content, QStringLiteral("discountPriceLabel"));
    m_discountPriceLabel->setFrame(QRectF(80 + 66, badge->frame().top(), badgeWidth - 66, badgeHeight));
    const qreal barTop = 90;
    // barTop + barHeight = 127.5 is kHeight; change one and the other has to follow, or the bar is
    // cut or leaves a gap.
    const qreal barHeight = 37.5;
    rule(QRectF(10, barTop, w - 10, 1), "#cecece", content);
    QPointer<JQXMyCustomerTableViewCell> self(this);
    // Buttons are placed by their right edge and centred in the bar: 90 + (37.5 - 26) / 2 = 95.75
    // from the top.
    const auto button = [&](int tag, qreal width, qreal right, qreal fontSize, const QString &name) {
        auto *b = new ui::Button(content);
        b->setObjectName(name);
        b->setProperty("tag", tag);
        b->setTitleColor(Qt::white);
        b->setFont(ui::Font::systemFont(fontSize));
        b->setBackgroundColor(Design::hex("#ed604f"), ui::Control::State::Normal);
        b->setCornerRadius(5);
        b->setFrame(QRectF(right - width, barTop + (barHeight - 26) / 2, width, 26));
        b->addAction([self, tag] {
            if (self)
                self->click(tag);
        });
        return b;
    };
    m_rightBtn = button(1, 90, w - 10, 14, QStringLiteral("rightButton"));
    // Ends 10 points left of the right button. On a 320-point screen the right one spans 220 to
    // 310 and this one 125 to 210. It keeps its place when the other is hidden.
    m_leftBtn = button(0, 85, w - 10 - 90 - 10, 13, QStringLiteral("leftButton"));
    m_statusLabel = label(QString(), 11, Design::hex("#ed604f"), content, QStringLiteral("statusLabel"));
    m_statusLabel->setFrame(QRectF(10, barTop, w / 3, barHeight));
}

void JQXMyCustomerTableViewCell::setModel(const JQXMyCustomerMode &record) {
    m_model = record;
    // Only the stored copy gets the shown state, and click() reports from that copy, so the words
    // on the cell and the action taken agree.
    m_model.state = groupbuy::shownState(record.state);
    m_titleLabel->setText(record.title);
    m_iconImageView->setImageUrl(Design::imageUrl(record.pic),
                                 resourceImage(QStringLiteral("orderCenter_placeHolder")));
    m_saleCountLabel->setText(QStringLiteral("%1人团").arg(record.group_num));
    m_discountPriceLabel->setText(QStringLiteral("￥") + groupbuy::groupPriceText(record.group_price));
    const groupbuy::RecordLook look = groupbuy::recordLook(m_model.state);
    m_statusLabel->setText(look.status);
    m_leftBtn->setTitle(look.leftTitle);
    // Visibility is set both ways for each record, since a reused cell may come from one whose
    // buttons were hidden.
    m_leftBtn->setVisible(!look.leftTitle.isEmpty());
    m_rightBtn->setTitle(look.rightTitle);
    m_rightBtn->setVisible(!look.rightTitle.isEmpty());
    // The right button's colour varies by state; the left one keeps the colour from createUI.
    m_rightBtn->setBackgroundColor(look.rightColor, ui::Control::State::Normal);
}

void JQXMyCustomerTableViewCell::click(int tag) {
    if (m_block)
        m_block(m_model.state, tag, m_model.aid, m_model.productId, m_model.orderId);
}
