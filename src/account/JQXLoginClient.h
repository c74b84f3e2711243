#pragma once

#include "account/JQXRegisteredModel.h"
#include "core/models/JQXForgotPasswordModel.h"
#include "core/models/JQXOPhoneCodeModel.h"
#include "core/net/APIRequset.h"
#include "core/session/JQXLoginModel.h"
#include "platform/rx/Observable.h"

#include <QJsonObject>
#include <QVariantMap>

// The account calls of the main API host. Each sends the caller's parameters as they
// are (the request layer adds "source") and maps an object answer, whatever its code,
// to the model; any other answer becomes an empty (unmapped) model, as a value.
class JQXLoginClient {
public:
    // POST "user/login": the signed form, or registration's plain fields.
    rx::Observable<JQXLoginModel> clientRequestLogin(const QVariantMap &params);
    // GET "user/oauthlogin": the plain partner-account fields; "deviceId" and
    // "pushToken" are this device's, as on the signed road.
    rx::Observable<JQXLoginModel> clientRequestThirdLogin(const QVariantMap &params);
    // POST "user/register".
    rx::Observable<JQXRegisteredModel> clientRequestRegistered(const QVariantMap &params);
    // POST "user/bindmobile".
    rx::Observable<JQXRegisteredModel> clientRequestRequestBinddingPhone(const QVariantMap &params);
    // GET "public/getsigncode": the answer object itself.
    rx::Observable<QJsonObject> clientRequestMobileCode(const QVariantMap &params);
    // GET "public/getcode".
    rx::Observable<JQXOPhoneCodeModel> clientRequestMobileCodeSign(const QVariantMap &params);
    // POST "user/resetpassword".
    rx::Observable<JQXForgotPasswordModel> clientRequestResetPassword(const QVariantMap &params);

    // The main API host followed by the path.
    static QString url(const char *path);
    // What the login and check calls send as "pushToken": this run's PushToken (the
    // application delegate's), else the push channel's device id, else the empty text.
    static QString devicePushToken();

    // POSTs the single form field "sign" over `fields` to the main API host's `path`
    // through a request object that reports to `delegate`. False, with nothing sent,
    // when the signing key setting is unusable.
    static bool postSigned(const char *path, const QJsonObject &fields, APIRequestDelegate *delegate);
};
