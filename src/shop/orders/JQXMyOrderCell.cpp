/*
 * Draws one order as a card: number and state on top, picture, title, count and price in the
 * middle, buttons in the footer. createUI builds the views once, and setModel fills them for an
 * order, then refits the header texts and buttons to their new widths. The wording, button titles
 * and colour for a state come from JQXMyOrderRules. A tap hands the button's tag and the stored
 * order to the cell's block.
 */
#include "shop/orders/JQXMyOrderCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/kit/RichText.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"
#include "shop/orders/JQXMyOrderRules.h"
#include "shop/orders/OrderUI.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

using order_ui::onWhite;
using rich_text::span;

// The footer band starts under the line at 127.5; its buttons lie in its middle.
constexpr qreal kButtonHeight = 25;
// The band from 128.5 to 165 is 36.5 high; a button of 25 leaves 5.75 above and below and starts
// at 134.25.
constexpr qreal kButtonTop = 128.5 + (165 - 128.5 - kButtonHeight) / 2;
constexpr qreal kButtonWidth = 85;
constexpr qreal kTitleRoom = 8;

ui::Label *makeLabel(qreal size, const char *color, QWidget *parent, const QString &name) {
    ui::Label *label = order_ui::label(QString(), size, Design::hex(color), parent, QRectF());
    label->setObjectName(name);
    return label;
}

} // namespace

JQXMyOrderCell::JQXMyOrderCell(QWidget *parent) : ui::TableViewCell(Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    createUI();
}

void JQXMyOrderCell::createUI() {
    const qreal w = ui::Screen::width();
    ui::View *content = contentView();
    m_orderNumberLabel = makeLabel(15, "#333333", content, QStringLiteral("orderNumberLabel"));
    // A first frame only: setModel sets the widths of number and state again once their texts are
    // known.
    m_orderNumberLabel->setFrame(QRectF(10, 0, w * 0.6, 37.5));
    m_orderStatusLabel = makeLabel(15, "#ed604f", content, QStringLiteral("orderStatusLabel"));
    m_orderStatusLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_orderStatusLabel->setFrame(QRectF(w * 0.5, 0, w * 0.5 - 10, 37.5));
    // Each line is 1 high, so they end at 37.5 and 128.5, the edges that the header, picture and
    // footer positions count from.
    for (const qreal y : {36.5, 127.5}) {
        auto *line = new ui::View(content);
        line->setBackgroundColor(Design::hex("#cecece"));
        line->setFrame(QRectF(0, y, w, 1));
    }
    m_iconImageView = new ui::ImageView(QPixmap(), content);
    m_iconImageView->setObjectName(QStringLiteral("iconImageView"));
    m_iconImageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    m_iconImageView->setCornerRadius(5);
    // The picture spans 52.5 to 112.5. The title starts level with its top, and the count and
    // price frames end level with its bottom.
    m_iconImageView->setFrame(QRectF(10, 37.5 + 15, 60, 60));
    const qreal textLeft = 80;
    m_titleLabel = makeLabel(14, "#000000", content, QStringLiteral("titleLabel"));
    m_titleLabel->setNumberOfLines(2);
    m_titleLabel->setFrame(QRectF(textLeft, 52.5, w - textLeft - 10, 36));
    m_numLabel = makeLabel(12, "#666666", content, QStringLiteral("numLabel"));
    m_numLabel->setFrame(QRectF(textLeft, 96.5, 100, 16));
    m_finalPriceLabel = makeLabel(12, "#666666", content, QStringLiteral("finalPriceLabel"));
    m_finalPriceLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_finalPriceLabel->setFrame(QRectF(w * 0.4, 94.5, w * 0.6 - 10, 18));
    // The actions hold a guarded pointer, so one that runs after the cell is gone does nothing.
    QPointer<JQXMyOrderCell> self(this);
    const auto makeButton = [&](int tag, qreal x, qreal fontSize, const QString &name) {
        auto *button = new ui::Button(content);
        button->setObjectName(name);
        button->setTitleColor(Qt::white);
        button->setFont(ui::Font::systemFont(fontSize));
        button->setBackgroundColor(Design::hex("#ed604f"), ui::Control::State::Normal);
        button->setCornerRadius(5);
        button->setFrame(QRectF(x, kButtonTop, kButtonWidth, kButtonHeight));
        button->addAction([self, tag] {
            if (self)
                self->click(tag);
        });
        return button;
    };
    // The tags, 1 for right and 0 for left, reach the block unchanged, so its receiver depends on
    // them. These positions fit the least width of 85 and hold until layoutButtons runs.
    m_rightBtn = makeButton(1, w - 95, 14, QStringLiteral("rightButton"));
    m_leftBtn = makeButton(0, w - 190, 13, QStringLiteral("leftButton"));
}

void JQXMyOrderCell::layoutButtons() {
    // Each button is at least 85 wide and wide enough for its title with room either
    // side; the right one keeps 10 from the edge, the left one 10 left of it.
    const auto widthFor = [](ui::Button *button) {
        const qreal title = QFontMetricsF(button->font()).horizontalAdvance(button->title());
        // A title 60 wide would need 76 and gets 85; one of 80.3 is rounded up to 81 and gets 97.
        return std::max(kButtonWidth, std::ceil(title) + 2 * kTitleRoom);
    };
    // The right button is placed first because the left one is measured from it: at width 375,
    // with both 85 wide, they start at 280 and 185.
    const qreal right = ui::Screen::width() - 10 - widthFor(m_rightBtn);
    m_rightBtn->setFrame(QRectF(right, kButtonTop, widthFor(m_rightBtn), kButtonHeight));
    // This is the left button's width, whereas right above is a position.
    const qreal left = widthFor(m_leftBtn);
    m_leftBtn->setFrame(QRectF(right - 10 - left, kButtonTop, left, kButtonHeight));
}

void JQXMyOrderCell::setModel(const JQXMyOrderModel &order) {
    // Stored before the early return below, so a tap passes on this order even when its state is
    // unknown.
    m_model = order;
    m_iconImageView->setBackgroundColor(Design::hex("#ed604f"));
    m_iconImageView->setImageUrl(Design::imageUrl(order.img), resourceImage(QStringLiteral("orderCenter_placeHolder")));
    m_titleLabel->setText(order.title);
    m_numLabel->setText(QStringLiteral("数量x%1").arg(order.quantity));
    // The amount stands out: bold and red, its sign red, the words before it small.
    m_finalPriceLabel->setAttributedText(
        onWhite(span(QStringLiteral("免运费实付"), "#666666", 11)) + QStringLiteral("：") +
        onWhite(span(QStringLiteral("￥"), "#ed604f", 11) + span(order.price, "#ed604f", 14, true)));
    const JQXMyOrderRules::CardLook look = JQXMyOrderRules::look(order);
    if (look.statusText.isEmpty())
        return; // an unknown state changes nothing
    m_orderNumberLabel->setText(look.orderLine);
    m_orderStatusLabel->setText(look.statusText);
    // Each header text takes the width it needs; the number keeps all of the band the
    // state leaves it, so a long order number is not cut.
    const qreal band = m_orderStatusLabel->frame().right();
    // The state's right edge stays at w - 10 through each refit, so it can be read back from the
    // frame. At width 375 it is 365: a state 45 wide starts at 320, and the number gets 302,
    // ending 8 before it.
    const qreal status = std::ceil(m_orderStatusLabel->sizeThatFits(QSizeF()).width());
    m_orderStatusLabel->setFrame(QRectF(band - status, 0, status, 37.5));
    m_orderNumberLabel->setFrame(QRectF(10, 0, band - status - 10 - 8, 37.5));
    // An empty left title means a card with one button; the left one is hidden but still laid out.
    m_leftBtn->setVisible(!look.leftTitle.isEmpty());
    m_leftBtn->setTitle(look.leftTitle);
    m_rightBtn->setTitle(look.rightTitle);
    m_rightBtn->setBackgroundColor(look.rightColor, ui::Control::State::Normal);
    m_rightBtn->setEnabled(true);
    // Must follow both setTitle calls, because the widths are measured from the titles.
    layoutButtons();
}

void JQXMyOrderCell::click(int tag) {
    // Without a block a tap has no effect.
    if (m_block)
        m_block(tag, m_model);
}
