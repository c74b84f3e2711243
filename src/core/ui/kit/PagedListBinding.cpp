/*
 * Ties a list's header and footer to a paged view model in both directions. Pulls call refresh or
 * loadMore, and the model's content and error signals come back through settle, which brings the
 * controls in line with the model's state.
 */
#include "core/ui/kit/PagedListBinding.h"

#include "core/net/PagedViewModel.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/CollectionViewBase.h"

#include <QPointer>

void bindPagedList(ui::CollectionViewBase *list, PagedViewModelBase *viewModel, rx::DisposeBag &bag,
                   std::function<bool()> mayLoad) {
    if (!list || !viewModel)
        return;
    if (!list->refreshHeader())
        list->setRefreshHeader(new ui::RefreshHeader);
    if (!list->refreshFooter())
        list->setRefreshFooter(new ui::RefreshFooter);
    // The callbacks sit in the controls and in the bag, and may outlive the list or the model.
    QPointer<ui::CollectionViewBase> weakList(list);
    QPointer<PagedViewModelBase> weakModel(viewModel);

    // The controls show what the view model is doing, whatever started it.
    auto settle = [weakList, weakModel] {
        // While a page is loading the controls keep running; a later signal calls settle again.
        if (!weakList || !weakModel || weakModel->isPageLoading())
            return;
        if (ui::RefreshHeader *header = weakList->refreshHeader())
            header->endRefreshing();
        if (ui::RefreshFooter *footer = weakList->refreshFooter()) {
            footer->endLoadingMore();
            footer->setNoMoreData(weakModel->isNoMoreData());
            footer->setVisible(weakModel->rowCount() > 0);
        }
    };
    auto allowed = [mayLoad] { return !mayLoad || mayLoad(); };

    list->refreshHeader()->setAction([weakModel, allowed, settle] {
        if (weakModel && allowed())
            weakModel->refresh();
        // A refused pull starts no load and so may bring no signal; settle stops the control here.
        // If a load is under way, it returns at once.
        settle();
    });
    list->refreshFooter()->setAction([weakModel, allowed, settle] {
        if (weakModel && allowed())
            weakModel->loadMore();
        settle();
    });
    list->refreshFooter()->setVisible(viewModel->rowCount() > 0);

    // Only a page reloads the list: a reload drops the rows' selection, which another
    // answer of the view model (a deletion refused) must leave as it is.
    auto reloaded = std::make_shared<quint64>(viewModel->pagesArrived());
    // The count starts at the pages already there: with 2 arrived at binding, an update still at 2
    // only settles, while one at 3 reloads. It is shared so that it lasts between calls.
    bag << viewModel->updatedContentSignal().subscribe([weakList, weakModel, settle, reloaded](const QVariant &) {
        if (weakList && weakModel && !weakModel->isPageLoading() && weakModel->pagesArrived() != *reloaded) {
            *reloaded = weakModel->pagesArrived();
            weakList->reloadData();
        }
        settle();
    });
    bag << viewModel->errorSignal().subscribe([settle](const rx::Error &) { settle(); });
}
