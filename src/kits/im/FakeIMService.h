#pragma once

#include "kits/im/IMKit.h"

#include <QList>
#include <QStringList>

namespace kits {

// Test double: keeps every request and lets the test answer it.
class FakeIMLoginService : public IMLoginService {
public:
    bool preLogin(const QString &personId) override {
        preLogins << personId;
        return preLoginAnswer;
    }
    void setLoginInfoProvider(std::function<IMLoginInfo()> p) override { provider = std::move(p); }
    void asyncLogin(std::function<void(const rx::Error &)> completion) override {
        ++loginCalls;
        pendingLogin = std::move(completion);
    }
    void asyncLogout(std::function<void()> completion) override {
        ++logoutCalls;
        if (completion)
            completion();
    }
    bool isCurrentLogined() const override { return loggedIn; }
    QString currentPersonId() const override { return loggedIn ? person : QString(); }

    // Answers the pending sign-in; code 0 means success.
    void completeLogin(const rx::Error &error = {});
    // What the provider answers now, as the kit would ask during a sign-in.
    IMLoginInfo askProvider() const { return provider ? provider() : IMLoginInfo{}; }
    void reportStatus(int status) { reportConnectionStatus(status); }

    bool preLoginAnswer = true;
    QStringList preLogins;
    int loginCalls = 0;
    int logoutCalls = 0;
    bool loggedIn = false;
    QString person;
    std::function<IMLoginInfo()> provider;
    std::function<void(const rx::Error &)> pendingLogin;
};

class FakeIMService : public IMService {
public:
    void setLogEnabled(bool enabled) override { logEnabled = enabled; }
    void setEnvironment(int e) override { environment = e; }
    rx::Error syncInit(const QString &appKey) override;
    std::shared_ptr<IMKit> kitForApp() override { return kit; }

    FakeIMLoginService &login() const { return *m_login; }

    // Add-contact requests the kit received, oldest first, until the test answers them.
    struct ContactAdd {
        QString personId;
        QString introduction;
        IMContactService::AddAnswer completion;
    };
    QList<ContactAdd> &contactAdds() const { return *m_contactAdds; }
    // Answers the request at `index` (0 added, 2 failed, other: sent).
    void answerContactAdd(int index, int result);

    // What the next start answers.
    int startCode = kIMStartOk;
    QStringList startedWithKeys;
    bool logEnabled = true;
    int environment = 0;
    std::shared_ptr<IMKit> kit;

    FakeIMService();

private:
    FakeIMLoginService *m_login = nullptr; // owned by the kit object
    // Shared with the kit's handler, which may outlive this double.
    std::shared_ptr<QList<ContactAdd>> m_contactAdds = std::make_shared<QList<ContactAdd>>();
    std::shared_ptr<IMKit> m_prepared;
};

} // namespace kits
