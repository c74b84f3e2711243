#include "friends/JQXFriendsPages.h"

#include "core/ui/ResourceImage.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

ui::BarButtonItem JQXFriendsPages::backItem(ui::ViewController *page) {
    QPointer<ui::ViewController> weak(page);
    return ui::BarButtonItem::withImage(
        QIcon(resourceImage(QStringLiteral("jqx_return"))),
        [weak] {
            if (weak && weak->navigationController())
                weak->navigationController()->popViewController(true);
        },
        QStringLiteral("backBarButton"));
}
