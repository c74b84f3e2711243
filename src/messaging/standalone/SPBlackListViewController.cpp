/*
 * Loads the black list from the contact service and shows it as a table, or a centred hint when it
 * is empty. m_blackList is the one source for the rows, and it is replaced as a whole when a fetch
 * succeeds. Removing a person changes nothing locally: the service is asked first, and its success
 * starts a new fetch, which redraws the table and decides anew about the hint.
 */
#include "messaging/standalone/SPBlackListViewController.h"

#include "kits/im/ui/IMTopToast.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "messaging/contacts/SPContactCell.h"
#include "messaging/contacts/SPContactRows.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

SPBlackListViewController::SPBlackListViewController(QObject *parent) : ui::ViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void SPBlackListViewController::viewDidLoad() {
    // The fetch starts before the table exists. Its callback checks m_table, and a table created
    // later reads m_blackList through the data source.
    updateBlackList();
    m_table = new ui::TableView(view());
    m_table->setObjectName(QStringLiteral("blackListTableView"));
    m_table->setGeometry(view()->rect());
    m_table->registerCell(kReuseIdentifier, [] { return new SPContactCell(kReuseIdentifier); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    setTitle(QStringLiteral("黑名单"));
}

void SPBlackListViewController::viewDidLayoutSubviews() {
    if (m_table)
        m_table->setGeometry(view()->rect());
}

void SPBlackListViewController::updateBlackList() {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    if (!kit) {
        kits::IMTopToast::show(QStringLiteral("获取黑名单失败"), QString(), 1.5);
        return;
    }
    QPointer<SPBlackListViewController> self(this);
    kit->contactService().fetchBlackList([self](const rx::Error &e, const QList<kits::IMPerson> &persons) {
        // The page may have been closed while the fetch ran.
        if (!self)
            return;
        // A refusal leaves the rows as they were, and says so.
        if (e.code != 0) {
            kits::IMTopToast::show(QStringLiteral("获取黑名单失败"), QString(), 1.5);
            return;
        }
        // Must be set before the reload and the hint check, as both read it.
        self->m_blackList = persons;
        if (self->m_table)
            self->m_table->reloadData();
        self->showAddTipsIfNeed();
    });
}

void SPBlackListViewController::showAddTipsIfNeed() {
    if (!m_blackList.isEmpty()) {
        if (m_tip)
            m_tip->hide();
        return;
    }
    if (!m_tip) {
        // The label is created at the first empty list and then reused, hidden or shown as the
        // list changes.
        m_tip = new ui::Label(kHint, view());
        m_tip->setObjectName(QStringLiteral("blackListTipLabel"));
        m_tip->setTextColor(Qt::lightGray);
        m_tip->setTextAlignment(Qt::AlignCenter);
        m_tip->setFont(ui::Font::systemFont(13));
    }
    // Centres the hint slightly above the middle: in a view 600 high it starts at (600 - 50) / 2 =
    // 275 and has its centre at 290.
    m_tip->setFrame(QRectF(0, (view()->height() - 50) / 2.0, view()->width(), 30));
    m_tip->show();
    // Brings the hint in front of the table, which fills the same view.
    m_tip->raise();
}

ui::TableViewCell *SPBlackListViewController::cellForRow(ui::TableView *table, const ui::IndexPath &path) {
    auto *cell = static_cast<SPContactCell *>(table->dequeueReusableCell(kReuseIdentifier));
    if (!cell)
        cell = new SPContactCell(kReuseIdentifier);
    const SPRowDisplay display = SPRowDisplay::forPerson(cell, table, m_blackList.value(path.row), true);
    cell->configureWithAvatar(display.avatar, display.title, QString());
    return cell;
}

void SPBlackListViewController::commitDelete(ui::TableView *, const ui::IndexPath &path) {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    const kits::IMPerson person = m_blackList.value(path.row);
    // A row outside the list gives a default person, which is meant to be stopped here before a
    // request is sent.
    if (!kit || !person.isValid())
        return;
    QPointer<SPBlackListViewController> self(this);
    kit->contactService().removeBlackContact(person.personId, [self](const rx::Error &e) {
        // The outcome is told even if the page has gone by then; only the new fetch needs the
        // page.
        kits::IMTopToast::show(e.code != 0 ? QStringLiteral("移出黑名单失败") : QStringLiteral("移出黑名单成功"),
                               QString(), 1.5);
        if (e.code == 0 && self)
            self->updateBlackList();
    });
}
