/*
 * Keeps a list in step with the stored city by tracking three names: the stored city when the list
 * was last loaded, the city actually asked for, and the city whose rows are on show. loadCity sets
 * the first two and starts the request; the subclass reports back through listAnswered, and
 * through rowsShown or dropsShownRows, which settle the third. Appearing, a stored city and the
 * pull-down all lead back to loadCity.
 */
#include "classifieds/ClassifiedsListPage.h"

#include "classifieds/ClassifiedsUi.h"
#include "core/Notifications.h"
#include "core/nav/Pages.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/Makers.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

ClassifiedsListPage::ClassifiedsListPage(const QString &title, QObject *parent) : ui::ViewController(parent) {
    setTitle(title);
    QPointer<ClassifiedsListPage> self(this);
    m_observers << platform::NotificationCenter::defaultCenter().addObserver(notifications::kCityStored,
                                                                             [self](const platform::Notification &) {
                                                                                 if (self)
                                                                                     self->cityStored();
                                                                             });
}

void ClassifiedsListPage::cityStored() {
    // Before the first load there is nothing to follow, and storing the same city again must not
    // repeat the request.
    if (m_loaded && classifieds::storedCity() != m_shownCity)
        loadCity();
}

ClassifiedsListPage::~ClassifiedsListPage() = default;

ui::View *ClassifiedsListPage::createHeaderStrip() {
    m_headerView = new ui::View(view());
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->setBackgroundColor(Design::hex("#f1f0f6"));
    m_headerView->setFrame(QRectF(0, 0, view()->width(), kHeaderHeight));
    return m_headerView;
}

void ClassifiedsListPage::placeTable(ui::TableView *table) {
    m_tableView = table;
    // A header the table already has is kept, so placing the same table twice does not replace its
    // pull-down.
    if (!table->refreshHeader()) {
        QPointer<ClassifiedsListPage> self(this);
        table->setRefreshHeader(new ui::RefreshHeader([self] {
            if (self)
                self->loadCity();
        }));
    }
    relayoutTable();
}

void ClassifiedsListPage::listAnswered(bool failed) {
    m_loadFailed = failed;
    if (m_tableView && m_tableView->refreshHeader())
        m_tableView->refreshHeader()->endRefreshing();
    // A tip in the window may have gone by while another page of the pager showed: the
    // page itself says that its list could not be had until one is.
    if (failed && !m_failedStrip) {
        // Made at the first failure only; later answers just show or hide it, so a success after a
        // failure clears the message.
        m_failedStrip = Makers::label(kLoadFailedText, 13, Design::hex("#ffffff"), view());
        m_failedStrip->setObjectName(QStringLiteral("loadFailedStrip"));
        m_failedStrip->setBackgroundColor(Design::hex("#ed604f"));
        m_failedStrip->setTextAlignment(Qt::AlignCenter);
    }
    if (m_failedStrip) {
        m_failedStrip->setVisible(failed);
        relayoutTable();
    }
}

void ClassifiedsListPage::relayoutTable() {
    if (!m_tableView)
        return;
    const qreal bottom = classifieds::visibleBottom(view());
    // A visible bottom of 500 leaves the table 460 high under the 40-high header; a page shorter
    // than the header gives 0, not a negative height. The strip below covers the table's first 28
    // points and does not push it down.
    m_tableView->setFrame(QRectF(0, kHeaderHeight, view()->width(), std::max<qreal>(0, bottom - kHeaderHeight)));
    if (m_failedStrip) {
        m_failedStrip->setFrame(QRectF(0, kHeaderHeight, view()->width(), kFailedStripHeight));
        m_failedStrip->raise();
    }
}

void ClassifiedsListPage::loadCity() {
    m_loaded = true;
    m_shownCity = classifieds::storedCity();
    // The previous request ends before the asked city changes; otherwise its late rows would be
    // credited to the new city by rowsShown.
    m_requests.dispose();
    m_askedCity = classifieds::requestCity();
    // The header names the city asked for (the default one while none is chosen), and
    // no other city's rows stand under it while its own are on their way.
    showCity(m_askedCity);
    // Reloading the same city keeps its rows on show until the answer comes; with no rows on show
    // there is nothing to drop.
    if (!m_rowsCity.isEmpty() && m_rowsCity != m_askedCity) {
        m_rowsCity.clear();
        dropRows();
    }
    requestList(m_askedCity);
}

bool ClassifiedsListPage::dropsShownRows() {
    // After a failed reload of city A over A's rows this is false and they stay. With no rows, or
    // with B's, the name is cleared and the caller is told to drop them.
    if (!m_rowsCity.isEmpty() && m_rowsCity == m_askedCity)
        return false;
    m_rowsCity.clear();
    return true;
}

// Back from the chooser (or another page) with another city: header and rows follow.
void ClassifiedsListPage::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The comparison uses the stored name, not the asked one: while no city is chosen the stored
    // name is empty but the asked one is the default, and comparing those would reload at every
    // appearance.
    if (m_loaded && (m_loadFailed || classifieds::storedCity() != m_shownCity))
        loadCity();
    relayoutTable();
}

// The window's frame is settled only now the first time.
void ClassifiedsListPage::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    relayoutTable();
}

void ClassifiedsListPage::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    if (m_headerView)
        m_headerView->setFrame(QRectF(0, 0, view()->width(), kHeaderHeight));
    relayoutTable();
}

void ClassifiedsListPage::openCityChooser() {
    if (ui::ViewController *chooser = nav::makePage(pages::SelectCity))
        pushPage(chooser, false);
}

void ClassifiedsListPage::pushPage(ui::ViewController *page, bool hidesTabBar) {
    page->setHidesBottomBarWhenPushed(hidesTabBar);
    // The navigation controller takes the page over; without one nobody would own it, so it is
    // deleted and callers must not use it afterwards.
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(page, true);
    else
        delete page;
}
