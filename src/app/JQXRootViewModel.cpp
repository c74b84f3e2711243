/*
 * Pairs each service call with the member that takes its answer; requestModel does the rest.
 */
#include "app/JQXRootViewModel.h"

#include "core/net/ModelRequest.h"

JQXRootViewModel::JQXRootViewModel(QObject *parent)
    : BaseViewModel(parent), m_rootService(std::make_unique<JQXRootService>()) {}

JQXRootViewModel::~JQXRootViewModel() = default;

void JQXRootViewModel::checkVersion(const QVariantMap &params) {
    requestModel(this, m_rootService->serviceCheckVersion(params), &JQXRootViewModel::m_rootModel);
}

void JQXRootViewModel::getAdvArr(const QVariantMap &params) {
    // The tag lets a listener tell this answer from that of checkVersion, which passes none.
    requestModel(this, m_rootService->serviceGetAdvArr(params), &JQXRootViewModel::m_advModel, QVariant(kAdvPicsTag));
}
