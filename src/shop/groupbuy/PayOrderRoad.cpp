#include "shop/groupbuy/PayOrderRoad.h"

#include "platform/ui/NavigationController.h"
#include "shop/orders/JQXPayOrderViewController.h"
#if __has_include("shop/orders/JQXOrderDetailViewController.h")
#include "shop/orders/JQXOrderDetailViewController.h"
#define YD_HAS_ORDER_DETAIL 1
#endif

namespace payorder_road {

ui::ViewController *payExistingGroupOrder(const QString &productId, const QString &orderId, const QString &groupId) {
    Q_UNUSED(groupId);
    auto *page = new JQXPayOrderViewController;
    page->setViewModel(new JQXPayOrderViewModel(JQXPayOrderViewModel::kGroupPurchase, productId, orderId, 0));
    return page;
}

ui::ViewController *orderDetail(const QString &orderId, int status) {
#ifdef YD_HAS_ORDER_DETAIL
    auto *page = new JQXOrderDetailViewController;
    page->setViewModel(new JQXOrderDetailViewModel(status, orderId));
    return page;
#else
    Q_UNUSED(orderId);
    Q_UNUSED(status);
    return nullptr;
#endif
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
