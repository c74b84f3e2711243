#pragma once

#include "core/net/BaseViewModel.h"
#include "shop/data/JQXOrderCenterService.h"
#include "shop/data/JQXOrderDetailModel.h"

// One order's detail and the confirmation of its receipt. `eType` is the finished
// flag: 1 for a received or closed order, else 0; it picks the page title.
class JQXOrderDetailViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kUpdateTag = QStringLiteral("OrderCenterOrderDetailUpdate");

    explicit JQXOrderDetailViewModel(qint64 type = 0, const QString &orderID = QString(), QObject *parent = nullptr);
    ~JQXOrderDetailViewModel() override;

    QString orderID() const { return m_orderID; }
    qint64 eType() const { return m_eType; }
    const JQXOrderDetailModel &dataModel() const { return m_dataModel; }
    const JQXForgotPasswordModel &orderUpdateModel() const { return m_orderUpdateModel; }

    // "order/detail" for orderID(); emits nil when it arrives.
    void requestOrderDetail();
    // "order/update" with status "4" for the loaded order, only while it awaits
    // receipt; false, with nothing sent, otherwise. Emits kUpdateTag.
    bool requestReceipt();

    // The words of the detail page by the order's state.
    static QString statusWord(const QString &status);
    // The state line of an order: its status word, or "拼团中" while its group is open.
    static QString stateWord(const JQXOrderDetailModel &order);
    // The page's title: where the order stands ("订单详情" before it is known).
    static QString title(const JQXOrderDetailModel &order);
    static bool awaitsReceipt(const QString &status);
    static bool belongsToGroup(const QString &groupId);
    // "￥50.00(微信支付)": unit price × quantity, counted in cents.
    static QString totalText(const JQXOrderDetailModel &order);

private:
    QString m_orderID;
    qint64 m_eType;
    JQXOrderDetailModel m_dataModel;
    JQXForgotPasswordModel m_orderUpdateModel;
    JQXOrderCenterService m_service;
};
