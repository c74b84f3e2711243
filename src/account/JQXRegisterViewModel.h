#pragma once

#include "account/JQXLoginService.h"
#include "core/net/BaseViewModel.h"

#include <optional>

// The registration page's view model. Its SMS-code command also serves the
// new-device page, and the phone-binding page listens to its error stream.
// updatedContentSignal carries nil for a registration or binding answer, kRegisterLogin
// for a login answer and kRegisterCode for an SMS-code answer.
class JQXRegisterViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kRegisterLogin = QStringLiteral("registerLogin");
    static inline const QString kRegisterCode = QStringLiteral("registerCode");
    // A registration, login or binding answer that is not an object arrives on
    // errorSignal as this error.
    static const QString kErrorDomain;
    enum ErrorCode { kUnreadableAnswer = 1 };

    explicit JQXRegisterViewModel(QObject *parent = nullptr);
    ~JQXRegisterViewModel() override;

    const JQXOPhoneCodeModel &phoneCode() const { return m_phoneCode; }
    const JQXLoginModel &loginModel() const { return m_loginModel; }
    const JQXRegisteredModel &registeredModel() const { return m_registeredModel; }
    JQXLoginService &loginService() { return m_loginService; }

    // "user/register" with "uname", "mobile", "passwd", "code".
    void requestRegistered(const QVariantMap &params);
    // "user/login" with the plain fields; the service writes the session.
    void requestLogin(const QVariantMap &params, bool isSaveInfo);
    // Both steps of the SMS-code exchange for {"mobile", "type"}; the second step
    // always asks with purpose 1.
    void requestMobileCode(const QVariantMap &params);
    // The second step alone, {"mobile", "sign", "type"}.
    void requestMobileCodeSign(const QVariantMap &params);
    void requestBinddingPhone(const QVariantMap &params);
    // The exchange with the purposes given: without `signType` the first step sends
    // "mobile" alone. Both steps ask for `mobile`, whatever the page's field holds by
    // the time the first answer arrives.
    void requestPhoneCode(const QString &mobile, std::optional<int> signType, int codeType);

private:
    void unreadableAnswer();
    void requestPhoneCode(const rx::Observable<JQXOPhoneCodeModel> &exchange);
    void phoneCodeArrived(const JQXOPhoneCodeModel &model);

    JQXOPhoneCodeModel m_phoneCode;
    JQXLoginModel m_loginModel;
    JQXRegisteredModel m_registeredModel;
    JQXLoginService m_loginService;
};
