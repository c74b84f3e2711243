#pragma once

#include "ServerTest.h"
#include "UiTest.h"

#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/Kits.h"
#include "messaging/SPKitFacade.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <QPointer>

#include <memory>

namespace community_test {

// The seeded demo account: user 10001, account yunduo10001; it follows 山城老乡会 (1),
// 蓉城同乡群 (2) and 西湖边的家 (5) and manages 山城老乡会 with every right.
inline const QString kDemoPhone = QStringLiteral("13800138000");
inline const QString kDemoAccount = QStringLiteral("yunduo10001");
inline const QString kDemoUid = QStringLiteral("10001");
inline const QString kNetworkTip = QStringLiteral("请检查您的网络,稍后再试");

// A window with a tab bar whose one tab is a navigation controller, against the
// stand-in service, fake vendor kits and a messaging facade started on the fake kit.
class CommunityUiTest : public test::ServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The demo account's session, as a login leaves it.
    void logIn();
    // The program's own tab bar in the window instead; `nav` becomes the "rez" tab. Only the
    // binary of the cases that go through the tabs has it (ProgramTabBar.cpp).
    void showProgramTabBar();
    // Puts the page at the root of the tab's navigation controller and shows it.
    void showRoot(ui::ViewController *page);
    void push(ui::ViewController *page);
    ui::ViewController *top() const;
    template <typename Page> Page *topAs() const { return qobject_cast<Page *>(top()); }
    // What the tab bar presents (the login gate in its navigation controller).
    ui::ViewController *presentedTop() const;

    // Lets a push, pop, presentation or animation finish.
    void settle();
    // Waits for the answers on their way, then lets their effects run.
    void awaitAnswers();
    // Lets the tip on screen run its time.
    void tipGone();
    bool waitForTip(const QString &text);

    // The cell of that row, scrolled into view.
    ui::TableViewCell *cellAt(ui::TableView *table, int section, int row);
    template <typename T = QWidget> T *inCell(ui::TableView *table, int section, int row, const QString &name) {
        ui::TableViewCell *cell = cellAt(table, section, row);
        return cell ? test::find<T>(cell, name) : nullptr;
    }

    // A finger's drag across the widget by dx, released; the strip settles after.
    void drag(QWidget *strip, qreal dx, const std::function<void()> &whileHeld = {});

    // What reached the stand-in on a route ("community/community/detail"), oldest first.
    QList<server::RecordedRequest> requestsTo(const QString &route) const;
    static QString field(const server::RecordedRequest &request, const QString &name);

    kits::FakeKits fakes;
    std::unique_ptr<ui::Window> window;
    QPointer<ui::TabBarController> tabs;
    QPointer<ui::NavigationController> nav;
};

} // namespace community_test
