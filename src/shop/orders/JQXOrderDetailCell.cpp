/*
 * Draws the rows of the order detail page with one class that has four layouts: status steps,
 * order info, action buttons and goods. The constructor picks the layout from the reuse identifier
 * and builds only that layout's widgets, so the members of the other three stay null. The two
 * model setters therefore store the order first and return if their labels are missing. Presses go
 * through click(), which hands the stored order to one of two blocks chosen by the tag. Row
 * heights come from kRowHeights, indexed by kind, and the layouts and separators rely on them.
 */
#include "shop/orders/JQXOrderDetailCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/kit/RichText.h"
#include "platform/ui/Font.h"
#include "platform/ui/TableView.h"
#include "shop/data/ShopMoney.h"
#include "shop/orders/JQXOrderDetailViewModel.h"
#include "shop/orders/OrderUI.h"

namespace {

using order_ui::onWhite;
using rich_text::span;

// The goods row is the sum of these two, 90 + 40 = 130: the goods block on top and the group strip
// under it.
constexpr qreal kGoodsBlockHeight = 90;
constexpr qreal kStripHeight = 40;

// The heights the page gives the rows; each cell draws its separator at its bottom.
constexpr qreal kRowHeights[] = {100, 135, 72, kGoodsBlockHeight + kStripHeight};

QPixmap picture(const char *name) {
    return resourceImage(QString::fromLatin1(name));
}

// The button takes its size from its picture. createUIStatus reads that size to place the steps,
// so sizeToFit has to run before the button is returned.
ui::Button *stepButton(const char *normal, const char *selected, QWidget *parent) {
    auto *button = new ui::Button(parent);
    button->setImage(QIcon(picture(normal)), ui::Control::State::Normal);
    button->setImage(QIcon(picture(selected)), ui::Control::State::Selected);
    button->setAdjustsWhenHighlighted(false);
    button->sizeToFit();
    return button;
}

} // namespace

JQXOrderDetailCell::JQXOrderDetailCell(ui::TableViewCell::Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    // The last character of the identifier carries the kind: one ending in 2 gives kind 2. An
    // empty identifier, or one that does not end in a digit, counts as 0, and a digit above kGoods
    // falls back to kStatus. Only one digit is read, so the kinds must stay below ten.
    const QChar last = reuseIdentifier.isEmpty() ? QChar() : reuseIdentifier.back();
    const int kind = last.isDigit() ? last.digitValue() : 0;
    m_kind = kind >= kStatus && kind <= kGoods ? Kind(kind) : kStatus;
    switch (m_kind) {
    case kStatus:
        createUIStatus();
        setBackgroundColor(Qt::transparent);
        break;
    case kInfo:
        createUIInfo();
        break;
    case kActions:
        createUI_button();
        setBackgroundColor(Qt::transparent);
        break;
    case kGoods:
        createUI_product();
        break;
    }
    // Has to follow the switch, because config() tells the status layout by whether m_leftBtn has
    // been created.
    config();
}

JQXOrderDetailCell *JQXOrderDetailCell::jqxOrderDetaiCellWithTableView(ui::TableView *tableView, qint64 index) {
    // Each kind has its own identifier, so the reuse queue never hands a goods cell to an info
    // row. It also tells the constructor which layout to build, so the number must stay at the
    // end.
    const QString identifier = QStringLiteral("JQXOrderDetailCell%1").arg(index);
    tableView->registerClass<JQXOrderDetailCell>(identifier);
    // The cast is unchecked and relies on the registration just above, which ties this identifier
    // to this class.
    return static_cast<JQXOrderDetailCell *>(tableView->dequeueReusableCell(identifier));
}

void JQXOrderDetailCell::setDefaultCornerRadiusWithCustomView(ui::View *view, const QColor &color) {
    view->setCornerRadius(5);
    view->setBorder(1, color);
}

// y is the bottom edge of the row, and the line lies just inside it: for y = 100 it covers 99.5 to
// 100.
void JQXOrderDetailCell::addSeparator(qreal y) {
    auto *line = new ui::View(contentView());
    line->setBackgroundColor(Design::hex("#cecece"));
    line->setFrame(QRectF(0, y - 0.5, ui::Screen::width(), 0.5));
}

void JQXOrderDetailCell::config() {
    setSelectionStyle(SelectionStyle::None);
    // The other three layouts have no step buttons, so they get the selection style and nothing
    // more.
    if (!m_leftBtn)
        return;
    m_leftBtn->setSelected(true);
    m_middleBtn->setSelected(true);
    m_rightBtn->setSelected(false);
}

void JQXOrderDetailCell::createUIStatus() {
    const qreal w = ui::Screen::width();
    const qreal h = kRowHeights[kStatus];
    m_leftBtn = stepButton("submitOrder_unselected", "submitOrder_selected", contentView());
    m_leftBtn->setObjectName(QStringLiteral("leftButton"));
    m_middleBtn = stepButton("orderDetail_deliveries_unselected", "orderDetail_deliveries_selected", contentView());
    m_middleBtn->setObjectName(QStringLiteral("middleButton"));
    m_rightBtn = stepButton("orderDetail_signsuccess_un", "orderDetail_signsuccess", contentView());
    m_rightBtn->setObjectName(QStringLiteral("rightButton"));
    const QSizeF mid = m_middleBtn->size();
    // The middle step is centred in the row first, and the bars and outer steps are measured from
    // it. On a width of 320 with a picture 30 wide it spans 145 to 175, the left bar 95 to 145 and
    // the right bar 175 to 225.
    const QRectF middle((w - mid.width()) / 2, (h - mid.height()) / 2, mid.width(), mid.height());
    m_middleBtn->setFrame(middle);
    // The bars are 2 high, so starting 1 above the centre puts them evenly across it.
    const qreal barY = middle.center().y() - 1;
    auto *leftBar = new ui::View(contentView());
    leftBar->setBackgroundColor(Design::hex("#ed604f"));
    leftBar->setFrame(QRectF(middle.left() - 50, barY, 50, 2));
    auto *rightBar = new ui::View(contentView());
    rightBar->setBackgroundColor(Design::hex("#ed604f"));
    rightBar->setFrame(QRectF(middle.right(), barY, 50, 2));
    const QSizeF l = m_leftBtn->size();
    m_leftBtn->setFrame(
        QRectF(middle.left() - 50 - l.width(), middle.center().y() - l.height() / 2, l.width(), l.height()));
    const QSizeF r = m_rightBtn->size();
    m_rightBtn->setFrame(QRectF(middle.right() + 50, middle.center().y() - r.height() / 2, r.width(), r.height()));
    addSeparator(h);
}

void JQXOrderDetailCell::createUIInfo() {
    // The titles here and the values and names arrays below run in the same order and are matched
    // by index, so a new line has to be added at the same place in all three.
    static const char *const titles[] = {"订单状态：", "总额：",     "送至：",    "收货人：",
                                         "订单编号：", "下单时间：", "配送方式："};
    const qreal w = ui::Screen::width();
    QList<ui::Label *> titleLabels;
    qreal y = 5;
    for (const char *title : titles) {
        auto *label = order_ui::label(QString::fromUtf8(title), 11, Qt::black, contentView(), QRectF(10, y, 0, 0));
        label->sizeToFit();
        titleLabels << label;
        // Each title starts 5 below the end of the one before, so the positions follow the real
        // font height.
        y += label->height() + 5;
    }
    // All values share one left edge, taken from the first title, which has as many characters as
    // the longest of the others. QRect::right() is left + width - 1, hence the + 1 before the gap
    // of 10: a title at 10 that is 55 wide gives 64 + 1 + 10 = 75.
    const qreal valueLeft = titleLabels.first()->geometry().right() + 1 + 10;
    QPointer<ui::Label> *values[] = {&m_orderStatusLabel, &m_totalPriceLabel, &m_addressLabel,  &m_userLabel,
                                     &m_orderNumberLabel, &m_addtimeLabel,    &m_develiverLabel};
    static const char *const names[] = {"orderStatusLabel", "totalPriceLabel", "addressLabel",  "userLabel",
                                        "orderNumberLabel", "addtimeLabel",    "develiverLabel"};
    for (int i = 0; i < titleLabels.size(); ++i) {
        const QRect t = titleLabels[i]->geometry();
        // Each value takes the top and height of its title to stay on the same line. The first
        // one, the order state, is red and the rest are grey.
        auto *value = order_ui::label(QString(), 11, Design::hex(i == 0 ? "#ed604f" : "#666666"), contentView(),
                                      QRectF(valueLeft, t.top(), w - valueLeft - 10, t.height()));
        value->setObjectName(QString::fromLatin1(names[i]));
        *values[i] = value;
    }
    addSeparator(kRowHeights[kInfo]);
}

void JQXOrderDetailCell::createUI_button() {
    const qreal w = ui::Screen::width();
    // The 30 is two margins and the gap between the buttons, 10 each. On a width of 320 each
    // button is 145 wide, at 10 to 155 and 165 to 310.
    const qreal buttonWidth = (w - 30) / 2;
    const auto make = [&](const QString &title, const QString &name, int tag, qreal x) {
        auto *button = new ui::Button(contentView());
        button->setObjectName(name);
        button->setProperty("tag", tag);
        button->setTitle(title);
        button->setTitleColor(Qt::white);
        button->setFont(ui::Font::systemFont(13));
        button->setBackgroundColor(Design::hex("#ed604f"), ui::Control::State::Normal);
        setDefaultCornerRadiusWithCustomView(button);
        button->sizeToFit();
        // As high as a phone's button around its title.
        button->setFrame(QRectF(x, 10, buttonWidth, std::max(button->height(), 28)));
        // The action is kept by a child button, so it holds a guarded pointer to the cell and does
        // nothing once the cell is gone.
        QPointer<JQXOrderDetailCell> self(this);
        button->addAction([self, tag] {
            if (self)
                self->click(tag);
        });
        return button;
    };
    m_logisticsBtn = make(QStringLiteral("查看物流"), QStringLiteral("logisticsButton"), kLogisticsTag, 10);
    m_confirmReceitpBtn = make(QStringLiteral("确认收货"), QStringLiteral("confirmReceiptButton"), kConfirmReceiptTag,
                               w - 10 - buttonWidth);
    // The heading follows the real height of the buttons: with a button 28 high from 10, bottom()
    // is 37 and the heading starts at 48.
    auto *heading = order_ui::label(QStringLiteral("商品信息"), 13, Qt::black, contentView(),
                                    QRectF(10, m_logisticsBtn->geometry().bottom() + 1 + 10, 0, 0));
    heading->sizeToFit();
    addSeparator(kRowHeights[kActions]);
}

void JQXOrderDetailCell::createUI_product() {
    const qreal w = ui::Screen::width();
    // The icon is a square with 15 free above and below it inside the goods block: 90 - 30 = 60,
    // which puts the text column at 80.
    const qreal side = kGoodsBlockHeight - 30;
    m_iconImageView = new ui::ImageView(picture("orderCenter_placeHolder"), contentView());
    m_iconImageView->setObjectName(QStringLiteral("iconImageView"));
    m_iconImageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    setDefaultCornerRadiusWithCustomView(m_iconImageView);
    m_iconImageView->setFrame(QRectF(10, 15, side, side));
    const qreal textLeft = 10 + side + 10;
    m_titleLabel = order_ui::label(QString(), 11, Design::hex("#000000"), contentView(),
                                   QRectF(textLeft, 15, w - textLeft - 10, 30));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setNumberOfLines(2);
    // The price line is centred on the middle of the icon: 15 + 30 - 10 = 35, and 20 high makes
    // its centre 45.
    m_finalPriceLabel = order_ui::label(QString(), 11, Design::hex("#666666"), contentView(),
                                        QRectF(textLeft, 15 + side / 2 - 10, w - textLeft - 10, 20));
    m_finalPriceLabel->setObjectName(QStringLiteral("finalPriceLabel"));

    // The line and the button are children of this strip, so showing or hiding the strip takes
    // them along.
    m_bottomView = new ui::View(contentView());
    m_bottomView->setObjectName(QStringLiteral("groupStripView"));
    m_bottomView->setFrame(QRectF(0, kGoodsBlockHeight, w, kStripHeight));
    auto *line = new ui::View(m_bottomView);
    line->setBackgroundColor(Design::hex("#cecece"));
    line->setFrame(QRectF(10, 0, w - 10, 1));
    m_detailBtn = new ui::Button(m_bottomView);
    m_detailBtn->setObjectName(QStringLiteral("groupDetailButton"));
    m_detailBtn->setProperty("tag", int(kGroupDetailTag));
    m_detailBtn->setTitle(QStringLiteral("查看团详情"));
    m_detailBtn->setTitleColor(Design::hex("#666666"));
    m_detailBtn->setFont(ui::Font::systemFont(11));
    setDefaultCornerRadiusWithCustomView(m_detailBtn, Design::hex("#cecece"));
    m_detailBtn->sizeToFit();
    // At least 24 high, even if the title needs less; at 24 the button sits 8 from the top of the
    // 40 high strip.
    const qreal bh = std::max(m_detailBtn->height(), 24);
    m_detailBtn->setFrame(QRectF(w - 10 - 70, (kStripHeight - bh) / 2, 70, bh));
    QPointer<JQXOrderDetailCell> self(this);
    m_detailBtn->addAction([self] {
        if (self)
            self->click(kGroupDetailTag);
    });
    // Hidden until setModel_product finds that the order belongs to a group.
    m_bottomView->hide();
    addSeparator(kRowHeights[kGoods]);
}

void JQXOrderDetailCell::click(int tag) {
    // Tags below kGroupDetailTag go to m_block with the info order, the rest to m_blockProduct
    // with the goods order. A new button's tag must therefore lie on the side whose model its row
    // is given. Without a block the press is dropped.
    if (tag < kGroupDetailTag) {
        if (m_block)
            m_block(tag, m_modelInfo);
    } else if (m_blockProduct) {
        m_blockProduct(tag, m_modelProduct);
    }
}

void JQXOrderDetailCell::setModel_info(const JQXOrderDetailModel &model) {
    // Stored before the label check on purpose of order: the actions row has no info labels, yet
    // click() passes on m_modelInfo, so that row needs this call too.
    m_modelInfo = model;
    if (!m_orderStatusLabel)
        return;
    m_orderStatusLabel->setText(JQXOrderDetailViewModel::stateWord(model));
    const QString total = JQXOrderDetailViewModel::totalText(model);
    const qsizetype suffix = total.indexOf(u'(');
    // The red part ends at the first opening bracket. For "￥12.50(x)" the bracket is at index 6,
    // so six characters are red and "(x)" is grey; with no bracket the whole text is red.
    setupTextViewWithStr(total, suffix < 0 ? total.size() : suffix);
    m_addressLabel->setText(model.address);
    m_userLabel->setText(QStringLiteral("%1 %2").arg(model.name, model.mobile));
    m_orderNumberLabel->setText(model.orderId);
    m_addtimeLabel->setText(model.addTime);
    m_develiverLabel->setText(model.shipping);
}

// The amount in red and the pay way after it in grey, however long the amount is.
void JQXOrderDetailCell::setupTextViewWithStr(const QString &text, qsizetype redLength) {
    m_totalPriceLabel->setAttributedText(
        onWhite(span(text.left(redLength), "#ed604f", 11) + span(text.mid(redLength), "#666666", 11)));
    // Rich text stands taller than its plain title: it grows about the title's middle.
    const QRectF frame = m_totalPriceLabel->frame();
    // The height is asked for at the present width, and the frame is only ever made taller. A
    // frame 16 high at 20 that needs 20 moves to 18, so its centre stays at 28.
    const qreal needed = m_totalPriceLabel->sizeThatFits(QSizeF(frame.width(), 0)).height();
    if (needed > frame.height())
        m_totalPriceLabel->setFrame(QRectF(frame.x(), frame.center().y() - needed / 2, frame.width(), needed));
}

void JQXOrderDetailCell::setModel_product(const JQXOrderDetailModel &model) {
    // Kept ahead of the check for the same reason as in setModel_info: click() reads it for the
    // group button.
    m_modelProduct = model;
    if (!m_iconImageView)
        return;
    m_iconImageView->setImageUrl(Design::imageUrl(model.pic), picture("orderCenter_placeHolder"));
    m_titleLabel->setText(model.title);
    const QString amount = ShopMoney::yuan(ShopMoney::cents(model.price));
    // The test is on the raw price, since the amount has already been through the money
    // conversion. A blank price is shown as plain text in the label's own grey, a given one in the
    // styled form.
    if (model.price.trimmed().isEmpty())
        m_finalPriceLabel->setText(QStringLiteral("￥%1/件").arg(amount));
    else
        setupCommodityWithStr(amount);
    // Set both ways on each call, because a reused cell may still show the strip of an earlier
    // group order.
    m_bottomView->setVisible(JQXOrderDetailViewModel::belongsToGroup(model.groupId));
}

// The sign in grey, the amount large and bold, the unit in red: by the parts of the
// text rather than by fixed positions, which only fit prices of one length.
void JQXOrderDetailCell::setupCommodityWithStr(const QString &amount) {
    m_finalPriceLabel->setAttributedText(onWhite(span(QStringLiteral("￥"), "#666666", 11) +
                                                 span(amount, "#ed604f", 14, true) +
                                                 span(QStringLiteral("/件"), "#ed604f", 11)));
}
