/*
 * Builds and fills the rows of the pay-order page: goods, payment way, address, and the prompt to
 * add an address. The last character of the reuse identifier picks the one builder that runs, so a
 * cell holds only the views of its kind. The filling methods test for a label of their own kind
 * and return on other cells. Builders share the heights in kindHeight, and only the address row
 * grows beyond its height, by the amount addressHeight measures. Money is counted in whole cents.
 */
#include "shop/orders/JQXPayOrderCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "shop/data/ShopMoney.h"
#include "shop/orders/OrderState.h"
#include "shop/orders/OrderUI.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// The heights the page gives each kind.
qreal kindHeight(int kind) {
    // The builders place their views by these values, so a row drawn at another height would look
    // misaligned. The default covers the add-address row and unknown kinds.
    switch (kind) {
    case JQXPayOrderCell::kGoods:
        return Design::s(90);
    case JQXPayOrderCell::kPayWay:
        return Design::s(52.5);
    case JQXPayOrderCell::kAddress:
        return Design::s(77.5);
    default:
        return Design::s(40);
    }
}

} // namespace

JQXPayOrderCell::JQXPayOrderCell(ui::TableViewCell::Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    const QChar last = reuseIdentifier.isEmpty() ? QChar() : reuseIdentifier.back();
    // Only the last character counts: "JQXPayOrderCell2" gives 2, and a kind of 10 would be read
    // as 0. An empty identifier or one without a final digit also gives 0.
    const int kind = last.isDigit() ? last.digitValue() : 0;
    switch (kind) {
    case kGoods:
        createUIComodity();
        break;
    case kPayWay:
        createUIPay();
        break;
    case kAddress:
        createUI_Address();
        break;
    case kNoAddress:
        createUI_null_address();
        break;
    default:
        break;
    }
    // True for the goods kind alone, as only its builder creates this view. It shows the
    // placeholder until setModel supplies the picture.
    if (m_iconImageView)
        m_iconImageView->setImage(resourceImage(QStringLiteral("orderCenter_placeHolder")));
    setSelectionStyle(SelectionStyle::None);
}

JQXPayOrderCell *JQXPayOrderCell::jqxPayOrderCellWithTableView(ui::TableView *tableView, qint64 index) {
    // The index becomes the identifier's last digit, which the constructor reads back as the kind.
    // It must therefore be a single digit.
    const QString identifier = QStringLiteral("JQXPayOrderCell%1").arg(index);
    tableView->registerClass<JQXPayOrderCell>(identifier);
    // The cast relies on the registration just above, which ties this identifier to this class.
    return static_cast<JQXPayOrderCell *>(tableView->dequeueReusableCell(identifier));
}

ui::View *JQXPayOrderCell::addLine(const char *color, qreal y) {
    auto *line = new ui::View(contentView());
    line->setBackgroundColor(Design::hex(color));
    line->setFrame(QRectF(0, y, ui::Screen::width(), 0.5));
    return line;
}

namespace {

// The address row's left and right text edges, and one line of its 12-point address.
qreal addressLeft() {
    // Half the row height is also the side of the square company image, so the text begins at the
    // image's right edge.
    return kindHeight(JQXPayOrderCell::kAddress) / 2;
}
qreal addressRight() {
    const QSizeF arrow = resourceImage(QStringLiteral("order_payOrder_arrow")).deviceIndependentSize();
    // Leaves the arrow, its margin of 15 and a scaled gap of 10. With a screen 375 wide, an arrow
    // 10 wide and a scale of 1, the edge is at 340.
    return ui::Screen::width() - 15 - arrow.width() - Design::s(10);
}
qreal addressLine() {
    // Uses the same rounding and the same 2 extra points as addressHeight, so that a one-line
    // address cancels out there and adds nothing.
    return std::ceil(QFontMetricsF(ui::Font::systemFont(12)).lineSpacing()) + 2;
}

} // namespace

qreal JQXPayOrderCell::addressHeight(const QString &address) {
    // The row grows by what the whole address needs beyond its one line.
    ui::Label probe;
    // The probe must have the font and line setting of the real address label, and is measured at
    // the same width. Otherwise the row would be too short or too tall for its text.
    probe.setFont(ui::Font::systemFont(12));
    probe.setNumberOfLines(0);
    probe.setText(address);
    const qreal text = std::ceil(probe.sizeThatFits(QSizeF(addressRight() - addressLeft(), 0)).height()) + 2;
    // If one line takes 17 and the address 47, a row of 77.5 becomes 107.5 at scale 1. The lower
    // bound of 0 stops an empty address from shrinking the row.
    return kindHeight(kAddress) + std::max<qreal>(0, text - addressLine());
}

void JQXPayOrderCell::createUI_Address() {
    QWidget *content = contentView();
    const qreal h = kindHeight(kAddress);
    m_companyImageView = new ui::ImageView(QPixmap(), content);
    m_companyImageView->setObjectName(QStringLiteral("companyImageView"));
    // The company image keeps this frame even in a taller row, since layoutAddress does not move
    // it.
    m_companyImageView->setFrame(QRectF(0, 0, h / 2, h / 2));
    m_editImageView = new ui::ImageView(resourceImage(QStringLiteral("order_payOrder_arrow")), content);
    m_editImageView->setObjectName(QStringLiteral("editImageView"));
    m_userLabel = order_ui::label(QString(), 14, Design::hex("#000000"), content, QRectF());
    m_userLabel->setObjectName(QStringLiteral("userLabel"));
    m_userLabel->setFont(ui::Font::boldSystemFont(14));
    m_addressLabel = order_ui::label(QStringLiteral("暂无"), 12, Design::hex("#353535"), content, QRectF());
    m_addressLabel->setObjectName(QStringLiteral("addressLabel"));
    m_addressLabel->setNumberOfLines(0);
    m_addressRule = addLine("#d8d8d8", 0);
    m_addressBand = new ui::View(content);
    m_addressBand->setBackgroundColor(Design::hex("#f1f0f6"));
    m_addressBottomRule = addLine("#d8d8d8", 0);
    // Comes last because the layout uses every view made above, and several of them have no useful
    // frame until then.
    layoutAddress(h);
}

void JQXPayOrderCell::layoutAddress(qreal h) {
    const qreal w = ui::Screen::width();
    const qreal base = kindHeight(kAddress);
    const QSizeF arrow = m_editImageView->image().deviceIndependentSize();
    m_editImageView->setFrame(QRectF(w - 15 - arrow.width(), (h - arrow.height()) / 2, arrow.width(), arrow.height()));
    // The gap band keeps the bottom of the row; the two lines stand above it, whole,
    // with the consignee moved up as far as the address needs.
    const qreal lineY = h - Design::s(15) - 1;
    // Both text tops come from the base height, not from h, so they stay put when the row grows.
    // At scale 1 with a line of 17, the address starts at min(50.83, 42.5) = 42.5, and the
    // consignee moves up from 20 to about 11.67 to keep 5 points between them.
    const qreal addressTop = std::min(Design::s(20) + base / 3 + 5, base - Design::s(15) - 3 - addressLine());
    const qreal userTop = std::min(Design::s(20), addressTop - 5 - base / 3);
    const qreal left = addressLeft();
    const qreal right = addressRight();
    m_userLabel->setFrame(QRectF(left, userTop, right - left, base / 3));
    // All the added height goes to the address. In the example it gets 61.5 - 1 - 42.5 = 18 points
    // for its line of 17, and 48 for a text of 47 once the row is 107.5 high.
    m_addressLabel->setFrame(QRectF(left, addressTop, right - left, lineY - 1 - addressTop));
    m_addressRule->setFrame(QRectF(0, lineY, w, 0.5));
    // Fills the space between the two half-point rules without covering either: it starts just
    // below the upper one and ends at h - 0.5.
    m_addressBand->setFrame(QRectF(0, lineY + 0.5, w, h - lineY - 1));
    m_addressBottomRule->setFrame(QRectF(0, h - 0.5, w, 0.5));
}

void JQXPayOrderCell::createUI_null_address() {
    const qreal h = kindHeight(kNoAddress);
    // The text is centred in the row: at scale 1, (40 - 20) / 2 puts it 10 from the top.
    auto *label = order_ui::label(QStringLiteral("    添加地址   "), 16, Design::hex("#666666"), contentView(),
                                  QRectF(0, (h - Design::s(20)) / 2, ui::Screen::width(), Design::s(20)));
    label->setObjectName(QStringLiteral("addAddressLabel"));
    label->setTextAlignment(Qt::AlignCenter);
    addLine("#cecece", h - 0.5);
}

void JQXPayOrderCell::createUIComodity() {
    const qreal w = ui::Screen::width();
    const qreal h = kindHeight(kGoods);
    QWidget *content = contentView();
    // Taking 15 off above and below leaves a square of 60 at scale 1.
    const qreal side = h - Design::s(30);
    m_iconImageView = new ui::ImageView(QPixmap(), content);
    m_iconImageView->setObjectName(QStringLiteral("iconImageView"));
    m_iconImageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFill);
    m_iconImageView->setBackgroundColor(QColor(128, 0, 128));
    m_iconImageView->setCornerRadius(Design::s(5));
    m_iconImageView->setFrame(QRectF(Design::s(10), Design::s(15), side, side));
    // For a QRectF, right() is exactly x plus width, so the text starts at 10 + 60 + 10 = 80 at
    // scale 1, with no correction of one point.
    const qreal left = m_iconImageView->frame().right() + Design::s(10);
    const qreal width = w - left - Design::s(10);
    m_titleLabel =
        order_ui::label(QString(), 14, Design::hex("#000000"), content, QRectF(left, Design::s(15), width, 20));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    // The quantity's 20-point line ends level with the picture's bottom edge.
    const qreal bottomLine = m_iconImageView->frame().bottom() - 20;
    m_numLabel =
        order_ui::label(QString(), 14, Design::hex("#666666"), content, QRectF(left, bottomLine, width / 2, 20));
    m_numLabel->setObjectName(QStringLiteral("numLabel"));
    // Tall enough for the 16-point price, centred on the quantity's line.
    const qreal priceHeight = std::ceil(QFontMetricsF(ui::Font::systemFont(16)).height()) + 2;
    m_finalPriceLabel =
        order_ui::label(QString(), 14, Design::hex("#ed604f"), content,
                        QRectF(left + width / 2, bottomLine + 10 - priceHeight / 2, width / 2 - 10, priceHeight));
    m_finalPriceLabel->setObjectName(QStringLiteral("finalPriceLabel"));
    m_finalPriceLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addLine("#cecece", h - 0.5);
}

void JQXPayOrderCell::createUIPay() {
    const qreal w = ui::Screen::width();
    const qreal h = kindHeight(kPayWay);
    QWidget *content = contentView();
    m_picImageView = new ui::ImageView(QPixmap(), content);
    m_picImageView->setObjectName(QStringLiteral("picImageView"));
    m_picImageView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    m_picImageView->setFrame(QRectF(10, (h - 30) / 2, 30, 30));
    m_nameLabel =
        order_ui::label(QString(), 15, Design::hex("#000000"), content, QRectF(50, (h - 20) / 2, w - 110, 20));
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    // The selection mark and the switch below both belong at the right edge. The row starts with
    // the mark, and getMoneyWithModel swaps it for the switch.
    m_selectedBtn = new ui::Button(content);
    m_selectedBtn->setObjectName(QStringLiteral("selectedButton"));
    m_selectedBtn->setImage(QIcon(resourceImage(QStringLiteral("order_payOrder_unselected"))));
    m_selectedBtn->setImage(QIcon(resourceImage(QStringLiteral("order_payOrder_selected"))),
                            ui::Control::State::Selected);
    m_selectedBtn->setFrame(QRectF(w - 10 - 24, (h - 24) / 2, 24, 24));
    // The row takes the touch, not the mark.
    m_selectedBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_customSwitch = new ui::Switch(content);
    m_customSwitch->setObjectName(QStringLiteral("customSwitch"));
    m_customSwitch->setOn(true);
    // The switch only displays whether the balance suffices; disabled, it cannot be turned by the
    // user.
    m_customSwitch->setEnabled(false);
    m_customSwitch->setHidden(true);
    // Placed by its own width and height, so it ends 10 points from the right edge and is centred
    // in the row.
    m_customSwitch->move(int(w - 10 - m_customSwitch->width()), int((h - m_customSwitch->height()) / 2));
    addLine("#cecece", h - 0.5);
}

void JQXPayOrderCell::getModel_address(const struct JQXPayOrderModel::address &address, qint64 isOrderType) {
    // Only the address builder creates this label, so on a cell of another kind the call does
    // nothing.
    if (!m_userLabel)
        return;
    // Both values go in with one arg() call, so a name that itself contains "%2" is not replaced
    // by the number.
    m_userLabel->setText(QStringLiteral("%1 %2").arg(address.name, address.mobile));
    // The layout has to precede the address text, because the text is adjusted to the label's
    // width, which is set here.
    layoutAddress(addressHeight(address.regionName));
    m_addressLabel->setText(
        order_ui::withoutLoneLastCharacter(address.regionName, m_addressLabel->font(), m_addressLabel->width()));
    // Type "0" shows the person picture, any other value the company one.
    m_companyImageView->setImage(resourceImage(address.type == QLatin1String("0")
                                                   ? QStringLiteral("orderCenter_person")
                                                   : QStringLiteral("orderCenter_company")));
    // With 0 the address is fixed: the arrow is hidden and the row lets touches pass. Both are
    // written either way, so a reused cell becomes tappable again.
    const bool mayChange = isOrderType != 0;
    m_editImageView->setHidden(!mayChange);
    setAttribute(Qt::WA_TransparentForMouseEvents, !mayChange);
}

void JQXPayOrderCell::setModel(const JQXPayOrderModel &model, const QString &num) {
    if (!m_titleLabel)
        return;
    m_model = model;
    // The quantity shown is the text passed in, while the total below is counted from
    // model.number.
    m_numLabel->setText(QStringLiteral("数量X%1").arg(num));
    m_iconImageView->setImageUrl(Design::imageUrl(model.product.smallpic),
                                 resourceImage(QStringLiteral("orderCenter_placeHolder")));
    m_titleLabel->setText(model.product.title);
    const int type = orderStateOf(model.type);
    // The price depends on the type, so for any type but 1 and 2 the price label and the counted
    // total are left as they are.
    if (type != 1 && type != 2)
        return;
    // Type 2 takes pref_price and type 1 group_price. At 12.50 and a number of 3, the total kept
    // is 1250 × 3 = 3750 cents, while the label still shows the price of one piece.
    const qint64 unit = ShopMoney::cents(type == 2 ? model.product.pref_price : model.product.group_price);
    m_currentPriceCents = unit * orderStateOf(model.number);
    const QString price = ShopMoney::yuan(unit);
    // The label takes markup, so the price is escaped before it goes in. The colour is repeated
    // here to cover the sign, the number and the unit alike.
    m_finalPriceLabel->setAttributedText(
        QStringLiteral("<span style=\"color:#ed604f;background:#ffffff\"><span style=\"font-size:11px\">￥</span>"
                       "<span style=\"font-size:16px\">%1</span><b style=\"font-size:11px\">/件</b></span>")
            .arg(price.toHtmlEscaped()));
}

void JQXPayOrderCell::getMoneyWithModel(const JQXPayOrderModel &model) {
    // Only the payment builder creates this label, so cells of other kinds are left alone.
    if (!m_nameLabel)
        return;
    // Here every type but "1" uses pref_price, whereas setModel sets a price for types 1 and 2
    // only.
    const QString unit = model.type == QLatin1String("1") ? model.product.group_price : model.product.pref_price;
    const qint64 total = ShopMoney::cents(unit) * orderStateOf(model.number);
    const qint64 balance = ShopMoney::cents(model.member.money);
    // An exact match is enough: 5000 cents are covered by a balance of 5000 but not by 4999.
    // Comparing whole cents keeps that edge exact.
    const bool covered = total <= balance;
    m_nameLabel->setText(covered ? QStringLiteral("我的零钱%1元").arg(ShopMoney::yuan(balance))
                                 : QStringLiteral("我的零钱%1元(余额不足)").arg(ShopMoney::yuan(balance)));
    m_nameLabel->setTextColor(Design::hex(covered ? "#000000" : "#999999"));
    // The switch shows the outcome of the comparison: on when the balance covers the total, off
    // when it does not. It stays disabled in both cases.
    m_customSwitch->setOn(covered);
    m_customSwitch->setEnabled(false);
    m_customSwitch->setHidden(false);
    m_picImageView->setImage(resourceImage(QStringLiteral("order_payOrder_coin")));
    // The mark and the switch share the right edge, so the mark goes once the switch is shown.
    m_selectedBtn->setHidden(true);
}
