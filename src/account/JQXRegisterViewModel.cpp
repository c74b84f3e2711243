/*
 * Sends the account requests for the registration and binding pages and keeps the latest readable
 * answer of each kind. They all take the same path: the login service gives an observable,
 * request() passes its value to a callback, and the callback stores the model before it signals
 * the page with a tag. Registration and binding share one stored model and the empty tag, while
 * the login and the SMS code have their own. An answer that could not be mapped is not stored, so
 * an earlier one stays in place.
 */
#include "account/JQXRegisterViewModel.h"

#include "core/net/JsonMap.h"

namespace {
// The code type for the second step of the exchange; the first step's "type" comes in with the
// caller's parameters.
constexpr int kRegisterPurpose = 1;
}

const QString JQXRegisterViewModel::kErrorDomain = QStringLiteral("JQXRegisterViewModel");

void JQXRegisterViewModel::unreadableAnswer() {
    // The page waits for an answer under its loading overlay: tell it, as for a
    // failed request, rather than leave it waiting.
    errorSignal().onNext(rx::Error{kErrorDomain, kUnreadableAnswer, QString()});
}

JQXRegisterViewModel::JQXRegisterViewModel(QObject *parent) : BaseViewModel(parent) {}

JQXRegisterViewModel::~JQXRegisterViewModel() = default;

void JQXRegisterViewModel::requestRegistered(const QVariantMap &params) {
    // The callback captures nothing and reaches the view model only through the `self` that
    // request() hands it.
    request<JQXRegisteredModel, JQXRegisterViewModel>(m_loginService.serviceRequestRegistered(params), this,
                                                      [](JQXRegisterViewModel *self, const JQXRegisteredModel &model) {
                                                          if (!model.mapped)
                                                              return self->unreadableAnswer();
                                                          // Stored before the signal, because the page reads
                                                          // registeredModel() from inside its handler. A
                                                          // refused registration is stored and signalled too;
                                                          // the page judges it by isSuccess().
                                                          self->m_registeredModel = model;
                                                          self->updatedContentSignal().onNext(QVariant());
                                                      });
}

void JQXRegisterViewModel::requestLogin(const QVariantMap &params, bool isSaveInfo) {
    // Nothing is saved here: the service has written the session or held the answer before this
    // callback runs, so the page can present a check as soon as the signal arrives.
    request<JQXLoginModel, JQXRegisterViewModel>(m_loginService.serviceRequestLogin(params, isSaveInfo), this,
                                                 [](JQXRegisterViewModel *self, const JQXLoginModel &model) {
                                                     if (!model.mapped)
                                                         return self->unreadableAnswer();
                                                     // Any mapped answer counts as content, so a wrong
                                                     // password arrives here as well and the page has to
                                                     // look at the code.
                                                     self->m_loginModel = model;
                                                     self->updatedContentSignal().onNext(kRegisterLogin);
                                                 });
}

void JQXRegisterViewModel::requestMobileCode(const QVariantMap &params) {
    requestPhoneCode(JQXLoginService::serviceRequestPhoneCode(params, kRegisterPurpose));
}

// For a caller that picks both types itself, where requestMobileCode() fixes the second at 1.
void JQXRegisterViewModel::requestPhoneCode(const QString &mobile, std::optional<int> signType, int codeType) {
    requestPhoneCode(JQXLoginService::serviceRequestPhoneCode(mobile, signType, codeType));
}

// Both ways into the two-step exchange end here, and the model that arrives is the second step's
// answer.
void JQXRegisterViewModel::requestPhoneCode(const rx::Observable<JQXOPhoneCodeModel> &exchange) {
    request<JQXOPhoneCodeModel, JQXRegisterViewModel>(
        exchange, this,
        [](JQXRegisterViewModel *self, const JQXOPhoneCodeModel &model) { self->phoneCodeArrived(model); });
}

// One request on its own, without the first step. Its answer goes into the same stored model under
// the same tag as the full exchange, so a page cannot tell the two apart by the tag.
void JQXRegisterViewModel::requestMobileCodeSign(const QVariantMap &params) {
    request<JQXOPhoneCodeModel, JQXRegisterViewModel>(
        m_loginService.serviceRequestMobileCodeSign(params), this,
        [](JQXRegisterViewModel *self, const JQXOPhoneCodeModel &model) { self->phoneCodeArrived(model); });
}

void JQXRegisterViewModel::phoneCodeArrived(const JQXOPhoneCodeModel &model) {
    if (!model.mapped)
        return;
    m_phoneCode = model;
    updatedContentSignal().onNext(kRegisterCode);
}

void JQXRegisterViewModel::requestBinddingPhone(const QVariantMap &params) {
    request<JQXRegisteredModel, JQXRegisterViewModel>(m_loginService.serviceRequestBinddingPhone(params), this,
                                                      [](JQXRegisterViewModel *self, const JQXRegisteredModel &model) {
                                                          if (!model.mapped)
                                                              return self->unreadableAnswer();
                                                          // Overwrites the result of an earlier registration
                                                          // made through the same view model.
                                                          self->m_registeredModel = model;
                                                          self->updatedContentSignal().onNext(QVariant());
                                                      });
}
