/*
 * Sends the ranking request through its own service and names m_rankModel as the member that
 * requestModel fills from the answer.
 */
#include "shake/JQXRankViewModel.h"

#include "core/net/ModelRequest.h"

JQXRankViewModel::JQXRankViewModel(QObject *parent)
    : BaseViewModel(parent), m_service(std::make_unique<JQXShakeService>()) {}

JQXRankViewModel::~JQXRankViewModel() = default;

void JQXRankViewModel::requestRankList(const QVariantMap &params) {
    requestModel(this, m_service->serviceRequestRankList(params), &JQXRankViewModel::m_rankModel);
}
