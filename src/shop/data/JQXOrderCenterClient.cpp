/*
 * Turns the shop's requests into HTTP calls and their answers into typed streams. A method joins a
 * fixed path to a host, passes the caller's parameters on untouched, and lets a mapping function
 * convert the answer to the model type it names. Most calls are GET requests on the main host
 * through getObject or getList; placing and paying an order use POST, and the region lists go
 * through JQXMyInfoClient. The class keeps no state, so its methods may be called in any order.
 */
#include "shop/data/JQXOrderCenterClient.h"

#include "core/net/ClientMapping.h"
#include "core/net/Httphelper.h"
#include "core/user/JQXMyInfoClient.h"
#include "platform/foundation/Settings.h"

namespace {

// Host and path are joined with nothing between them. The paths here have no leading slash, so the
// host setting has to end with one.
QString mainUrl(const char *path) {
    return platform::Settings::instance().mainHost() + QLatin1String(path);
}

// T appears only in the result, so it cannot be deduced and each caller has to name its model.
template <typename T> rx::Observable<T> getObject(const char *path, const QVariantMap &params) {
    return mapping::object<T>(Httphelper::AFGET(mainUrl(path), params));
}

// With listOnSuccess a refused answer comes out as an empty list, so a subscriber cannot tell it
// from a list without entries. Use listOrRefusal, as the order list does, where that difference
// matters.
template <typename T> rx::Observable<QList<T>> getList(const char *path, const QVariantMap &params) {
    return mapping::listOnSuccess<T>(Httphelper::AFGET(mainUrl(path), params));
}

} // namespace

rx::Observable<QList<JQXOrderMyAddressModel>>
JQXOrderCenterClient::clientRequestMyAddressList(const QVariantMap &params) {
    return getList<JQXOrderMyAddressModel>("address/addresslist", params);
}

rx::Observable<JQXDeleteAddressModel> JQXOrderCenterClient::clientRequestDeleteAddress(const QVariantMap &params) {
    return getObject<JQXDeleteAddressModel>("address/del", params);
}

// The region lists are the same calls the user's own data makes: no token, and the
// region id escaped into the URL.
rx::Observable<QList<JQXOrderProvinceModel>> JQXOrderCenterClient::clientRequestAllAreaData() {
    // The temporary client is destroyed when this statement ends, so the stream it returns must
    // not depend on that object.
    return JQXMyInfoClient().clientRequestAllAreaData();
}

rx::Observable<QList<JQXOrderProvinceModel>> JQXOrderCenterClient::clientRequestCityDataForId(const QString &regionId) {
    return JQXMyInfoClient().clientRequestCityDataForId(regionId);
}

rx::Observable<JQXAddressSuccessModel> JQXOrderCenterClient::clientRequestAddAddress(const QVariantMap &params) {
    return getObject<JQXAddressSuccessModel>("address/add", params);
}

rx::Observable<JQXAddressSuccessModel> JQXOrderCenterClient::clientRequestEditAddress(const QVariantMap &params) {
    return getObject<JQXAddressSuccessModel>("address/update", params);
}

// A list that cannot be read fails, as a refusal does: the page keeps what it showed
// rather than saying the user has no orders.
rx::Observable<QList<JQXMyOrderModel>> JQXOrderCenterClient::clientRequestAllMyOrderList(const QVariantMap &params) {
    return mapping::listOrRefusal<JQXMyOrderModel>(Httphelper::AFGET(mainUrl("order/getorders"), params));
}

rx::Observable<Ordernum> JQXOrderCenterClient::clientRequestOrderNum(const QVariantMap &params) {
    return getObject<Ordernum>("group/allnum", params);
}

rx::Observable<JQXOrderAddModel> JQXOrderCenterClient::clientRequestOrderAdd(const QVariantMap &params) {
    // Placing an order is a POST, so it cannot go through getObject, which issues a GET.
    return mapping::object<JQXOrderAddModel>(Httphelper::AFPOST(mainUrl("order/add"), params));
}

rx::Observable<JQXPaySuccessModel> JQXOrderCenterClient::clientRequestTradePay(const QVariantMap &params) {
    // mainUrl would give the wrong host here: payment goes to the shop host, and so the URL is put
    // together by hand.
    const QString url = platform::Settings::instance().shopHost() + QLatin1String("trade/pay");
    return mapping::object<JQXPaySuccessModel>(Httphelper::AFPOST(url, params));
}

rx::Observable<JQXForgotPasswordModel> JQXOrderCenterClient::clientRequestOrderUpdate(const QVariantMap &params) {
    return getObject<JQXForgotPasswordModel>("order/update", params);
}

rx::Observable<JQXForgotPasswordModel> JQXOrderCenterClient::clientRequestOrderCancel(const QVariantMap &params) {
    return getObject<JQXForgotPasswordModel>("order/cancel", params);
}

rx::Observable<QList<JQXMyCustomerMode>> JQXOrderCenterClient::clientRequestMyCustomerList(const QVariantMap &params) {
    return getList<JQXMyCustomerMode>("group/groups", params);
}

// Cancels a group-buy record on the server and shares its answer model with the order update and
// cancel calls.
rx::Observable<JQXForgotPasswordModel> JQXOrderCenterClient::clientRequestMyCustomerDel(const QVariantMap &params) {
    return getObject<JQXForgotPasswordModel>("group/cancelgroups", params);
}

rx::Observable<JQXPayOrderModel> JQXOrderCenterClient::clientRequestPayOrder(const QVariantMap &params) {
    return getObject<JQXPayOrderModel>("product/topay", params);
}

rx::Observable<JQXOrderDetailModel> JQXOrderCenterClient::clientRequestOrderDetail(const QVariantMap &params) {
    return getObject<JQXOrderDetailModel>("order/detail", params);
}

rx::Observable<JQXLogisticModel> JQXOrderCenterClient::clientRequestOrderLogistic(const QVariantMap &params) {
    return getObject<JQXLogisticModel>("express/info", params);
}

rx::Observable<JQXGroupDetailModel> JQXOrderCenterClient::clientRequestGroupDetail(const QVariantMap &params) {
    return getObject<JQXGroupDetailModel>("group/detail", params);
}
