/*
 * Runs the gate's two logins along one path: request takes the service call with this object as
 * its receiver, and loginArrived keeps the answer and signals the page.
 */
#include "account/JQXStartLoginViewModel.h"

JQXStartLoginViewModel::JQXStartLoginViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXStartLoginViewModel::~JQXStartLoginViewModel() = default;

void JQXStartLoginViewModel::requestLogin(const QVariantMap &params, bool isSaveInfo) {
    request<JQXLoginModel, JQXStartLoginViewModel>(
        m_loginService->serviceRequestLogin(params, isSaveInfo), this,
        [](JQXStartLoginViewModel *self, const JQXLoginModel &answer) { self->loginArrived(answer); });
}

void JQXStartLoginViewModel::requestThirdLogin(const QVariantMap &params) {
    request<JQXLoginModel, JQXStartLoginViewModel>(
        m_loginService->serviceRequestThirdLogin(params), this,
        [](JQXStartLoginViewModel *self, const JQXLoginModel &answer) { self->loginArrived(answer); });
}

void JQXStartLoginViewModel::loginArrived(const JQXLoginModel &answer) {
    // Stored before the signal goes out: the signal carries no value, so a subscriber reads the
    // answer from loginModel().
    m_loginModel = answer;
    updatedContentSignal().onNext(QVariant());
}
