#pragma once

#include "account/JQXLoginClient.h"
#include "core/net/LoadDataService.h"

#include <memory>
#include <optional>

// The account calls as the view models reach them. A login answer with code 10000
// becomes the stored session before any subscriber sees it, unless it still asks for
// the phone binding or the new-device check: that answer stays with JQXPendingLogin
// until the check succeeds, so an unfinished check never leaves a session behind.
class JQXLoginService : public LoadDataService {
public:
    JQXLoginService();
    ~JQXLoginService() override;

    JQXLoginClient &loginClient() { return *m_loginClient; }

    // With `isSaveInfo` the answer's mobile is remembered as the account, else the
    // remembered account is forgotten.
    rx::Observable<JQXLoginModel> serviceRequestLogin(const QVariantMap &params, bool isSaveInfo);
    rx::Observable<JQXLoginModel> serviceRequestThirdLogin(const QVariantMap &params);
    rx::Observable<JQXRegisteredModel> serviceRequestRegistered(const QVariantMap &params);
    rx::Observable<JQXRegisteredModel> serviceRequestBinddingPhone(const QVariantMap &params);
    rx::Observable<QJsonObject> serviceRequestMobileCode(const QVariantMap &params);
    rx::Observable<JQXOPhoneCodeModel> serviceRequestMobileCodeSign(const QVariantMap &params);
    rx::Observable<JQXForgotPasswordModel> serviceRequestResetPassword(const QVariantMap &params);

    // Both steps of the SMS-code exchange: the first with "mobile" (and "type" when
    // `signType` is given), the second for the same number with `codeType`. Emits the
    // second step's answer; a refused first step or a failed step is an error.
    static rx::Observable<JQXOPhoneCodeModel> serviceRequestPhoneCode(const QString &mobile,
                                                                      std::optional<int> signType, int codeType);
    // The same from the first step's parameters {"mobile", "type" (optional)}.
    static rx::Observable<JQXOPhoneCodeModel> serviceRequestPhoneCode(const QVariantMap &firstStep, int codeType);

    // What the login roads do with a login answer: a finished login (code 10000, no
    // check asked for) is written as the session and the account remembered (or
    // forgotten); an answer that asks for a check is only held. Answers whether the
    // session was written.
    static bool saveLoginAnswer(const JQXLoginModel &answer, bool isSaveInfo);

private:
    std::unique_ptr<JQXLoginClient> m_loginClient;
};
