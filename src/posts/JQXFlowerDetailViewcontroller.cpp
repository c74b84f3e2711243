/*
 * Shows the records of a JQXFlowerDetailViewModel in a table, with a label laid over it when there
 * are none. viewDidLoad() binds the callbacks, builds the views and only then asks for the first
 * page. Rows and heights are read straight from the view model's dataArray(), and contentUpdated()
 * only switches the empty look. The owner sets the type, the ids and isLoad before the view loads,
 * because they are read at that point.
 */
#include "posts/JQXFlowerDetailViewcontroller.h"

#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/PagedListBinding.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshHeader.h"
#include "posts/JQXFlowerDetailCell.h"

#include <algorithm>

JQXFlowerDetailViewcontroller::JQXFlowerDetailViewcontroller(QObject *parent) : JQXPostsPage(QString(), parent) {}

JQXFlowerDetailViewcontroller::~JQXFlowerDetailViewcontroller() {
    // Ends the subscriptions while every member still exists, so no callback reaches a
    // half-destroyed page.
    m_bag.dispose();
}

void JQXFlowerDetailViewcontroller::viewDidLoad() {
    // Bound before the first request so that its result or failure is reported here. The views
    // must also exist before that request, since contentUpdated() uses the table and the label
    // unchecked.
    m_viewModel.bind(this, m_bag, &JQXFlowerDetailViewcontroller::contentUpdated,
                     &JQXFlowerDetailViewcontroller::requestFailed);
    createTableView();
    setupNavgationBar();
    if (m_isLoad)
        loadFlowerDetailList();
    else
        loadUserFlowerDetailList();
}

void JQXFlowerDetailViewcontroller::setupNavgationBar() {
    // Depends on the type alone, also for a post's list, which reads as received unless the owner
    // sets kSent.
    setTitle(m_type == kSent ? QStringLiteral("送桃记录") : QStringLiteral("收桃记录"));
    navigationItem()->setLeftBarButtonItem(Makers::backItem(this));
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
}

void JQXFlowerDetailViewcontroller::createTableView() {
    m_emptyLabel = new ui::Label(
        m_type == kSent ? QStringLiteral("未给朋友送出桃！") : QStringLiteral("未收到朋友的送桃！"), view());
    m_emptyLabel->setObjectName(QStringLiteral("emptyLabel"));
    m_emptyLabel->setFont(ui::Font::systemFont(16));
    m_emptyLabel->setTextColor(Design::hex("#aaaaaa"));
    m_emptyLabel->setTextAlignment(Qt::AlignCenter);
    m_emptyLabel->hide();

    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("giftTableView"));
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setAllowsSelection(false);
    m_tableView->registerClass<JQXFlowerDetailCell>(JQXFlowerDetailCell::kIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto *header = new ui::RefreshHeader;
    QList<QPixmap> frames = Makers::refreshFrames();
    std::reverse(frames.begin(), frames.end()); // "refresh24.jpg" first
    header->setAnimationImages(frames);
    m_tableView->setRefreshHeader(header);
    bindPagedList(m_tableView, m_viewModel.get(), m_bag);
    // Called directly to give the new views their frames at once; the guard in that method covers
    // layout passes before the table exists.
    viewDidLayoutSubviews();
}

void JQXFlowerDetailViewcontroller::viewDidLayoutSubviews() {
    if (!m_tableView)
        return;
    const QSize size = view()->size();
    m_tableView->setFrame(QRectF(0, 0, size.width(), size.height()));
    // Centres the 20-high line Design::s(60) above the middle. With a height of 568 and a scaled
    // 60 of 60, the top is 284 - 60 - 10 = 214 and the centre 224.
    m_emptyLabel->setFrame(QRectF(0, size.height() / 2.0 - Design::s(60) - 10, size.width(), 20));
}

void JQXFlowerDetailViewcontroller::loadUserFlowerDetailList() {
    // Page 1 makes requestList() refresh. For each page pageStream() writes its own pageNumber and
    // pageSize over the ones given here.
    m_viewModel->requestUserFlowerDetailList({{QStringLiteral("uid"), m_uid},
                                              {QStringLiteral("type"), m_type},
                                              {QStringLiteral("pageSize"), QStringLiteral("10")},
                                              {QStringLiteral("pageNumber"), 1}});
}

void JQXFlowerDetailViewcontroller::loadFlowerDetailList() {
    m_viewModel->requestFlowerDetailList(
        {{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
         {QStringLiteral("topicId"), m_topicId},
         {QStringLiteral("pageSize"), QStringLiteral("10")},
         {QStringLiteral("pageNumber"), 1}});
}

// An empty list shows its line over the table, which stays for pulling down again.
void JQXFlowerDetailViewcontroller::contentUpdated(const QVariant &) {
    const bool empty = m_viewModel->dataArray().isEmpty();
    m_tableView->setBackgroundColor(empty ? Design::hex("#f1f0f6") : QColor(Qt::white));
    m_emptyLabel->setVisible(empty);
    // Raised because the table was created after the label in the same parent and would otherwise
    // cover it.
    m_emptyLabel->raise();
}

void JQXFlowerDetailViewcontroller::requestFailed(const rx::Error &error) {
    Feedback::tip(Failure::tipFor(error), view());
}

int JQXFlowerDetailViewcontroller::numberOfRows(ui::TableView *, int) {
    return int(m_viewModel->dataArray().size());
}

ui::TableViewCell *JQXFlowerDetailViewcontroller::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    auto *cell = static_cast<JQXFlowerDetailCell *>(tableView->dequeueReusableCell(JQXFlowerDetailCell::kIdentifier));
    // value() answers a default record for a row outside the list instead of failing;
    // heightForRow() reads the same way, so height and content agree.
    cell->setCellData(m_viewModel->dataArray().value(indexPath.row));
    return cell;
}

qreal JQXFlowerDetailViewcontroller::heightForRow(ui::TableView *, const ui::IndexPath &indexPath) {
    return JQXFlowerDetailCell::CellHeight(m_viewModel->dataArray().value(indexPath.row));
}
