/*
 * Turns an order's state into the words, button titles and colour of its card, and into the action
 * behind each button. Both functions switch on orderStateOf of the status, so their cases must
 * stay in step: a title changed in look() needs the matching action() case changed with it. A
 * state outside 1 to 4 gives an empty look and Action::None.
 */
#include "shop/orders/JQXMyOrderRules.h"

#include "shop/data/JQXMyOrderModel.h"
#include "shop/orders/OrderState.h"

namespace JQXMyOrderRules {

namespace {

const QColor kRed(0xed, 0x60, 0x4f);
const QColor kGrey(0xab, 0xab, 0xab);

} // namespace

CardLook look(const JQXMyOrderModel &order) {
    const QString number = QStringLiteral("订单号：%1").arg(order.orderId);
    const QString detail = QStringLiteral("查看订单详情");
    switch (orderStateOf(order.status)) {
    case 1:
        return {order.add_time, QStringLiteral("待付款"), QStringLiteral("去支付"), QStringLiteral("取消"), kRed};
    case 2:
        return {number,
                waitsForItsGroup(order.status, order.groupState) ? kGroupOpenWord : QStringLiteral("卖家正在发货"),
                QString(), detail, kGrey};
    case 3:
        return {number, QStringLiteral("待收货"), detail, QStringLiteral("确认收货"), kRed};
    case 4:
        return {number, QStringLiteral("确认收货"), detail, QStringLiteral("已完成"), kGrey};
    default:
        return {};
    }
}

Action action(const QString &status, int button) {
    switch (orderStateOf(status)) {
    case 1:
        return button == 0 ? Action::Pay : Action::AskCancel;
    case 2:
        // look() leaves the left title empty in this state, so button 0 has nothing to do.
        return button == 1 ? Action::OpenDetail : Action::None;
    case 3:
        return button == 0 ? Action::OpenDetail : Action::AskReceipt;
    case 4:
        return button == 0 ? Action::OpenDetail : Action::None;
    default:
        return Action::None;
    }
}

} // namespace JQXMyOrderRules
