/*
 * Fetches one order, confirms its receipt and turns its state into the words the page shows. Each
 * usable answer is stored first and then announced through the content signal, whose tag tells a
 * confirmation from a detail. The static helpers work on the order or text passed in and touch no
 * stored state. An order still waiting for its group is worded as such before its numeric state is
 * considered.
 */
#include "shop/orders/JQXOrderDetailViewModel.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "shop/data/ShopMoney.h"
#include "shop/orders/OrderState.h"

JQXOrderDetailViewModel::JQXOrderDetailViewModel(qint64 type, const QString &orderID, QObject *parent)
    : BaseViewModel(parent), m_orderID(orderID), m_eType(type) {}

JQXOrderDetailViewModel::~JQXOrderDetailViewModel() = default;

void JQXOrderDetailViewModel::requestOrderDetail() {
    request<JQXOrderDetailModel, JQXOrderDetailViewModel>(
        m_service.serviceRequestOrderDetail(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
             {QStringLiteral("orderId"), m_orderID}}),
        this, [](JQXOrderDetailViewModel *self, const JQXOrderDetailModel &answer) {
            // An answer reported as unusable ends here, so the earlier detail stays and no content
            // signal goes out from this handler.
            if (reportUnusable(self, answer))
                return;
            self->m_dataModel = answer;
            // States up to 3 give 0, while 4 and 5 give 1. The type given to the constructor holds
            // until the first stored answer. It is set before the signal because listeners may
            // read it at once.
            self->m_eType = orderStateOf(answer.status) > 3 ? 1 : 0;
            self->updatedContentSignal().onNext(QVariant());
        });
}

bool JQXOrderDetailViewModel::requestReceipt() {
    // The loaded order's own id is required and sent, not the id the page was opened with, so
    // nothing can be confirmed before a detail has arrived.
    if (!awaitsReceipt(m_dataModel.status) || m_dataModel.orderId.isEmpty())
        return false;
    request<JQXForgotPasswordModel, JQXOrderDetailViewModel>(
        m_service.serviceRequestOrderUpdate(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
             {QStringLiteral("orderId"), m_dataModel.orderId},
             {QStringLiteral("status"), QStringLiteral("4")}}),
        this, [](JQXOrderDetailViewModel *self, const JQXForgotPasswordModel &answer) {
            if (reportUnusable(self, answer))
                return;
            // Only the answer is kept. The stored detail still says state 3 until it is fetched
            // again.
            self->m_orderUpdateModel = answer;
            self->updatedContentSignal().onNext(kUpdateTag);
        });
    return true;
}

QString JQXOrderDetailViewModel::statusWord(const QString &status) {
    static const QStringList words{QStringLiteral("全部订单 "), QStringLiteral("待支付"), QStringLiteral("待发货"),
                                   QStringLiteral("待收货"),    QStringLiteral("完成"),   QStringLiteral("关闭")};
    const int state = orderStateOf(status);
    // The state is the index into the six words: 3 gives "待收货", while 6 or a negative number is
    // out of range and gives "未知".
    return state >= 0 && state < words.size() ? words[state] : QStringLiteral("未知");
}

QString JQXOrderDetailViewModel::stateWord(const JQXOrderDetailModel &order) {
    return waitsForItsGroup(order.status, order.groupState) ? kGroupOpenWord : statusWord(order.status);
}

QString JQXOrderDetailViewModel::title(const JQXOrderDetailModel &order) {
    // Tested before the switch, so an open group hides the title its state would otherwise give.
    if (waitsForItsGroup(order.status, order.groupState))
        return kGroupOpenWord;
    switch (orderStateOf(order.status)) {
    case 1:
        return QStringLiteral("待付款");
    case 2:
        return QStringLiteral("待发货");
    case 3:
        return QStringLiteral("待收货");
    case 4:
        return QStringLiteral("已完成");
    case 5:
        return QStringLiteral("已关闭");
    default:
        return QStringLiteral("订单详情");
    }
}

bool JQXOrderDetailViewModel::awaitsReceipt(const QString &status) {
    return status.trimmed() == QLatin1String("3");
}

bool JQXOrderDetailViewModel::belongsToGroup(const QString &groupId) {
    // Trimming comes first, so " 0 " counts as no group just like "0" and blank text.
    const QString id = groupId.trimmed();
    return !id.isEmpty() && id != QLatin1String("0");
}

QString JQXOrderDetailViewModel::totalText(const JQXOrderDetailModel &order) {
    // A price of 25.00 and a quantity of 2 give 2500 × 2 = 5000 cents. Whole cents avoid the
    // rounding of fractions.
    const qint64 total = ShopMoney::cents(order.price) * orderStateOf(order.quantity);
    const QString way = order.supportmethod.trimmed();
    // The literal text "<null>" counts as no payment method, so the total then stands without
    // brackets.
    const bool noWay = way.isEmpty() || way == QLatin1String("<null>");
    return ShopMoney::fullWidthYen(total) + (noWay ? QString() : QStringLiteral("(%1)").arg(way));
}
