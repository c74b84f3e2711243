#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/views/JQXSearchBar.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"
#include "shop/goods/JQXHTTasteViewModel.h"
#include "shop/goods/JQXHeaderCRView.h"

#include <QPointer>

// The hometown goods: a two-column grid, ten articles a page, under the banner header;
// pull down for page 1, pull up for the next. Each time the page comes into view it
// loads page 1 again. A tap on an article opens its detail.
class JQXHTTasteViewController : public ui::ViewController,
                                 public ui::CollectionViewDataSource,
                                 public ui::CollectionViewDelegate {
    Q_OBJECT
public:
    static inline const QString kNoDataTip = QStringLiteral("没有数据");

    explicit JQXHTTasteViewController(QObject *parent = nullptr);
    ~JQXHTTasteViewController() override;

    JQXHTTasteViewModel *viewModel() const { return m_viewModel.get(); }
    // Takes the view model; set by the opener.
    void setViewModel(JQXHTTasteViewModel *viewModel) { m_viewModel.set(this, viewModel); }

    ui::CollectionView *collectionView() const { return m_collectionView; }
    JQXSearchBar *searchBar() const { return m_searchBar; }
    // The banner header while the grid keeps one.
    JQXHeaderCRView *headerView() const { return m_header; }

    void refreshHttp();
    void nextPage();
    void loadGoodsList();
    void leftButtonClick();
    // "搜索": there is no search to send.
    void rightButtonClick() {}
    void jumpToCommodityDetailViewController(const ui::IndexPath &indexPath);
    // With a user, the pay-order page for the article (a single purchase); else the gate.
    void jumpToPayOrderViewController(const JQXHomeTownGoodsModel &goods);
    void showLoginView();

    // Grid.
    int numberOfItems(ui::CollectionView *collectionView, int section) override;
    ui::CollectionViewCell *cellForItem(ui::CollectionView *collectionView, const ui::IndexPath &indexPath) override;
    QWidget *viewForHeader(ui::CollectionView *collectionView, int section) override;
    QSizeF referenceSizeForHeader(ui::CollectionView *collectionView, int section) override;
    void didSelectItem(ui::CollectionView *collectionView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setNavigationBar();
    void setupCollectionView();
    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void layoutGrid();

    ViewModelBinding<JQXHTTasteViewModel> m_viewModel;
    QPointer<ui::CollectionView> m_collectionView;
    QPointer<JQXSearchBar> m_searchBar;
    QPointer<JQXHeaderCRView> m_header;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
