/*
 * Turns the reset page's requests into stored models plus a signal. Each answer is saved before
 * updatedContentSignal fires, because the page reads phoneCode() or forgotModel() from inside its
 * handler.
 */
#include "account/JQXForgotPasswordViewModel.h"

const QString JQXForgotPasswordViewModel::kErrorDomain = QStringLiteral("JQXForgotPasswordViewModel");

JQXForgotPasswordViewModel::JQXForgotPasswordViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXForgotPasswordViewModel::~JQXForgotPasswordViewModel() = default;

void JQXForgotPasswordViewModel::requestMobileCode(const QVariantMap &params) {
    // Only "mobile" and "type" are read from the parameters; the second step's purpose is fixed by
    // kCodePurpose.
    request<JQXOPhoneCodeModel, JQXForgotPasswordViewModel>(
        JQXLoginService::serviceRequestPhoneCode(params, kCodePurpose), this,
        [](JQXForgotPasswordViewModel *self, const JQXOPhoneCodeModel &model) { self->phoneCodeArrived(model); });
}

void JQXForgotPasswordViewModel::requestMobileCodeSign(const QVariantMap &params) {
    request<JQXOPhoneCodeModel, JQXForgotPasswordViewModel>(
        m_service.serviceRequestMobileCodeSign(params), this,
        [](JQXForgotPasswordViewModel *self, const JQXOPhoneCodeModel &model) { self->phoneCodeArrived(model); });
}

void JQXForgotPasswordViewModel::phoneCodeArrived(const JQXOPhoneCodeModel &model) {
    // An unmapped code answer is dropped without a signal, and the previous m_phoneCode stays.
    if (!model.mapped)
        return;
    m_phoneCode = model;
    // The null value marks a code answer, as opposed to kForgetPwd.
    updatedContentSignal().onNext(QVariant());
}

void JQXForgotPasswordViewModel::requestResetPassWord(const QVariantMap &params) {
    request<JQXForgotPasswordModel, JQXForgotPasswordViewModel>(
        m_service.serviceRequestResetPassword(params), this,
        [](JQXForgotPasswordViewModel *self, const JQXForgotPasswordModel &model) {
            // Leaves m_forgotModel as it was; the empty message means listeners have only the
            // domain and code 1 to go by.
            if (!model.mapped) {
                // The page waits under its overlay: a failure, not silence.
                self->errorSignal().onNext(rx::Error{kErrorDomain, 1, QString()});
                return;
            }
            self->m_forgotModel = model;
            self->updatedContentSignal().onNext(kForgetPwd);
        });
}
