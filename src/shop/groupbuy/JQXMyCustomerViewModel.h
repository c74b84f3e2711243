#pragma once

#include "core/net/PagedViewModel.h"
#include "shop/data/JQXMyCustomerMode.h"
#include "shop/data/JQXOrderCenterService.h"

// My group-buy records, ten a page, and cancelling an unpaid one.
class JQXMyCustomerViewModel : public PagedViewModel<JQXMyCustomerMode> {
    Q_OBJECT
public:
    static inline const QString kDeleteTag = QStringLiteral("orderCenterDelete");

    explicit JQXMyCustomerViewModel(QObject *parent = nullptr) : PagedViewModel(10, parent) {}

    // "group/cancelgroups" for the record of that group. A success removes that record,
    // found by its id when the answer comes (nothing when it has gone); the answer is
    // kept and announced with kDeleteTag. An answer that is not a JSON object ends the
    // wait as a failure.
    void requestDeleteGroup(const QString &groupId);
    const JQXForgotPasswordModel &deleteModel() const { return m_deleteModel; }
    // The row the last successful cancel removed, or -1.
    int removedRow() const { return m_removedRow; }

protected:
    rx::Observable<QList<JQXMyCustomerMode>> pageStream(int pageNumber, int pageSize) override;

private:
    JQXOrderCenterService m_service;
    JQXForgotPasswordModel m_deleteModel;
    int m_removedRow = -1;
};
