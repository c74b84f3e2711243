#pragma once

#include "platform/rx/Observable.h"
#include "shake/JQXShakeModels.h"

#include <QVariantMap>

// The shake game's calls on the main API host. Each sends the caller's parameters as
// they are and maps an object answer, whatever its code, to the model; any other
// answer becomes an empty (unmapped) model, which no view model accepts.
class JQXShakeClient {
public:
    // POST "user/location".
    rx::Observable<JQXProvinceModel> clientRequestLocation(const QVariantMap &params);
    // POST "packet/getbox" (signed).
    rx::Observable<JQXShakeBoxInfoModel> clientRequestBoxInfo(const QVariantMap &params);
    // GET "packet/packetcount".
    rx::Observable<JQXShakeBoxNumberModel> clientRequestBoxNumber(const QVariantMap &params);
    // GET "packet/packetsort".
    rx::Observable<JQXShakeRankModel> clientRequestRankList(const QVariantMap &params);
    // POST "packet/getpeach" (signed).
    rx::Observable<JQXShakeBoxModel> clientRequestBoxMoney(const QVariantMap &params);

    // The main API host followed by the path.
    static QString url(const char *path);
};
