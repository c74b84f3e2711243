#pragma once

#include "core/net/BaseViewModel.h"
#include "shop/address/JQXOrderCenterService.h"
#include "shop/orders/JQXPayOrderModel.h"

// Paying one order: what is to be paid ("product/topay"), the payment ("trade/pay")
// and the check that the order really is paid ("order/detail"). Amounts are counted
// in cents.
class JQXPayOrderViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kOrderInfoTag = QStringLiteral("orderInfo");
    static inline const QString kOrderPayTag = QStringLiteral("orderPay");
    static inline const QString kPaidTag = QStringLiteral("orderPaid");

    // payType 0 group buy, 1 single purchase; isOrderIDType 0: pay `orderID`.
    explicit JQXPayOrderViewModel(qint64 payType = 1, const QString &productID = QString(),
                                  const QString &orderID = QString(), qint64 isOrderIDType = 0,
                                  QObject *parent = nullptr);
    ~JQXPayOrderViewModel() override;

    qint64 payType() const { return m_payType; }
    QString orderID() const { return m_orderID; }
    const JQXPayOrderModel &dataModel() const { return m_dataModel; }
    const JQXPaySuccessModel &paySuccessModel() const { return m_paySuccessModel; }
    // Whether the last pay check found the order paid.
    bool orderPaid() const { return m_orderPaid; }

    // The unit price (group or single) × the quantity, in cents.
    qint64 totalCents() const;
    // The balance covers the total; an equal balance does.
    bool isExtraPay() const;

    void requestPayOrder();
    // "trade/pay" with the pay way text ("01", "02", "03") for orderID().
    void requestTraderPay(const QString &payWay);
    // "order/detail": emits kPaidTag, orderPaid() telling whether it is paid.
    void checkPaid();

private:
    qint64 m_payType;
    QString m_productID;
    QString m_orderID;
    qint64 m_isOrderIDType;
    bool m_orderPaid = false;
    JQXPayOrderModel m_dataModel;
    JQXPaySuccessModel m_paySuccessModel;
    JQXOrderCenterService m_service;
};
