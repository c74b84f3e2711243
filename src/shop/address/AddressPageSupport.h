#pragma once

#include "core/models/JQXOrderProvinceModel.h"
#include "core/net/Failure.h"
#include "core/ui/kit/JQXLoading.h"
#include "platform/rx/Observable.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <optional>

// What the address pages share.
namespace address_page {

// The pages draw their own bar: the navigation controller's hides while they show.
inline void setSystemBarHidden(ui::ViewController *page, bool hidden) {
    if (ui::NavigationController *nav = page->navigationController())
        nav->setNavigationBarHidden(hidden, false);
}

// A failed call of a page: the overlay goes and the network tip shows.
inline void showNetworkFailure(ui::ViewController *page, const rx::Error &) {
    JQXLoading::hideHUDAnimated(true, page->view());
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, page->view());
}

// A region field's tap: with the level above chosen (or none needed), the overlay and
// the list request; else the tip that asks for the level above first.
inline void requestLevel(QWidget *view, bool upperChosen, const QString &missingTip,
                         const std::function<void()> &send) {
    if (!upperChosen) {
        JQXLoading::JQXToolTipInWindow(missingTip, view);
        return;
    }
    JQXLoading::showActivityViewFromHUDTitle(QString(), view);
    send();
}

// A region list's answer: the overlay goes, then the pop-up opens, or "没有数据" for an
// empty list.
inline void openOrTell(QWidget *view, const QList<JQXOrderProvinceModel> &list, const std::function<void()> &open) {
    if (list.isEmpty())
        JQXLoading::JQXToolTipInWindow(QStringLiteral("没有数据"), view);
    else
        open();
}

} // namespace address_page
