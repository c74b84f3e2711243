#pragma once

#include "AppTest.h"
#include "UiTest.h"

#include "kits/Kits.h"
#include "kits/im/FakeIMService.h"
#include "messaging/SPKitFacade.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace messaging_test {

inline const QString kMe = QStringLiteral("yunduo10001");

// The messaging pages against the fake kit: the shared facade started on it and signed
// in as kMe, a window whose root is a navigation controller, a virtual clock.
class MessagingUiTest : public test::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    kits::IMKit &kit() { return *SPKitFacade::sharedInstance().imKit(); }
    kits::FakeIMChannel &channel() { return fakes.im->channel(); }
    ui::NavigationController *nav() { return m_nav; }
    ui::Window *window() { return m_window.get(); }

    // Pushes a page without animation and lets it load and appear.
    void show(ui::ViewController *page);
    // Lets animations end and queued work run.
    void settle() { advance(ui::ViewController::kTransitionMs + 10); }
    template <typename T> T *top() { return qobject_cast<T *>(m_nav ? m_nav->topViewController() : nullptr); }
    // What the presented controller (or its navigation controller's root) is.
    ui::ViewController *presented() const;

    // The person page is on top, for that account, entry kind and friendship.
    void expectPersonPage(const QString &account, const QString &type, bool isFriend);

    // The kit's data as a sign-in would leave it.
    void seedFriends(const QList<std::pair<QString, QString>> &idAndNick);
    void seedTribes(const QJsonArray &tribes);
    void seedMembers(const QString &tribeId, const QJsonArray &members);
    static QJsonObject tribe(const QString &id, const QString &name, int type, const QString &notice = QString());
    static QJsonObject member(const QString &id, int role, const QString &nickname = QString(),
                              const QString &nick = QString());
    // A tribe event from the service.
    void tribeEvent(const QString &name, const QString &tribeId, const QString &person = QString());

    kits::FakeKits fakes;

private:
    std::unique_ptr<ui::Window> m_window;
    QPointer<ui::NavigationController> m_nav;
};

} // namespace messaging_test
