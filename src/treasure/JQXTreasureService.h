/*
 * Forwards five requests one for one to a client it creates and owns. It returns the client's
 * observable unchanged and adds no parameters or error handling, so refusals and failures reach
 * the subscriber just as the client reports them.
 */
#pragma once

#include "core/net/LoadDataService.h"
#include "treasure/JQXTreasureClient.h"

#include <memory>

// Passes the treasure boxes' calls on to its one client.
class JQXTreasureService : public LoadDataService {
public:
    // The client is made together with the service, which is why the calls below use it without a
    // null test.
    JQXTreasureService() : m_client(std::make_unique<JQXTreasureClient>()) {}

    // The reference is valid only while the service lives.
    JQXTreasureClient &client() { return *m_client; }

    rx::Observable<QList<JQXTreasureModel>> serviceRequestBoxList(const QVariantMap &params) {
        return m_client->clientRequestBoxList(params);
    }
    rx::Observable<JQXBoxInfoModel> serviceRequestBoxInfo(const QVariantMap &params) {
        return m_client->clientRequestBoxInfo(params);
    }
    rx::Observable<JQXTreasureBoxInfoModel> serviceRequestGetMoney(const QVariantMap &params) {
        return m_client->clientRequestGetMoney(params);
    }
    rx::Observable<JQXTreasureGoldEggModel> serviceRequestApply(const QVariantMap &params) {
        return m_client->clientRequestApply(params);
    }
    rx::Observable<JQXTreasureBoxInfoModel> serviceRequestCollectBox(const QVariantMap &params) {
        return m_client->clientRequestCollectBox(params);
    }

private:
    std::unique_ptr<JQXTreasureClient> m_client;
};
