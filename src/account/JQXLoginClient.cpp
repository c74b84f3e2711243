/*
 * Gives each account endpoint a method that joins host and path, sends the parameters and maps the
 * answer to a model. These calls return observables, while postSigned reports through a delegate
 * instead. No state is kept between calls.
 */
#include "account/JQXLoginClient.h"

#include "core/net/ClientMapping.h"
#include "core/net/Httphelper.h"
#include "core/net/JQXSign.h"
#include "core/session/PushToken.h"
#include "core/session/UUID.h"
#include "kits/Kits.h"
#include "kits/push/PushKit.h"
#include "platform/foundation/Settings.h"

QString JQXLoginClient::url(const char *path) {
    // The two parts are joined as they stand and the paths here have no leading slash, so the host
    // setting has to end with one.
    return platform::Settings::instance().mainHost() + QLatin1String(path);
}

rx::Observable<JQXLoginModel> JQXLoginClient::clientRequestLogin(const QVariantMap &params) {
    return mapping::object<JQXLoginModel>(Httphelper::AFPOST(url("user/login"), params));
}

QString JQXLoginClient::devicePushToken() {
    // The token of this run wins; the push kit is asked only when there is none.
    if (const QString token = PushToken::current(); !token.isEmpty())
        return token;
    return kits::Kits::instance().push().getDeviceId();
}

rx::Observable<JQXLoginModel> JQXLoginClient::clientRequestThirdLogin(const QVariantMap &params) {
    // The service trusts devices by their identity, so this road names the device as
    // the signed one does instead of sending the push token in its place.
    QVariantMap fields = params;
    // Inserting replaces an existing entry, so a "deviceId" or "pushToken" from the caller gives
    // way to this device's own. The caller's map is unchanged, as the work is done on a copy.
    fields.insert(QStringLiteral("deviceId"), UUID::getUUID());
    fields.insert(QStringLiteral("pushToken"), devicePushToken());
    return mapping::object<JQXLoginModel>(Httphelper::AFGET(url("user/oauthlogin"), fields));
}

rx::Observable<JQXRegisteredModel> JQXLoginClient::clientRequestRegistered(const QVariantMap &params) {
    return mapping::object<JQXRegisteredModel>(Httphelper::AFPOST(url("user/register"), params));
}

rx::Observable<JQXRegisteredModel> JQXLoginClient::clientRequestRequestBinddingPhone(const QVariantMap &params) {
    return mapping::object<JQXRegisteredModel>(Httphelper::AFPOST(url("user/bindmobile"), params));
}

rx::Observable<QJsonObject> JQXLoginClient::clientRequestMobileCode(const QVariantMap &params) {
    // Not mapped to a model, unlike its neighbours, so the caller reads the object's fields
    // itself.
    return mapping::raw(Httphelper::AFGET(url("public/getsigncode"), params));
}

rx::Observable<JQXOPhoneCodeModel> JQXLoginClient::clientRequestMobileCodeSign(const QVariantMap &params) {
    return mapping::object<JQXOPhoneCodeModel>(Httphelper::AFGET(url("public/getcode"), params));
}

rx::Observable<JQXForgotPasswordModel> JQXLoginClient::clientRequestResetPassword(const QVariantMap &params) {
    return mapping::object<JQXForgotPasswordModel>(Httphelper::AFPOST(url("user/resetpassword"), params));
}

bool JQXLoginClient::postSigned(const char *path, const QJsonObject &fields, APIRequestDelegate *delegate) {
    const std::optional<QString> sign = JQXSign::signedValue(fields);
    // Returns before a request exists, so the delegate hears nothing and the caller must act on
    // false.
    if (!sign)
        return false;
    auto request = APIRequset::initWithUrl(url(path));
    request->setDelegate(delegate);
    // The fields are not posted as parameters of their own; the signed value is the only one
    // passed.
    request->APIPOSTRequsetWithParameters({{QStringLiteral("sign"), *sign}});
    return true;
}
