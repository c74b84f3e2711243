#pragma once

#include "core/net/PagedViewModel.h"
#include "shop/data/JQXMyOrderModel.h"
#include "shop/data/JQXOrderCenterService.h"

// The user's orders, ten to a page, filtered by state (`eType` 0 all, 1 unpaid,
// 3 awaiting receipt, 4 finished). Receipt and cancelling act on the order they were
// asked for, found again by its number when the answer comes, so a reload in between
// never changes another card.
class JQXMyOrderViewModel : public PagedViewModel<JQXMyOrderModel> {
    Q_OBJECT
public:
    static inline const QString kUpdateTag = QStringLiteral("OrderCenterOrderUpdate");
    static inline const QString kCancelTag = QStringLiteral("OrderCenterOrderCancel");

    explicit JQXMyOrderViewModel(qint64 type = 0, QObject *parent = nullptr);
    ~JQXMyOrderViewModel() override;

    qint64 eType() const { return m_eType; }
    const JQXForgotPasswordModel &orderUpdateModel() const { return m_orderUpdateModel; }
    const JQXForgotPasswordModel &orderCancelModel() const { return m_orderCancelModel; }

    // "order/update" with status "4"; on success the order turns finished in the list of
    // all orders and leaves the list of orders awaiting receipt. Emits kUpdateTag.
    void requestOrderUpdate(const QString &orderId);
    // "order/cancel"; on success the order leaves the list. Emits kCancelTag.
    void requestOrderCancel(const QString &orderId);

    // The index of the order of that number, or -1.
    qsizetype indexOfOrder(const QString &orderId) const;

protected:
    rx::Observable<QList<JQXMyOrderModel>> pageStream(int pageNumber, int pageSize) override;

private:
    qint64 m_eType;
    JQXForgotPasswordModel m_orderUpdateModel;
    JQXForgotPasswordModel m_orderCancelModel;
    JQXOrderCenterService m_service;
};
