#pragma once

#include "ServerTest.h"
#include "UiTest.h"

#include "kits/Kits.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <QPointer>

#include <memory>

namespace friends_test {

inline const QString kDemoPhone = QStringLiteral("13800138000");
inline const QString kDemoAccount = QStringLiteral("yunduo10001");

// A window whose one tab is a navigation controller, against the stand-in service
// and fake vendor kits, with the messaging facade started.
class FriendsUiTest : public test::ServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void logIn();
    void showRoot(ui::ViewController *page);
    void settle();
    void awaitAnswers();
    ui::ViewController *top() const { return nav ? nav->topViewController() : nullptr; }
    ui::ViewController *presentedTop() const;
    // Shows the top page again with the host unreachable: its reload fails in transport.
    void reappearOffline(const char *hostKey);

    // The program's messaging kit talks to the stand-in's service instead of the double.
    bool localMessaging = false;
    kits::FakeKits fakes;
    std::unique_ptr<ui::Window> window;
    QPointer<ui::TabBarController> tabs;
    QPointer<ui::NavigationController> nav;
};

} // namespace friends_test
