/*
 * Shows a table whose section 0 holds two fixed rows, for creating and for finding a tribe, while
 * sections 1 and 2 list the tribes of type 0 and type 1. m_grouped feeds those two sections: it is
 * replaced whole from the tribe service's list or from a pull-down request, and changed row by row
 * when the user joins or leaves a tribe. The event handlers are added in viewDidAppear and removed
 * in viewDidDisappear, so each appearance reloads the list first to pick up what happened in
 * between.
 */
#include "messaging/tribes/SPTribeListViewController.h"

#include "core/ui/kit/JQXLoading.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPSectionTitleView.h"
#include "messaging/SPUtil.h"
#include "messaging/contacts/SPContactCell.h"
#include "messaging/tribes/SPTribeInfoEditViewController.h"
#include "messaging/tribes/SPTribeStoryboard.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/View.h"

namespace {
// Keys are tribe types as decimal strings and must equal QString::number(type), which is how the
// lookups build them.
const QString kOrdinary = QStringLiteral("0");
const QString kMultiChat = QStringLiteral("1");
} // namespace

SPTribeListViewController::SPTribeListViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("老乡群"));
    // Both keys exist even when empty, because the insert and delete methods take a missing key to
    // mean a type that is not shown.
    m_grouped = {{kOrdinary, {}}, {kMultiChat, {}}};
}

SPTribeListViewController::~SPTribeListViewController() {
    // The handlers are stored in the service, outside this object, so they are taken out here even
    // if viewDidDisappear never ran.
    removeTribeCallbackBlocks();
}

QString SPTribeListViewController::description() const {
    return QStringLiteral("<SPTribeListViewController: 0x%1>").arg(quintptr(this), 0, 16);
}

void SPTribeListViewController::viewDidLoad() {
    view()->setBackgroundColor(Qt::white);
    m_table = new ui::TableView(view());
    m_table->setObjectName(QStringLiteral("tribesTableView"));
    m_table->setGeometry(view()->rect());
    m_table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_table->setTableFooterView(new QWidget);
    m_table->registerCell(SPContactCell::kReuseIdentifier, [] { return new SPContactCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // The pull-down asks the service (the phone's copy shows otherwise).
    QPointer<SPTribeListViewController> self(this);
    m_table->setRefreshHeader(new ui::RefreshHeader([self] {
        if (self)
            self->requestData();
    }));
    reloadData();
}

void SPTribeListViewController::viewDidLayoutSubviews() {
    if (m_table)
        m_table->setGeometry(view()->rect());
}

void SPTribeListViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Comes before the handlers are added: events that fired while the page was hidden had no
    // handler here, so the list is read afresh.
    reloadData();
    addTribeCallbackBlocks();
}

void SPTribeListViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    removeTribeCallbackBlocks();
}

void SPTribeListViewController::reloadData() {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    // Without a kit the list is emptied rather than left showing earlier tribes.
    configureDataWithTribes(kit ? kit->tribeService().allTribes() : QList<kits::IMTribe>());
    if (m_table)
        m_table->reloadData();
}

void SPTribeListViewController::configureDataWithTribes(const QList<kits::IMTribe> &tribes) {
    QHash<QString, QList<kits::IMTribe>> grouped{{kOrdinary, {}}, {kMultiChat, {}}};
    // Types other than 0 and 1 have no section and are dropped. Tribes of types 0, 1 and 5 give
    // one row in section 1, one in section 2 and none for the last.
    for (const kits::IMTribe &t : tribes)
        if (t.type == 0 || t.type == 1)
            grouped[QString::number(t.type)] << t;
    m_grouped = grouped;
}

void SPTribeListViewController::requestData() {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    QPointer<SPTribeListViewController> self(this);
    // Checks page, table and header in turn, since the answer may arrive after any of them has
    // gone.
    auto endRefreshing = [self] {
        if (self && self->m_table && self->m_table->refreshHeader())
            self->m_table->refreshHeader()->endRefreshing();
    };
    auto failed = [self] {
        if (!self)
            return;
        QWidget *over = self->navigationController() ? self->navigationController()->view() : self->view();
        JQXLoading::JQXToolTipInWindow(QStringLiteral("获取群列表失败"), over);
    };
    // Without a signed-in user nothing is asked: the pull ends at once and says so.
    if (!kit || !kit->isSignedIn()) {
        endRefreshing();
        failed();
        return;
    }
    kit->tribeService().requestAllTribes(
        [self, endRefreshing, failed](const rx::Error &error, const QList<kits::IMTribe> &tribes) {
            if (!self)
                return;
            if (error.code != 0) {
                // The groups are left untouched on an error, so the rows already shown stay.
                failed();
            } else {
                self->configureDataWithTribes(tribes);
                if (self->m_table)
                    self->m_table->reloadData();
            }
            // Runs after success and failure alike; otherwise the refresh header would keep
            // spinning.
            endRefreshing();
        });
}

QList<kits::IMTribe> SPTribeListViewController::group(int section) const {
    // Section 1 reads key "0" and section 2 reads key "1". Any other section finds no key and gets
    // an empty list.
    return m_grouped.value(QString::number(section - 1));
}

QWidget *SPTribeListViewController::viewForHeader(ui::TableView *table, int section) {
    const QString title = titleForHeader(table, section);
    if (title.isEmpty())
        return nullptr;
    return new SPSectionTitleView(title, QColor(0x9b, 0x9b, 0x9b), 22);
}

int SPTribeListViewController::numberOfRows(ui::TableView *, int section) {
    // The 2 stands for the create and search rows, and has to agree with the row tests in
    // cellForRow and didSelectRow.
    return section == 0 ? 2 : int(group(section).size());
}

ui::TableViewCell *SPTribeListViewController::cellForRow(ui::TableView *table, const ui::IndexPath &path) {
    // The cast relies on viewDidLoad registering this reuse identifier with a factory that makes
    // SPContactCell objects.
    auto *cell = static_cast<SPContactCell *>(table->dequeueReusableCell(SPContactCell::kReuseIdentifier));
    if (!cell)
        cell = new SPContactCell;
    // A reused cell may carry state from its last row, so the accessory is cleared here and the
    // identifier is set in both branches below.
    cell->setAccessoryView(nullptr);
    if (path.section == 0) {
        const bool create = path.row == 0;
        cell->setIdentifier(QString());
        cell->configureWithAvatar(
            SPUtil::picture(create ? QStringLiteral("IMCreateTribe") : QStringLiteral("IMSelectTribe")),
            create ? QStringLiteral("创建群") : QStringLiteral("搜索加入群"), QString());
        return cell;
    }
    // value() returns a default tribe for a row out of range, where indexing would be invalid.
    const kits::IMTribe tribe = group(path.section).value(path.row);
    cell->setIdentifier(tribe.tribeId);
    cell->configureWithAvatar(SPUtil::sharedInstance().avatarForTribe(tribe), tribe.name, QString());
    return cell;
}

void SPTribeListViewController::didSelectRow(ui::TableView *table, const ui::IndexPath &path) {
    // Done first, so the row is not still highlighted when the user returns.
    table->deselectRow(path, true);
    ui::NavigationController *nav = navigationController();
    if (path.section > 0) {
        SPKitFacade::sharedInstance().exampleOpenConversationViewControllerWithTribe(
            group(path.section).value(path.row), nav);
        return;
    }
    // Row 1 opens the search page; what remains is row 0, which falls through to the sheet.
    if (path.row == 1) {
        if (ui::ViewController *search = SPTribeStoryboard::instantiate(QStringLiteral("SPSearchTribeViewController"));
            search && nav)
            nav->pushViewController(search, true);
        return;
    }
    showCreateSheet();
}

void SPTribeListViewController::showCreateSheet() {
    auto *sheet = new ui::AlertController(QString(), QString(), ui::AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("createTribeSheet"));
    QPointer<SPTribeListViewController> self(this);
    sheet->addAction(QStringLiteral("创建群"), ui::AlertController::ActionStyle::Default, [self] {
        // The choice comes later than the sheet, so the page may by then be gone or out of its
        // stack.
        if (!self || !self->navigationController())
            return;
        auto *edit = qobject_cast<SPTribeInfoEditViewController *>(
            SPTribeStoryboard::instantiate(QStringLiteral("SPTribeInfoEditViewController")));
        // Set before the push because the form picks its title and button from the mode when its
        // view loads. Mode 2 creates a tribe of type 1, listed in section 2.
        edit->setMode(2);
        self->navigationController()->pushViewController(edit, true);
    });
    sheet->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    sheet->present(this);
    for (const QString &title : sheet->actionTitles())
        if (ui::Button *button = sheet->buttonForAction(title))
            button->setTitleColor(Qt::black);
}

void SPTribeListViewController::insertTribeToTableViewWithTribeID(const QString &tribeId) {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    const auto tribe = kit ? kit->tribeService().tribeById(tribeId) : std::nullopt;
    // The event brings only an id, so a tribe the service does not know cannot be shown and is
    // ignored.
    if (!tribe)
        return;
    const QString key = QString::number(tribe->type);
    if (!m_grouped.contains(key))
        return;
    QList<kits::IMTribe> &list = m_grouped[key];
    // A reload may already have brought the tribe in; adding it again would show two rows for one
    // id.
    if (std::any_of(list.begin(), list.end(), [&](const kits::IMTribe &t) { return t.tribeId == tribeId; }))
        return;
    // The list grows before the table is told, because numberOfRows must already report the new
    // count. A type 1 tribe added to three others makes the size 4 and goes in at section 2, row
    // 3.
    list << *tribe;
    if (m_table)
        m_table->insertRows({ui::IndexPath(tribe->type + 1, int(list.size()) - 1)});
}

void SPTribeListViewController::deleteTribeFromTableViewWithTribeID(const QString &tribeId, int tribeType) {
    if (tribeId.isEmpty())
        return;
    const QString key = QString::number(tribeType);
    // A type without a group, such as the -1 used when an event names none, ends here.
    if (!m_grouped.contains(key))
        return;
    QList<kits::IMTribe> &list = m_grouped[key];
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].tribeId != tribeId)
            continue;
        // Removed from the data first, for the same reason as in the insertion: the table's row
        // count comes from this list.
        list.removeAt(i);
        if (m_table)
            m_table->deleteRows({ui::IndexPath(tribeType + 1, i)});
        // Leaves right after the removal, since an id appears at most once in a group built by
        // insertion and the index no longer fits the shortened list.
        return;
    }
}

void SPTribeListViewController::addTribeCallbackBlocks() {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    if (!kit)
        return;
    QPointer<SPTribeListViewController> self(this);
    // Looks the kit up when the event fires, so the comparison uses the user id of that moment and
    // fails if there is no kit.
    auto isMe = [](const QVariantMap &info) {
        kits::IMKit *k = SPKitFacade::sharedInstance().imKit();
        return k && info.value(QStringLiteral("person")).toString() == k->me();
    };
    // Passes on the type carried by the event instead of asking the service for the tribe.
    auto remove = [self](const QVariantMap &info) {
        if (self)
            self->deleteTribeFromTableViewWithTribeID(info.value(QStringLiteral("tribeId")).toString(),
                                                      info.value(QStringLiteral("tribeType"), -1).toInt());
    };
    kits::IMTribeService &tribes = kit->tribeService();
    // Only the user's own expulsion takes the tribe off the list.
    tribes.eventHandlers(kits::IMTribeEvent::MemberExpelled)
        .add(description(), SPKitFacade::kHandlerPriority, [remove, isMe](const QVariantMap &info) {
            if (isMe(info))
                remove(info);
        });
    tribes.eventHandlers(kits::IMTribeEvent::MemberJoined)
        .add(description(), SPKitFacade::kHandlerPriority, [self, isMe](const QVariantMap &info) {
            // Someone else joining a tribe does not alter which tribes the user is in, so only the
            // user's own join adds a row.
            if (self && isMe(info))
                self->insertTribeToTableViewWithTribeID(info.value(QStringLiteral("tribeId")).toString());
        });
    tribes.eventHandlers(kits::IMTribeEvent::MemberLeft)
        .add(description(), SPKitFacade::kHandlerPriority, [remove, isMe](const QVariantMap &info) {
            if (isMe(info))
                remove(info);
        });
    // Needs no isMe test: a dissolved tribe is gone for each of its members.
    tribes.eventHandlers(kits::IMTribeEvent::Dissolved).add(description(), SPKitFacade::kHandlerPriority, remove);
}

void SPTribeListViewController::removeTribeCallbackBlocks() {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    if (!kit)
        return;
    // Must name the same four events as addTribeCallbackBlocks and use the same description() key,
    // or a handler would stay registered after the page is hidden.
    for (auto event : {kits::IMTribeEvent::MemberExpelled, kits::IMTribeEvent::MemberJoined,
                       kits::IMTribeEvent::MemberLeft, kits::IMTribeEvent::Dissolved})
        kit->tribeService().eventHandlers(event).remove(description());
}
