/*
 * Builds order pages for the group-buy pages: each function gives a new page its view model and
 * returns it without pushing it, which is left to the caller.
 */
#include "shop/groupbuy/PayOrderRoad.h"

#include "shop/orders/JQXOrderDetailViewController.h"
#include "shop/orders/JQXPayOrderViewController.h"

namespace payorder_road {

ui::ViewController *payExistingGroupOrder(const QString &productId, const QString &orderId, const QString &groupId) {
    auto *viewModel = new JQXPayOrderViewModel(JQXPayOrderViewModel::kGroupPurchase, productId, orderId, 0);
    // The order exists: no order/add answer will name its group, the record does.
    viewModel->setGroupID(groupId);
    auto *page = new JQXPayOrderViewController;
    page->setViewModel(viewModel);
    return page;
}

ui::ViewController *orderDetail(const QString &orderId, int status) {
    auto *page = new JQXOrderDetailViewController;
    // The view model takes the status first, the reverse of this function's own parameters.
    page->setViewModel(new JQXOrderDetailViewModel(status, orderId));
    return page;
}

} // namespace payorder_road
