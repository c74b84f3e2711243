/*
 * Shows the kit's friends grouped in index sections, either as a browsable list or as a picker.
 * The page never reads the kit's list directly while drawing: rebuild copies it into m_sections
 * and m_titles, and the table's questions about rows and headers are answered from those copies. A
 * change in the friend list triggers a rebuild and then a table reload. In list mode a fixed row
 * occupies table section 0, so friend sections are shifted by one. The mode has to be set before
 * the view loads, because buttons and editing state are chosen there.
 */
#include "messaging/contacts/SPContactListController.h"

#include "core/nav/Pages.h"
#include "core/ui/kit/Design.h"
#include "kits/im/ui/IMTopToast.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "messaging/contacts/SPContactCell.h"
#include "messaging/contacts/SPContactRequestListController.h"
#include "messaging/contacts/SPContactRows.h"
#include "messaging/contacts/SPSearchContactViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

SPContactListController::SPContactListController(QObject *parent) : ui::ViewController(parent) {}

SPContactListController::~SPContactListController() = default;

// Creates the list on first use and returns the same one afterwards. Without a kit the page works
// on an empty list, so callers get a usable pointer either way.
std::shared_ptr<kits::IMFriendList> SPContactListController::fetchedResultsController() {
    if (!m_friends) {
        kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
        m_friends = kit ? kit->contactService().friendList() : std::make_shared<kits::IMFriendList>();
        // The list is held by shared pointer and can outlive the page, so its callbacks go through
        // a guarded pointer and do nothing once the page is gone.
        QPointer<SPContactListController> self(this);
        auto reload = [self] {
            if (!self)
                return;
            // The copies must be refreshed before the table reloads, otherwise it would draw the
            // previous sections.
            self->rebuild();
            if (self->m_table)
                self->m_table->reloadData();
        };
        m_friends->callbacks().didChangeContent = reload;
        m_friends->callbacks().didResetContent = reload;
        rebuild();
    }
    return m_friends;
}

// Keeps m_sections and m_titles parallel: entry i of one belongs to entry i of the other. With
// sections A, B and C where B's persons are all excluded, the result is A and C at indexes 0 and
// 1. Exclusions apply to the picker only, and ids set later take effect at the next rebuild.
void SPContactListController::rebuild() {
    m_sections.clear();
    m_titles.clear();
    if (!m_friends)
        return;
    const QStringList titles = m_friends->sectionIndexTitles();
    for (int s = 0; s < m_friends->numberOfSections(); ++s) {
        QList<kits::IMPerson> persons;
        for (int r = 0; r < m_friends->numberOfObjects(s); ++r) {
            const kits::IMPerson p = m_friends->objectAt(s, r);
            if (listMode() || !m_excluded.contains(p.personId))
                persons << p;
        }
        // A section emptied by the exclusions is dropped together with its title, so no header
        // stands over zero rows.
        if (persons.isEmpty())
            continue;
        m_sections << persons;
        // A missing title becomes an empty string, which keeps both lists the same length.
        m_titles << titles.value(s);
    }
}

void SPContactListController::viewDidLoad() {
    view()->setBackgroundColor(Qt::white);
    m_table = new ui::TableView(view());
    m_table->setObjectName(QStringLiteral("contactsTableView"));
    m_table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_table->setSeparatorColor(QColor(223, 223, 223));
    m_table->registerCell(SPContactCell::kReuseIdentifier, [] { return new SPContactCell; });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setGeometry(view()->rect());
    setTitle(QStringLiteral("联系人"));
    QPointer<SPContactListController> self(this);
    if (listMode()) {
        navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withTitle(
            QStringLiteral("搜索"),
            [self] {
                if (self)
                    self->searchBarButtonItemPressed();
            },
            QStringLiteral("searchContactButton")));
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
            QStringLiteral("好友请求"),
            [self] {
                if (self)
                    self->addFriend();
            },
            QStringLiteral("friendRequestsButton")));
    } else {
        setTitle(QStringLiteral("选择联系人"));
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
            QStringLiteral("完成"),
            [self] {
                if (self)
                    self->doneBarButtonItemPressed();
            },
            QStringLiteral("doneButton")));
        // Editing with multiple selection gives both picker modes lasting marks; the single choice
        // of mode 1 is enforced in didSelectRow.
        m_table->setAllowsMultipleSelectionDuringEditing(true);
        m_table->setEditing(true, false);
    }
    fetchedResultsController();
    m_table->reloadData();
}

void SPContactListController::viewDidLayoutSubviews() {
    if (m_table)
        m_table->setGeometry(view()->rect());
}

void SPContactListController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    QPointer<SPContactListController> self(this);
    // A presented page needs a way out, so the cancel button is placed on the left, replacing the
    // search button if the page is in list mode.
    if (presentingViewController())
        navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withTitle(
            QStringLiteral("取消"),
            [self] {
                if (self)
                    self->cancelBarButtonItemPressed();
            },
            QStringLiteral("cancelButton")));
    // The list lets go of the row it opened; a picker keeps the marks the user made.
    if (m_table && m_table->indexPathForSelectedRow() && listMode())
        m_table->deselectRow(*m_table->indexPathForSelectedRow(), true);
}

// Three friend sections give four table sections in list mode and three in the picker. In list
// mode table section 2 therefore reads m_sections at index 1.
int SPContactListController::numberOfSections(ui::TableView *) {
    fetchedResultsController();
    return int(m_sections.size()) + (listMode() ? 1 : 0);
}

int SPContactListController::numberOfRows(ui::TableView *, int section) {
    if (listMode() && section == 0)
        return 1;
    // An index beyond the copies yields an empty section and so 0 rows, not an out of range
    // access.
    return int(m_sections.value(kitSection(section)).size());
}

// Returns a default person for the fixed row and for a path outside the copies. Callers that act
// on the id, such as commitDelete and doneBarButtonItemPressed, test isValid first.
kits::IMPerson SPContactListController::personAt(const ui::IndexPath &path) {
    if (listMode() && path.section == 0)
        return kits::IMPerson();
    return m_sections.value(kitSection(path.section)).value(path.row);
}

ui::TableViewCell *SPContactListController::cellForRow(ui::TableView *table, const ui::IndexPath &path) {
    auto *cell = static_cast<SPContactCell *>(table->dequeueReusableCell(SPContactCell::kReuseIdentifier));
    if (!cell)
        cell = new SPContactCell;
    if (listMode() && path.section == 0) {
        // A reused cell may still carry the id of the friend it showed before; clearing it keeps a
        // late profile of that friend from matching this row.
        cell->setIdentifier(QString());
        cell->configureWithAvatar(SPUtil::picture(QStringLiteral("IMNewFriend")), QStringLiteral("新的老乡"),
                                  QString());
        return cell;
    }
    // In the picker a row without a name shows the person id until the profile comes.
    const SPRowDisplay display = SPRowDisplay::forPerson(cell, table, personAt(path), !listMode());
    cell->configureWithAvatar(display.avatar, display.title, QString());
    return cell;
}

QString SPContactListController::titleForHeader(ui::TableView *, int section) {
    if (listMode())
        return section == 0 ? QString() : m_titles.value(section - 1);
    return m_titles.value(section);
}

// An empty title means no header view at all, which is how the fixed row's section stays without
// one.
QWidget *SPContactListController::viewForHeader(ui::TableView *table, int section) {
    const QString title = titleForHeader(table, section);
    if (title.isEmpty())
        return nullptr;
    auto *header = new ui::View;
    header->setObjectName(QStringLiteral("contactSectionHeaderView"));
    header->setBackgroundColor(listMode() ? QColor(0xf7, 0xf7, 0xf7) : Design::hex("#f0f0f0"));
    header->resize(ui::Screen::width(), kHeaderHeight);
    auto *label = new ui::Label(title, header);
    label->setObjectName(QStringLiteral("contactSectionTitleLabel"));
    label->setTextColor(QColor(0xaa, 0xaa, 0xaa));
    label->setGeometry(15, 0, ui::Screen::width() - 30, kHeaderHeight);
    return header;
}

QStringList SPContactListController::sectionIndexTitles(ui::TableView *) {
    return m_titles;
}

// The fixed row cannot be deleted, and neither can rows of the picker, even though its table is in
// editing mode for the marks.
bool SPContactListController::canEditRow(ui::TableView *, const ui::IndexPath &path) {
    return listMode() && path.section > 0;
}

// The person is resolved before the call, so later changes of the list cannot redirect the
// deletion. The row is not taken out of m_sections here; that happens in rebuild when the friend
// list reports its change.
void SPContactListController::commitDelete(ui::TableView *, const ui::IndexPath &path) {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    const kits::IMPerson person = personAt(path);
    if (!kit || !person.isValid())
        return;
    QPointer<SPContactListController> self(this);
    kit->contactService().removeContact(person.personId, [self](const rx::Error &error) {
        // The toast does not depend on the page, so the user learns the result even after leaving
        // it.
        kits::IMTopToast::show(QString(),
                               error.code != 0 ? QStringLiteral("删除好友失败") : QStringLiteral("删除好友成功"), 1.5);
        if (error.code == 0 && self && self->m_table)
            self->m_table->reloadData();
    });
}

void SPContactListController::didSelectRow(ui::TableView *table, const ui::IndexPath &path) {
    if (listMode()) {
        if (path.section == 0) {
            addFriend();
            return;
        }
        const kits::IMPerson person = personAt(path);
        nav::pushPage(navigationController(),
                      nav::makePage(pages::PersonMaterial, person.personId, true, QStringLiteral("2")));
        return;
    }
    // The table itself allows several marks, so in mode 1 the newly tapped row stays and the
    // others are released. Tapping row 5 while row 2 is marked leaves only row 5.
    if (m_mode == 1)
        for (const ui::IndexPath &other : table->indexPathsForSelectedRows())
            if (other != path)
                table->deselectRow(other, false);
}

void SPContactListController::searchBarButtonItemPressed() {
    if (navigationController())
        navigationController()->pushViewController(new SPSearchContactViewController, true);
}

void SPContactListController::addFriend() {
    if (navigationController())
        navigationController()->pushViewController(new SPContactRequestListController, true);
}

// Collects the ids in the order in which the table reports its selection. The delegate is told
// before the page is dismissed, and also receives an empty list when nothing is marked.
void SPContactListController::doneBarButtonItemPressed() {
    QStringList ids;
    if (m_table)
        for (const ui::IndexPath &path : m_table->indexPathsForSelectedRows()) {
            const kits::IMPerson person = personAt(path);
            if (person.isValid())
                ids << person.personId;
        }
    if (m_delegate)
        m_delegate->contactListController(this, ids);
    dismissViewController(true);
}

// Closes the picker without telling the delegate, so a cancelled choice differs from a confirmed
// empty one.
void SPContactListController::cancelBarButtonItemPressed() {
    dismissViewController(true);
}
