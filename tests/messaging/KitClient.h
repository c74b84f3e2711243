#pragma once

#include "ServerTest.h"

#include "kits/im/LocalIMService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QJsonObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace messaging_test {

// One program's messaging kit against the fixture's stand-in service.
class KitClient {
public:
    KitClient();
    ~KitClient();

    kits::IMKit &kit() { return *m_kit; }
    const std::shared_ptr<kits::IMKit> &sharedKit() const { return m_kit; }
    kits::LocalIMService &service() { return *m_service; }
    // Signs in and waits for the answer; the error (code 0 on success).
    rx::Error signIn(const QString &account, const QString &password);
    void signOut();

    // The conversation with a person or tribe (made when absent).
    kits::IMConversationPtr withPerson(const QString &account);
    kits::IMConversationPtr withTribe(const QString &tribeId);
    // Sends and waits for the service's answer.
    rx::Error send(const kits::IMConversationPtr &c, const kits::IMMessageBody &body);
    // Waits for a request of the kit to answer.
    template <typename Fn> rx::Error wait(Fn start) {
        std::optional<rx::Error> result;
        start([&](const rx::Error &e) { result = e; });
        test::waitUntil([&] { return result.has_value(); });
        return result.value_or(kits::imError(-1, QStringLiteral("no answer")));
    }

    QList<int> statuses;

private:
    std::unique_ptr<kits::LocalIMService> m_service;
    std::shared_ptr<kits::IMKit> m_kit;
};

// The messaging password the service keeps for a seeded account ("yunduo10001").
QString messagingPasswordOf(server::StandInServer &server, const QString &account);
// A client signed in as that account, its start-up answers in.
std::unique_ptr<KitClient> signedInClient(server::StandInServer &server, const QString &account);

// The road fixture: the stand-in service and the demo accounts' messaging passwords.
class MessagingRoad : public test::ServerTest {
protected:
    // The messaging password the service keeps for a seeded account ("yunduo10001").
    QString passwordOf(const QString &account);
    // A client signed in as that account.
    std::unique_ptr<KitClient> signedIn(const QString &account);
    // Until the condition holds or the wait gives up.
    static bool settle(const std::function<bool()> &pred) { return test::waitUntil(pred); }
};

// The program itself against the stand-in: the shared facade on the local kit, signed
// in as 山城小桃 (with the program's own session of 13800138000), and a window whose
// root is a navigation controller.
class ProgramRoad : public MessagingRoad {
protected:
    void SetUp() override;
    void TearDown() override;
    void animate() { advance(ui::ViewController::kTransitionMs + 10); }

    std::unique_ptr<ui::Window> window;
    QPointer<ui::NavigationController> nav;
};

inline const QString kXiaotao = QStringLiteral("yunduo10001"); // 山城小桃, 13800138000
inline const QString kAmei = QStringLiteral("yunduo10002");    // 蓉城阿妹
inline const QString kXihu = QStringLiteral("yunduo10003");    // 西湖边的风
inline const QString kYehang = QStringLiteral("yunduo10007");  // 珠江夜航

} // namespace messaging_test
