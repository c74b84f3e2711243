/*
 * Pairs each endpoint path with an HTTP method and the model its answer is mapped to; the requests
 * differ in nothing else. Every request builds its address through url() and hands the resulting
 * observable to the caller, with no state kept between calls.
 */
#include "shake/JQXShakeClient.h"

#include "core/net/ClientMapping.h"
#include "core/net/Httphelper.h"
#include "platform/foundation/Settings.h"

// Host and path are joined as they stand, with no slash added; the paths passed here begin without
// one.
QString JQXShakeClient::url(const char *path) {
    return platform::Settings::instance().mainHost() + QLatin1String(path);
}

rx::Observable<JQXProvinceModel> JQXShakeClient::clientRequestLocation(const QVariantMap &params) {
    return mapping::object<JQXProvinceModel>(Httphelper::AFPOST(url("user/location"), params));
}

rx::Observable<JQXShakeBoxInfoModel> JQXShakeClient::clientRequestBoxInfo(const QVariantMap &params) {
    return mapping::object<JQXShakeBoxInfoModel>(Httphelper::AFPOST(url("packet/getbox"), params));
}

rx::Observable<JQXShakeBoxNumberModel> JQXShakeClient::clientRequestBoxNumber(const QVariantMap &params) {
    return mapping::object<JQXShakeBoxNumberModel>(Httphelper::AFGET(url("packet/packetcount"), params));
}

rx::Observable<JQXShakeRankModel> JQXShakeClient::clientRequestRankList(const QVariantMap &params) {
    return mapping::object<JQXShakeRankModel>(Httphelper::AFGET(url("packet/packetsort"), params));
}

rx::Observable<JQXShakeBoxModel> JQXShakeClient::clientRequestBoxMoney(const QVariantMap &params) {
    return mapping::object<JQXShakeBoxModel>(Httphelper::AFPOST(url("packet/getpeach"), params));
}
