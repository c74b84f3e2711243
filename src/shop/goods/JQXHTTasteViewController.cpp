/*
 * Shows goods in a two-column grid under a banner header and opens an article's detail page on a
 * tap. Loading the view builds the navigation bar and the grid, then binds the view model to both
 * the page and the grid. Each appearance asks the view model for a refresh, and its answers come
 * back through contentUpdated or requestFailed. Item count, cells and taps all read the same
 * goodsArray, so a row index means the same article in each of them.
 */
#include "shop/goods/JQXHTTasteViewController.h"

#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/PagedListBinding.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/views/JQXSearchBar.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shop/goods/GoodsPageSupport.h"
#include "shop/goods/JQXHTTasteDetailViewController.h"
#include "shop/goods/JQXHeaderCRView.h"
#include "shop/goods/JQXTasteCollectionCell.h"
#include "shop/goods/JQXTasteDetailViewModel.h"
#include "shop/orders/JQXPayOrderViewModel.h"

#include <QIcon>

JQXHTTasteViewController::JQXHTTasteViewController(QObject *parent) : ui::ViewController(parent) {}

JQXHTTasteViewController::~JQXHTTasteViewController() = default;

void JQXHTTasteViewController::viewDidLoad() {
    setNavigationBar();
    setupCollectionView();
    // Comes after setupCollectionView because the list binding is handed the grid, which by then
    // carries its refresh header and footer.
    m_viewModel.bind(this, m_bag, &JQXHTTasteViewController::contentUpdated, &JQXHTTasteViewController::requestFailed);
    bindPagedList(m_collectionView, m_viewModel.get(), m_bag);
}

void JQXHTTasteViewController::setNavigationBar() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    if (ui::NavigationController *nav = navigationController())
        nav->navigationBar()->setTintColor(Qt::white);
    // The button closures may outlive the page. A QPointer turns null when the page is destroyed,
    // so a late tap does nothing.
    QPointer<JQXHTTasteViewController> self(this);
    navigationItem()->setLeftBarButtonItem(goods_page::backItem([self] {
        if (self)
            self->leftButtonClick();
    }));
    ui::BarButtonItem search = ui::BarButtonItem::withTitle(
        QStringLiteral("搜索"),
        [self] {
            if (self)
                self->rightButtonClick();
        },
        QStringLiteral("searchButton"));
    search.tintColor = Design::hex("#353535");
    navigationItem()->setRightBarButtonItem(search);

    m_searchBar = JQXSearchBar::searchBar();
    m_searchBar->setObjectName(QStringLiteral("goodsSearchTextField"));
    m_searchBar->setPlaceholder(QStringLiteral("商品名称"));
    m_searchBar->setFont(ui::Font::systemFont(12));
    m_searchBar->setTextColor(Design::hex("#888888"));
    // The field gets the screen width less 105 design units, which stay free for the back and
    // search items beside it.
    m_searchBar->resize(qRound(ui::Screen::width() - Design::s(50) - Design::s(55)), 30);
    navigationItem()->setTitleView(m_searchBar);
}

void JQXHTTasteViewController::setupCollectionView() {
    m_collectionView = new ui::CollectionView(view());
    m_collectionView->setObjectName(QStringLiteral("goodsCollectionView"));
    m_collectionView->setBackgroundColor(Design::hex("#f1f0f6"));
    m_collectionView->registerClass<JQXTasteCollectionCell>(JQXTasteCollectionCell::kIdentifier);
    auto *header = new ui::RefreshHeader;
    auto *footer = new ui::RefreshFooter;
    header->setAnimationImages(JQXLoading::loadingFrames());
    m_collectionView->setRefreshHeader(header);
    m_collectionView->setRefreshFooter(footer);
    layoutGrid();
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    m_collectionView->show();
}

void JQXHTTasteViewController::layoutGrid() {
    // Layout passes also lead here through viewDidLayoutSubviews, so a missing grid has to be
    // tolerated.
    if (!m_collectionView)
        return;
    m_collectionView->setGeometry(view()->rect());
    const qreal width = view()->width();
    // Three gaps share the row: left, middle and right. With a width of 375 and s(10) equal to 10,
    // an item is (375 - 30) / 2 = 172.5 wide and 258.75 high.
    const qreal item = (width - 3 * Design::s(10)) / 2.0;
    ui::CollectionViewFlowLayout &layout = m_collectionView->layout();
    layout.itemSize = QSizeF(item, 1.5 * item);
    // Zero is only the lower bound. Two items and the side insets leave exactly one s(10) over in
    // the row, which is the middle gap.
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = Design::s(10);
    layout.sectionInset = QMarginsF(Design::s(10), Design::s(10), Design::s(10), Design::s(10));
    // Must stay equal to what referenceSizeForHeader returns, since both describe the same header.
    layout.headerReferenceSize = QSizeF(width, JQXHeaderCRView::headerHeight());
}

void JQXHTTasteViewController::viewDidLayoutSubviews() {
    layoutGrid();
}

void JQXHTTasteViewController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    // Done on each appearance rather than once at load, so a bar hidden in the meantime by another
    // page on this stack comes back.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void JQXHTTasteViewController::viewDidAppear(bool animated) {
    Q_UNUSED(animated);
    // Also on coming back from an article: page 1 again, later pages dropped.
    loadGoodsList();
    // The header is null until the grid first asks for it; viewForHeader then starts the timer
    // itself.
    if (m_header)
        m_header->addTimer();
}

void JQXHTTasteViewController::viewWillDisappear(bool animated) {
    Q_UNUSED(animated);
    // The banner moves only while the grid shows.
    if (m_header)
        m_header->removeTimer();
}

void JQXHTTasteViewController::loadGoodsList() {
    if (m_viewModel)
        m_viewModel->refresh();
}

void JQXHTTasteViewController::refreshHttp() {
    if (m_viewModel)
        m_viewModel->refresh();
}

void JQXHTTasteViewController::nextPage() {
    if (m_viewModel)
        m_viewModel->loadMore();
}

void JQXHTTasteViewController::contentUpdated(const QVariant &) {
    JQXLoading::hideHUDAnimated(true, view());
    // Tests the whole list, not the latest answer: a further page that brings nothing shows no tip
    // while goods are still listed.
    if (m_viewModel->goodsArray().isEmpty())
        JQXLoading::JQXToolTipInWindow(kNoDataTip, view());
}

// Every failure gets the same network tip, whatever the error says, and the goods already listed
// are left alone.
void JQXHTTasteViewController::requestFailed(const rx::Error &) {
    JQXLoading::hideHUDAnimated(true, view());
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, view());
}

void JQXHTTasteViewController::leftButtonClick() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}

int JQXHTTasteViewController::numberOfItems(ui::CollectionView *, int) {
    return m_viewModel ? int(m_viewModel->goodsArray().size()) : 0;
}

ui::CollectionViewCell *JQXHTTasteViewController::cellForItem(ui::CollectionView *collectionView,
                                                              const ui::IndexPath &indexPath) {
    auto *cell = qobject_cast<JQXTasteCollectionCell *>(
        collectionView->dequeueReusableCell(JQXTasteCollectionCell::kIdentifier, indexPath));
    // The list may have changed since the grid asked for its count, so the row is checked again; a
    // row past the end yields the cell without a new model.
    if (cell && m_viewModel && indexPath.row < m_viewModel->goodsArray().size())
        cell->setModel(m_viewModel->goodsArray().at(indexPath.row));
    return cell;
}

QWidget *JQXHTTasteViewController::viewForHeader(ui::CollectionView *, int) {
    // The grid keeps the header it was given; the same one comes back after a reload.
    if (!m_header) {
        m_header = new JQXHeaderCRView;
        // A header created after viewDidAppear has missed that call's addTimer, so it starts here.
        // One created while the page is off screen waits for the next viewDidAppear.
        if (isOnScreen())
            m_header->addTimer();
    }
    return m_header;
}

QSizeF JQXHTTasteViewController::referenceSizeForHeader(ui::CollectionView *, int) {
    return QSizeF(view()->width(), JQXHeaderCRView::headerHeight());
}

void JQXHTTasteViewController::didSelectItem(ui::CollectionView *collectionView, const ui::IndexPath &indexPath) {
    collectionView->deselectItem(indexPath);
    jumpToCommodityDetailViewController(indexPath);
}

void JQXHTTasteViewController::jumpToCommodityDetailViewController(const ui::IndexPath &indexPath) {
    // The list's at() requires a valid index: with 20 goods, rows 0 to 19 pass and 20 is dropped.
    if (!m_viewModel || indexPath.row < 0 || indexPath.row >= m_viewModel->goodsArray().size())
        return;
    auto *detail = new JQXHTTasteDetailViewController;
    // Only the product id is handed over, so the detail page does not depend on this list's entry,
    // which a refresh may replace.
    detail->setViewModel(new JQXTasteDetailViewModel(m_viewModel->goodsArray().at(indexPath.row).productID));
    detail->setHidesBottomBarWhenPushed(true);
    goods_page::pushPage(this, detail);
}

void JQXHTTasteViewController::jumpToPayOrderViewController(const JQXHomeTownGoodsModel &goods) {
    // Without a login the purchase ends here: the goods are not remembered, so the user has to
    // start it again afterwards.
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    // After the current event, as the page's other openings.
    QPointer<JQXHTTasteViewController> self(this);
    // Copies the id because the goods reference may no longer be valid when the queued block runs.
    const QString productId = goods.productID;
    platform::dispatchMain([self, productId] {
        // Checked when the block runs, not when it is queued, as the page may have been destroyed
        // or taken off its stack in between.
        if (self && self->navigationController())
            goods_page::openPayOrder(self, JQXPayOrderViewModel::kSinglePurchase, productId);
    });
}

void JQXHTTasteViewController::showLoginView() {
    goods_page::showLoginGate(this);
}
