#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class JQXPayOrderViewModel;

namespace ui {
class ViewController;
} // namespace ui

// What the paying pages (pay-order, pay-way) do alike.
namespace order_pay {

// The pay ways of both pages.
enum PayWay { kBalance = 0, kWeChatPay = 1, kAlipay = 2 };

// What a page says when even the paid check found no answer: the payment may have gone
// through, so it must not say it failed.
inline const QString kPayUnconfirmed = QStringLiteral("支付结果确认中，请稍后在我的订单中查看");

// After the view model's "trade/pay" answer: the balance, or a payment service once it
// reports success, leads to the paid check ("order/detail"), whose tag the page then
// handles; so do an answer that could not be read and a refusal, whose reason the page
// shows (`failureText`) when the order is not paid. `failed` gets the banner text; the
// overlay goes over `view`.
void continueAfterTradePay(QWidget *view, JQXPayOrderViewModel *viewModel, int payWay,
                           std::function<void(const QString &)> failed);

// What a page says when the paid check found the order unpaid: the service's reason for
// refusing the payment ("余额不足"), else "支付失败".
QString failureText(const JQXPayOrderViewModel *viewModel);

// "trade/pay" whose outcome is unknown (no answer in time, a broken one): the service
// may have taken the money, so the order itself is asked whether it is paid.
void checkOutcome(QWidget *view, JQXPayOrderViewModel *viewModel);

// The paid order's detail in place of the paying page, and of the confirmation page
// right below it: nothing is left to confirm or pay there, and back from the detail
// leads to where the purchase began.
void showPaidOrder(ui::ViewController *page, const QString &orderId);

// Back from a page opened over a pay-order page: past that page too when it lies
// directly below, else one page.
void goBackPastPayOrder(ui::ViewController *page);

// The goods detail page of a product, pushed over `from` with the tab bar hidden.
void openGoodsDetail(ui::ViewController *from, const QString &productId);

// The system bar's back button of the confirmation and pay-way pages ("returnblack").
void setBackItem(ui::ViewController *page, std::function<void()> action);

// "提示" / "便宜不等人，请三思而行~": "我再想想" stays, "去意已决" runs `leave`.
void askBeforeLeaving(ui::ViewController *page, std::function<void()> leave);

} // namespace order_pay
