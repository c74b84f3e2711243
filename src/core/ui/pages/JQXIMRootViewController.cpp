/*
 * Gives messaging pages a grey view and a back button on the navigation controller's bar. Each
 * appearance installs a fresh item whose click goes through the virtual clickLeftItem, so a page
 * changes its way back by overriding that method. The static backItem serves any other page too,
 * with or without an action.
 */
#include "core/ui/pages/JQXIMRootViewController.h"

#include "core/ui/kit/Design.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <QPointer>

JQXIMRootViewController::JQXIMRootViewController(QObject *parent) : ui::ViewController(parent) {
    setHidesBottomBarWhenPushed(false);
}

void JQXIMRootViewController::viewDidLoad() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
}

ui::BarButtonItem JQXIMRootViewController::backItem(ui::ViewController *page, const QString &picture,
                                                    std::function<void()> action) {
    QPointer<ui::ViewController> weak(page);
    return ui::BarButtonItem::withImage(
        QIcon(platform::Resources::imagePath(picture)),
        [weak, action] {
            // Once the page has gone a click does nothing, and a given action is not run either.
            if (!weak)
                return;
            // The action takes the place of the pop, so it must leave the page itself if that is
            // wanted. With neither an action nor a navigation controller the click has no effect.
            if (action)
                action();
            else if (weak->navigationController())
                weak->navigationController()->popViewController(true);
        },
        QStringLiteral("backButton"));
}

void JQXIMRootViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    QPointer<JQXIMRootViewController> self(this);
    navigationItem()->setLeftBarButtonItem(backItem(this, QStringLiteral("jqx_return"), [self] {
        if (self)
            self->clickLeftItem();
    }));
}

void JQXIMRootViewController::clickLeftItem() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}
