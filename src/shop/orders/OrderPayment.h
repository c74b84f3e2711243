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

// After the view model's "trade/pay" answer: a refusal fails; the balance, or a payment
// service once it reports success, leads to the paid check ("order/detail"), whose tag
// the page then handles. `failed` gets the banner text; the overlay goes over `view`.
void continueAfterTradePay(QWidget *view, JQXPayOrderViewModel *viewModel, int payWay,
                           std::function<void(const QString &)> failed);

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
