/*
 * Shows the paged withdrawal records in a table. On load the page builds the table, subscribes to
 * the view model, ties the table to its paging and then asks for the first page under an overlay.
 * An arriving page ends in contentUpdated, which lifts the overlay and deals with an empty list;
 * the rows themselves are read straight from the view model's dataArray. The view model must be
 * set before viewDidLoad, which uses it without a check.
 */
#include "wallet/JQXDrawRecordViewController.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/PagedListBinding.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/views/JQXNoDataView.h"
#include "platform/ui/Font.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "wallet/JQXDrawRecordTableViewCell.h"
#include "wallet/JQXDrawRecordViewModel.h"

namespace {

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
    return m_viewModel.get();
}

void JQXDrawRecordViewController::setViewModel(JQXDrawRecordViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

void JQXDrawRecordViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    Makers::configBackBar(this, kTitle, ui::Font::boldSystemFont(20));
    createTableView();
    // Subscribed before loadRecordList sends the first request, so that its answer finds a
    // listener; createTableView has to come earlier still, because bindPagedList takes the table.
    m_viewModel.bind(this, m_bag, &JQXDrawRecordViewController::contentUpdated,
                     &JQXDrawRecordViewController::requestFailed);
    bindPagedList(m_tableView, m_viewModel.get(), m_bag);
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
    auto *header = new ui::RefreshHeader;
    header->setAnimationImages(refreshFrames());
    m_tableView->setRefreshHeader(header);
}

void JQXDrawRecordViewController::loadRecordList() {
    JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在获取提现记录"), view());
    m_viewModel->refresh();
}

// Goes through the table's header rather than calling the view model directly.
void JQXDrawRecordViewController::refreshHttp() {
    m_tableView->refreshHeader()->beginRefreshing();
}

void JQXDrawRecordViewController::nextPage() {
    m_tableView->refreshFooter()->beginLoadingMore();
}

void JQXDrawRecordViewController::requestFailed(const rx::Error &) {
    Feedback::showNetworkFailure(view());
}

void JQXDrawRecordViewController::contentUpdated(const QVariant &) {
    JQXLoading::hideHUDAnimated(true, view());
    if (!m_viewModel->dataArray().isEmpty())
        return;
    // The tip passes; then the empty list keeps saying so, never both words at once.
    JQXLoading::JQXToolTipInWindow(kEmptyTip, view());
    // Once the empty look is up, a further empty answer shows only the tip.
    if (m_emptyShown)
        return;
    QPointer<JQXDrawRecordViewController> self(this);
    m_emptyAfterTip.after(qint64(JQXLoading::kTipSeconds * 1000), [self] {
        // The page may be gone, or records may have come, while the tip was up; the flag is tested
        // again so that a second empty look is not put over the first.
        if (!self || !self->m_viewModel->dataArray().isEmpty() || self->m_emptyShown)
            return;
        self->m_emptyShown = true;
        JQXNoDataView::showEmptyList(self->view(), kEmptyTip);
    });
}

int JQXDrawRecordViewController::numberOfRows(ui::TableView *, int) {
    return int(m_viewModel->dataArray().size());
}

ui::TableViewCell *JQXDrawRecordViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    auto *cell = qobject_cast<JQXDrawRecordTableViewCell *>(
        tableView->dequeueReusableCell(JQXDrawRecordTableViewCell::kIdentifier));
    // Nothing to reuse, or a cell of another type: the cast gives null for both.
    if (!cell)
        cell = new JQXDrawRecordTableViewCell;
    cell->setCellData(m_viewModel->dataArray().at(indexPath.row));
    return cell;
}

qreal JQXDrawRecordViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    return JQXDrawRecordTableViewCell::kHeight;
}
