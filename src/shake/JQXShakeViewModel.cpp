/*
 * Each of the four calls ties one service stream to a model slot and a tag through requestModel,
 * and returns nothing itself. A caller waits for the tag and then reads the slot through its
 * getter, so a repeated call puts its answer in the same slot.
 */
#include "shake/JQXShakeViewModel.h"

#include "core/net/ModelRequest.h"
#include "core/user/JQXTabbarService.h"

JQXShakeViewModel::JQXShakeViewModel(QObject *parent)
    : BaseViewModel(parent), m_service(std::make_unique<JQXShakeService>()) {}

JQXShakeViewModel::~JQXShakeViewModel() = default;

void JQXShakeViewModel::requestLocation(const QVariantMap &params) {
    requestModel(this, m_service->serviceRequestLocation(params), &JQXShakeViewModel::m_provinceModel,
                 QVariant(kLocationTag));
}

void JQXShakeViewModel::requestBoxInfo(const QVariantMap &params) {
    requestModel(this, m_service->serviceRequestBoxInfo(params), &JQXShakeViewModel::m_boxInfoModel,
                 QVariant(kBoxInfoTag));
}

void JQXShakeViewModel::requestBoxNumber(const QVariantMap &params) {
    requestModel(this, m_service->serviceRequestBoxNumber(params), &JQXShakeViewModel::m_boxNumberModel,
                 QVariant(kBoxNumberTag));
}

void JQXShakeViewModel::requestGetBoxTotalNumber(const QVariantMap &params) {
    // A service of its own per call: the stream it answers does not need it afterwards.
    JQXTabbarService tabbar;
    // The unread count has its own slot, apart from m_boxNumberModel, so neither count overwrites
    // the other.
    requestModel(this, tabbar.serviceRequestGetBoxTotalNumber(params), &JQXShakeViewModel::m_boxNumberModel1,
                 QVariant(kBoxUnReadNumTag));
}
