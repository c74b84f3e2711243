#pragma once

#include "platform/rx/Disposable.h"
#include "platform/ui/TabBarController.h"

#include <QPointer>

class JQXTabbarViewModel;

namespace ui {
class NavigationController;
class TabBarItem;
} // namespace ui

// The program's frame once it has started: five tabs, each a navigation controller
// around one feature's root page. It shows the messaging service's unread count on
// "diz", presents the login gate when "rez" is chosen without a session, switches the
// keyboard toolbar per tab and asks for the new-box count when the boxes changed.
class JQXTableBarController : public ui::TabBarController {
    Q_OBJECT
public:
    enum Tab { kRezTab = 0, kDizTab = 1, kHometasteTab = 2, kZodTab = 3, kMineTab = 4 };

    explicit JQXTableBarController(QObject *parent = nullptr);
    ~JQXTableBarController() override;

    JQXTabbarViewModel *viewModel() const;
    // The first tab's navigation controller, where the messaging facade opens pushed
    // conversations.
    ui::NavigationController *shopController() const;
    // Where the new-box count would show; no tab carries it.
    ui::TabBarItem *hbItem() const;
    // A text that tells this tab bar apart (the key of its unread callback).
    QString description() const;

    void showLoginView();
    void registerNotification();
    void unRegisterNotification();
    void getBoxNumber();
    // The system is short of memory: from now on box changes are not followed.
    void didReceiveMemoryWarning();

protected:
    void viewDidLoad() override;

private:
    void createTabbar();
    void followUnreadCount(ui::NavigationController *chat);
    void didSelect(int index);
    void boxNumberAnswered();
    void showTip(const QString &text);

    QPointer<JQXTabbarViewModel> m_viewModel;
    QPointer<ui::TabBarItem> m_hbItem;
    QPointer<ui::NavigationController> m_shopController;
    rx::Disposable m_boxObserver;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
