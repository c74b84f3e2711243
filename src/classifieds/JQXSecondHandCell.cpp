/*
 * Builds and fills one reusable row of the second-hand table. The constructor creates the subviews
 * once. The list then stores an offer in the cell, and refreshData() copies it into those
 * subviews. Frames are set separately in layoutSubviews(), so new data needs no new views and a
 * new row size needs no new data.
 */
#include "classifieds/JQXSecondHandCell.h"

#include "classifieds/ClassifiedsUi.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QUrl>

// creatView() has to run here, because refreshData() and layoutSubviews() use the subview pointers
// without a null check.
JQXSecondHandCell::JQXSecondHandCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    creatView();
}

JQXSecondHandCell::~JQXSecondHandCell() = default;

JQXSecondHandCell *JQXSecondHandCell::SecondHandCellWithtableView(ui::TableView *tableView) {
    // qobject_cast gives null both for an empty reuse queue and for a cell of another class, so
    // either case falls through to a new cell. A recycled cell still holds its former offer until
    // the caller sets another and refreshes.
    if (auto *cell = qobject_cast<JQXSecondHandCell *>(tableView->dequeueReusableCell(kIdentifier)))
        return cell;
    return new JQXSecondHandCell(Style::Default, kIdentifier);
}

void JQXSecondHandCell::creatView() {
    ui::View *content = contentView();
    m_iconImageview = new ui::ImageView(content);
    m_iconImageview->setObjectName(QStringLiteral("iconImageView"));
    m_iconImageview->setBackgroundColor(Qt::red);
    m_iconImageview->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    m_titleLabel = classifieds::label(content, QString(), 18, Qt::black, true);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_priceLabel = classifieds::label(content, QString(), 15, Qt::black);
    m_priceLabel->setObjectName(QStringLiteral("priceLabel"));
    m_resourceLabel = classifieds::label(content, QString(), 15, Design::hex("#586b95"));
    m_resourceLabel->setObjectName(QStringLiteral("resourceLabel"));
    m_separator = new ui::View(content);
    m_separator->setBackgroundColor(Design::hex("#f0f0f0"));
}

void JQXSecondHandCell::refreshData() {
    // An empty or broken address keeps the placeholder.
    const QUrl picture(m_model.titlePic, QUrl::StrictMode);
    const QPixmap placeholder = resourceImage(QStringLiteral("shop_communityIcon"));
    // The scheme test turns away relative text such as "pic.jpg", which QUrl accepts as valid
    // although it names no place to load from. Both branches set an image, so a recycled cell
    // drops its former picture.
    if (picture.isValid() && !picture.scheme().isEmpty())
        m_iconImageview->setImageUrl(picture, placeholder);
    else
        m_iconImageview->setImage(placeholder);
    m_titleLabel->setText(m_model.title);
    m_priceLabel->setText(m_model.price);
    m_resourceLabel->setText(m_model.identity);
}

void JQXSecondHandCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const QRectF c = contentView()->rect();
    const qreal picture = std::max<qreal>(0, c.height() - 2 * Design::s(10));
    m_iconImageview->setFrame(QRectF(Design::s(10), Design::s(10), picture, picture));
    const qreal left = m_iconImageview->frame().right() + Design::s(10);
    // Title and price share the picture's height 60 to 40 and meet without a gap. With a content
    // height of 70 and Design::s(10) equal to 10, the picture is 50 high, the title spans 10 to 40
    // and the price 40 to 60.
    m_titleLabel->setFrame(QRectF(left, Design::s(10), c.width() - 10 - left, picture * 0.6));
    const qreal priceHeight = picture * 0.4;
    m_priceLabel->setFrame(QRectF(left, m_iconImageview->frame().bottom() - priceHeight, 150, priceHeight));
    m_resourceLabel->setFrame(QRectF(c.width() - 10 - 40, m_priceLabel->frame().top(), 40, priceHeight));
    m_separator->setFrame(QRectF(0, c.height() - 1, c.width(), 1));
}
