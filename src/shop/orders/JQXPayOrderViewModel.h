#pragma once

#include "core/net/BaseViewModel.h"
#include "core/user/JQXMyInfoService.h"
#include "shop/data/JQXOrderAddModel.h"
#include "shop/data/JQXOrderCenterService.h"
#include "shop/data/JQXPayOrderModel.h"

// Paying one order: what is to be paid ("product/topay"), the payment ("trade/pay")
// and the check that the order really is paid ("order/detail"). Amounts are counted
// in cents.
class JQXPayOrderViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kOrderInfoTag = QStringLiteral("orderInfo");
    static inline const QString kOrderPayTag = QStringLiteral("orderPay");
    static inline const QString kPaidTag = QStringLiteral("orderPaid");
    static inline const QString kOrderAddTag = QStringLiteral("orderAdd");
    static inline const QString kBalanceTag = QStringLiteral("balance");

    enum PayType { kGroupPurchase = 0, kSinglePurchase = 1 };

    // payType 0 group buy, 1 single purchase; isOrderIDType 0: pay `orderID`.
    explicit JQXPayOrderViewModel(qint64 payType = 1, const QString &productID = QString(),
                                  const QString &orderID = QString(), qint64 isOrderIDType = 0,
                                  QObject *parent = nullptr);
    ~JQXPayOrderViewModel() override;

    qint64 payType() const { return m_payType; }
    QString productID() const { return m_productID; }
    QString orderID() const { return m_orderID; }
    // 1: the page creates the order first ("order/add"); 0: it pays orderID().
    qint64 isOrderIDType() const { return m_isOrderIDType; }
    void setIsOrderIDType(qint64 type) { m_isOrderIDType = type; }
    const JQXPayOrderModel &dataModel() const { return m_dataModel; }
    const JQXPaySuccessModel &paySuccessModel() const { return m_paySuccessModel; }
    const JQXOrderAddModel &model_orderAdd() const { return m_orderAdd; }
    // The group the paid order belongs to: the one "order/add" opened, else the one
    // the opener handed over.
    QString groupID() const { return m_orderAdd.groupId.isEmpty() ? m_groupID : m_orderAdd.groupId; }
    void setGroupID(const QString &groupID) { m_groupID = groupID; }
    // The tag of the request a failure on errorSignal belongs to ("orderAdd", "orderPay",
    // "orderPaid"; the pay information's own tag otherwise).
    QString failedTag() const { return m_failedTag; }
    // An address chosen on the page serves only the order the page creates.
    void setAddress(const struct JQXPayOrderModel::address &address) { m_dataModel.address = address; }
    // Whether the last pay check found the order paid.
    bool orderPaid() const { return m_orderPaid; }

    // The unit price (group or single) × the quantity, in cents.
    qint64 totalCents() const;
    // The balance covers the total; an equal balance does.
    bool isExtraPay() const;

    void requestPayOrder();
    // "user/money": the caller's available balance, for the pay-way page's balance row.
    void requestBalance();
    QString balance() const { return m_balance; }
    // "order/add" of the product to the page's address; nothing is sent without a total,
    // an address, a product or a quantity (returns false). A created order is the one
    // paid from then on.
    bool requestOrderAdd();
    // "trade/pay" with the pay way text ("01", "02", "03") for orderID(); the pay-way
    // page sends no "money".
    void requestTraderPay(const QString &payWay, bool withMoney = true);
    // The order an opener that made it itself (the confirmation page) hands over.
    void setOrderID(const QString &orderID) { m_orderID = orderID; }
    // "order/detail": emits kPaidTag, orderPaid() telling whether it is paid; an order
    // not read as it stands fails (the payment is unknown).
    void checkPaid();
    // The service's reason for refusing the last payment, said once the order has been
    // found unpaid (a refusal may answer a request QtNetwork sent again after the first
    // went through).
    QString refusal() const { return m_refusal; }
    void setRefusal(const QString &refusal) { m_refusal = refusal; }

private:
    qint64 m_payType;
    QString m_productID;
    QString m_orderID;
    qint64 m_isOrderIDType;
    bool m_orderPaid = false;
    QString m_groupID;
    QString m_failedTag;
    QString m_refusal;
    QString m_balance;
    JQXOrderAddModel m_orderAdd;
    JQXPayOrderModel m_dataModel;
    JQXPaySuccessModel m_paySuccessModel;
    JQXOrderCenterService m_service;
    JQXMyInfoService m_infoService;
};
