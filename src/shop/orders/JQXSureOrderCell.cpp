/*
 * Shows one product line with its picture, title, two prices and count. The constructor creates
 * the subviews without positions, the two setModel overloads map their different models onto the
 * same five texts, and fill() writes those and lays the cell out again. Positions are worked out
 * in layoutSubviews, starting from the picture, so the order of its steps matters.
 */
#include "shop/orders/JQXSureOrderCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/View.h"
#include "shop/data/ShopMoney.h"
#include "shop/orders/OrderUI.h"

// The labels are created empty with empty frames. Until a model is set, the cell shows the
// placeholder picture and no text.
JQXSureOrderCell::JQXSureOrderCell(ui::TableViewCell::Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    setBackgroundColor(Design::hex("#ffffff"));
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_iconImageView = new ui::ImageView(resourceImage(QStringLiteral("orderCenter_placeHolder")), content);
    m_iconImageView->setObjectName(QStringLiteral("iconImageView"));
    m_iconImageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    m_iconImageView->setBackgroundColor(QColor(128, 0, 128));
    m_iconImageView->setCornerRadius(Design::s(5));
    m_titleLabel = order_ui::label(QString(), 14, Design::hex("#000000"), content, QRectF());
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setNumberOfLines(0);
    m_numLabel = order_ui::label(QString(), 14, Design::hex("#586b95"), content, QRectF());
    m_numLabel->setObjectName(QStringLiteral("numLabel"));
    m_numLabel->setFont(ui::Font::boldSystemFont(14));
    m_numLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_finalPriceLabel = order_ui::label(QString(), 15, Design::hex("#ed604f"), content, QRectF());
    m_finalPriceLabel->setObjectName(QStringLiteral("finalPriceLabel"));
    m_finalPriceLabel->setFont(ui::Font::boldSystemFont(15));
    m_priceLabel = order_ui::label(QString(), 12, Design::hex("888888"), content, QRectF());
    m_priceLabel->setObjectName(QStringLiteral("priceLabel"));
    m_priceLabel->setFont(ui::Font::boldSystemFont(12));
    m_line = new ui::View(content);
    m_line->setBackgroundColor(Design::hex("#d8d8d8"));
}

void JQXSureOrderCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // A cell that has no size yet is laid out with the screen's width and a height of s(90), so
    // the subviews get usable frames before the table sizes it.
    const qreal w = width() > 0 ? width() : ui::Screen::width();
    const qreal h = height() > 0 ? height() : Design::s(90);
    m_iconImageView->setBackgroundColor(QColor(128, 0, 128));
    m_iconImageView->setFrame(QRectF(Design::s(10), Design::s(15), Design::s(60), Design::s(60)));
    // The text column hangs on the picture's frame, so the picture is placed first. In design
    // units it starts at 10 and is 60 wide, which puts the text at 10 + 60 + 10 = 80.
    const qreal left = m_iconImageView->frame().right() + Design::s(10);
    m_titleLabel->setFrame(
        QRectF(left, m_iconImageView->frame().top() + Design::s(5), w - Design::s(10) - left, Design::s(34)));
    // The count goes before the prices because they are centred on its middle line. It is
    // right-aligned and ends s(20) from the cell's edge.
    m_numLabel->setFrame(QRectF(w - Design::s(20) - Design::s(80),
                                m_iconImageView->frame().bottom() - Design::s(5) - 20, Design::s(80), 20));
    // The charged price is fitted to its text first, since the list price begins s(10) after its
    // right edge. A longer amount thus pushes the list price along.
    m_finalPriceLabel->sizeToFit();
    m_finalPriceLabel->move(int(left), int(m_numLabel->frame().center().y() - m_finalPriceLabel->height() / 2.0));
    m_priceLabel->sizeToFit();
    m_priceLabel->move(int(m_finalPriceLabel->frame().right() + Design::s(10)),
                       int(m_finalPriceLabel->frame().center().y() - m_priceLabel->height() / 2.0));
    m_line->setFrame(QRectF(0, h - 0.5, w, 0.5));
}

// For this model pref_price is the price charged and price the one struck through. The cart model
// held by model() is left untouched.
void JQXSureOrderCell::setModel(const JQXTasteDetailModel &model, const QString &num) {
    m_dataModel = model;
    fill(model.product.pic, model.product.title, model.product.pref_price, model.product.price, num);
}

// Here the names differ: price is the one charged and oriPrice the one struck through. dataModel()
// keeps what it held before.
void JQXSureOrderCell::setModel(const JQXShopCarModel &model, const QString &count) {
    m_model = model;
    fill(model.pic, model.name, model.price, model.oriPrice, count);
}

void JQXSureOrderCell::fill(const QString &pic, const QString &title, const QString &price, const QString &oriPrice,
                            const QString &count) {
    m_iconImageView->setImageUrl(Design::imageUrl(pic), resourceImage(QStringLiteral("orderCenter_placeHolder")));
    m_titleLabel->setText(title);
    // Exact cents, not a float: what is shown is what the order is charged.
    m_finalPriceLabel->setText(ShopMoney::spacedYen(ShopMoney::cents(price)));
    // The line-through needs rich text, so the amount is escaped to keep its characters from being
    // read as markup.
    m_priceLabel->setAttributedText(
        QStringLiteral("<span style=\"color:#888888;text-decoration:line-through\">%1</span>")
            .arg(ShopMoney::yen(ShopMoney::cents(oriPrice)).toHtmlEscaped()));
    // The count is shown as the text it came in, without conversion: "2" becomes "X2".
    m_numLabel->setText(QStringLiteral("X%1").arg(count));
    // The price labels take their widths from their texts, so new texts need a new layout at once.
    // Without it they would keep the widths of the previous goods and could be cut off or overlap.
    layoutSubviews();
}
