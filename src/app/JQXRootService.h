/*
 * Stands between the view model and the client: each service call passes its parameters on
 * unchanged and returns the client's observable as it is.
 */
#pragma once

#include "app/JQXRootClient.h"
#include "core/net/LoadDataService.h"

#include <memory>

class JQXRootService : public LoadDataService {
public:
    JQXRootService() : m_rootClient(std::make_unique<JQXRootClient>()) {}

    /* The reference holds only as long as this service, which owns the client. */
    JQXRootClient &rootClient() { return *m_rootClient; }

    rx::Observable<JQXRootModel> serviceCheckVersion(const QVariantMap &params) {
        return m_rootClient->clientRequestCheckVersion(params);
    }
    rx::Observable<JQXAdvModel> serviceGetAdvArr(const QVariantMap &params) {
        return m_rootClient->clientRequestGetAdvArr(params);
    }

private:
    std::unique_ptr<JQXRootClient> m_rootClient;
};
