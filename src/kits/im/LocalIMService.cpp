#include "kits/im/LocalIMService.h"

#include "platform/foundation/Logging.h"

namespace kits {

bool LocalIMLoginService::preLogin(const QString &personId) {
    return !personId.isEmpty();
}

void LocalIMLoginService::asyncLogin(std::function<void(const rx::Error &)> completion) {
    reportConnectionStatus(kIMStatusConnecting);
    answerLater(m_life, [this, completion = std::move(completion)] {
        const IMLoginInfo info = m_provider ? m_provider() : IMLoginInfo{};
        rx::Error error;
        if (!info.success || info.loginId.isEmpty() || info.password.isEmpty())
            error = {kIMLoginErrorDomain, kIMLoginErrorEmptyCredentials, QStringLiteral("no credentials")};
        else if (m_failure)
            error = {kIMLoginErrorDomain, *m_failure, QStringLiteral("refused")};
        if (error.code == 0) {
            m_person = info.loginId;
            qCDebug(lcKits) << "im: signed in";
            reportConnectionStatus(kIMStatusLoginCompleted);
        } else {
            m_person.clear();
            qCDebug(lcKits) << "im: sign-in failed with code" << error.code;
            reportConnectionStatus(kIMStatusNoConnection);
        }
        if (completion)
            completion(error);
    });
}

void LocalIMLoginService::asyncLogout(std::function<void()> completion) {
    answerLater(m_life, [this, completion = std::move(completion)] {
        const bool wasSignedIn = !m_person.isEmpty();
        m_person.clear();
        if (wasSignedIn)
            reportConnectionStatus(kIMStatusNoConnection);
        if (completion)
            completion();
    });
}

void LocalIMService::setEnvironment(int environment) {
    m_environment = environment;
}

rx::Error LocalIMService::syncInit(const QString &appKey) {
    if (m_kit)
        return {QStringLiteral("kits.im"), kIMStartAlreadyStarted, QStringLiteral("already started")};
    if (appKey.isEmpty()) {
        qCWarning(lcKits) << "im: no application key for environment" << m_environment;
        return {QStringLiteral("kits.im"), kIMStartNoAppKey, QStringLiteral("no application key")};
    }
    auto login = std::make_unique<LocalIMLoginService>();
    m_login = login.get();
    m_kit = std::make_shared<IMKit>(std::move(login));
    if (m_logEnabled)
        qCDebug(lcKits) << "im: started in environment" << m_environment;
    return {};
}

void LocalIMService::handlePushPayload(const QVariantMap &payload, bool launching, int applicationState) {
    const IMPushResult result = IMPushService::fromPayload(payload, launching, applicationState);
    if (result.conversationClass != IMConversationClass::None)
        pushService().deliver(result);
}

} // namespace kits
