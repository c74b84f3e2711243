#include "treasure/JQXTreasureBoxInfoViewModel.h"

#include "core/net/ModelRequest.h"

JQXTreasureBoxInfoViewModel::JQXTreasureBoxInfoViewModel(QObject *parent) : BaseViewModel(parent) {}
JQXTreasureBoxInfoViewModel::~JQXTreasureBoxInfoViewModel() = default;

void JQXTreasureBoxInfoViewModel::requestBoxInfo(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestBoxInfo(params), &JQXTreasureBoxInfoViewModel::m_dataModel,
                 QVariant(kBoxInfoTag));
}

void JQXTreasureBoxInfoViewModel::requestCollectBox(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestCollectBox(params), &JQXTreasureBoxInfoViewModel::m_boxInfoModel,
                 QVariant(kCollectTag));
}

void JQXTreasureBoxInfoViewModel::requestApply(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestApply(params), &JQXTreasureBoxInfoViewModel::m_goldEggModel,
                 QVariant(kApplyTag));
}

void JQXTreasureBoxInfoViewModel::requestGetMoney(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestGetMoney(params), &JQXTreasureBoxInfoViewModel::m_boxInfoModel);
}

JQXNewBoxInfoViewModel::JQXNewBoxInfoViewModel(QObject *parent) : BaseViewModel(parent) {}
JQXNewBoxInfoViewModel::~JQXNewBoxInfoViewModel() = default;

void JQXNewBoxInfoViewModel::requestCollectBox(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestCollectBox(params), &JQXNewBoxInfoViewModel::m_boxInfoModel);
}

JQXGoldEggViewModel::JQXGoldEggViewModel(QObject *parent) : BaseViewModel(parent) {}
JQXGoldEggViewModel::~JQXGoldEggViewModel() = default;

void JQXGoldEggViewModel::requestApply(const QVariantMap &params) {
    requestModel(this, m_service.serviceRequestApply(params), &JQXGoldEggViewModel::m_goldEggModel);
}
