#pragma once

#include "core/models/JQXOrderProvinceModel.h"
#include "core/net/BaseViewModel.h"
#include "core/ui/JQXLoading.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <functional>
#include <optional>

// What the address pages share.
namespace address_page {

inline const QString kNetworkTip = QStringLiteral("请检查您的网络,稍后再试");

// The pages draw their own bar: the navigation controller's hides while they show.
inline void setSystemBarHidden(ui::ViewController *page, bool hidden) {
    if (ui::NavigationController *nav = page->navigationController())
        nav->setNavigationBarHidden(hidden, false);
}

// The page hears its view model's content on contentUpdated while it lives; a failure
// takes the overlay down and shows the network tip.
template <typename Page>
void bindViewModel(Page *page, BaseViewModel *viewModel, rx::DisposeBag &bag) {
    QPointer<Page> self(page);
    bag.add(viewModel->updatedContentSignal().subscribe([self](const QVariant &tag) {
        if (self)
            self->contentUpdated(tag);
    }));
    bag.add(viewModel->errorSignal().subscribe([self](const rx::Error &) {
        if (!self)
            return;
        JQXLoading::hideHUDAnimated(true, self->view());
        JQXLoading::JQXToolTipInWindow(kNetworkTip, self->view());
    }));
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
