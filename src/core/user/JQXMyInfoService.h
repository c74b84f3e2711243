/*
 * Forwards user-data calls from view models to a client that the service owns. Parameters and
 * returned streams pass through unchanged, so request building, mapping and failure rules all
 * belong to the client. A change to a call's signature has to be made in both classes.
 */
#pragma once

#include "core/net/LoadDataService.h"
#include "core/user/JQXMyInfoClient.h"

#include <memory>

// The user-data calls as the view models reach them; each answers its client's stream.
class JQXMyInfoService : public LoadDataService {
public:
    // The client is created with the service, so the forwarding methods need no null check.
    JQXMyInfoService() : m_client(std::make_unique<JQXMyInfoClient>()) {}

    // The reference is valid only as long as this service lives.
    JQXMyInfoClient &client() { return *m_client; }

    rx::Observable<JQXLogoutModel> serviceRequestLogout() { return m_client->clientRequestLogout(); }
    // The pictures are passed on, but the client does not send them; upload them first and put the
    // result in the parameters.
    rx::Observable<JQXMyInfoModel> serviceRequestUpdateInfo(const QVariantMap &params, const QList<QImage> &images) {
        return m_client->clientRequestUpdateInfo(params, images);
    }
    rx::Observable<JQXBalanceMoney> serviceSurplusMoney(const QVariantMap &params) {
        return m_client->clientSurplusMoney(params);
    }
    rx::Observable<JQXDrawCodeModel> serviceRequestDrawCode(const QVariantMap &params) {
        return m_client->clientRequestDrawCode(params);
    }
    rx::Observable<JQXDrawMoneySuccessModel> serviceRequestDrawMoney(const QVariantMap &params) {
        return m_client->clientRequestDrawMoney(params);
    }
    // A refused list request arrives as an error, so subscribers need an error handler to show its
    // message.
    rx::Observable<QList<JQXCollectModel>> serviceRequestCollectList(const QVariantMap &params) {
        return m_client->clientRequestCollectList(params);
    }
    rx::Observable<JQXDeleteCollectModel> serviceRequestDeleteCollect(const QVariantMap &params) {
        return m_client->clientRequestDeleteCollect(params);
    }
    rx::Observable<QList<JQXDrawRecordModel>> serviceRequestRecordList(const QVariantMap &params) {
        return m_client->clientRequestRecordList(params);
    }
    // The shorter name leads to the client's community call, which uses a different host from the
    // rest.
    rx::Observable<JQXPersonalPicsSuccessModel> serviceRequestPersonalPics(const QVariantMap &params) {
        return m_client->clientRequestPersonalCommunityPics(params);
    }
    rx::Observable<JQXMyAccountModel> serviceRequestPersonalInfo(const QVariantMap &params) {
        return m_client->clientRequestPersonalInfo(params);
    }
    rx::Observable<JQXMyPeachModel> serviceRequestMyPeach(const QVariantMap &params) {
        return m_client->clientRequestMyPeach(params);
    }
    rx::Observable<JQXSellPeachModel> serviceRequestSellPeach(const QVariantMap &params) {
        return m_client->clientRequestSellPeach(params);
    }
    // Has the shape of JQXPhoneCodeExchange::SignStep, so a view model can pass it as the first
    // step.
    rx::Observable<QJsonObject> serviceRequestMobileCode(const QVariantMap &params) {
        return m_client->clientRequestMobileCode(params);
    }
    // Matches JQXPhoneCodeExchange::CodeStep, the second step, which needs the sign from the
    // first.
    rx::Observable<JQXOPhoneCodeModel> serviceRequestMobileCodeSign(const QVariantMap &params) {
        return m_client->clientRequestMobileCodeSign(params);
    }
    rx::Observable<JQXSellMyPeach> serviceRequestSellMyPeach(const QVariantMap &params) {
        return m_client->clientRequestSellMyPeach(params);
    }
    rx::Observable<QList<JQXOrderProvinceModel>> serviceRequestAllAreaData() {
        return m_client->clientRequestAllAreaData();
    }
    rx::Observable<QList<JQXOrderProvinceModel>> serviceRequestCityDataForId(const QString &regionId) {
        return m_client->clientRequestCityDataForId(regionId);
    }

private:
    // Sole ownership makes the service non-copyable.
    std::unique_ptr<JQXMyInfoClient> m_client;
};
