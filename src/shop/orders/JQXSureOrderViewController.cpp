/*
 * Runs the order confirmation page from first load to the pay-way page. On load it asks the shop
 * for the usual address and builds the table and the bottom bar; the answer decides whether the
 * table gets an address header or an add-address one. Both headers open the address list, whose
 * choice comes back through a block and replaces the address id used for the order. Submitting
 * needs that id, makes the order over the network and keeps the returned order id, so later taps
 * go straight to paying. The cart flag selects the list, the counts, the totals and the endpoint,
 * so it has to be set with its matching data before the view loads.
 */
#include "shop/orders/JQXSureOrderViewController.h"

#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "shop/address/JQXMyAddressViewController.h"
#include "shop/address/JQXMyAddressViewModel.h"
#include "shop/data/ShopMoney.h"
#include "shop/orders/JQXPayOrderViewModel.h"
#include "shop/orders/JQXPayWayViewController.h"
#include "shop/orders/JQXSureOrderCell.h"
#include "shop/orders/OrderPayment.h"
#include "shop/orders/OrderState.h"
#include "shop/orders/OrderUI.h"

#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {
// One identifier serves the whole table. The static_cast in cellForRow relies on it being used for
// JQXSureOrderCell alone.
const QString kCellIdentifier = QStringLiteral("JQXSureOrderCell");

// A call of the page's own to the shop host; answers are JSON, also sent as plain text.
net::RequestSpec shopCall(net::RequestSpec::Method method, const QString &path, const QVariantMap &params) {
    net::RequestSpec call;
    call.method = method;
    call.url = platform::Settings::instance().shopHost() + path;
    call.params = params;
    call.acceptedTypes = {QStringLiteral("application/json"), QStringLiteral("text/json"),
                          QStringLiteral("text/javascript"), QStringLiteral("text/plain")};
    return call;
}

// Shared by three cases: no answer from the network, an answer that is not an object, and an
// accepted order that carries no order id.
const QString kRequestFailed = QStringLiteral("请求失败");

// Success is code 10000. The code is read as text first, then trimmed and parsed, so spaces around
// the digits do no harm. Text that is no number parses to 0 and counts as a refusal, and an answer
// that is no object becomes an empty one without the code.
bool accepted(const QJsonValue &answer) {
    return json::text(answer.toObject().value(QLatin1String("code"))).trimmed().toLongLong() == 10000;
}

// The tip of a refusal: its message; an answer that is no object says no more than a
// failed request.
QString refusalText(const QJsonValue &answer) {
    if (!answer.isObject())
        return kRequestFailed;
    return json::text(answer.toObject().value(QLatin1String("message")));
}

} // namespace

JQXSureOrderViewController::JQXSureOrderViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("确认订单"));
}

JQXSureOrderViewController::~JQXSureOrderViewController() = default;

// The address request starts before the table exists, but its answer is handled in addressAnswer,
// which uses m_tableView unchecked. The answer therefore has to arrive after setupTableView has
// run.
void JQXSureOrderViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupNavgationBar();
    requestUseraddress();
    setupTableView();
    setupBottomView();
}

void JQXSureOrderViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The address list hides the system bar while it is on top.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

// Layout can run before viewDidLoad has built the table and the bar, hence the tests. The table
// gets the height left above the bar: with a page 700 high and a bar of 50, the table is 650 high
// and the bar starts at 650.
void JQXSureOrderViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // The bar and the table follow the page's height (bars come and go above them).
    const qreal w = view()->width();
    const qreal h = view()->height();
    if (m_tableView)
        m_tableView->setFrame(QRectF(0, 0, w, h - Design::kBottomBarHeight));
    if (m_bottomView)
        m_bottomView->setGeometry(QRect(0, int(h - Design::kBottomBarHeight), int(w), int(Design::kBottomBarHeight)));
}

void JQXSureOrderViewController::setupNavgationBar() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    // The closure is kept by the bar item and may be called later, so it holds a QPointer, which
    // turns null when the page is destroyed. The other closures here follow the same pattern.
    QPointer<JQXSureOrderViewController> self(this);
    order_pay::setBackItem(this, [self] {
        if (self)
            self->leftButtonClick();
    });
}

void JQXSureOrderViewController::showTip(const QString &text) {
    JQXLoading::JQXToolTipInWindow(text, view());
}

// The overlay goes up before the call and comes down on both ways out: in addressAnswer for an
// answer, in the error closure for a failure.
void JQXSureOrderViewController::requestUseraddress() {
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    const net::RequestSpec call =
        shopCall(net::RequestSpec::Method::Get, QStringLiteral("order/getCommonAddress"),
                 {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                  {QStringLiteral("source"), QStringLiteral("ios")}});
    QPointer<JQXSureOrderViewController> self(this);
    // The bag ties the request to the page, and the QPointer test covers a callback that still
    // arrives after the page is gone.
    m_bag.add(net::send(
        call,
        [self](const QJsonValue &answer) {
            if (self)
                self->addressAnswer(answer);
        },
        [self](const rx::Error &) {
            if (!self)
                return;
            JQXLoading::hideHUDAnimated(true, self->view());
            self->showTip(kRequestFailed);
        }));
}

// The overlay is taken down first, so that it does not stay over the tip or the new header. A
// refusal leaves the table without a header and m_addressId as it was.
void JQXSureOrderViewController::addressAnswer(const QJsonValue &answer) {
    JQXLoading::hideHUDAnimated(true, view());
    if (!accepted(answer)) {
        showTip(refusalText(answer));
        return;
    }
    // Here "resultCode" holds the address itself, not a status. A value that is no object, such as
    // null or a missing key, means the user has no address yet; m_addressId is left alone, and
    // while it is empty gotoPaywayController asks for an address.
    const QJsonValue address = answer.toObject().value(QLatin1String("resultCode"));
    if (address.isObject()) {
        m_addressmodel = JQXPayAddressModel::getAddressmodelWithdictionary(address.toObject());
        m_addressId = m_addressmodel->aid;
        setupTableViewHeader();
    } else {
        setupNulladdress();
    }
    m_tableView->reloadData();
}

// Builds the address header with empty labels and puts it on the table. Callers follow it with
// showAddress, which fills in the texts and sizes the header to fit them.
void JQXSureOrderViewController::orderMyAddress() {
    const qreal w = ui::Screen::width();
    auto *header = new ui::View;
    header->setObjectName(QStringLiteral("addressHeaderView"));
    header->setBackgroundColor(Design::hex("#ffffff"));
    // The starting height is the sum of the parts: 5 above the name, 27 for the name, 40 for two
    // address lines, 5 down to the rule and 15 for the band make 92. layoutAddressHeader comes to
    // the same height for a short address.
    header->resize(int(w), int(Design::s(92)));
    m_companyImageView = new ui::ImageView(QPixmap(), header);
    m_companyImageView->setObjectName(QStringLiteral("companyImageView"));
    m_companyImageView->setFrame(QRectF(0, 0, Design::s(40), Design::s(40)));
    const QPixmap arrow = resourceImage(QStringLiteral("order_payOrder_arrow"));
    const QSizeF arrowSize = arrow.deviceIndependentSize();
    auto *arrowView = new ui::ImageView(arrow, header);
    // The arrow is centred in the part above the band, not in the whole header. At scale 1 its
    // middle is 92 / 2 - 7.5 = 38.5, half of the 77 above the rule.
    arrowView->setFrame(QRectF(w - Design::s(15) - arrowSize.width(),
                               header->height() / 2.0 - Design::s(7.5) - arrowSize.height() / 2, arrowSize.width(),
                               arrowSize.height()));
    // Both labels fill the space between the picture and the arrow, with a gap of 10 on either
    // side. This width later decides how the address wraps.
    const qreal left = m_companyImageView->frame().right() + Design::s(10);
    const qreal right = arrowView->frame().left() - Design::s(10);
    m_userLabel = order_ui::label(QString(), 14, Design::hex("#000000"), header,
                                  QRectF(left, Design::s(5), right - left, Design::s(27)));
    m_userLabel->setObjectName(QStringLiteral("userLabel"));
    m_userLabel->setFont(ui::Font::boldSystemFont(14));
    m_addressLabel = order_ui::label(QString(), 12, Design::hex("#353535"), header,
                                     QRectF(left, m_userLabel->frame().bottom(), right - left, Design::s(40)));
    m_addressLabel->setObjectName(QStringLiteral("addressLabel"));
    m_addressLabel->setNumberOfLines(2);
    // The order matters, as layoutAddressHeader addresses them by index: the line under the
    // address, the grey band, the line at the bottom edge. The last one is made after the band so
    // that it is drawn over it.
    m_addressRules = {Makers::rule(QRectF(), Design::hex("#d8d8d8"), header),
                      Makers::rule(QRectF(), Design::hex("#f1f0f6"), header),
                      Makers::rule(QRectF(), Design::hex("#d8d8d8"), header)};
    // Made after the other children, so it lies on top of them and takes a tap anywhere on the
    // header once layoutAddressHeader has stretched it.
    auto *tap = new ui::Button(header);
    tap->setObjectName(QStringLiteral("headerButton"));
    m_headerButton = tap;
    m_arrowView = arrowView;
    layoutAddressHeader();
    QPointer<JQXSureOrderViewController> self(this);
    tap->addAction([self] {
        if (self)
            self->headerBtnClick();
    });
    m_headerView = header;
    // The add-address button belongs to the other header, so addAddressButton() gives null while
    // an address is shown.
    m_addAddressButton = nullptr;
    m_tableView->setTableHeaderView(header);
}

void JQXSureOrderViewController::setupTableViewHeader() {
    orderMyAddress();
    showAddress(orderStateOf(m_addressmodel->type), m_addressmodel->uname, m_addressmodel->mobile,
                m_addressmodel->address);
}

// Used both for the address from the service and for one chosen in the list, so it takes plain
// values instead of a model. A type other than 0 shows the company picture, 0 the person.
void JQXSureOrderViewController::showAddress(qint64 type, const QString &name, const QString &mobile,
                                             const QString &address) {
    m_companyImageView->setImage(
        resourceImage(type != 0 ? QStringLiteral("orderCenter_company") : QStringLiteral("orderCenter_person")));
    // The two-argument arg() fills both places in one pass, so a "%2" inside a name is not
    // replaced by the mobile number.
    m_userLabel->setText(QStringLiteral("%1  %2").arg(name, mobile));
    // The text is fitted to the label's own font and width, so both must be set before this. The
    // layout comes after it because the header's height depends on the final text.
    m_addressLabel->setText(
        order_ui::withoutLoneLastCharacter(address, m_addressLabel->font(), m_addressLabel->width()));
    layoutAddressHeader();
}

void JQXSureOrderViewController::layoutAddressHeader() {
    // Two lines of address at the least; the header grows so a longer one shows whole.
    if (!m_headerView || !m_addressLabel || m_addressRules.size() != 3)
        return;
    const qreal w = ui::Screen::width();
    const QRectF address = m_addressLabel->frame();
    // Lifts the limit of two lines set in orderMyAddress; otherwise sizeThatFits would measure a
    // cut address.
    m_addressLabel->setNumberOfLines(0);
    // Rounded up with 2 to spare, so that a fraction does not cut off the last line. At scale 1 a
    // text 56.3 high needs 59; from a top of 32 it ends at 91, the rule lies at 96 and the header
    // is 111 high.
    const qreal needed = std::ceil(m_addressLabel->sizeThatFits(QSizeF(address.width(), 0)).height()) + 2;
    const qreal height = std::max(Design::s(40), needed);
    m_addressLabel->setFrame(QRectF(address.left(), address.top(), address.width(), height));
    const qreal lineY = m_addressLabel->frame().bottom() + Design::s(5);
    const qreal headerHeight = std::ceil(lineY + Design::s(15));
    m_headerView->resize(int(w), int(headerHeight));
    m_addressRules[0]->setFrame(QRectF(0, lineY, w, 0.5));
    m_addressRules[1]->setFrame(QRectF(0, lineY + 0.5, w, Design::s(15)));
    m_addressRules[2]->setFrame(QRectF(0, headerHeight - 0.5, w, 0.5));
    if (m_arrowView)
        m_arrowView->setFrame(QRectF(m_arrowView->frame().left(), lineY / 2 - m_arrowView->height() / 2.0,
                                     m_arrowView->width(), m_arrowView->height()));
    if (m_headerButton)
        m_headerButton->setFrame(QRectF(0, 0, w, headerHeight));
    // The table takes the header's new height.
    if (m_tableView && m_tableView->tableHeaderView() == m_headerView)
        m_tableView->setTableHeaderView(m_headerView);
}

// The header for a user without an address: a white band of 50 with 10 of background above and
// below, 70 in all. The button, 30 high, sits 10 below the band's top edge.
void JQXSureOrderViewController::setupNulladdress() {
    const qreal w = ui::Screen::width();
    auto *head = new ui::View;
    head->setObjectName(QStringLiteral("noAddressView"));
    head->setBackgroundColor(Design::hex("f1f0f6"));
    head->resize(int(w), int(Design::s(70)));
    auto *band = new ui::View(head);
    band->setBackgroundColor(Design::hex("ffffff"));
    band->setFrame(QRectF(0, Design::s(10), w, Design::s(50)));
    m_addAddressButton = new ui::Button(band);
    m_addAddressButton->setObjectName(QStringLiteral("addAddressButton"));
    m_addAddressButton->setTitle(QStringLiteral("添加地址"));
    m_addAddressButton->setTitleColor(Design::hex("#353535"));
    m_addAddressButton->setFont(ui::Font::systemFont(16));
    m_addAddressButton->setFrame(
        QRectF((w - Design::s(80)) / 2, (Design::s(50) - Design::s(30)) / 2, Design::s(80), Design::s(30)));
    QPointer<JQXSureOrderViewController> self(this);
    m_addAddressButton->addAction([self] {
        if (self)
            self->selectedAddress();
    });
    m_headerView = head;
    m_tableView->setTableHeaderView(head);
}

void JQXSureOrderViewController::headerBtnClick() {
    chooseAddress(false);
}

void JQXSureOrderViewController::selectedAddress() {
    chooseAddress(true);
}

// Opens the address list in its choosing mode. fromNoAddress is captured now and read when the
// block runs, to tell whether an address header has to be built first.
void JQXSureOrderViewController::chooseAddress(bool fromNoAddress) {
    auto *page = new JQXMyAddressViewController;
    page->setViewModel(new JQXMyAddressViewModel(JQXMyAddressViewModel::kChoose));
    QPointer<JQXSureOrderViewController> self(this);
    // With no address, or with the list emptied, the page keeps the id and header it has.
    // Otherwise the new id is what the order will carry, while m_addressmodel still holds the
    // address first loaded.
    page->setBlock([self, fromNoAddress](const std::optional<JQXOrderMyAddressModel> &address, bool emptied) {
        if (!self || emptied || !address)
            return;
        self->m_addressId = address->aid;
        // showAddress uses the labels unchecked, so the address header has to exist before it is
        // called. The label can also be missing when the page was opened from an earlier header.
        if (fromNoAddress || !self->m_userLabel)
            self->orderMyAddress();
        self->showAddress(address->type, address->name, address->mobile, address->wholeAddress());
    });
    // Without a navigation controller nothing takes over the new page, so it is deleted here.
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(page, true);
    else
        delete page;
}

void JQXSureOrderViewController::setupTableView() {
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("sureOrderTableView"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Design::hex("#f1f0f6"));
    m_tableView->setFrame(QRectF(0, 0, view()->width(), view()->height() - Design::kBottomBarHeight));
    // The page is the table's data source and delegate, so the rows come from numberOfRows and
    // cellForRow below.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void JQXSureOrderViewController::setupBottomView() {
    const qreal w = view()->width();
    auto *bar = new ui::View(view());
    bar->setObjectName(QStringLiteral("bottomView"));
    bar->setBackgroundColor(Qt::white);
    bar->setFrame(QRectF(0, view()->height() - Design::kBottomBarHeight, w, Design::kBottomBarHeight));
    m_bottomView = bar;
    Makers::rule(QRectF(0, 0, w, 0.5), Design::hex("#d8d8d8"), bar);
    m_submitButton = new ui::Button(bar);
    m_submitButton->setObjectName(QStringLiteral("submitButton"));
    m_submitButton->setTitle(QStringLiteral("提交订单"));
    m_submitButton->setFont(ui::Font::boldSystemFont(15));
    m_submitButton->setTitleColor(Design::hex("#ffffff"));
    m_submitButton->setBackgroundColor(Design::hex("#ed604f"), ui::Control::State::Normal);
    m_submitButton->setFrame(QRectF(w - Design::s(120), 0, Design::s(120), Design::kBottomBarHeight));
    QPointer<JQXSureOrderViewController> self(this);
    m_submitButton->addAction([self] {
        if (self)
            self->gotoPaywayController();
    });

    // The count and the sum are read once, while the bar is built. Setting the articles, counts or
    // totals after the view has loaded does not change these labels.
    qint64 total = 0;
    QString count;
    if (m_carpush) {
        count = QString::number(m_totalnum);
        total = m_totalprice;
    } else {
        // The detail page gives one count, as text, which applies to each article in the list and
        // is shown unchanged. The cart hands over a finished count and sum instead.
        count = m_num;
        // Counted in cents: 3 × 19.90 is 59.70 exactly.
        for (const JQXTasteDetailModel &goods : m_tasteArray)
            total += ShopMoney::cents(goods.product.pref_price) * orderStateOf(m_num);
    }
    qreal x = Design::s(10);
    // Lays the labels out from left to right. x is captured by reference and holds the right edge
    // of the last label; each call adds its gap, places the label at its natural size and moves x
    // on. The calls therefore have to stay in reading order.
    const auto place = [&](const QString &text, const char *color, const QString &name, qreal gap) {
        auto *label = order_ui::label(text, 15, Design::hex(color), bar, QRectF());
        label->setFont(ui::Font::boldSystemFont(15));
        label->setObjectName(name);
        label->sizeToFit();
        x += gap;
        label->move(int(x), int((Design::kBottomBarHeight - label->height()) / 2));
        x = label->frame().right();
        return label;
    };
    place(QStringLiteral("共"), "#000000", QString(), 0);
    // This text is also sent as "num" when a single article is ordered, so it has to remain the
    // bare count.
    m_all = place(count, "#ed604f", QStringLiteral("allLabel"), Design::s(5));
    place(QStringLiteral("件,"), "#000000", QString(), Design::s(5));
    place(QStringLiteral("总金额"), "#000000", QString(), Design::s(10));
    // This text is sent as "orderSumPrice" and given to the pay-way page as well. A currency sign
    // or other decoration added here would end up in the request.
    m_allprice = place(ShopMoney::yuan(total), "#ed604f", QStringLiteral("allpriceLabel"), Design::s(5));
}

// Has to choose the same list as cellForRow, since the rows counted here are read there with at(),
// which needs an index in range.
int JQXSureOrderViewController::numberOfRows(ui::TableView *, int) {
    return int(m_carpush ? m_carpushArray.size() : m_tasteArray.size());
}

qreal JQXSureOrderViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    return Design::s(90);
}

ui::TableViewCell *JQXSureOrderViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    auto *cell = static_cast<JQXSureOrderCell *>(tableView->dequeueReusableCell(kCellIdentifier));
    if (!cell)
        cell = new JQXSureOrderCell(ui::TableViewCell::Style::Default, kCellIdentifier);
    const int row = indexPath.row;
    // The counts are a separate list paired by position. value() gives an empty string when that
    // list is shorter than the cart lines, where at() would need the entry to exist.
    if (m_carpush)
        cell->setModel(m_carpushArray.at(row), m_goodsCounts.value(row));
    else
        cell->setModel(m_tasteArray.at(row), m_num);
    return cell;
}

void JQXSureOrderViewController::didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    tableView->deselectRow(indexPath, false);
}

// The page is popped only once the user confirms in the alert. By then it may be gone or off its
// navigation stack, so both are tested again.
void JQXSureOrderViewController::leftButtonClick() {
    QPointer<JQXSureOrderViewController> self(this);
    order_pay::askBeforeLeaving(this, [self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
}

// The checks run in a fixed order: an address is required first, then an order already made goes
// straight to paying, and a tap during a running request is ignored. Only after that is a new
// order sent.
void JQXSureOrderViewController::gotoPaywayController() {
    if (m_addressId.isEmpty()) {
        showTip(QStringLiteral("请添加地址"));
        return;
    }
    // The order this page made already is the one to pay: a second one would be a
    // second purchase of the same goods.
    if (!m_orderId.isEmpty()) {
        openPayWay();
        return;
    }
    if (m_submitting)
        return;
    net::RequestSpec call = shopCall(net::RequestSpec::Method::Post,
                                     m_carpush ? QStringLiteral("order/add") : QStringLiteral("order/addNowOrder"),
                                     {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                                      {QStringLiteral("addressId"), m_addressId},
                                      {QStringLiteral("orderSumPrice"), m_allprice->text()}});
    if (m_carpush) {
        // Cart lines travel as id and count joined by a bar, with commas between the lines: ids 7
        // and 9 with counts 2 and 1 give "7|2,9|1". Ids and counts are matched by position, so
        // both lists must have the same order.
        QStringList lines;
        for (qsizetype i = 0; i < m_carpushArray.size(); ++i)
            lines << QStringLiteral("%1|%2").arg(m_carpushArray.at(i).aid, m_goodsCounts.value(i));
        call.params.insert(QStringLiteral("cartIds"), lines.join(QLatin1Char(',')));
    } else {
        // This endpoint takes one product, so the id comes from the first article; an empty list
        // sends an empty id.
        call.params.insert(QStringLiteral("productId"),
                           m_tasteArray.isEmpty() ? QString() : m_tasteArray.first().product.aid);
        call.params.insert(QStringLiteral("num"), m_all->text());
    }
    // Set before the request goes out, so a second tap cannot start another one. orderAnswer and
    // the error closure both clear it, or the button would stay dead after a refusal or a failure.
    m_submitting = true;
    // The service may take its time: the tap shows it is waited on.
    JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在提交"), view());
    QPointer<JQXSureOrderViewController> self(this);
    m_bag.add(net::send(
        call,
        [self](const QJsonValue &answer) {
            if (self)
                self->orderAnswer(answer);
        },
        [self](const rx::Error &) {
            if (!self)
                return;
            self->m_submitting = false;
            JQXLoading::hideHUDAnimated(false, self->view());
            self->showTip(kRequestFailed);
        }));
}

// The flag and the overlay are reset before the answer is judged, so each way out below leaves the
// page usable. A refusal does not touch m_orderId, and the next tap sends the order anew.
void JQXSureOrderViewController::orderAnswer(const QJsonValue &answer) {
    m_submitting = false;
    JQXLoading::hideHUDAnimated(false, view());
    const QJsonObject o = answer.toObject();
    qCDebug(lcNet) << "order answer, code" << json::text(o.value(QLatin1String("code")));
    if (!accepted(answer)) {
        showTip(refusalText(answer));
        return;
    }
    // Here "resultCode" is an object with the order id in it. If it is something else, toObject()
    // gives an empty object, and the id is then tested before the pay-way page may open.
    m_orderId = json::text(o.value(QLatin1String("resultCode")).toObject().value(QLatin1String("orderId")));
    if (m_orderId.isEmpty()) {
        showTip(kRequestFailed);
        return;
    }
    openPayWay();
}

// Reached from a fresh order and from a later tap on the button, in both cases with m_orderId
// filled. The pay-way page gets the sum exactly as the bar shows it, the same text the order was
// made with.
void JQXSureOrderViewController::openPayWay() {
    auto *page = new JQXPayWayViewController;
    page->setAllprice(m_allprice->text());
    page->setOrderId(m_orderId);
    page->setViewModel(new JQXPayOrderViewModel);
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(page, true);
    else
        delete page;
}
