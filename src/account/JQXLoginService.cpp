/*
 * Sits between the view models and JQXLoginClient. Most calls are passed straight on; the two
 * logins also store or hold their answer on the way, and the phone-code calls chain two requests
 * into one stream.
 */
#include "account/JQXLoginService.h"

#include "account/JQXPendingLogin.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/user/JQXPhoneCodeExchange.h"

JQXLoginService::JQXLoginService() : m_loginClient(std::make_unique<JQXLoginClient>()) {}

JQXLoginService::~JQXLoginService() = default;

// True only when the session was saved. False covers both a refused or unmapped answer and one
// held for a further check, so it does not by itself mean that the login failed.
bool JQXLoginService::saveLoginAnswer(const JQXLoginModel &answer, bool isSaveInfo) {
    if (!answer.mapped || answer.code != 10000)
        return false;
    // Tested before anything is stored: an account that still needs a check goes to
    // JQXPendingLogin and leaves the saved session alone.
    if (JQXPendingLogin::needsCheck(answer)) {
        JQXPendingLogin::shared().hold(answer);
        return false;
    }
    auto &store = JQXUserInfoManagerShared::sharedInstance();
    store.loginSuccessfulSaveData(answer);
    // Without isSaveInfo the remembered entry is removed, not merely left as it was.
    if (isSaveInfo)
        store.loginSaveAmount(answer.mobile);
    else
        store.removeAmount();
    return true;
}

rx::Observable<JQXLoginModel> JQXLoginService::serviceRequestLogin(const QVariantMap &params, bool isSaveInfo) {
    // The step runs as the answer passes through and ignores the returned bool; subscribers
    // receive the same answer even when it was held or refused.
    return m_loginClient->clientRequestLogin(params).doOnNext(
        [isSaveInfo](const JQXLoginModel &answer) { saveLoginAnswer(answer, isSaveInfo); });
}

rx::Observable<JQXLoginModel> JQXLoginService::serviceRequestThirdLogin(const QVariantMap &params) {
    // This road has no choice to pass on, so a saved login always records the mobile.
    return m_loginClient->clientRequestThirdLogin(params).doOnNext(
        [](const JQXLoginModel &answer) { saveLoginAnswer(answer, true); });
}

rx::Observable<JQXRegisteredModel> JQXLoginService::serviceRequestRegistered(const QVariantMap &params) {
    return m_loginClient->clientRequestRegistered(params);
}

rx::Observable<JQXRegisteredModel> JQXLoginService::serviceRequestBinddingPhone(const QVariantMap &params) {
    return m_loginClient->clientRequestRequestBinddingPhone(params);
}

rx::Observable<QJsonObject> JQXLoginService::serviceRequestMobileCode(const QVariantMap &params) {
    return m_loginClient->clientRequestMobileCode(params);
}

rx::Observable<JQXOPhoneCodeModel> JQXLoginService::serviceRequestMobileCodeSign(const QVariantMap &params) {
    return m_loginClient->clientRequestMobileCodeSign(params);
}

rx::Observable<JQXForgotPasswordModel> JQXLoginService::serviceRequestResetPassword(const QVariantMap &params) {
    return m_loginClient->clientRequestResetPassword(params);
}

rx::Observable<JQXOPhoneCodeModel> JQXLoginService::serviceRequestPhoneCode(const QString &mobile,
                                                                            std::optional<int> signType, int codeType) {
    // The second step runs after the first answer: the steps share a service that
    // lives as long as the stream.
    auto service = std::make_shared<JQXLoginService>();
    // Both callbacks hold the shared pointer, so the service is released only when the last of
    // them is gone.
    return JQXPhoneCodeExchange::request(
        [service](const QVariantMap &p) { return service->serviceRequestMobileCode(p); },
        [service](const QVariantMap &p) { return service->serviceRequestMobileCodeSign(p); }, mobile, signType,
        codeType);
}

rx::Observable<JQXOPhoneCodeModel> JQXLoginService::serviceRequestPhoneCode(const QVariantMap &firstStep,
                                                                            int codeType) {
    // A missing "type" stays distinct from zero: {"mobile", "type": 4} gives 4, while a map with
    // only "mobile" gives nullopt.
    const QVariant type = firstStep.value(QStringLiteral("type"));
    return serviceRequestPhoneCode(firstStep.value(QStringLiteral("mobile")).toString(),
                                   type.isValid() ? std::optional<int>(type.toInt()) : std::nullopt, codeType);
}
