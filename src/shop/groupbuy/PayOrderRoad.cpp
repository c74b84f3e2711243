#include "shop/groupbuy/PayOrderRoad.h"

#include "platform/ui/NavigationController.h"
#include "shop/orders/JQXPayOrderViewController.h"
#include "shop/orders/JQXOrderDetailViewController.h"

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
    page->setViewModel(new JQXOrderDetailViewModel(status, orderId));
    return page;
}

bool backPastPayOrder(ui::ViewController *page) {
    ui::NavigationController *nav = page ? page->navigationController() : nullptr;
    if (!nav)
        return false;
    const QList<ui::ViewController *> stack = nav->viewControllers();
    const qsizetype at = stack.indexOf(page);
    if (at < 2 || !qobject_cast<JQXPayOrderViewController *>(stack.at(at - 1)))
        return false;
    nav->popToViewController(stack.at(at - 2), true);
    return true;
}

} // namespace payorder_road
