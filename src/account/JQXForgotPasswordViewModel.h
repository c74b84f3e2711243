#pragma once

#include "account/JQXLoginService.h"
#include "core/net/BaseViewModel.h"

// The password-reset page's view model. updatedContentSignal carries nil for an
// SMS-code answer and kForgetPwd for a reset answer.
class JQXForgotPasswordViewModel : public BaseViewModel {
    Q_OBJECT
public:
    static inline const QString kForgetPwd = QStringLiteral("forgetPwd");
    static constexpr int kCodePurpose = 4;
    // A reset answer that is not an object arrives on errorSignal as this error.
    static const QString kErrorDomain;

    explicit JQXForgotPasswordViewModel(QObject *parent = nullptr);
    ~JQXForgotPasswordViewModel() override;

    const JQXForgotPasswordModel &forgotModel() const { return m_forgotModel; }
    const JQXOPhoneCodeModel &phoneCode() const { return m_phoneCode; }
    JQXLoginService &service() { return m_service; }

    // Both steps of the SMS-code exchange for {"mobile", "type"}; the second asks
    // with purpose 4.
    void requestMobileCode(const QVariantMap &params);
    // The second step alone, {"mobile", "sign", "type"}.
    void requestMobileCodeSign(const QVariantMap &params);
    // "user/resetpassword" with {"mobile", "verificationCode", "password"}.
    void requestResetPassWord(const QVariantMap &params);

private:
    void phoneCodeArrived(const JQXOPhoneCodeModel &model);

    JQXForgotPasswordModel m_forgotModel;
    JQXOPhoneCodeModel m_phoneCode;
    JQXLoginService m_service;
};
