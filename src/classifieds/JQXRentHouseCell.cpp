/*
 * Creates the picture and four labels of a list row once, refills them for each house, and places
 * them from font metrics. The frames form a chain from the top down: the title decides where the
 * estate starts, and the estate where the rent and identity line starts. Positions depend on fonts
 * and the content size, not on the texts, so setHouse() needs no new layout.
 */
#include "classifieds/JQXRentHouseCell.h"

#include "classifieds/ClassifiedsUi.h"
#include "core/net/JsonMap.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QFontMetricsF>

JQXRentHouseCell::JQXRentHouseCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    ui::View *content = contentView();
    m_picImageView = new ui::ImageView(resourceImage(QStringLiteral("myInfo_normalHeader")), content);
    m_picImageView->setObjectName(QStringLiteral("picImageView"));
    m_picImageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    m_nameLabel = classifieds::label(content, QString(), 16, Design::hex("#333333"), true);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setNumberOfLines(2);
    // Keeps a one-line title at the top of its two-line box instead of in the middle.
    m_nameLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_addressLabel = classifieds::label(content, QString(), 14, Design::hex("#555555"));
    m_addressLabel->setObjectName(QStringLiteral("addressLabel"));
    m_priceLabel = classifieds::label(content, QString(), 16, Design::hex("#ed604f"));
    m_priceLabel->setObjectName(QStringLiteral("priceLabel"));
    // A price wider than its 60 points ("4300.00") shrinks to fit rather than losing
    // digits: the row has no room for a second line.
    m_priceLabel->setAdjustsFontSizeToFitWidth(true, 0.6);
    m_typeLabel = classifieds::label(content, QString(), 14, Design::hex("#586b95"));
    m_typeLabel->setObjectName(QStringLiteral("typeLabel"));
    m_typeLabel->setNumberOfLines(0);
    m_typeLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

JQXRentHouseCell::~JQXRentHouseCell() = default;

void JQXRentHouseCell::setHouse(const QJsonObject &house) {
    // A reused cell may still hold another house, so all five parts are written even when a key is
    // absent.
    const QString pic = json::text(house.value(QLatin1String("pic")));
    m_picImageView->setImageUrl(Design::imageUrl(pic), resourceImage(QStringLiteral("default110x110")));
    m_nameLabel->setText(json::text(house.value(QLatin1String("title"))));
    m_addressLabel->setText(json::text(house.value(QLatin1String("commnuityName"))));
    m_priceLabel->setText(json::text(house.value(QLatin1String("price"))));
    m_typeLabel->setText(json::text(house.value(QLatin1String("identity"))));
}

void JQXRentHouseCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const QRectF c = contentView()->rect();
    // Centred in the row: with a content height of 90 the picture starts at (90 - 60) / 2 = 15.
    m_picImageView->setFrame(QRectF(10, (c.height() - 60) / 2, 60, 60));
    const qreal left = m_picImageView->frame().right() + 10;
    const qreal width = c.width() - 10 - left;
    // Two lines are reserved even for a short title, so the estate stays at the same height in
    // each row. A line spacing of 19 gives 38.5.
    const qreal nameHeight = 2 * QFontMetricsF(m_nameLabel->font()).lineSpacing() + 0.5;
    m_nameLabel->setFrame(QRectF(left, 10, width, nameHeight));
    m_addressLabel->setFrame(
        QRectF(left, m_nameLabel->frame().bottom(), width, QFontMetricsF(m_addressLabel->font()).lineSpacing()));
    const qreal priceTop = m_addressLabel->frame().bottom();
    // The last line takes the rest of the row but never less than one text line. With 90 in height
    // and priceTop at 65.5 it gets 24.5; if larger fonts leave less, it reaches past the content
    // area rather than collapsing.
    const qreal priceHeight = std::max<qreal>(QFontMetricsF(m_priceLabel->font()).lineSpacing(), c.height() - priceTop);
    m_priceLabel->setFrame(QRectF(left, priceTop, 60, priceHeight));
    // left + width is the right edge of the text column, so the identity gets what the 60 of the
    // price leave.
    m_typeLabel->setFrame(
        QRectF(m_priceLabel->frame().right(), priceTop, left + width - m_priceLabel->frame().right(), priceHeight));
}
