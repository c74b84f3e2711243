#pragma once

#include "kits/im/IMKit.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace kits {

// Test double: keeps every sign-in and lets the test answer it.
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
        loggedIn = false;
        reportLogout();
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
    // Signed in as `personId` at once, without the kit's start-up requests.
    void signInAs(const QString &personId) {
        loggedIn = true;
        person = personId;
    }

    bool preLoginAnswer = true;
    QStringList preLogins;
    int loginCalls = 0;
    int logoutCalls = 0;
    bool loggedIn = false;
    QString person;
    std::function<IMLoginInfo()> provider;
    std::function<void(const rx::Error &)> pendingLogin;
};

// Test double of the line to the service: keeps every request until the test answers
// it (or answers at once what autoAnswers holds) and injects the service's events.
class FakeIMChannel : public IMChannel {
public:
    struct Request {
        QString op;
        QJsonObject args;
        Reply reply;
        bool answered = false;
    };

    void request(const QString &op, const QJsonObject &args, Reply reply) override;
    bool isOpen() const override { return open; }

    // Answers the oldest unanswered request of `op` now; false when there is none.
    bool answer(const QString &op, const QJsonObject &result = {});
    bool fail(const QString &op, int code, const QString &message = QString());
    // Every unanswered request of `op` fails (or all when `op` is empty).
    void failAll(const QString &op = QString(), int code = kIMErrorCutOff);
    void inject(const QJsonObject &event) { deliverEvent(event); }

    int count(const QString &op) const;
    int pendingCount(const QString &op) const;
    // The arguments of the latest request of `op`.
    QJsonObject lastArgs(const QString &op) const;
    QStringList ops() const;

    bool open = true;
    QList<Request> requests;
    // Answers the oldest unanswered request of `op`.
    bool reply(const QString &op, const QJsonObject &result, const rx::Error &error);
    QHash<QString, QJsonObject> autoAnswers;
};

class FakeIMService : public IMService {
public:
    FakeIMService();

    void setLogEnabled(bool enabled) override { logEnabled = enabled; }
    void setEnvironment(int e) override { environment = e; }
    int currentEnvironment() const override { return environment; }
    rx::Error syncInit(const QString &appKey) override;
    std::shared_ptr<IMKit> kitForApp() override { return kit; }

    FakeIMLoginService &login() const { return *m_login; }
    FakeIMChannel &channel() const { return *m_channel; }
    // The kit object, also before a start answered it.
    IMKit &preparedKit() const { return *m_prepared; }

    // Add-contact requests the kit received, oldest first, until the test answers them.
    struct ContactAdd {
        QString personId;
        QString introduction;
        IMContactService::AddReply completion;
    };
    QList<ContactAdd> &contactAdds() const { return *m_contactAdds; }
    // Answers the request at `index` (0 added, 2 failed, other: sent), a refusal with
    // the service's words when given.
    void answerContactAdd(int index, int result, const QString &message = QString());

    // What the next start answers.
    int startCode = kIMStartOk;
    QStringList startedWithKeys;
    bool logEnabled = true;
    int environment = 0;
    std::shared_ptr<IMKit> kit;

private:
    FakeIMLoginService *m_login = nullptr; // owned by the kit object
    FakeIMChannel *m_channel = nullptr;    // owned by the kit object
    // Shared with the kit's handler, which may outlive this double.
    std::shared_ptr<QList<ContactAdd>> m_contactAdds = std::make_shared<QList<ContactAdd>>();
    std::shared_ptr<IMKit> m_prepared;
};

} // namespace kits
