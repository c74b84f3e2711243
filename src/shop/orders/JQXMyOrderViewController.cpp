/*
 * Joins the order table to a paged view model. viewDidLoad builds the table and binds the signals,
 * and viewWillAppear starts the request, so the view model must be in place by then. A card press
 * passes through JQXMyOrderRules::action and ends in a pushed page or a confirmed request, whose
 * answer comes back to contentUpdated or requestFailed. Each order is its own section, so
 * indexPath.section is the index into dataArray(). The loading HUD goes up before a request, and
 * both answer paths take it down.
 */
#include "shop/orders/JQXMyOrderViewController.h"

#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/PagedListBinding.h"
#include "core/ui/pages/NavigatonBarView.h"
#include "core/ui/views/JQXNoDataView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "shop/goods/JQXHTTasteViewController.h"
#include "shop/goods/JQXHTTasteViewModel.h"
#include "shop/groupbuy/PayOrderRoad.h"
#include "shop/orders/JQXMyOrderCell.h"
#include "shop/orders/JQXMyOrderRules.h"
#include "shop/orders/JQXOrderDetailViewController.h"
#include "shop/orders/JQXPayOrderViewController.h"
#include "shop/orders/OrderPayment.h"

JQXMyOrderViewController::JQXMyOrderViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXMyOrderViewController::~JQXMyOrderViewController() = default;

void JQXMyOrderViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    // An opener that set no view model gets the list of all orders. This has to come first,
    // because the bar title, the bindings and the table callbacks below all read m_viewModel.
    if (!m_viewModel)
        setViewModel(new JQXMyOrderViewModel(0));
    Makers::configBackBar(this, kTitles.value(int(m_viewModel->eType())), ui::Font::boldSystemFont(20));
    const qreal top = NavigatonBarView::kHeight;
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("orderTableView"));
    m_tableView->setBackgroundColor(Design::hex("#f1f0f6"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setFrame(QRectF(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_viewModel.bind(this, m_bag, &JQXMyOrderViewController::contentUpdated, &JQXMyOrderViewController::requestFailed);
    bindPagedList(m_tableView, m_viewModel.get(), m_bag,
                  [] { return JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin(); });
}

void JQXMyOrderViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    // The page draws its own bar; a page above it may have left the system one shown.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    loadOrderList();
}

void JQXMyOrderViewController::loadOrderList() {
    // With no token nothing is asked. The return comes before the HUD is shown, since without a
    // request no answer would arrive to hide it.
    if (JQXUserInfoManagerShared::sharedInstance().readToken().isEmpty())
        return;
    JQXLoading::showActivityViewFromHUDTitle(Feedback::kLoadingTitle, view());
    m_viewModel->refresh();
}

void JQXMyOrderViewController::cardButtonPressed(int tag, const JQXMyOrderModel &order) {
    // The number is copied because the confirmed actions run later, when the user answers the
    // alert, and by then the order behind the reference may be gone. For example, state 3 with tag
    // 1 gives AskReceipt, which captures this copy.
    const QString orderId = order.orderId;
    switch (JQXMyOrderRules::action(order.status, tag)) {
    case JQXMyOrderRules::Action::AskCancel:
        confirmThen(QStringLiteral("是否删除订单"),
                    [orderId](JQXMyOrderViewModel *vm) { vm->requestOrderCancel(orderId); });
        break;
    case JQXMyOrderRules::Action::AskReceipt:
        confirmThen(QStringLiteral("是否确认收货"),
                    [orderId](JQXMyOrderViewModel *vm) { vm->requestOrderUpdate(orderId); });
        break;
    case JQXMyOrderRules::Action::OpenDetail:
        orderDetailWithOrderID(orderId);
        break;
    case JQXMyOrderRules::Action::Pay:
        payOrderWithProductID(order);
        break;
    case JQXMyOrderRules::Action::None:
        break;
    }
}

void JQXMyOrderViewController::orderDetailWithOrderID(const QString &orderId) {
    auto *page = new JQXOrderDetailViewController;
    page->setViewModel(new JQXOrderDetailViewModel(0, orderId));
    Makers::pushHidingTabBar(this, page);
}

void JQXMyOrderViewController::payOrderWithProductID(const JQXMyOrderModel &order) {
    // A group order is paid at its group price and, once paid, shows its group.
    if (JQXOrderDetailViewModel::belongsToGroup(order.groupId)) {
        Makers::pushHidingTabBar(
            this, payorder_road::payExistingGroupOrder(order.productId, order.orderId, order.groupId.trimmed()));
        return;
    }
    auto *page = new JQXPayOrderViewController;
    page->setViewModel(new JQXPayOrderViewModel(1, order.productId, order.orderId, 0));
    Makers::pushHidingTabBar(this, page);
}

// Asks first and runs the action only on OK. The action receives the view model as a parameter, so
// it is looked up when OK is pressed and not held while the alert is open.
void JQXMyOrderViewController::confirmThen(const QString &message, std::function<void(JQXMyOrderViewModel *)> action) {
    auto *alert = new ui::AlertController(Feedback::kAlertTitle, message);
    alert->addAction(Feedback::kCancel, ui::AlertController::ActionStyle::Cancel);
    QPointer<JQXMyOrderViewController> self(this);
    alert->addAction(Feedback::kOk, ui::AlertController::ActionStyle::Default, [self, action] {
        // Time passes between showing the alert and pressing OK, so both the page and the token
        // are checked again. Either one missing drops the request before the HUD is shown.
        if (!self || JQXUserInfoManagerShared::sharedInstance().readToken().isEmpty())
            return;
        JQXLoading::showActivityViewFromHUDTitle(Feedback::kLoadingTitle, self->view());
        action(self->m_viewModel.get());
    });
    alert->present(this);
}

void JQXMyOrderViewController::contentUpdated(const QVariant &tag) {
    JQXLoading::hideHUDAnimated(true, view());
    const QString text = tag.toString();
    // The tag tells which answer to read. Any other tag leaves the pointer null, which means the
    // update was not about receipt or cancelling, and only the empty check at the end applies.
    const JQXForgotPasswordModel *answer = text == JQXMyOrderViewModel::kUpdateTag   ? &m_viewModel->orderUpdateModel()
                                           : text == JQXMyOrderViewModel::kCancelTag ? &m_viewModel->orderCancelModel()
                                                                                     : nullptr;
    // A refused request shows the service's message and stops here; the view model has not touched
    // its list in that case, so no reload is needed.
    if (answer && !answer->isSuccess()) {
        JQXLoading::JQXToolTipInWindow(answer->message, view());
        return;
    }
    // The view model has changed its list before it sends either tag, so the sections are counted
    // anew here. Cancelling the last order therefore also leads to the no-data view below.
    if (answer)
        m_tableView->reloadData();
    placeNoDataViewIfEmpty();
}

void JQXMyOrderViewController::requestFailed(const rx::Error &error) {
    // The orders shown stay; the service's refusal says why, anything else is the network.
    JQXLoading::hideHUDAnimated(true, view());
    JQXLoading::JQXToolTipInWindow(Failure::tipFor(error), view());
}

void JQXMyOrderViewController::placeNoDataViewIfEmpty() {
    // The flag keeps a second no-data view from being laid over the first when a later answer
    // finds the list still empty.
    if (m_noDataShown || !m_viewModel->dataArray().isEmpty())
        return;
    m_noDataShown = true;
    // The list of all orders offers the goods grid.
    const bool offerGoods = m_viewModel->eType() == 0;
    // The callback may run after the page is gone, so it holds a guarded pointer instead of this.
    QPointer<JQXMyOrderViewController> self(this);
    JQXNoDataView::getNoDataViewWithSuperView(view(), offerGoods, [self] {
        if (!self)
            return;
        auto *grid = new JQXHTTasteViewController;
        grid->setViewModel(new JQXHTTasteViewModel);
        Makers::pushHidingTabBar(self, grid);
    });
}

int JQXMyOrderViewController::numberOfSections(ui::TableView *) {
    return int(m_viewModel->dataArray().size());
}

int JQXMyOrderViewController::numberOfRows(ui::TableView *, int) {
    return 1;
}

ui::TableViewCell *JQXMyOrderViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    // A cell from the reuse queue still carries its former order and block, which is why both are
    // set again below for new and reused cells alike.
    auto *cell = qobject_cast<JQXMyOrderCell *>(tableView->dequeueReusableCell(JQXMyOrderCell::kIdentifier));
    if (!cell)
        cell = new JQXMyOrderCell;
    if (indexPath.section < m_viewModel->dataArray().size())
        cell->setModel(m_viewModel->dataArray().at(indexPath.section));
    QPointer<JQXMyOrderViewController> self(this);
    // The block takes the order from the cell, not from the index path, so a press still names the
    // order the card shows after rows above it were removed.
    cell->setBlock([self](int tag, const JQXMyOrderModel &order) {
        if (self)
            self->cardButtonPressed(tag, order);
    });
    return cell;
}

qreal JQXMyOrderViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    return JQXMyOrderCell::kHeight;
}

qreal JQXMyOrderViewController::heightForHeader(ui::TableView *, int) {
    return 0.05;
}

// The 10 points under each section make the gap between cards; the header above adds next to
// nothing.
qreal JQXMyOrderViewController::heightForFooter(ui::TableView *, int) {
    return 10;
}

void JQXMyOrderViewController::didSelectRow(ui::TableView *, const ui::IndexPath &indexPath) {
    // The list can shrink between drawing and tapping, so the section is checked before at() is
    // used, which requires a valid index.
    if (indexPath.section < 0 || indexPath.section >= m_viewModel->dataArray().size())
        return;
    order_pay::openGoodsDetail(this, m_viewModel->dataArray().at(indexPath.section).productId);
}

void JQXMyOrderViewController::leftButtonClick() {
    order_pay::goBackPastPayOrder(this);
}
