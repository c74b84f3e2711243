/*
 * Runs two tables side by side from one controller: picking a region on the left fills the right
 * with that region's communities, and a community there can be opened or followed. The view model
 * fetches the regions and carries out the follow; its answers come back through contentChanged or
 * showError, told apart by tag. The right table shows m_dataSource, a copy of the chosen region's
 * list, so a followed community can be taken out of view at once. A view model must be set before
 * the view loads, as loading binds it and sends the first request.
 */
#include "community/JQXCommunityListViewController.h"

#include "community/JQXCommunityCell.h"
#include "community/JQXCommunityInfoViewController.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "community/JQXCommunityRow.h"
#include "community/JQXHomeFeelViewModel.h"
#include "core/CommonUtls/UIViewAdditions.h"
#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/pages/LoginGate.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"

#include <QFontMetricsF>
#include <QLabel>

namespace {
const QString kRegionCell = QStringLiteral("UITableViewCell");
constexpr qreal kRegionFontSize = 17;

// The region column is narrow: a long name shrinks until it fits, as far as half size.
class RegionCell : public ui::TableViewCell {
public:
    RegionCell() : ui::TableViewCell(Style::Default, kRegionCell) {}
    void setRegionName(const QString &name) {
        textLabel()->setText(name);
        fitName();
    }
    void layoutSubviews() override {
        ui::TableViewCell::layoutSubviews();
        fitName();
    }

private:
    // Starts from full size each time, so a reused cell with a shorter name grows back. The size
    // drops by 1 while the name is too wide and the size is above 8.5: 17, 16 and so on to 9, and
    // from 9 once more to 8, where it stops even if the name still does not fit. Before layout the
    // label may have no width, and then the full size is kept.
    void fitName() {
        QLabel *text = textLabel();
        qreal size = kRegionFontSize;
        while (size > kRegionFontSize / 2 && text->width() > 0 &&
               QFontMetricsF(ui::Font::systemFont(size)).horizontalAdvance(text->text()) > text->width())
            size -= 1;
        text->setFont(ui::Font::systemFont(size));
    }
};
} // namespace

JQXCommunityListViewController::JQXCommunityListViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(kTitle);
}

// Subscriptions end first, so no answer reaches the tables while they are being detached from this
// data source and delegate.
JQXCommunityListViewController::~JQXCommunityListViewController() {
    m_bag.dispose();
    Makers::detachTable(m_cityTableView);
    Makers::detachTable(m_communityTableView);
}

void JQXCommunityListViewController::setViewModel(JQXHomeFeelViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

JQXHomeFeelViewModel *JQXCommunityListViewController::viewModel() const {
    return m_viewModel.get();
}

// The order matters: the binding comes first so the answer has a listener, and the tables exist
// before the request because contentChanged reloads both without checking them.
void JQXCommunityListViewController::viewDidLoad() {
    setupNavgationBar();
    m_viewModel.bind(this, m_bag, &JQXCommunityListViewController::contentChanged,
                     &JQXCommunityListViewController::showError);
    createTableView();
    requestAreaAttentionList();
}

// Done at each appearance and not just on loading, because another page may have hidden the bar,
// and the back button sits in it.
void JQXCommunityListViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (navigationController())
        navigationController()->setNavigationBarHidden(false);
}

void JQXCommunityListViewController::setupNavgationBar() {
    navigationItem()->setTitle(kTitle);
    navigationItem()->setLeftBarButtonItem(Makers::backItem(this));
}

void JQXCommunityListViewController::leftButtonClick() {
    if (navigationController())
        navigationController()->popViewController(true);
}

// For a visitor the token is left out altogether instead of being sent empty. The overlay stays
// until the kHomeFeelInterest answer or an error takes it down.
void JQXCommunityListViewController::requestAreaAttentionList() {
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    QVariantMap params;
    const QString token = JQXUserInfoManagerShared::sharedInstance().readToken();
    if (!token.isEmpty())
        params.insert(QStringLiteral("token"), token);
    m_viewModel->requestInterestList(params);
}

void JQXCommunityListViewController::createTableView() {
    m_cityTableView = new ui::TableView(view());
    m_cityTableView->setObjectName(QStringLiteral("cityTableView"));
    m_communityTableView = new ui::TableView(view());
    m_communityTableView->setObjectName(QStringLiteral("communityTableView"));
    // The tags label the tables for outside use; the callbacks here tell them apart by pointer
    // through isRegionTable.
    UIViewAdditions::setTag(m_cityTableView, kRegionTableTag);
    UIViewAdditions::setTag(m_communityTableView, kCommunityTableTag);
    for (ui::TableView *table : {m_cityTableView, m_communityTableView}) {
        table->setShowsVerticalScrollIndicator(false);
        table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
        table->setDataSource(this);
        table->setDelegate(this);
        table->show();
    }
    // Registered for the community table alone. Region cells are made by hand in cellForRow when
    // none can be reused.
    m_communityTableView->registerClass<JQXCommunityCell>(JQXCommunityCell::kIdentifier);
    viewDidLayoutSubviews();
}

// May run before createTableView, hence the check; one table stands for both since they are made
// together. The region column takes 0.21875 of the width and the communities the rest: at 320 wide
// that is 70 and 250.
void JQXCommunityListViewController::viewDidLayoutSubviews() {
    if (!m_cityTableView)
        return;
    const QSize size = view()->size();
    const qreal regionW = size.width() * 0.21875;
    m_cityTableView->setFrame(QRectF(0, 0, regionW, size.height()));
    m_communityTableView->setFrame(QRectF(regionW, 0, size.width() - regionW, size.height()));
}

// Region rows are counted in the view model directly, community rows in the page's own copy, so
// each count agrees with what cellForRow indexes.
int JQXCommunityListViewController::numberOfRows(ui::TableView *table, int) {
    if (isRegionTable(table))
        return m_viewModel ? int(m_viewModel->interestRegions().size()) : 0;
    return int(m_dataSource.size());
}

qreal JQXCommunityListViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    return JQXCommunityRow::rowHeight();
}

ui::TableViewCell *JQXCommunityListViewController::cellForRow(ui::TableView *table, const ui::IndexPath &path) {
    if (isRegionTable(table)) {
        // A static cast, because RegionCell has no Q_OBJECT for qobject_cast to work with. It
        // holds as long as RegionCell is the one class created under kRegionCell for this table.
        auto *cell = static_cast<RegionCell *>(table->dequeueReusableCell(kRegionCell));
        if (!cell)
            cell = new RegionCell;
        const bool chosen = path.row == m_path;
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        // Both background and text colour are set for the chosen and the unchosen case, or a
        // reused cell would keep the look of its former row.
        cell->setBackgroundColor(chosen ? QColor(Qt::white) : Design::hex("#e9e9e9"));
        QLabel *text = cell->textLabel();
        cell->setRegionName(m_viewModel->interestRegions().at(path.row).region_name);
        text->setAlignment(Qt::AlignCenter);
        text->setStyleSheet(chosen ? QStringLiteral("color: #09ba07;") : QStringLiteral("color: #000000;"));
        return cell;
    }
    auto *cell = qobject_cast<JQXCommunityCell *>(table->dequeueReusableCell(JQXCommunityCell::kIdentifier));
    if (!cell)
        cell = new JQXCommunityCell;
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    cell->setCellData(m_dataSource.at(path.row));
    QPointer<JQXCommunityListViewController> weak(this);
    // The cell may outlive this page, so the handler holds a weak pointer. It passes on the model
    // the cell reports, not a row number, which could shift when a followed community is removed.
    cell->clickAttentionBlock([weak](const JQXHomeFeelAttentionModel &model) {
        if (weak)
            weak->follow(model);
    });
    return cell;
}

void JQXCommunityListViewController::didSelectRow(ui::TableView *table, const ui::IndexPath &path) {
    if (isRegionTable(table)) {
        chooseRegion(path.row);
        return;
    }
    // The navigation controller is checked before the page is created, since without a push
    // nothing would take the new page over.
    if (path.row < 0 || path.row >= m_dataSource.size() || !navigationController())
        return;
    auto *page = new JQXCommunityInfoViewController;
    page->setViewModel(new JQXCommunityInfoViewModel);
    page->setAttentModel(m_dataSource.at(path.row));
    page->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(page, true);
}

// A row outside the regions leaves the current choice alone. Choice and list change together
// before either table reloads, so the highlight on the left matches the communities on the right.
// The region table reloads as well, because both the old and the new row change colour.
void JQXCommunityListViewController::chooseRegion(int row) {
    const auto &regions = m_viewModel->interestRegions();
    if (row < 0 || row >= regions.size())
        return;
    m_path = row;
    m_dataSource = regions.at(row).communityList;
    m_cityTableView->reloadData();
    m_communityTableView->reloadData();
}

// Without a session this opens the login gate and sends nothing; the follow is not repeated after
// login, so the user taps again.
void JQXCommunityListViewController::follow(const JQXHomeFeelAttentionModel &model) {
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    m_viewModel->requestAttention({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                                   {QStringLiteral("communityId"), model.aid},
                                   {QStringLiteral("isattention"), QStringLiteral("1")}});
}

// Each known tag takes down one overlay, matching the one its request put up. Other tags are
// ignored.
void JQXCommunityListViewController::contentChanged(const QVariant &value) {
    const QString tag = value.toString();
    if (tag == JQXHomeFeelViewModel::kHomeFeelAtention) {
        JQXLoading::hideHUDAnimated(true, view());
        const JQXAttentionSuccessModel &answer = m_viewModel->successModel();
        // An answer that arrives may still say no; then its message is shown and the list stays as
        // it is. On success the community leaves m_dataSource before the reload, so the row count
        // and the cells agree.
        if (answer.isSuccess()) {
            Feedback::tip(QStringLiteral("关注成功"), view());
            // The answer names its own community, whatever was tapped since.
            JQXHomeFeelViewModel::removeCommunity(m_dataSource, m_viewModel->successCommunityId());
        } else {
            Feedback::tip(answer.message, view());
        }
        m_communityTableView->reloadData();
    } else if (tag == JQXHomeFeelViewModel::kHomeFeelInterest) {
        JQXLoading::hideHUDAnimated(true, view());
        // A new set of regions makes the old choice meaningless, so it returns to the first
        // region. The list is cleared beforehand, which leaves the right side empty when there are
        // no regions.
        m_path = 0;
        m_dataSource.clear();
        if (!m_viewModel->interestRegions().isEmpty())
            m_dataSource = m_viewModel->interestRegions().first().communityList;
        m_cityTableView->reloadData();
        m_communityTableView->reloadData();
    }
}

void JQXCommunityListViewController::showError(const rx::Error &error) {
    // The region overlay and a follow's overlay may both be up.
    for (int i = 0; i < 2 && ui::ProgressHUD::hudFor(view()); ++i)
        JQXLoading::hideHUDAnimated(false, view());
    Feedback::tip(Failure::tipFor(error), view());
}

void JQXCommunityListViewController::showLoginView() {
    presentLoginGate(this);
}
