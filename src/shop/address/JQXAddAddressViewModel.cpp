#include "shop/address/JQXAddAddressViewModel.h"

#include "shop/address/RegionRequest.h"

JQXAddAddressViewModel::JQXAddAddressViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXAddAddressViewModel::JQXAddAddressViewModel(qint64 eType, const JQXOrderMyAddressModel &model, QObject *parent)
    : BaseViewModel(parent), m_eType(eType), m_sModel(model) {}

JQXAddAddressViewModel::~JQXAddAddressViewModel() = default;

void JQXAddAddressViewModel::requestAllAreaData() {
    requestRegionList(this, m_service.serviceRequestAllAreaData(), &JQXAddAddressViewModel::m_provinceArray, kProvince);
}

void JQXAddAddressViewModel::requestCityDataForId(const QString &provinceId) {
    requestRegionList(this, m_service.serviceRequestCityDataForId(provinceId), &JQXAddAddressViewModel::m_cityArray,
                      kCity);
}

void JQXAddAddressViewModel::requestAreaDataForId(const QString &cityId) {
    requestRegionList(this, m_service.serviceRequestCityDataForId(cityId), &JQXAddAddressViewModel::m_areaArray, kArea);
}

void JQXAddAddressViewModel::requestAddAddress(const QVariantMap &params) {
    requestSave(m_service.serviceRequestAddAddress(params), kAddAddress);
}

void JQXAddAddressViewModel::requestEditAddress(const QVariantMap &params) {
    requestSave(m_service.serviceRequestEditAddress(params), kEditAddress);
}

void JQXAddAddressViewModel::requestSave(const rx::Observable<JQXAddressSuccessModel> &stream, const QString &tag) {
    request<JQXAddressSuccessModel, JQXAddAddressViewModel>(
        stream, this, [tag](JQXAddAddressViewModel *self, const JQXAddressSuccessModel &answer) {
            self->m_successModel = answer;
            self->updatedContentSignal().onNext(tag);
        });
}
