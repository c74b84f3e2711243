/*
 * Puts the goods client behind the service interface, returning the client's observables as they
 * are, with no state besides the client.
 */
#pragma once

#include "core/net/LoadDataService.h"
#include "shop/data/JQXHomeTownClient.h"

// The goods service: hands each call to its client unchanged.
class JQXHomeTownService : public LoadDataService {
public:
    rx::Observable<QList<JQXHomeTownGoodsModel>> serviceRequestGoodsList(const QVariantMap &params) {
        return m_client.clientRequestGoodsList(params);
    }
    rx::Observable<JQXTasteDetailModel> serviceRequestGoodsDetail(const QVariantMap &params) {
        return m_client.clientRequestGoodsDetail(params);
    }
    // The reference is to a member, so it is valid only while the service lives.
    JQXHomeTownClient &client() { return m_client; }

private:
    JQXHomeTownClient m_client;
};
