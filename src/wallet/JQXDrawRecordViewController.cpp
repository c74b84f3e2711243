#include "wallet/JQXDrawRecordViewController.h"

#include "core/ui/Ownership.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/JQXLoading.h"
#include "core/ui/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "wallet/JQXDrawRecordTableViewCell.h"
#include "wallet/JQXDrawRecordViewModel.h"
#include "wallet/JQXWalletUI.h"

namespace {

using W = JQXWalletUI;

// The pull-down pictures, from the last one down to the first.
QList<QPixmap> refreshFrames() {
    QList<QPixmap> frames;
    for (int i = 24; i >= 1; --i)
        frames << resourceImage(QStringLiteral("refresh%1.jpg").arg(i));
    return frames;
}

} // namespace

JQXDrawRecordViewController::JQXDrawRecordViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXDrawRecordViewController::~JQXDrawRecordViewController() = default;

JQXDrawRecordViewModel *JQXDrawRecordViewController::viewModel() const {
    return m_viewModel;
}

void JQXDrawRecordViewController::setViewModel(JQXDrawRecordViewModel *viewModel) {
    replaceOwned(this, m_viewModel, viewModel);
}

void JQXDrawRecordViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    W::configBackBar(this, kTitle, ui::Font::boldSystemFont(20));
    if (!m_viewModel)
        setViewModel(new JQXDrawRecordViewModel);
    createTableView();
    W::bind(this, m_viewModel.data(), m_bag, &JQXDrawRecordViewController::contentUpdated,
            &JQXDrawRecordViewController::requestFailed);
    loadRecordList();
}

void JQXDrawRecordViewController::createTableView() {
    const qreal top = NavigatonBarView::kHeight + 15;
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("recordTableView"));
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setFrame(QRectF(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    QPointer<JQXDrawRecordViewController> self(this);
    auto *header = new ui::RefreshHeader([self] {
        if (self)
            self->refreshHttp();
    });
    header->setAnimationImages(refreshFrames());
    m_tableView->setRefreshHeader(header);
    auto *footer = new ui::RefreshFooter([self] {
        if (self)
            self->nextPage();
    });
    footer->hide();
    m_tableView->setRefreshFooter(footer);
}

void JQXDrawRecordViewController::showLoading() {
    // A request that replaces one still out shares its overlay.
    if (!ui::ProgressHUD::hudFor(view()))
        JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在获取提现记录"), view());
}

void JQXDrawRecordViewController::loadRecordList() {
    showLoading();
    m_viewModel->refresh(JQXUserInfoManagerShared::sharedInstance().readToken());
}

void JQXDrawRecordViewController::refreshHttp() {
    loadRecordList();
}

void JQXDrawRecordViewController::nextPage() {
    showLoading();
    m_viewModel->nextPage(JQXUserInfoManagerShared::sharedInstance().readToken());
}

void JQXDrawRecordViewController::endLoading() {
    JQXLoading::hideHUDAnimated(true, view());
    if (ui::RefreshHeader *header = m_tableView->refreshHeader())
        header->endRefreshing();
    if (ui::RefreshFooter *footer = m_tableView->refreshFooter())
        footer->endLoadingMore();
}

void JQXDrawRecordViewController::requestFailed(const rx::Error &) {
    endLoading();
    JQXLoading::JQXToolTipInWindow(W::kNetworkTip, view());
}

void JQXDrawRecordViewController::contentUpdated(const QVariant &) {
    endLoading();
    ui::RefreshFooter *footer = m_tableView->refreshFooter();
    if (m_viewModel->dataArray().isEmpty()) {
        JQXLoading::JQXToolTipInWindow(kEmptyTip, view());
        footer->hide();
    } else {
        footer->show();
    }
    m_tableView->reloadData();
}

int JQXDrawRecordViewController::numberOfRows(ui::TableView *, int) {
    return int(m_viewModel->dataArray().size());
}

ui::TableViewCell *JQXDrawRecordViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    auto *cell = qobject_cast<JQXDrawRecordTableViewCell *>(
        tableView->dequeueReusableCell(JQXDrawRecordTableViewCell::kIdentifier));
    if (!cell)
        cell = new JQXDrawRecordTableViewCell;
    cell->setCellData(m_viewModel->dataArray().at(indexPath.row));
    return cell;
}

qreal JQXDrawRecordViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    return JQXDrawRecordTableViewCell::kHeight;
}
