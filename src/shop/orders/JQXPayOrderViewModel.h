#pragma once

#include "core/net/BaseViewModel.h"

#include <QString>

// The pay-order page's view model: what is to be paid. For now it holds what its openers
// give it; the requests of the page come with the orders and payment work.
class JQXPayOrderViewModel : public BaseViewModel {
    Q_OBJECT
public:
    // The purchase pay type.
    enum PayType { kGroupPurchase = 0, kSinglePurchase = 1 };

    explicit JQXPayOrderViewModel(QObject *parent = nullptr) : BaseViewModel(parent) {}
    // `isOrderIDType` 1: the page creates the order first (the order id is not kept);
    // 0: it pays the given order.
    JQXPayOrderViewModel(int payType, const QString &productID, const QString &orderID, int isOrderIDType,
                         QObject *parent = nullptr)
        : BaseViewModel(parent), m_payType(payType), m_productID(productID),
          m_orderID(isOrderIDType == 0 ? orderID : QString()), m_isOrderIDType(isOrderIDType) {}

    int payType() const { return m_payType; }
    QString productID() const { return m_productID; }
    QString orderID() const { return m_orderID; }
    int isOrderIDType() const { return m_isOrderIDType; }
    void setIsOrderIDType(int type) { m_isOrderIDType = type; }

private:
    int m_payType = kGroupPurchase;
    QString m_productID;
    QString m_orderID;
    int m_isOrderIDType = 0;
};
