/*
 * Passes the request for the number of new boxes unchanged to a client that each service owns, so
 * the reference from tabbarClient() is good only while the service lives.
 */
#pragma once

#include "core/net/LoadDataService.h"
#include "core/user/JQXTabbarClient.h"

#include <memory>

class JQXTabbarService : public LoadDataService {
public:
    JQXTabbarService() : m_tabbarClient(std::make_unique<JQXTabbarClient>()) {}

    JQXTabbarClient &tabbarClient() { return *m_tabbarClient; }

    rx::Observable<JQXBoxNumberModel> serviceRequestGetBoxTotalNumber(const QVariantMap &params) {
        return m_tabbarClient->clientRequestGetBoxTotalNumber(params);
    }

private:
    std::unique_ptr<JQXTabbarClient> m_tabbarClient;
};
