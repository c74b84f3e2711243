/*
 * Lists the user's group-buy records and carries out what their buttons ask. Each appearance asks
 * the view model for page 1; answers to list and delete requests both arrive in contentUpdated,
 * told apart by their tag, and failures in requestFailed. The table reads straight from the view
 * model's dataArray, one section per record. A button tap travels from the cell's block to
 * recordAction, where groupbuy::recordStep picks between paying, deleting, the group's detail and
 * the order's detail. List and delete requests are not sent without a login token.
 */
#include "shop/groupbuy/JQXMyCustomerViewController.h"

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
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "shop/goods/JQXTasteDetailViewController.h"
#include "shop/groupbuy/GroupBuyRules.h"
#include "shop/groupbuy/GroupBuyUI.h"
#include "shop/groupbuy/JQXMyCustomerTableViewCell.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewController.h"
#include "shop/groupbuy/PayOrderRoad.h"
#include "shop/orders/OrderPayment.h"

using namespace groupbuy_ui;

JQXMyCustomerViewController::JQXMyCustomerViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXMyCustomerViewController::~JQXMyCustomerViewController() = default;

void JQXMyCustomerViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    configNavgationBar(kTitle);
    if (NavigatonBarView *bar = navigationBarView()) {
        bar->setNavagationBarStyle(3);
        bar->titleLabel()->setFont(ui::Font::boldSystemFont(20));
    }
    const qreal top = NavigatonBarView::kHeight;
    rule(QRectF(0, top - 0.5, ui::Screen::width(), 0.5), "#b2b2b2", view());
    m_tableView = new ui::TableView(ui::TableView::Style::Grouped, view());
    m_tableView->setObjectName(QStringLiteral("groupsTableView"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Design::hex("#f1f0f6"));
    m_tableView->setFrame(QRectF(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    // Bound before the first loadList, which viewWillAppear starts, so that its answer finds both
    // handlers in place.
    m_viewModel.bind(this, m_bag, &JQXMyCustomerViewController::contentUpdated,
                     &JQXMyCustomerViewController::requestFailed);
    // The condition reads the token when it is called, not once here, so a login or logout while
    // the page exists counts.
    bindPagedList(m_tableView, m_viewModel.get(), m_bag,
                  [] { return !JQXUserInfoManagerShared::sharedInstance().readToken().isEmpty(); });
}

void JQXMyCustomerViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    // Runs on each return to the page too, so a record paid for or changed on a pushed page shows
    // its new state.
    loadList();
}

void JQXMyCustomerViewController::loadList() {
    // Checked before the loading view goes up: with no request there would be no answer to take it
    // down.
    if (JQXUserInfoManagerShared::sharedInstance().readToken().isEmpty())
        return;
    JQXLoading::showActivityViewFromHUDTitle(Feedback::kLoadingTitle, view());
    // From page 1 each time: a later page asked again would list its records twice.
    m_viewModel->refresh();
}

void JQXMyCustomerViewController::contentUpdated(const QVariant &tag) {
    // Both kinds of request put up the loading view, so it comes down before the tag is looked at.
    JQXLoading::hideHUDAnimated(true, view());
    if (tag.toString() == JQXMyCustomerViewModel::kDeleteTag) {
        const JQXForgotPasswordModel &answer = m_viewModel->deleteModel();
        // A refused delete shows the service's message and leaves the table as it is.
        if (!answer.isSuccess()) {
            JQXLoading::JQXToolTipInWindow(answer.message, view());
            return;
        }
        // The table has to count its sections again after a delete, before anything asks for a row
        // by its old index.
        m_tableView->reloadData();
        showNoDataIfEmpty();
        return;
    }
    showNoDataIfEmpty();
}

// Serves list and delete alike: the error's details are not used, and the records already listed
// stay.
void JQXMyCustomerViewController::requestFailed(const rx::Error &) {
    JQXLoading::hideHUDAnimated(true, view());
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, view());
}

void JQXMyCustomerViewController::showNoDataIfEmpty() {
    // The list is loaded on each appearance, so without the flag an empty answer would lay another
    // no-data view over the first each time.
    if (m_noDataShown || !m_viewModel->dataArray().isEmpty())
        return;
    m_noDataShown = true;
    QPointer<JQXMyCustomerViewController> self(this);
    JQXNoDataView::getNoDataViewWithSuperView(view(), true, [self] {
        if (!self)
            return;
        // The navigation controller is read before the tab changes, and popped after it, so this
        // page's own stack is the one emptied to its root.
        ui::NavigationController *nav = self->navigationController();
        if (ui::TabBarController *tabs = self->tabBarController())
            tabs->setSelectedIndex(groupbuy_ui::kHometasteTab);
        if (nav)
            nav->popToRootViewController(true);
    });
}

// indexPath.section, not the row, is the record's index in the methods below.
int JQXMyCustomerViewController::numberOfSections(ui::TableView *) {
    return int(m_viewModel->dataArray().size());
}

ui::TableViewCell *JQXMyCustomerViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    JQXMyCustomerTableViewCell *cell = JQXMyCustomerTableViewCell::jqxMyCustomerCellWithTableView(tableView);
    // The list can shrink between the table's count and this call; a section past its end gets a
    // cell without a new record instead of an out-of-range read.
    if (indexPath.section < m_viewModel->dataArray().size())
        cell->setModel(m_viewModel->dataArray().at(indexPath.section));
    QPointer<JQXMyCustomerViewController> self(this);
    // Set on each request because cells are reused. The ids come from the cell's stored record,
    // not from an index kept here, so a tap still means the record on show after the list has
    // changed.
    cell->setBlock([self](const QString &state, int tag, const QString &groupId, const QString &productId,
                          const QString &orderId) {
        if (self)
            self->recordAction(state, tag, groupId, productId, orderId);
    });
    return cell;
}

qreal JQXMyCustomerViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    return JQXMyCustomerTableViewCell::kHeight;
}

QWidget *JQXMyCustomerViewController::viewForHeader(ui::TableView *, int) {
    auto *header = new ui::View;
    // The same grey as the table, so the header reads as a gap between records.
    header->setBackgroundColor(Design::hex("#f1f0f6"));
    return header;
}

void JQXMyCustomerViewController::didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    // Clears the selection first, so it does not linger when the user comes back.
    tableView->deselectRow(indexPath);
    if (indexPath.section >= m_viewModel->dataArray().size())
        return;
    const JQXMyCustomerMode &record = m_viewModel->dataArray().at(indexPath.section);
    auto *page = new JQXTasteDetailViewController;
    // The address and product id are given before the push, so the page has both when its view
    // loads.
    page->setDetailUrlString(record.url);
    page->setProductID(record.productId);
    Makers::pushHidingTabBar(this, page);
}

void JQXMyCustomerViewController::recordAction(const QString &state, int tag, const QString &groupId,
                                               const QString &productId, const QString &orderId) {
    // The cell reports a state already mapped; mapping again costs nothing and lets a raw "-1"
    // from another caller land on "3" as well.
    const groupbuy::RecordStep step = groupbuy::recordStep(groupbuy::shownState(state), tag);
    switch (step.action) {
    case groupbuy::RecordAction::Pay:
        // The ids change order here: the block hands over group, product, order, while this call
        // takes product, order, group. All are strings, so the compiler would not notice a swap.
        payOrderWithProductID(productId, orderId, groupId);
        break;
    case groupbuy::RecordAction::AskCancel:
        askCancel(groupId);
        break;
    case groupbuy::RecordAction::GroupDetail:
        // The detail type comes from the rules along with the action, so the record's state
        // decides which kind of detail opens.
        getGroupDetailWithGroupID(groupId, step.detailType);
        break;
    case groupbuy::RecordAction::OrderDetail:
        orderDetailWithOrderID(orderId, 0);
        break;
    case groupbuy::RecordAction::None:
        break;
    }
}

void JQXMyCustomerViewController::askCancel(const QString &groupId) {
    auto *alert = new ui::AlertController(QStringLiteral("温馨提示"), QStringLiteral("是否删除订单"));
    alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    QPointer<JQXMyCustomerViewController> self(this);
    alert->addAction(QStringLiteral("确定"), ui::AlertController::ActionStyle::Default, [self, groupId] {
        // Tested when the user confirms, not when the alert opens: by then the page may be gone or
        // the login ended. An empty group id sends nothing.
        if (!self || groupId.isEmpty() || JQXUserInfoManagerShared::sharedInstance().readToken().isEmpty())
            return;
        JQXLoading::showActivityViewFromHUDTitle(Feedback::kLoadingTitle, self->view());
        // The answer comes back to contentUpdated under kDeleteTag, which updates the table.
        self->m_viewModel->requestDeleteGroup(groupId);
    });
    alert->present(this);
}

// `status` is the detail page's type, passed on as recordStep gave it.
void JQXMyCustomerViewController::getGroupDetailWithGroupID(const QString &groupId, int status) {
    JQXMyGroupsDetailViewController::openGroup(this, status, groupId);
}

void JQXMyCustomerViewController::payOrderWithProductID(const QString &productId, const QString &orderId,
                                                        const QString &groupId) {
    // Pays the order the record already has, hence the order id beside the product and group ids.
    Makers::pushHidingTabBar(this, payorder_road::payExistingGroupOrder(productId, orderId, groupId));
}

void JQXMyCustomerViewController::orderDetailWithOrderID(const QString &orderId, int status) {
    Makers::pushHidingTabBar(this, payorder_road::orderDetail(orderId, status));
}

// Leaving goes through order_pay instead of a plain pop, since this page can be reached from the
// pay-order page.
void JQXMyCustomerViewController::leftButtonClick() {
    order_pay::goBackPastPayOrder(this);
}
