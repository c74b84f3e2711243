/*
 * Builds each treasure-box request by joining the main host to a fixed path, then maps the answer
 * to a typed model. The list goes through listOrRefusal. The other four calls go through
 * objectOrFailure, so a refused one still arrives as a model and the subscriber has to check its
 * code.
 */
#include "treasure/JQXTreasureClient.h"

#include "core/net/ClientMapping.h"
#include "core/net/Httphelper.h"
#include "platform/foundation/Settings.h"

namespace {
// Nothing is put between the two parts, so the separating slash has to come from mainHost().
QString url(const char *path) {
    return platform::Settings::instance().mainHost() + QLatin1String(path);
}
} // namespace

rx::Observable<QList<JQXTreasureModel>> JQXTreasureClient::clientRequestBoxList(const QVariantMap &params) {
    return mapping::listOrRefusal<JQXTreasureModel>(Httphelper::AFGET(url("packet/mypacket"), params));
}

rx::Observable<JQXBoxInfoModel> JQXTreasureClient::clientRequestBoxInfo(const QVariantMap &params) {
    return mapping::objectOrFailure<JQXBoxInfoModel>(Httphelper::AFGET(url("packet/detail"), params));
}

rx::Observable<JQXTreasureBoxInfoModel> JQXTreasureClient::clientRequestGetMoney(const QVariantMap &params) {
    return mapping::objectOrFailure<JQXTreasureBoxInfoModel>(Httphelper::AFPOST(url("packet/addpeach"), params));
}

rx::Observable<JQXTreasureGoldEggModel> JQXTreasureClient::clientRequestApply(const QVariantMap &params) {
    return mapping::objectOrFailure<JQXTreasureGoldEggModel>(Httphelper::AFGET(url("coupon/add"), params));
}

rx::Observable<JQXTreasureBoxInfoModel> JQXTreasureClient::clientRequestCollectBox(const QVariantMap &params) {
    return mapping::objectOrFailure<JQXTreasureBoxInfoModel>(Httphelper::AFGET(url("collection/add"), params));
}
