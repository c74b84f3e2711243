/*
 * Sends the two product GETs to the shop host and maps their answers: the list through a mapping
 * that depends on success, the detail through one that keeps the whole answer.
 */
#include "shop/data/JQXHomeTownClient.h"

#include "core/net/ClientMapping.h"
#include "core/net/Httphelper.h"
#include "platform/foundation/Settings.h"

namespace {

// Reads the host setting on each call.
QString shopUrl(const char *path) {
    return platform::Settings::instance().shopHost() + QLatin1String(path);
}

} // namespace

rx::Observable<QList<JQXHomeTownGoodsModel>> JQXHomeTownClient::clientRequestGoodsList(const QVariantMap &params) {
    return mapping::listOnSuccess<JQXHomeTownGoodsModel>(Httphelper::AFGET(shopUrl("product/products"), params));
}

rx::Observable<JQXTasteDetailModel> JQXHomeTownClient::clientRequestGoodsDetail(const QVariantMap &params) {
    return mapping::objectReadOnSuccess<JQXTasteDetailModel>(Httphelper::AFGET(shopUrl("product/detail"), params));
}
