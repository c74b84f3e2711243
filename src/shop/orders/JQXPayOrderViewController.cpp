/*
 * Runs a checkout page as a four-section table with a pay button, leaving the requests to the view
 * model. Answers return through contentUpdated, which branches on a tag: pay information fills the
 * table, a newly created order goes straight on to its payment, the payment answer is handed to
 * order_pay, and a last tag tells paid from unpaid. The table callbacks use the view model
 * unchecked, relying on numberOfRows to give no rows until pay information has arrived. m_paid,
 * m_isNullAddress and m_payType carry the state between those answers and the user's taps.
 */
#include "shop/orders/JQXPayOrderViewController.h"

#include "core/nav/Pages.h"
#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/NavigatonBarView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "shop/address/JQXAddAddressViewController.h"
#include "shop/address/JQXAddAddressViewModel.h"
#include "shop/address/JQXMyAddressViewController.h"
#include "shop/address/JQXMyAddressViewModel.h"
#include "shop/goods/JQXTasteDetailViewController.h"
#include "shop/groupbuy/JQXPlayIntroduce.h"
#include "shop/orders/JQXPayOrderCell.h"
#include "shop/orders/OrderUI.h"

namespace {

// The values are the table's section indexes, so they must stay in step with numberOfSections. The
// balance and the ways sections exclude each other: numberOfRows empties one of them.
enum Section { kAddressSection = 0, kGoodsSection = 1, kBalanceSection = 2, kWaysSection = 3 };

} // namespace

JQXPayOrderViewController::JQXPayOrderViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXPayOrderViewController::~JQXPayOrderViewController() = default;

void JQXPayOrderViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    m_isSelectAddress = false;
    configNavgationBar(QStringLiteral("支付订单"));
    setTitle(QStringLiteral("支付订单"));
    if (NavigatonBarView *bar = navigationBarView()) {
        bar->setNavagationBarStyle(3);
        bar->titleLabel()->setFont(ui::Font::boldSystemFont(20));
    }
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    const qreal w = ui::Screen::width();
    Makers::rule(QRectF(0, NavigatonBarView::kHeight - 0.5, w, 0.5), Design::hex("#b2b2b2"), view());
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("payOrderTableView"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // The group-buy steps take the white area below the table.
    m_tableView->setFrame(QRectF(0, NavigatonBarView::kHeight, w,
                                 ui::Screen::height() - NavigatonBarView::kHeight - JQXPlayIntroduce::kHeight));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Must follow the table's setFrame, because the strip takes its top edge from the table's
    // geometry.
    createBottomView();
    if (m_viewModel)
        m_viewModel.bind(this, m_bag, &JQXPayOrderViewController::contentUpdated,
                         &JQXPayOrderViewController::requestFailed);
}

// Loads the pay information afresh when the page appears, so a return from the goods page
// refreshes it. The one exception is the appearance after addressModel, whose flag is used up here
// and skips a single load.
void JQXPayOrderViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    // The page draws its own bar, also when the add-address page left the system one shown.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    if (m_isSelectAddress) {
        // The address just handed back stays on screen.
        m_isSelectAddress = false;
        return;
    }
    http();
}

void JQXPayOrderViewController::viewWillDisappear(bool animated) {
    JQXBaseViewController::viewWillDisappear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

// Asks before leaving an unpaid order. The question is answered later, so the callback holds a
// QPointer and does nothing if the page has gone by then.
void JQXPayOrderViewController::leftButtonClick() {
    // What is paid leaves without a second thought.
    if (m_paid) {
        JQXBaseViewController::leftButtonClick();
        return;
    }
    QPointer<JQXPayOrderViewController> self(this);
    order_pay::askBeforeLeaving(this, [self] {
        if (self)
            self->JQXBaseViewController::leftButtonClick();
    });
}

// Sends nothing without a product id, and then shows no spinner either. Otherwise the spinner
// stays until contentUpdated or requestFailed takes it down.
void JQXPayOrderViewController::http() {
    if (!m_viewModel || m_viewModel->productID().isEmpty())
        return;
    JQXLoading::showActivityViewFromHUDTitle(Feedback::kLoadingTitle, view());
    m_viewModel->requestPayOrder();
}

ui::View *JQXPayOrderViewController::createBottomView() {
    const qreal w = ui::Screen::width();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a table at y 64 with
    // height 500 has bottom 563, and the strip starts at 564. Without a table the strip starts at
    // the screen's end and has no height.
    const qreal top = m_tableView ? m_tableView->geometry().bottom() + 1 : ui::Screen::height();
    auto *bottom = new ui::View(view());
    bottom->setObjectName(QStringLiteral("payOrderBottomView"));
    bottom->setBackgroundColor(Qt::white);
    bottom->setFrame(QRectF(0, top, w, std::max<qreal>(0, ui::Screen::height() - top)));
    QPointer<JQXPayOrderViewController> self(this);
    JQXPlayIntroduce::defaultView(bottom)->accessNextVC([self] {
        if (!self || !self->m_viewModel)
            return;
        const JQXPayOrderModel &info = self->m_viewModel->dataModel();
        // Before the pay information there is no goods page to open.
        if (info.url.isEmpty())
            return;
        auto *page = new JQXTasteDetailViewController;
        page->setDetailUrlString(info.url);
        page->setProductID(info.product.aid);
        Makers::pushHidingTabBar(self, page);
    });
    bottom->show();
    return bottom;
}

// Builds the footer with the pay button. contentUpdated asks for it only at the first pay
// information, so there is nothing to press before an order can be shown.
QWidget *JQXPayOrderViewController::createFooterView() {
    const qreal w = ui::Screen::width();
    auto *footer = new ui::View;
    footer->resize(int(w), 90);
    m_payButton = new ui::Button(footer);
    m_payButton->setObjectName(QStringLiteral("payButton"));
    m_payButton->setTitle(QStringLiteral("立即支付"));
    m_payButton->setTitleColor(Qt::white);
    m_payButton->setBackgroundColor(Design::hex("#ed604f"), ui::Control::State::Normal);
    m_payButton->setCornerRadius(5);
    m_payButton->setFrame(QRectF(20, 20, w - 40, 42));
    QPointer<JQXPayOrderViewController> self(this);
    m_payButton->addAction([self] {
        if (self)
            self->pay();
    });
    return footer;
}

int JQXPayOrderViewController::numberOfSections(ui::TableView *) {
    return 4;
}

// No rows until pay information has arrived, which keeps the other table callbacks from reading a
// missing model. After that either the balance has one row or the payment services have two; the
// address and the goods have one each.
int JQXPayOrderViewController::numberOfRows(ui::TableView *, int section) {
    if (!m_hasInfo)
        return 0;
    switch (section) {
    case kBalanceSection:
        return m_viewModel->isExtraPay() ? 1 : 0;
    case kWaysSection:
        return m_viewModel->isExtraPay() ? 0 : 2;
    default:
        return 1;
    }
}

qreal JQXPayOrderViewController::heightForRow(ui::TableView *, const ui::IndexPath &indexPath) {
    switch (indexPath.section) {
    case kAddressSection:
        return m_isNullAddress ? Design::s(40)
                               : JQXPayOrderCell::addressHeight(m_viewModel->dataModel().address.regionName);
    case kGoodsSection:
        return Design::s(90);
    case kBalanceSection:
        return Design::s(42.5);
    default:
        return Design::s(52.5);
    }
}

ui::TableViewCell *JQXPayOrderViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    const JQXPayOrderModel &info = m_viewModel->dataModel();
    switch (indexPath.section) {
    case kAddressSection: {
        JQXPayOrderCell *cell = JQXPayOrderCell::jqxPayOrderCellWithTableView(
            tableView, m_isNullAddress ? JQXPayOrderCell::kNoAddress : JQXPayOrderCell::kAddress);
        if (!m_isNullAddress)
            cell->getModel_address(info.address, m_viewModel->isOrderIDType());
        return cell;
    }
    case kGoodsSection: {
        JQXPayOrderCell *cell = JQXPayOrderCell::jqxPayOrderCellWithTableView(tableView, JQXPayOrderCell::kGoods);
        cell->setModel(info, info.number);
        return cell;
    }
    case kBalanceSection: {
        JQXPayOrderCell *cell = JQXPayOrderCell::jqxPayOrderCellWithTableView(tableView, JQXPayOrderCell::kPayWay);
        cell->getMoneyWithModel(info);
        return cell;
    }
    // These rows share the kPayWay cell kind with the balance row, so a reused cell may still
    // carry that row's look. Text colour, switch and button are therefore set explicitly each
    // time.
    default: {
        JQXPayOrderCell *cell = JQXPayOrderCell::jqxPayOrderCellWithTableView(tableView, JQXPayOrderCell::kPayWay);
        const bool alipay = indexPath.row == 0;
        cell->picImageView()->setImage(
            resourceImage(alipay ? QStringLiteral("order_payOrder_alipay") : QStringLiteral("order_payOrder_wechat")));
        cell->nameLabel()->setText(alipay ? QStringLiteral("支付宝支付") : QStringLiteral("微信支付"));
        cell->nameLabel()->setTextColor(Design::hex("#000000"));
        cell->customSwitch()->setHidden(true);
        cell->selectedBtn()->setHidden(false);
        cell->selectedBtn()->setTag(indexPath.row);
        // m_selectedRow starts at -1, which matches no row, so neither service is marked until the
        // user taps one.
        cell->selectedBtn()->setSelected(indexPath.row == m_selectedRow);
        cell->setObjectName(alipay ? QStringLiteral("alipayCell") : QStringLiteral("weChatPayCell"));
        return cell;
    }
    }
}

// A tap on the address opens the add page when there is none, even for an existing order, and the
// address list otherwise. The balance row does not react to a tap.
void JQXPayOrderViewController::didSelectRow(ui::TableView *, const ui::IndexPath &indexPath) {
    switch (indexPath.section) {
    case kAddressSection:
        // An existing order keeps its address.
        if (m_viewModel->isOrderIDType() == 0 && !m_isNullAddress)
            return;
        if (m_isNullAddress)
            jumpToAddAddressViewContorller();
        else
            jumpToMyAddressViewController();
        return;
    case kGoodsSection:
        jumpToCommodityViewController(m_viewModel->dataModel().product.aid);
        return;
    case kWaysSection:
        m_selectedRow = indexPath.row;
        // The row order differs from the pay way numbers: row 0 is Alipay (2) and row 1 is WeChat
        // Pay (1), so the row cannot be used as the pay way.
        m_payType = indexPath.row == 0 ? kAlipay : kWeChatPay;
        m_tableView->reloadSections({kWaysSection});
        return;
    default:
        return;
    }
}

void JQXPayOrderViewController::jumpToCommodityViewController(const QString &productID) {
    order_pay::openGoodsDetail(this, productID);
}

void JQXPayOrderViewController::jumpToMyAddressViewController() {
    auto *page = new JQXMyAddressViewController;
    page->setViewModel(new JQXMyAddressViewModel(JQXMyAddressViewModel::kChoose));
    QPointer<JQXPayOrderViewController> self(this);
    // The list may also report that it was emptied or hand back no address; in both cases the page
    // keeps the address it has.
    page->setBlock([self](const std::optional<JQXOrderMyAddressModel> &address, bool emptied) {
        if (self && !emptied && address)
            self->addressModel(*address);
    });
    Makers::pushHidingTabBar(this, page);
}

void JQXPayOrderViewController::jumpToAddAddressViewContorller() {
    auto *page = new JQXAddAddressViewController;
    page->setViewModel(new JQXAddAddressViewModel);
    QPointer<JQXPayOrderViewController> self(this);
    page->setBlock([self](const JQXOrderMyAddressModel &address) {
        if (self)
            self->addressModel(address);
    });
    Makers::pushHidingTabBar(this, page);
}

// Keeps the choice in two ways: the flag spares it the reload at the next appearance, and
// m_chosenAddress lets a later reload for a new order put it back.
void JQXPayOrderViewController::addressModel(const JQXOrderMyAddressModel &chosen) {
    m_isSelectAddress = true;
    m_chosenAddress = chosen;
    useAddress(chosen);
    if (m_tableView)
        m_tableView->reloadSections({kAddressSection});
}

void JQXPayOrderViewController::useAddress(const JQXOrderMyAddressModel &chosen) {
    // The struct keyword is needed because JQXPayOrderModel also has a member named address, which
    // hides the type's name. Starting from a copy keeps the fields that are not overwritten below.
    struct JQXPayOrderModel::address address = m_viewModel->dataModel().address;
    address.aid = chosen.aid;
    address.regionName = chosen.wholeAddress();
    address.name = chosen.name;
    address.mobile = chosen.mobile;
    address.type = QString::number(chosen.type);
    m_viewModel->setAddress(address);
    m_isNullAddress = false;
}

void JQXPayOrderViewController::pay() {
    // A paid order is not paid again: the page goes where a payment leads.
    if (m_paid) {
        leavePaid();
        return;
    }
    if (m_isNullAddress) {
        showMsg(QStringLiteral("请添加地址"));
        return;
    }
    // kBalance also stands for no choice yet, so m_isPayByOther tells the two apart. With 0 and
    // true the user still has to pick a service; with 0 and false the balance pays and the order
    // goes on.
    if (m_payType == kBalance && m_isPayByOther) {
        showMsg(QStringLiteral("请选择支付方式"));
        return;
    }
    gotoPay();
}

// Type 1 has no order yet: it is created first, and contentUpdated starts the payment once the new
// id arrives. Other types pay the order id the view model already holds.
void JQXPayOrderViewController::gotoPay() {
    if (m_viewModel->isOrderIDType() == 1)
        httpWithOrderAdd();
    else
        httpWithPay(m_payType, m_viewModel->orderID());
}

void JQXPayOrderViewController::httpWithOrderAdd() {
    JQXLoading::showActivityViewFromHUDTitle(Feedback::kLoadingTitle, view());
    // A false return takes the spinner down at once instead of leaving that to an answer.
    if (!m_viewModel->requestOrderAdd())
        JQXLoading::hideHUDAnimated(true, view());
}

// Returns silently without an order id or a login token. The id only decides whether to go on; the
// request itself is given just the pay way's code.
void JQXPayOrderViewController::httpWithPay(int payWay, const QString &orderID) {
    if (orderID.isEmpty() || JQXUserInfoManagerShared::sharedInstance().readToken().isEmpty())
        return;
    JQXLoading::showActivityViewFromHUDTitle(Feedback::kLoadingTitle, view());
    // The code is the pay way plus one, with a leading zero: balance 0 gives "01", WeChat Pay 1
    // gives "02" and Alipay 2 gives "03".
    m_viewModel->requestTraderPay(QStringLiteral("0%1").arg(payWay + 1));
}

// m_paid is set before the delay, so during that second the back button leaves without asking and
// the pay button moves on instead of paying again.
void JQXPayOrderViewController::paySuccessJumpDetail() {
    m_paid = true;
    showMsg(QStringLiteral("支付成功"));
    QPointer<JQXPayOrderViewController> self(this);
    m_leaveTimer.after(kLeaveAfterMs, [self] {
        // The user may have left or opened another page during the delay; only a page still on top
        // navigates.
        if (self && self->navigationController() && self->navigationController()->topViewController() == self)
            self->leavePaid();
    });
}

// The order of the checks matters: a known group comes before the order's detail, even for an
// order made here, and going back is the last resort.
void JQXPayOrderViewController::leavePaid() {
    if (!navigationController())
        return;
    // A paid group buy shows its group when one is known for the order; without
    // one there is nothing to show, and the page goes back as after a purchase.
    const QString groupID = m_viewModel ? m_viewModel->groupID() : QString();
    if (m_viewModel && m_viewModel->payType() == JQXPayOrderViewModel::kGroupPurchase && !groupID.isEmpty()) {
        // The group-buy pages install the detail; without them the page goes back.
        if (ui::ViewController *group = nav::makePage(pages::GroupDetail, groupID)) {
            Makers::pushHidingTabBar(this, group);
            return;
        }
    }
    // An order made here from a product has no list below to show it: its detail does.
    if (m_viewModel && m_orderMadeHere) {
        order_pay::showPaidOrder(this, m_viewModel->orderID());
        return;
    }
    navigationController()->popViewController(true);
}

// Leaves m_paid false, so the pay button can be used for another try.
void JQXPayOrderViewController::payFailed(const QString &text) {
    JQXLoading::hideHUDAnimated(true, view());
    showMsg(text);
}

// Each answer first ends the spinner of its own request; a follow-up request such as httpWithPay
// then shows a new one.
void JQXPayOrderViewController::contentUpdated(const QVariant &tag) {
    JQXLoading::hideHUDAnimated(true, view());
    const QString text = tag.toString();
    if (text == JQXPayOrderViewModel::kOrderInfoTag) {
        const JQXPayOrderModel &info = m_viewModel->dataModel();
        if (!info.isSuccess()) {
            // An answer that is no envelope says nothing: the wait ends with the network tip.
            JQXLoading::JQXToolTipInWindow(info.message.isEmpty() ? Failure::kNetworkTip : info.message, view());
            return;
        }
        // Only the first successful answer installs the footer; later reloads keep the same
        // button.
        if (!m_hasInfo)
            m_tableView->setTableFooterView(createFooterView());
        m_hasInfo = true;
        // toLongLong gives 0 for text that is no number, so an empty id, "abc" and "0" all count
        // as no address, while " 12 " is trimmed and counts as one.
        m_isNullAddress = info.address.aid.trimmed().toLongLong() < 1;
        // Must come after the line above, since useAddress clears m_isNullAddress, and before
        // reloadData, so that the rows show the chosen address.
        if (m_chosenAddress && m_viewModel->isOrderIDType() == 1)
            useAddress(*m_chosenAddress);
        if (m_viewModel->isExtraPay()) {
            m_payType = kBalance;
            m_isPayByOther = false;
        } else {
            // m_payType is left alone here, so a service picked before a reload stays picked.
            m_isPayByOther = true;
        }
        m_tableView->reloadData();
        return;
    }
    if (text == JQXPayOrderViewModel::kOrderAddTag) {
        const JQXOrderAddModel &added = m_viewModel->model_orderAdd();
        // A success without an order id is treated as a failure too, because there would be
        // nothing to pay.
        if (!added.isSuccess() || added.orderId.isEmpty()) {
            JQXLoading::JQXToolTipInWindow(added.message.isEmpty() ? order_ui::kPayFailed : added.message, view());
            return;
        }
        // Remembered for leavePaid, which then opens the order's detail instead of going back.
        m_orderMadeHere = true;
        httpWithPay(m_payType, added.orderId);
        return;
    }
    if (text == JQXPayOrderViewModel::kOrderPayTag) {
        QPointer<JQXPayOrderViewController> self(this);
        // The callback reports failures only. Success is accepted solely in the kPaidTag branch
        // below, after orderPaid() confirms it.
        order_pay::continueAfterTradePay(view(), m_viewModel.get(), m_payType, [self](const QString &failure) {
            if (self)
                self->payFailed(failure);
        });
        return;
    }
    if (text == JQXPayOrderViewModel::kPaidTag) {
        if (m_viewModel->orderPaid())
            paySuccessJumpDetail();
        else
            payFailed(order_pay::failureText(m_viewModel.get()));
    }
}

// Handles requests that got no usable answer, by the tag of the one that failed. A lost payment
// request leads to a check of the order, and if that check fails too, the user is told the payment
// is unconfirmed rather than failed.
void JQXPayOrderViewController::requestFailed(const rx::Error &) {
    const QString tag = m_viewModel->failedTag();
    JQXLoading::hideHUDAnimated(true, view());
    // No answer to the payment says nothing about it: the order does.
    if (tag == JQXPayOrderViewModel::kOrderPayTag)
        order_pay::checkOutcome(view(), m_viewModel.get());
    else if (tag == JQXPayOrderViewModel::kPaidTag)
        payFailed(order_pay::kPayUnconfirmed);
    else
        Feedback::showNetworkFailure(view());
}
