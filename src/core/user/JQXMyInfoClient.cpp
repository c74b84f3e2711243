/*
 * Turns each user-data call into one HTTP request and maps its answer to a typed stream. A method
 * joins a host from the settings with a fixed path, hands the caller's parameters to the GET or
 * POST helper, and passes the result through a mapping function. The methods share no state, so
 * they can be called in any order. What differs between them is the verb, the host and the
 * mapping, and the mapping decides how refusals and malformed answers reach the subscriber.
 */
#include "core/user/JQXMyInfoClient.h"

#include "core/net/ClientMapping.h"
#include "core/net/Httphelper.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "platform/foundation/Settings.h"

#include <QUrl>

namespace {
QString mainUrl(const char *path) {
    // The path is appended as it is, with no slash added between host and path. The host is read
    // on each call, so a changed setting applies to the next request.
    return platform::Settings::instance().mainHost() + QLatin1String(path);
}
QString communityUrl(const char *path) {
    return platform::Settings::instance().communityHost() + QLatin1String(path);
}
} // namespace

rx::Observable<JQXLogoutModel> JQXMyInfoClient::clientRequestLogout() {
    // The token is read when the method is called, so call this before the stored token is
    // cleared.
    const QVariantMap params{{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}};
    return mapping::object<JQXLogoutModel>(Httphelper::AFPOST(mainUrl("user/logout"), params));
}

rx::Observable<JQXMyInfoModel> JQXMyInfoClient::clientRequestUpdateInfo(const QVariantMap &params,
                                                                        const QList<QImage> &) {
    // Only the parameters are posted, so a new avatar has to be represented in them already.
    return mapping::object<JQXMyInfoModel>(Httphelper::AFPOST(mainUrl("user/update"), params));
}

rx::Observable<JQXBalanceMoney> JQXMyInfoClient::clientSurplusMoney(const QVariantMap &params) {
    return mapping::objectReadOnSuccess<JQXBalanceMoney>(Httphelper::AFGET(mainUrl("user/money"), params));
}

rx::Observable<JQXDrawCodeModel> JQXMyInfoClient::clientRequestDrawCode(const QVariantMap &params) {
    return mapping::object<JQXDrawCodeModel>(Httphelper::AFPOST(mainUrl("trade/withdraw/getbindkey"), params));
}

rx::Observable<JQXDrawMoneySuccessModel> JQXMyInfoClient::clientRequestDrawMoney(const QVariantMap &params) {
    return mapping::object<JQXDrawMoneySuccessModel>(Httphelper::AFPOST(mainUrl("trade/withdraw/apply"), params));
}

rx::Observable<QList<JQXCollectModel>> JQXMyInfoClient::clientRequestCollectList(const QVariantMap &params) {
    // This mapping differs from the plain list used for the draw records: a refusal reaches the
    // error handler instead of looking like a list.
    return mapping::listOrRefusal<JQXCollectModel>(Httphelper::AFGET(mainUrl("collection/list"), params));
}

rx::Observable<JQXDeleteCollectModel> JQXMyInfoClient::clientRequestDeleteCollect(const QVariantMap &params) {
    // Although it deletes, this is a GET, with the parameters chosen by the caller.
    return mapping::objectOrFailure<JQXDeleteCollectModel>(Httphelper::AFGET(mainUrl("collection/del"), params));
}

rx::Observable<QList<JQXDrawRecordModel>> JQXMyInfoClient::clientRequestRecordList(const QVariantMap &params) {
    return mapping::list<JQXDrawRecordModel>(Httphelper::AFGET(mainUrl("advance/record"), params));
}

rx::Observable<JQXPersonalPicsSuccessModel>
JQXMyInfoClient::clientRequestPersonalCommunityPics(const QVariantMap &params) {
    // The topic pictures come from the community host, unlike the other calls here, which use the
    // main host.
    return mapping::object<JQXPersonalPicsSuccessModel>(Httphelper::AFGET(communityUrl("topic/usertopicpics"), params));
}

rx::Observable<JQXMyAccountModel> JQXMyInfoClient::clientRequestPersonalInfo(const QVariantMap &params) {
    return mapping::object<JQXMyAccountModel>(Httphelper::AFGET(mainUrl("user/getuserinfo"), params));
}

rx::Observable<JQXMyPeachModel> JQXMyInfoClient::clientRequestMyPeach(const QVariantMap &params) {
    return mapping::object<JQXMyPeachModel>(Httphelper::AFGET(mainUrl("user/mypeach"), params));
}

rx::Observable<JQXSellPeachModel> JQXMyInfoClient::clientRequestSellPeach(const QVariantMap &params) {
    return mapping::object<JQXSellPeachModel>(Httphelper::AFGET(mainUrl("trade/peach/sellcheck"), params));
}

rx::Observable<QJsonObject> JQXMyInfoClient::clientRequestMobileCode(const QVariantMap &params) {
    // The answer stays raw JSON because JQXPhoneCodeExchange reads the sign, the success state and
    // the refusal message from it.
    return mapping::raw(Httphelper::AFGET(mainUrl("public/getsigncode"), params));
}

rx::Observable<JQXOPhoneCodeModel> JQXMyInfoClient::clientRequestMobileCodeSign(const QVariantMap &params) {
    // In the code exchange, the parameters carry the sign obtained from clientRequestMobileCode()
    // and the same mobile number.
    return mapping::object<JQXOPhoneCodeModel>(Httphelper::AFGET(mainUrl("public/getcode"), params));
}

rx::Observable<JQXSellMyPeach> JQXMyInfoClient::clientRequestSellMyPeach(const QVariantMap &params) {
    return mapping::object<JQXSellMyPeach>(Httphelper::AFPOST(mainUrl("trade/peach/sell"), params));
}

rx::Observable<QList<JQXOrderProvinceModel>> JQXMyInfoClient::clientRequestAllAreaData() {
    return mapping::listOnSuccess<JQXOrderProvinceModel>(Httphelper::AFGET(mainUrl("address/province"), {}));
}

rx::Observable<QList<JQXOrderProvinceModel>> JQXMyInfoClient::clientRequestCityDataForId(const QString &regionId) {
    // The id is escaped so that it cannot add parameters or change the path.
    const QString url = mainUrl("address/region") + QStringLiteral("?regionId=") +
                        QString::fromLatin1(QUrl::toPercentEncoding(regionId));
    // The id is already in the query string, so the parameter map stays empty. An id of "a&b" is
    // sent as "a%26b" and remains a single value.
    return mapping::listOnSuccess<JQXOrderProvinceModel>(Httphelper::AFGET(url, {}));
}
