#pragma once

#include "core/net/BaseViewModel.h"
#include "shop/data/JQXDeleteAddressModel.h"
#include "shop/data/JQXOrderCenterService.h"
#include "shop/data/JQXOrderMyAddressModel.h"

#include <QList>

// The address list's data: the user's addresses in the service's order and the answer
// of the last deletion. A list answer emits nil, a deletion answer the tag
// kOrderCenterDelete; a deletion answer that is no model at all fails like the network.
class JQXMyAddressViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kOrderCenterDelete = QStringLiteral("orderCenterDelete");
    // 1: manage (a tap edits), 0: choose (a tap hands the address to the opener).
    enum Kind : qint64 { kChoose = 0, kManage = 1 };

    explicit JQXMyAddressViewModel(QObject *parent = nullptr);
    explicit JQXMyAddressViewModel(qint64 type, QObject *parent = nullptr);
    ~JQXMyAddressViewModel() override;

    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }
    QList<JQXOrderMyAddressModel> &myAddressArray() { return m_myAddressArray; }
    const JQXDeleteAddressModel &deleteModel() const { return m_deleteModel; }
    JQXOrderCenterService &service() { return m_service; }

    // {"token"}. Only the answer to the latest request counts.
    void requestMyAddressList(const QVariantMap &params);
    // {"token", "ids"}.
    void requestDeleteAddress(const QVariantMap &params);

private:
    qint64 m_type = kChoose;
    QList<JQXOrderMyAddressModel> m_myAddressArray;
    JQXDeleteAddressModel m_deleteModel;
    JQXOrderCenterService m_service;
    quint64 m_listGeneration = 0;
};
