#pragma once

#include "core/net/BaseViewModel.h"
#include "shop/data/JQXLogisticModel.h"
#include "shop/data/JQXOrderCenterService.h"
#include "shop/data/JQXOrderDetailModel.h"

// The trace of one order's shipment, asked for by its carrier and waybill number.
class JQXLogisticViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXLogisticViewModel(const JQXOrderDetailModel &order = {}, QObject *parent = nullptr);
    ~JQXLogisticViewModel() override;

    const JQXLogisticModel &dataModel() const { return m_dataModel; }

    // "express/info"; false, with nothing sent, without a token, carrier or waybill.
    // Emits nil when the trace arrives.
    bool requestOrderLogistic();

    // "未知", "未知", "在途中", "签收", "问题件" by state; anything else "未知".
    static QString stateWord(const QString &state);

private:
    QString m_expresscompanyid;
    QString m_logisticsId;
    JQXLogisticModel m_dataModel;
    JQXOrderCenterService m_service;
};
