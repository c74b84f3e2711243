/*
 * Supplies the friend pages' back button, dark navigation bar look and add-friend request with its
 * on-screen feedback.
 */
#include "friends/JQXFriendsPages.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "kits/im/IMKit.h"
#include "messaging/SPKitFacade.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

ui::BarButtonItem JQXFriendsPages::backItem(ui::ViewController *page) {
    return Makers::returnItem(page, QStringLiteral("backBarButton"));
}

void JQXDarkBar::apply(ui::NavigationController *navigation) {
    m_look.apply(navigation, Design::hex("#37363b"), Qt::white);
}

// An empty id or an absent kit ends in the failure tip before any overlay is raised, so no overlay
// is left hanging. `page` must not be null, since its view is used on every path.
void JQXFriendsPages::addFriend(ui::ViewController *page, const QString &accountId) {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    if (accountId.isEmpty() || !kit) {
        JQXLoading::JQXToolTipInWindow(QStringLiteral("添加失败!"), page->view());
        return;
    }
    JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在添加好友"), page->view());
    // The answer may come after the page is closed; the weak pointer then drops it.
    QPointer<ui::ViewController> weak(page);
    kit->contactService().addContact(accountId, QString(), [weak](int result, const QString &message) {
        if (!weak)
            return;
        JQXLoading::hideHUDAnimated(true, weak->view());
        // Stands for a result that is neither added nor failed, such as a request still waiting
        // for the other side.
        QString tip = QStringLiteral("请求发送成功，等待对方验证");
        if (result == kits::IMContactService::kAddContactAdded)
            tip = QStringLiteral("添加好友成功!");
        else if (result == kits::IMContactService::kAddContactFailed)
            tip = message.isEmpty() ? QStringLiteral("添加失败!") : message; // a refusal in the service's words
        JQXLoading::JQXToolTipInWindow(tip, weak->view());
    });
}
