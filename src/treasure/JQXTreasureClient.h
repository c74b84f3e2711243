#pragma once

#include "platform/rx/Observable.h"
#include "treasure/JQXTreasureModels.h"

#include <QVariantMap>

// The treasure boxes' calls on the main API host. Each sends the caller's parameters
// as they are. An object answer becomes its model whatever its code; the list fails
// as a refusal (with the service's message) unless its code is 10000; an answer that
// is no JSON object fails (mapping::objectOrFailure, mapping::listOrRefusal).
class JQXTreasureClient {
public:
    // GET "packet/mypacket".
    rx::Observable<QList<JQXTreasureModel>> clientRequestBoxList(const QVariantMap &params);
    // GET "packet/detail".
    rx::Observable<JQXBoxInfoModel> clientRequestBoxInfo(const QVariantMap &params);
    // POST "packet/addpeach" (signed).
    rx::Observable<JQXTreasureBoxInfoModel> clientRequestGetMoney(const QVariantMap &params);
    // GET "coupon/add".
    rx::Observable<JQXTreasureGoldEggModel> clientRequestApply(const QVariantMap &params);
    // GET "collection/add".
    rx::Observable<JQXTreasureBoxInfoModel> clientRequestCollectBox(const QVariantMap &params);
};
