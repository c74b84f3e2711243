/*
 * Holds the one client behind the shake game and offers five requests on it. Each hands its
 * parameter map to the client unchanged and returns the client's observable as it comes, with no
 * checking or caching on the way.
 */
#pragma once

#include "core/net/LoadDataService.h"
#include "shake/JQXShakeClient.h"

#include <memory>

// Passes the shake game's calls on to its one client.
class JQXShakeService : public LoadDataService {
public:
    JQXShakeService() : m_shakeClient(std::make_unique<JQXShakeClient>()) {}

    // The reference is good only while this service lives, since the client is destroyed with it.
    JQXShakeClient &shakeClient() { return *m_shakeClient; }

    rx::Observable<JQXProvinceModel> serviceRequestLocation(const QVariantMap &params) {
        return m_shakeClient->clientRequestLocation(params);
    }
    rx::Observable<JQXShakeBoxInfoModel> serviceRequestBoxInfo(const QVariantMap &params) {
        return m_shakeClient->clientRequestBoxInfo(params);
    }
    rx::Observable<JQXShakeBoxNumberModel> serviceRequestBoxNumber(const QVariantMap &params) {
        return m_shakeClient->clientRequestBoxNumber(params);
    }
    rx::Observable<JQXShakeRankModel> serviceRequestRankList(const QVariantMap &params) {
        return m_shakeClient->clientRequestRankList(params);
    }
    rx::Observable<JQXShakeBoxModel> serviceRequestBoxMoney(const QVariantMap &params) {
        return m_shakeClient->clientRequestBoxMoney(params);
    }

private:
    std::unique_ptr<JQXShakeClient> m_shakeClient;
};
