/*
 * Holds the state of paying one order and turns each server call into a tag on a signal. Each
 * request records its tag in m_failedTag before it is sent, stores the answer in a member when it
 * arrives and then emits the tag, so a listener reads the result through the getters. The order id
 * links the calls: it comes from the opener or from a successful requestOrderAdd, and
 * requestTraderPay and checkPaid both send it. A payment's answer does not set m_orderPaid;
 * checkPaid does.
 */
#include "shop/orders/JQXPayOrderViewModel.h"

#include "core/net/ClientMapping.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "shop/data/ShopMoney.h"
#include "shop/orders/OrderState.h"

// The order id is kept only for isOrderIDType 0. For another type it is dropped, so orderID()
// stays empty until an order is created or setOrderID is called.
JQXPayOrderViewModel::JQXPayOrderViewModel(qint64 payType, const QString &productID, const QString &orderID,
                                           qint64 isOrderIDType, QObject *parent)
    : BaseViewModel(parent), m_payType(payType), m_productID(productID),
      m_orderID(isOrderIDType == 0 ? orderID : QString()), m_isOrderIDType(isOrderIDType) {}

JQXPayOrderViewModel::~JQXPayOrderViewModel() = default;

qint64 JQXPayOrderViewModel::totalCents() const {
    const QString unit = m_payType == 0 ? m_dataModel.product.group_price : m_dataModel.product.pref_price;
    // orderStateOf serves here as the text-to-number conversion for the quantity. At 1250 cents a
    // piece and a quantity of "3" the total is 3750.
    return ShopMoney::cents(unit) * orderStateOf(m_dataModel.number);
}

bool JQXPayOrderViewModel::isExtraPay() const {
    return ShopMoney::cents(m_dataModel.member.money) >= totalCents();
}

void JQXPayOrderViewModel::requestPayOrder() {
    // The error signal's handler learns which request failed from this field. It is shared by the
    // requests, so it names the one started last.
    m_failedTag = kOrderInfoTag;
    QVariantMap params{{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                       {QStringLiteral("productId"), m_productID},
                       {QStringLiteral("type"), QString::number(m_payType + 1)}};
    // An existing order is shown as it will be charged: its own pieces at its own price.
    if (m_isOrderIDType == 0 && !m_orderID.isEmpty())
        params.insert(QStringLiteral("orderId"), m_orderID);
    request<JQXPayOrderModel, JQXPayOrderViewModel>(m_service.serviceRequestPayOrder(params), this,
                                                    [](JQXPayOrderViewModel *self, const JQXPayOrderModel &answer) {
                                                        self->m_dataModel = answer;
                                                        self->updatedContentSignal().onNext(kOrderInfoTag);
                                                    });
}

void JQXPayOrderViewModel::requestBalance() {
    m_failedTag = kBalanceTag;
    request<JQXBalanceMoney, JQXPayOrderViewModel>(
        m_infoService.serviceSurplusMoney(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}}),
        this, [](JQXPayOrderViewModel *self, const JQXBalanceMoney &answer) {
            // A refused answer leaves the earlier balance in place, yet the tag is still emitted
            // so that a waiting page can go on.
            if (answer.isSuccess())
                self->m_balance = answer.money;
            self->updatedContentSignal().onNext(kBalanceTag);
        });
}

bool JQXPayOrderViewModel::requestOrderAdd() {
    const qint64 total = totalCents();
    const QString addressId = m_dataModel.address.aid;
    const QString productId = m_dataModel.product.aid;
    const QString quantity = m_dataModel.number;
    // The address id "0" counts as no address. These checks come before m_failedTag is changed, so
    // a call that sends nothing leaves the tag of the previous request intact.
    if (total <= 0 || JQXUserInfoManagerShared::sharedInstance().readToken().isEmpty() || addressId.isEmpty() ||
        addressId == QLatin1String("0") || productId.isEmpty() || quantity.isEmpty())
        return false;
    m_failedTag = kOrderAddTag;
    request<JQXOrderAddModel, JQXPayOrderViewModel>(
        m_service.serviceRequestOrderAdd(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
             {QStringLiteral("addressId"), addressId},
             {QStringLiteral("orderSumPrice"), ShopMoney::yuan(total)},
             {QStringLiteral("productId"), productId},
             {QStringLiteral("quantity"), quantity},
             {QStringLiteral("buyType"), QString::number(m_payType)}}),
        this, [](JQXPayOrderViewModel *self, const JQXOrderAddModel &answer) {
            self->m_orderAdd = answer;
            // From here the view model is in the "pay this order" state: requestTraderPay sends
            // the new id. A refusal keeps the former id, though m_orderAdd already holds the
            // refusing answer.
            if (answer.isSuccess() && !answer.orderId.isEmpty()) {
                self->m_orderID = answer.orderId;
                self->m_isOrderIDType = 0;
            }
            self->updatedContentSignal().onNext(kOrderAddTag);
        });
    return true;
}

void JQXPayOrderViewModel::requestTraderPay(const QString &payWay, bool withMoney) {
    m_failedTag = kOrderPayTag;
    // A refusal kept from an earlier attempt must not be given as the reason for this one.
    m_refusal.clear();
    QVariantMap params{{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                       {QStringLiteral("payType"), payWay},
                       {QStringLiteral("orderId"), m_orderID}};
    if (withMoney)
        params.insert(QStringLiteral("money"), QString());
    request<JQXPaySuccessModel, JQXPayOrderViewModel>(m_service.serviceRequestTradePay(params), this,
                                                      [](JQXPayOrderViewModel *self, const JQXPaySuccessModel &answer) {
                                                          // The answer is stored without testing isSuccess, so
                                                          // kOrderPayTag means "answered", not "paid".
                                                          self->m_paySuccessModel = answer;
                                                          self->updatedContentSignal().onNext(kOrderPayTag);
                                                      });
}

void JQXPayOrderViewModel::checkPaid() {
    m_failedTag = kPaidTag;
    request<JQXOrderDetailModel, JQXPayOrderViewModel>(
        m_service.serviceRequestOrderDetail(
            {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
             {QStringLiteral("orderId"), m_orderID}}),
        this, [](JQXPayOrderViewModel *self, const JQXOrderDetailModel &answer) {
            // Only the order read as it stands says paid or not; a refusal, an answer with
            // no code or a state that is no number leave the payment unknown.
            const int state = orderStateOf(answer.status);
            if (!answer.isSuccess() || state == 0) {
                // This exit leaves m_orderPaid as it was, so orderPaid() is to be read after
                // kPaidTag, not after an error.
                self->errorSignal().onNext(mapping::unreadable());
                return;
            }
            // States 2, 3 and 4 count as paid: 3 gives true, while 1 or 5 gives false and is still
            // reported as a readable result.
            self->m_orderPaid = state >= 2 && state <= 4;
            self->updatedContentSignal().onNext(kPaidTag);
        });
}
