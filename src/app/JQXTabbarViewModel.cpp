/*
 * Asks the service for the box count and names m_boxNumberModel as the place for the answer, where
 * the tab bar controller reads it.
 */
#include "app/JQXTabbarViewModel.h"

#include "core/net/ModelRequest.h"

JQXTabbarViewModel::JQXTabbarViewModel(QObject *parent)
    : BaseViewModel(parent), m_service(std::make_unique<JQXTabbarService>()) {}

JQXTabbarViewModel::~JQXTabbarViewModel() = default;

void JQXTabbarViewModel::requestGetBoxTotalNumber(const QVariantMap &params) {
    requestModel(this, m_service->serviceRequestGetBoxTotalNumber(params), &JQXTabbarViewModel::m_boxNumberModel);
}
