#include "shop/orders/JQXPayOrderViewModel.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "shop/goods/ShopMoney.h"
#include "shop/orders/OrderState.h"

namespace {

QString token() {
    return JQXUserInfoManagerShared::sharedInstance().readToken();
}

} // namespace

JQXPayOrderViewModel::JQXPayOrderViewModel(qint64 payType, const QString &productID, const QString &orderID,
                                           qint64 isOrderIDType, QObject *parent)
    : BaseViewModel(parent), m_payType(payType), m_productID(productID), m_orderID(orderID),
      m_isOrderIDType(isOrderIDType) {}

JQXPayOrderViewModel::~JQXPayOrderViewModel() = default;

qint64 JQXPayOrderViewModel::totalCents() const {
    const QString unit = m_payType == 0 ? m_dataModel.product.group_price : m_dataModel.product.pref_price;
    return ShopMoney::cents(unit) * orderStateOf(m_dataModel.number);
}

bool JQXPayOrderViewModel::isExtraPay() const {
    return ShopMoney::cents(m_dataModel.member.money) >= totalCents();
}

void JQXPayOrderViewModel::requestPayOrder() {
    request<JQXPayOrderModel, JQXPayOrderViewModel>(
        m_service.serviceRequestPayOrder({{QStringLiteral("token"), token()},
                                          {QStringLiteral("productId"), m_productID},
                                          {QStringLiteral("type"), QString::number(m_payType + 1)}}),
        this, [](JQXPayOrderViewModel *self, const JQXPayOrderModel &answer) {
            self->m_dataModel = answer;
            self->updatedContentSignal().onNext(kOrderInfoTag);
        });
}

void JQXPayOrderViewModel::requestTraderPay(const QString &payWay) {
    request<JQXPaySuccessModel, JQXPayOrderViewModel>(
        m_service.serviceRequestTradePay({{QStringLiteral("token"), token()},
                                          {QStringLiteral("payType"), payWay},
                                          {QStringLiteral("orderId"), m_orderID},
                                          {QStringLiteral("money"), QString()}}),
        this, [](JQXPayOrderViewModel *self, const JQXPaySuccessModel &answer) {
            self->m_paySuccessModel = answer;
            self->updatedContentSignal().onNext(kOrderPayTag);
        });
}

void JQXPayOrderViewModel::checkPaid() {
    request<JQXOrderDetailModel, JQXPayOrderViewModel>(
        m_service.serviceRequestOrderDetail({{QStringLiteral("token"), token()}, {QStringLiteral("orderId"), m_orderID}}),
        this, [](JQXPayOrderViewModel *self, const JQXOrderDetailModel &answer) {
            const int state = orderStateOf(answer.status);
            self->m_orderPaid = answer.isSuccess() && state >= 2 && state <= 4;
            self->updatedContentSignal().onNext(kPaidTag);
        });
}
