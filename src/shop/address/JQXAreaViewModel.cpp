/*
 * Starts the three region requests of the area chooser, giving each the list member its answer
 * belongs in and the tag that names the level.
 */
#include "shop/address/JQXAreaViewModel.h"

#include "shop/address/RegionRequest.h"

JQXAreaViewModel::JQXAreaViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXAreaViewModel::~JQXAreaViewModel() = default;

void JQXAreaViewModel::requestAllAreaInfo() {
    requestRegionList(this, m_service.serviceRequestAllAreaData(), &JQXAreaViewModel::m_provinceArray, kCenterProvince);
}

void JQXAreaViewModel::requestCityInfoForId(const QString &provinceId) {
    requestRegionList(this, m_service.serviceRequestCityDataForId(provinceId), &JQXAreaViewModel::m_cityArray,
                      kCenterCity);
}

// Districts come from the same service call as cities, here with a city's id; only the target list
// and tag differ.
void JQXAreaViewModel::requestAreaInfoForId(const QString &cityId) {
    requestRegionList(this, m_service.serviceRequestCityDataForId(cityId), &JQXAreaViewModel::m_countryArray,
                      kCenterCountry);
}
