#include "shop/orders/OrderPayment.h"

#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "shop/goods/JQXHTTasteDetailViewController.h"
#include "shop/goods/JQXTasteDetailViewModel.h"
#include "shop/orders/JQXOrderDetailViewController.h"
#include "shop/orders/JQXOrderDetailViewModel.h"
#include "shop/orders/JQXPay.h"
#include "shop/orders/JQXPayOrderViewModel.h"

#include <QPointer>

namespace order_pay {

QString failureText(const JQXPayOrderViewModel *viewModel) {
    return viewModel->refusal().isEmpty() ? QStringLiteral("支付失败") : viewModel->refusal();
}

void checkOutcome(QWidget *view, JQXPayOrderViewModel *viewModel) {
    JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在获取"), view);
    viewModel->checkPaid();
}

void continueAfterTradePay(QWidget *view, JQXPayOrderViewModel *viewModel, int payWay,
                           std::function<void(const QString &)> failed) {
    const JQXPaySuccessModel &answer = viewModel->paySuccessModel();
    if (!answer.mapped) {
        checkOutcome(view, viewModel);
        return;
    }
    if (!answer.isSuccess()) {
        // "余额不足" helps more than a bare failure; but "订单已支付或已关闭" may answer the
        // request QtNetwork sent again after the first went through: the order says which.
        viewModel->setRefusal(answer.message);
        checkOutcome(view, viewModel);
        return;
    }
    QPointer<QWidget> weakView(view);
    QPointer<JQXPayOrderViewModel> weakModel(viewModel);
    auto checkPaid = [weakView, weakModel] {
        if (!weakView || !weakModel)
            return;
        // Neither the service's nor a payment app's word is the last one: the order
        // itself must show paid.
        JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在获取"), weakView);
        weakModel->checkPaid();
    };
    if (payWay == kBalance) {
        checkPaid();
        return;
    }
    // The payment object keeps these until the next payment; the page may be gone then.
    // A payment app's failure gives no reason the shop stands by (its answer may have
    // been lost after it paid): the order says which; only a cancel is taken as it is.
    JQXPay::defaultPay().payByService(payWay == kWeChatPay, viewModel->paySuccessModel().resultCode, checkPaid,
                                      [weakView, weakModel, failed](const QString &text) {
                                          if (!weakView || !weakModel)
                                              return;
                                          if (text == JQXPay::kCancelled)
                                              return failed(text);
                                          weakModel->setRefusal(text);
                                          checkOutcome(weakView, weakModel);
                                      });
}

void showPaidOrder(ui::ViewController *page, const QString &orderId) {
    ui::NavigationController *nav = page->navigationController();
    if (!nav)
        return;
    QList<ui::ViewController *> stack = nav->viewControllers();
    const qsizetype index = stack.indexOf(page);
    if (index < 0)
        return;
    const bool confirmationBelow = index >= 1 && stack.at(index - 1)->inherits("JQXSureOrderViewController");
    stack = stack.mid(0, confirmationBelow ? index - 1 : index);
    auto *detail = new JQXOrderDetailViewController;
    detail->setViewModel(new JQXOrderDetailViewModel(0, orderId));
    detail->setHidesBottomBarWhenPushed(true);
    stack.append(detail);
    nav->setViewControllers(stack, true);
}

void goBackPastPayOrder(ui::ViewController *page) {
    ui::NavigationController *nav = page->navigationController();
    if (!nav)
        return;
    const QList<ui::ViewController *> stack = nav->viewControllers();
    const qsizetype index = stack.indexOf(page);
    if (index >= 2 && stack.at(index - 1)->inherits("JQXPayOrderViewController"))
        nav->popToViewController(stack.at(index - 2), true);
    else
        nav->popViewController(true);
}

void openGoodsDetail(ui::ViewController *from, const QString &productId) {
    auto *page = new JQXHTTasteDetailViewController;
    page->setViewModel(new JQXTasteDetailViewModel(productId));
    Makers::pushHidingTabBar(from, page);
}

void setBackItem(ui::ViewController *page, std::function<void()> action) {
    page->navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withImage(
        QIcon(resourceImage(QStringLiteral("returnblack"))), std::move(action), QStringLiteral("backButton")));
}

void askBeforeLeaving(ui::ViewController *page, std::function<void()> leave) {
    auto *alert = new ui::AlertController(QStringLiteral("提示"), QStringLiteral("便宜不等人，请三思而行~"));
    alert->addAction(QStringLiteral("我再想想"), ui::AlertController::ActionStyle::Cancel);
    alert->addAction(QStringLiteral("去意已决"), ui::AlertController::ActionStyle::Default, std::move(leave));
    alert->present(page);
}

} // namespace order_pay
