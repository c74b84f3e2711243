/*
 * Runs a nickname search from a field in the navigation bar and lists the users found. A tap on
 * the search button passes through rightButtonClick(), which refuses empty text and a second
 * search while one is running, then sends the request; the reply ends in answered() or failed(),
 * and both release the busy flag. An answer rebuilds the table from m_searchRets, while a failure
 * leaves the former list standing. Choosing a row pushes that user's space with just the id and
 * the mark set.
 */
#include "circle/JQXSearchViewController.h"

#include "circle/JQXPersonalCommunityViewController.h"
#include "circle/JQXSearchCell.h"
#include "community/JQXCommunitClient.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "core/net/Failure.h"
#include "core/net/JQXDirectRequest.h"
#include "core/net/JsonMap.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/views/JQXSearchBar.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <QJsonArray>

JQXSearchViewController::JQXSearchViewController(QObject *parent) : ui::ViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

JQXSearchViewController::~JQXSearchViewController() {
    // Restored here too, for a page that is destroyed without viewWillDisappear() having run.
    m_barLook.restore();
    // The table uses this object as data source and delegate, so the tie is cut before the object
    // goes.
    Makers::detachTable(m_tableView);
    m_bag.dispose();
}

void JQXSearchViewController::viewDidLoad() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    navigationItem()->setLeftBarButtonItem(Makers::backItem(this));
    m_searchbar = JQXSearchBar::searchBar();
    m_searchbar->setObjectName(QStringLiteral("searchField"));
    m_searchbar->setPlaceholder(QStringLiteral("请输入昵称搜索帖子"));
    m_searchbar->setFont(ui::Font::systemFont(14));
    m_searchbar->setTextColor(Design::hex("#000000"));
    // The title view gets its width by hand: the screen less 50 and 55, scaled, which leaves room
    // for the bar buttons on both sides.
    m_searchbar->resize(int(ui::Screen::width() - Design::s(50) - Design::s(55)), 30);
    navigationItem()->setTitleView(m_searchbar);
    // The button's closure may be run after the page is gone, so it holds a guarded pointer
    // instead of a bare this.
    QPointer<JQXSearchViewController> self(this);
    auto search = ui::BarButtonItem::withTitle(
        QStringLiteral("搜索"),
        [self] {
            if (self)
                self->rightButtonClick();
        },
        QStringLiteral("searchButton"));
    search.tintColor = Design::hex("#353535");
    navigationItem()->setRightBarButtonItem(search);
}

void JQXSearchViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Without a navigation controller there is no bar to change, and m_barLook stays unapplied.
    if (auto *nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        m_barLook.apply(nav, true);
    }
}

void JQXSearchViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    m_barLook.restore();
}

void JQXSearchViewController::viewDidLayoutSubviews() {
    // There is no table until the first answer has come, so an earlier layout pass has nothing to
    // place.
    if (m_tableView)
        m_tableView->setFrame(QRectF(QPointF(0, 0), view()->size()));
}

void JQXSearchViewController::leftButtonClick() {
    if (navigationController())
        navigationController()->popViewController(true);
}

void JQXSearchViewController::alert(const QString &message) {
    auto *alert = new ui::AlertController(QStringLiteral("提示"), message);
    alert->addAction(QStringLiteral("确定"));
    alert->present(this);
}

void JQXSearchViewController::rightButtonClick() {
    // Only a truly empty field is refused; a text of blanks is sent as it is.
    if (m_searchbar->text().isEmpty()) {
        alert(QStringLiteral("请输入昵称"));
        return;
    }
    if (m_count != 0) {
        alert(QStringLiteral("正在搜索中..."));
        return;
    }
    // Set before the request goes out, so that whichever callback ends the search finds the flag
    // to clear.
    m_count = 1;
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    searchCommunityfriend();
}

void JQXSearchViewController::searchCommunityfriend() {
    QPointer<JQXSearchViewController> self(this);
    // The bag holds the subscription, and the destructor disposes of it, which ends a search still
    // under way.
    m_bag.add(JQXDirectRequest::GET(
                  JQXCommunitClient::urlFor("search/searchnickname"),
                  {{QStringLiteral("keyword"), m_searchbar->text()}, {QStringLiteral("source"), QStringLiteral("ios")}})
                  .subscribe(
                      [self](const QJsonValue &answer) {
                          if (self)
                              self->answered(answer);
                      },
                      [self](const rx::Error &) {
                          if (self)
                              self->failed();
                      }));
}

void JQXSearchViewController::answered(const QJsonValue &answer) {
    m_count = 0;
    JQXLoading::hideHUDAnimated(true, view());
    m_searchRets.clear();
    // A "resultCode" that is no list counts as no one found.
    for (const QJsonValue &entry : json::array(json::at(answer, u"resultCode")))
        m_searchRets << JQXSearchModel::getSearchmodelWithdictionary(entry);
    // Rebuilt for an empty answer as well, so the rows of the previous search do not stay under
    // the tip.
    setupTableView();
    if (m_searchRets.isEmpty())
        Feedback::tip(kNoResults, view());
}

void JQXSearchViewController::failed() {
    m_count = 0;
    JQXLoading::hideHUDAnimated(true, view());
    Feedback::tip(Failure::kNetworkTip, view());
}

void JQXSearchViewController::setupTableView() {
    // The old table is detached first so that it asks this object for no more rows, then hidden at
    // once, because deleteLater() removes it only when control is back in the event loop.
    if (m_tableView) {
        Makers::detachTable(m_tableView);
        m_tableView->hide();
        m_tableView->deleteLater();
    }
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("resultsTableView"));
    m_tableView->setBackgroundColor(Design::hex("#f1f0f6"));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->registerClass<JQXSearchCell>(JQXSearchCell::kIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setFrame(QRectF(QPointF(0, 0), view()->size()));
    // A Qt child widget created after its parent was shown stays hidden until it is shown itself.
    m_tableView->show();
    m_tableView->reloadData();
}

int JQXSearchViewController::numberOfRows(ui::TableView *, int) {
    return int(m_searchRets.size());
}

ui::TableViewCell *JQXSearchViewController::cellForRow(ui::TableView *table, const ui::IndexPath &path) {
    auto *cell = qobject_cast<JQXSearchCell *>(table->dequeueReusableCell(JQXSearchCell::kIdentifier));
    if (!cell)
        cell = new JQXSearchCell;
    // A row outside the list gets a cell whose model is left untouched, instead of an invalid
    // read.
    if (path.row >= 0 && path.row < m_searchRets.size())
        cell->setModel(m_searchRets.at(path.row));
    return cell;
}

qreal JQXSearchViewController::heightForRow(ui::TableView *, const ui::IndexPath &) {
    return Design::s(55);
}

void JQXSearchViewController::didSelectRow(ui::TableView *table, const ui::IndexPath &path) {
    table->deselectRow(path, false);
    // The list is checked again at the time of the tap, and without a navigation controller no
    // page is created that nobody would own.
    if (path.row < 0 || path.row >= m_searchRets.size() || !navigationController())
        return;
    auto *space = new JQXPersonalCommunityViewController;
    // The view model, mark and id are all set before the push, since pushing can load the page's
    // view.
    space->setViewModel(new JQXCommunityInfoViewModel);
    space->setMark(QStringLiteral("1"));
    space->setUid(m_searchRets.at(path.row).aid);
    navigationController()->pushViewController(space, true);
}
