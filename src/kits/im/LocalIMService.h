#pragma once

#include "kits/common/AnswerLater.h"
#include "kits/im/IMKit.h"

#include <optional>

namespace kits {

// Signs in on this machine alone: an account is accepted when its id and password are
// non-empty, unless a failure was injected.
class LocalIMLoginService : public IMLoginService {
public:
    bool preLogin(const QString &personId) override;
    void setLoginInfoProvider(std::function<IMLoginInfo()> provider) override { m_provider = std::move(provider); }
    void asyncLogin(std::function<void(const rx::Error &)> completion) override;
    void asyncLogout(std::function<void()> completion) override;
    bool isCurrentLogined() const override { return !m_person.isEmpty(); }
    QString currentPersonId() const override { return m_person; }

    // Every sign-in fails with this code until cleared (nullopt).
    void setInjectedFailure(std::optional<int> code) { m_failure = code; }

private:
    std::function<IMLoginInfo()> m_provider;
    std::optional<int> m_failure;
    QString m_person;
    platform::LifeToken m_life;
};

class LocalIMService : public IMService {
public:
    void setLogEnabled(bool enabled) override { m_logEnabled = enabled; }
    void setEnvironment(int environment) override;
    rx::Error syncInit(const QString &appKey) override;
    std::shared_ptr<IMKit> kitForApp() override { return m_kit; }

    LocalIMLoginService *localLogin() const { return m_login; }
    // Hands a remote-notification payload that names a conversation to the push handlers.
    void handlePushPayload(const QVariantMap &payload, bool launching, int applicationState);

private:
    bool m_logEnabled = true;
    int m_environment = 1;
    std::shared_ptr<IMKit> m_kit;
    LocalIMLoginService *m_login = nullptr; // owned by m_kit
};

} // namespace kits
