/*
 * Runs the member page of one tribe: it loads the list, derives from the user's own role what may
 * be done, and sends expel, role and invite requests. m_members is the shared state behind the
 * rows, the rights and the toolbar, so a fetched list is followed by a table reload and
 * configureToolbar(). m_management switches between browsing, where a tap opens a conversation,
 * and managing, where the selected row drives the toolbar buttons. Service callbacks hold the page
 * through a QPointer and return when it is gone; on success they change m_members before they
 * touch the table.
 */
#include "messaging/tribes/SPTribeMemberListViewController.h"

#include "core/ui/kit/JQXLoading.h"
#include "core/ui/pages/JQXIMRootViewController.h"
#include "messaging/SPKitFacade.h"
#include "messaging/contacts/SPContactListController.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/View.h"

#include <QLabel>

namespace {

constexpr int kRowHeight = 64;
constexpr int kToolbarHeight = 44;
const QString kAddMemberCell = QStringLiteral("AddMemberCell");

// Fetched at each use and possibly null, so callers test the result before asking it for a
// service.
kits::IMKit *memberKit() {
    return SPKitFacade::sharedInstance().imKit();
}

} // namespace

// SPTribeMemberCell

SPTribeMemberCell::SPTribeMemberCell(QWidget *parent) : ui::TableViewCell(Style::Default, kReuseIdentifier, parent) {
    m_avatar = new ui::ImageView(contentView());
    m_avatar->setObjectName(QStringLiteral("avatarImageView"));
    m_avatar->setCircle(true);
    m_name = new ui::Label(contentView());
    m_name->setObjectName(QStringLiteral("nameLabel"));
    m_name->setFont(ui::Font::systemFont(16));
    m_role = new ui::Label(contentView());
    m_role->setObjectName(QStringLiteral("roleLabel"));
    m_role->setTextColor(Qt::white);
    m_role->setFont(ui::Font::systemFont(11));
    m_role->setTextAlignment(Qt::AlignCenter);
    m_role->setCornerRadius(2);
}

// Cells are reused, so each branch sets both the badge's text and its visibility; otherwise a
// badge from the previous member could stay on the row.
void SPTribeMemberCell::configureWithAvatar(const SPAvatar &avatar, const QString &name, int role) {
    SPUtil::showAvatar(m_avatar, avatar);
    m_name->setText(name);
    if (role == 1) {
        m_role->setText(QStringLiteral("群主"));
        m_role->setBackgroundColor(QColor(255, 189, 4));
        m_role->show();
    } else if (role == 2) {
        m_role->setText(QStringLiteral("管理员"));
        m_role->setBackgroundColor(QColor(69, 210, 130));
        m_role->show();
    } else {
        // The text is cleared as well as hidden because layoutSubviews() measures it even when the
        // badge is not shown, and an old text would keep taking width from the name.
        m_role->setText(QString());
        m_role->hide();
    }
    // The badge's width follows its text, so the frames are worked out again after each change of
    // role.
    layoutSubviews();
}

void SPTribeMemberCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // For a cell 320 wide and 64 high the avatar is a 44 by 44 circle at 10,10 and the name starts
    // at x = 64. A badge text 32 wide gives a badge of 40 with its padding, placed from 270 to
    // 310, and the name gets 196, ending at 260. That leaves gaps of 10 on both sides of the
    // badge.
    const int h = contentView()->height();
    m_avatar->setFrame(QRectF(10, 10, h - 20, h - 20));
    const int badge = int(m_role->sizeThatFits(QSizeF(200, 18)).width()) + 8;
    m_name->setFrame(QRectF(h, 0, contentView()->width() - h - badge - 20, h));
    m_role->setFrame(QRectF(contentView()->width() - badge - 10, (h - 18) / 2.0, badge, 18));
}

// The page

SPTribeMemberListViewController::SPTribeMemberListViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("群成员"));
    setHidesBottomBarWhenPushed(true);
}

// The tribe must be set before this runs, because its id selects the cached members and the
// request below, and setTribe() itself loads nothing.
void SPTribeMemberListViewController::viewDidLoad() {
    view()->setBackgroundColor(Qt::white);
    m_table = new ui::TableView(view());
    m_table->setObjectName(QStringLiteral("membersTableView"));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setTableFooterView(new QWidget);
    m_table->registerCell(SPTribeMemberCell::kReuseIdentifier, [] { return new SPTribeMemberCell; });
    m_table->registerCell(kAddMemberCell,
                          [] { return new ui::TableViewCell(ui::TableViewCell::Style::Default, kAddMemberCell); });
    QPointer<SPTribeMemberListViewController> self(this);
    m_table->setRefreshHeader(new ui::RefreshHeader([self] {
        if (self)
            self->requestData();
    }));
    m_toolbar = new ui::View(view());
    m_toolbar->setObjectName(QStringLiteral("managementToolbar"));
    m_toolbar->setBackgroundColor(QColor(0xf7, 0xf7, 0xf7));
    // The page starts outside management mode; layoutToolbar() decides from then on whether the
    // bar is visible.
    m_toolbar->hide();
    if (memberKit())
        m_members = memberKit()->tribeService().cachedMembers(m_tribe.tribeId);
    // Runs on the cached members, so the user's rights can show before the service answers. A
    // successful request replaces the list and repeats this step.
    configureToolbar();
    requestData();
    viewDidLayoutSubviews();
}

// Also called directly whenever the toolbar may appear or go, since the table gives up its last 44
// pixels to it. In a view 600 high the table gets 556 with the bar and 600 without; the bar's
// frame starts at 556 either way.
void SPTribeMemberListViewController::viewDidLayoutSubviews() {
    if (!m_table)
        return;
    const QRect r = view()->rect();
    const bool bar = isToolbarShown();
    m_table->setGeometry(0, 0, r.width(), r.height() - (bar ? kToolbarHeight : 0));
    m_toolbar->setGeometry(0, r.height() - kToolbarHeight, r.width(), kToolbarHeight);
    layoutToolbar();
}

void SPTribeMemberListViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    QPointer<SPTribeMemberListViewController> self(this);
    navigationItem()->setLeftBarButtonItem(JQXIMRootViewController::backItem(this));
    // Coming back after viewWillDisappear() ended management mode, the two flags differ (off, but
    // to be restored) and the toggle turns it on again. On a first appearance both are false and
    // nothing happens.
    if (m_management != m_restoreManagement) {
        toggleTableViewEdit();
        m_restoreManagement = false;
    }
}

void SPTribeMemberListViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // Management mode ends while the page is off screen, and the flag records that it has to be
    // resumed.
    if (m_management) {
        m_restoreManagement = true;
        toggleTableViewEdit();
    }
}

// Finds the user's own entry by id. An empty id, as when there is no kit, matches nobody, so a
// member with an empty id is not taken for the user.
std::optional<kits::IMTribeMember> SPTribeMemberListViewController::myTribeMember() const {
    const QString me = memberKit() ? memberKit()->me() : QString();
    for (const kits::IMTribeMember &m : m_members)
        if (!me.isEmpty() && m.person.personId == me)
            return m;
    return std::nullopt;
}

// 1 is the owner, 2 a manager and 3 an ordinary member. 0 means the user is not in the list, for
// instance before it has loaded, and grants no rights.
int SPTribeMemberListViewController::myRole() const {
    const auto me = myTribeMember();
    return me ? me->role : 0;
}

// For type 1 the answer does not depend on the list, so inviting is possible even while m_members
// is empty.
bool SPTribeMemberListViewController::canInviteMember() const {
    return m_tribe.type == 1 || myRole() == 1 || myRole() == 2;
}

// Null asks whether the user may expel at all, which decides if the button exists; a member asks
// about that person and rules out the owner's own entry.
bool SPTribeMemberListViewController::canExpelMember(const kits::IMTribeMember *member) const {
    if (myRole() != 1)
        return false;
    const auto me = myTribeMember();
    return !member || !me || !(member->person == me->person);
}

// A tribe of type 1 has no managers to appoint. Elsewhere the right equals that of expelling, so
// whoever may set roles may also expel, and layoutToolbar() relies on this.
bool SPTribeMemberListViewController::canSetMemberRole(const kits::IMTribeMember *member) const {
    return m_tribe.type != 1 && canExpelMember(member);
}

// Used for the first load and for pull to refresh. A failure leaves the current members in place
// and shows a tip.
void SPTribeMemberListViewController::requestData() {
    kits::IMKit *k = memberKit();
    QPointer<SPTribeMemberListViewController> self(this);
    // Each outcome has to end the refresh header's animation, including the early return without a
    // kit or a valid tribe.
    auto stop = [self] {
        if (self && self->m_table && self->m_table->refreshHeader())
            self->m_table->refreshHeader()->endRefreshing();
    };
    if (!k || !m_tribe.isValid()) {
        showTip(QStringLiteral("更新群成员列表失败"));
        stop();
        return;
    }
    k->tribeService().requestMembers(m_tribe.tribeId,
                                     [self, stop](const rx::Error &e, const QList<kits::IMTribeMember> &members) {
                                         if (!self)
                                             return;
                                         if (e.code != 0) {
                                             self->showTip(QStringLiteral("更新群成员列表失败"));
                                         } else {
                                             // The list is replaced first: the reload counts rows
                                             // from it and configureToolbar() looks up the user's
                                             // role in it.
                                             self->m_members = members;
                                             if (self->m_table)
                                                 self->m_table->reloadData();
                                             self->configureToolbar();
                                         }
                                         stop();
                                     });
}

// Shown over the navigation controller's view when there is one, otherwise over the page's own
// view.
void SPTribeMemberListViewController::showTip(const QString &text) {
    JQXLoading::JQXToolTipInWindow(text, navigationController() ? navigationController()->view() : view());
}

// Matches the manage button and the toolbar buttons to the user's current rights. It can run
// repeatedly: existing buttons are kept, missing ones are created and those no longer permitted
// are removed.
void SPTribeMemberListViewController::configureToolbar() {
    if (!m_toolbar)
        return;
    QPointer<SPTribeMemberListViewController> self(this);
    if (!canInviteMember()) {
        // Cleared before the toggle below, which calls updateManageButton(); with the flag still
        // set, that call would put the button back.
        m_hasManageButton = false;
        navigationItem()->setRightBarButtonItems({});
        if (m_management)
            toggleTableViewEdit();
        return;
    }
    m_hasManageButton = true;
    updateManageButton();
    if (canExpelMember(nullptr)) {
        // A kept button retains its enabled state. A new one starts disabled because it needs a
        // selected member to act on.
        if (!m_expelItem) {
            m_expelItem = new ui::Button(QStringLiteral("踢出群"), m_toolbar);
            m_expelItem->setObjectName(QStringLiteral("expelMemberToolBarItem"));
            m_expelItem->setTitleColor(QColor(0x00, 0x7a, 0xff));
            m_expelItem->setTitleColor(Qt::gray, ui::Control::State::Disabled);
            m_expelItem->setEnabled(false);
            m_expelItem->addAction([self] {
                if (self)
                    self->expelMemberToolBarItemPressed();
            });
        }
    } else if (m_expelItem) {
        // Deletion waits for the event loop, so the pointer is cleared at once;
        // toolbarItemTitles() and layoutToolbar() then already treat the button as gone.
        m_expelItem->deleteLater();
        m_expelItem = nullptr;
    }
    if (canSetMemberRole(nullptr)) {
        if (!m_managerItem) {
            m_managerItem = new ui::Button(QStringLiteral("设为管理员"), m_toolbar);
            m_managerItem->setObjectName(QStringLiteral("managerToolBarItem"));
            m_managerItem->setTitleColor(QColor(0x00, 0x7a, 0xff));
            m_managerItem->setTitleColor(Qt::gray, ui::Control::State::Disabled);
            m_managerItem->setEnabled(false);
            m_managerItem->addAction([self] {
                if (self)
                    self->managerToolBarItemPressed();
            });
        }
    } else if (m_managerItem) {
        m_managerItem->deleteLater();
        m_managerItem = nullptr;
    }
    layoutToolbar();
}

// Replaces the bar button item as a whole, since its title depends on the mode: "完成" while
// managing, "管理" otherwise.
void SPTribeMemberListViewController::updateManageButton() {
    if (!m_hasManageButton)
        return;
    QPointer<SPTribeMemberListViewController> self(this);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
        m_management ? QStringLiteral("完成") : QStringLiteral("管理"),
        [self] {
            if (self)
                self->toggleTableViewEdit();
        },
        QStringLiteral("manageButton")));
}

QString SPTribeMemberListViewController::manageButtonTitle() const {
    if (!m_hasManageButton)
        return QString();
    return m_management ? QStringLiteral("完成") : QStringLiteral("管理");
}

// Lists the buttons from left to right. A manager button without an expel button is not reported,
// just as layoutToolbar() hides it.
QStringList SPTribeMemberListViewController::toolbarItemTitles() const {
    QStringList out;
    if (m_managerItem && m_expelItem)
        out << m_managerItem->title() << m_expelItem->title();
    else if (m_expelItem)
        out << m_expelItem->title();
    return out;
}

bool SPTribeMemberListViewController::isManagerItemEnabled() const {
    return m_managerItem && m_managerItem->isEnabled();
}

bool SPTribeMemberListViewController::isExpelItemEnabled() const {
    return m_expelItem && m_expelItem->isEnabled();
}

// An ordinary member of a type 1 tribe can enter management mode to invite but has no buttons, so
// no empty bar is shown and the table keeps its full height.
bool SPTribeMemberListViewController::isToolbarShown() const {
    return m_management && !toolbarItemTitles().isEmpty();
}

// Places the buttons and then decides the bar's visibility, so it has to run after a button is
// added or removed and after the mode changes.
void SPTribeMemberListViewController::layoutToolbar() {
    if (!m_toolbar)
        return;
    const int w = m_toolbar->width();
    if (m_managerItem && m_expelItem) {
        // In a bar 320 wide the manager button spans 10 to 130 and the expel button 230 to 310.
        // Alone, the expel button is centred, from 120 to 200.
        m_managerItem->setFrame(QRectF(10, 0, 120, kToolbarHeight));
        m_expelItem->setFrame(QRectF(w - 90, 0, 80, kToolbarHeight));
    } else if (m_expelItem) {
        m_expelItem->setFrame(QRectF((w - 80) / 2.0, 0, 80, kToolbarHeight));
    }
    if (m_managerItem)
        m_managerItem->setVisible(m_expelItem != nullptr);
    if (m_expelItem)
        m_expelItem->show();
    m_toolbar->setVisible(isToolbarShown());
}

// The one place where m_management changes. The flag flips first because the button title, the row
// contents, the selection check and the layout below all read it.
void SPTribeMemberListViewController::toggleTableViewEdit() {
    m_management = !m_management;
    if (m_table) {
        // An open swipe row belongs to browsing, as trailingSwipeActions() offers nothing while
        // managing.
        m_table->hideSwipeActions();
        m_table->setAllowsMultipleSelectionDuringEditing(true);
        // Only the owner picks members; the others' management is inviting.
        m_table->setEditing(m_management && canExpelMember(nullptr), true);
        // The add row in section 0 takes its height and text from the mode, so the rows have to be
        // read again.
        m_table->reloadData();
    }
    updateManageButton();
    // With the mode off no member counts as selected, so this disables both buttons and resets the
    // manager button's title for the next time.
    if (!m_management)
        selectedRowsInManagementModeDidChange();
    viewDidLayoutSubviews();
}

// Returns the first selected member, or nothing outside management mode. Section 0 is skipped
// because its row is not a member, and the bounds check drops a selection beyond the end of a
// shortened list.
std::optional<kits::IMTribeMember> SPTribeMemberListViewController::selectedTribeMemberInManagementMode() const {
    if (!m_management || !m_table)
        return std::nullopt;
    for (const ui::IndexPath &path : m_table->indexPathsForSelectedRows())
        if (path.section == 1 && path.row < m_members.size())
            return m_members[path.row];
    return std::nullopt;
}

// Has to follow each change of selection, since the buttons' state is stored in them and not
// worked out when they are pressed.
void SPTribeMemberListViewController::selectedRowsInManagementModeDidChange() {
    const auto member = selectedTribeMemberInManagementMode();
    if (m_managerItem) {
        // The test for a member comes first: a null pointer would ask for the general right and
        // enable the button with nobody selected.
        const bool can = member && canSetMemberRole(&*member);
        m_managerItem->setEnabled(can);
        // The title names the change a press would make: role 3 is offered promotion and another
        // role removal. Without a selection it returns to the initial title.
        m_managerItem->setTitle(member && member->role == 3
                                    ? QStringLiteral("设置为管理员")
                                    : (member ? QStringLiteral("撤消管理员") : QStringLiteral("设为管理员")));
    }
    if (m_expelItem)
        m_expelItem->setEnabled(member && canExpelMember(&*member));
}

// The member is read again at the press, not remembered from the selection. Roles other than 2 and
// 3 are ignored, so the owner's role is not changed here.
void SPTribeMemberListViewController::managerToolBarItemPressed() {
    const auto member = selectedTribeMemberInManagementMode();
    if (!member || (member->role != 3 && member->role != 2))
        return;
    // Swaps the two roles: an ordinary member (3) becomes a manager (2) and a manager becomes an
    // ordinary member.
    setMemberWithRole(*member, member->role == 3 ? 2 : 3);
}

void SPTribeMemberListViewController::expelMemberToolBarItemPressed() {
    if (const auto member = selectedTribeMemberInManagementMode())
        expelMember(*member);
}

// Shared by the toolbar and the swipe action. The row stays until the service confirms, so a
// refusal needs no undoing.
void SPTribeMemberListViewController::expelMember(const kits::IMTribeMember &member) {
    kits::IMKit *k = memberKit();
    if (!k) {
        showTip(QStringLiteral("移除群成员失败"));
        return;
    }
    QPointer<SPTribeMemberListViewController> self(this);
    k->tribeService().expel(m_tribe.tribeId, member.person, [self](const rx::Error &e, const kits::IMPerson &person) {
        if (!self)
            return;
        if (e.code != 0) {
            self->showTip(QStringLiteral("移除群成员失败"));
            return;
        }
        // Searched by person and not by a remembered row, because a refresh may have reordered the
        // list during the request. If the person is already gone, no row is deleted.
        for (int i = 0; i < self->m_members.size(); ++i)
            if (self->m_members[i].person == person) {
                // The member leaves the list before the row leaves the table, as numberOfRows()
                // must already give the new count when the table updates.
                self->m_members.removeAt(i);
                if (self->m_table)
                    self->m_table->deleteRows({ui::IndexPath(1, i)});
                break;
            }
        // The expelled member may have been the selected one, so the buttons are set again from
        // what is still selected.
        self->selectedRowsInManagementModeDidChange();
    });
}

// Sends the wanted role and leaves the list alone until the service confirms.
void SPTribeMemberListViewController::setMemberWithRole(const kits::IMTribeMember &member, int role) {
    kits::IMKit *k = memberKit();
    if (!k) {
        showTip(QStringLiteral("修改管理员权限失败"));
        return;
    }
    QPointer<SPTribeMemberListViewController> self(this);
    k->tribeService().setRole(m_tribe.tribeId, member.person, role,
                              [self](const rx::Error &e, const kits::IMPerson &person, int newRole) {
                                  if (!self)
                                      return;
                                  if (e.code != 0) {
                                      self->showTip(QStringLiteral("修改管理员权限失败"));
                                      return;
                                  }
                                  for (int i = 0; i < self->m_members.size(); ++i)
                                      if (self->m_members[i].person == person) {
                                          // Takes the role the service reports, not the one
                                          // requested, and reloads that row so its badge follows.
                                          self->m_members[i].role = newRole;
                                          if (self->m_table)
                                              self->m_table->reloadRows({ui::IndexPath(1, i)});
                                      }
                              });
}

// Opens the contact picker on top of the page; the choice comes back through
// contactListController().
void SPTribeMemberListViewController::presentAddTribeMemberViewController() {
    auto *picker = new SPContactListController;
    picker->setMode(2);
    QStringList ids;
    // Present members are handed over as exclusions, so that they are not offered for a second
    // invitation.
    for (const kits::IMTribeMember &m : std::as_const(m_members))
        ids << m.person.personId;
    picker->setExcludedPersonIDs(ids);
    picker->setDelegate(this);
    presentViewController(new ui::NavigationController(picker), true);
}

// Receives the picked ids. An empty choice or a missing kit ends it without a tip, and empty ids
// are left out of the request.
void SPTribeMemberListViewController::contactListController(SPContactListController *, const QStringList &personIDs) {
    kits::IMKit *k = memberKit();
    if (personIDs.isEmpty() || !k)
        return;
    QList<kits::IMPerson> persons;
    for (const QString &id : personIDs)
        if (!id.isEmpty())
            persons << kits::IMPerson(id);
    QPointer<SPTribeMemberListViewController> self(this);
    k->tribeService().invite(m_tribe.tribeId, persons,
                             [self](const rx::Error &e, const QList<kits::IMPerson> &invited) {
                                 if (!self)
                                     return;
                                 // A refused invitation is told, in the service's words when it gave some.
                                 if (e.code != 0) {
                                     self->showTip(e.message.isEmpty() ? QStringLiteral("邀请失败") : e.message);
                                     return;
                                 }
                                 // In a type 1 tribe the invited persons join at once, so they are
                                 // added here as ordinary members (role 3). In type 0 the
                                 // invitation is merely sent, so the list stays as it is and a tip
                                 // says so.
                                 if (self->m_tribe.type == 1) {
                                     // A refresh may have brought in some of them while the
                                     // request ran; those already listed are skipped to avoid
                                     // double rows.
                                     for (const kits::IMPerson &p : invited)
                                         if (std::none_of(self->m_members.begin(), self->m_members.end(),
                                                          [&](const kits::IMTribeMember &m) { return m.person == p; }))
                                             self->m_members << kits::IMTribeMember{p, QString(), 3};
                                     if (self->m_table)
                                         self->m_table->reloadData();
                                 } else if (self->m_tribe.type == 0) {
                                     self->showTip(QStringLiteral("群邀请已发出"));
                                 }
                             });
}

// Section 0 is the single add row and section 1 holds the members, with the row number as the
// index into m_members.
ui::TableViewCell *SPTribeMemberListViewController::cellForRow(ui::TableView *table, const ui::IndexPath &path) {
    if (path.section == 0) {
        ui::TableViewCell *cell = table->dequeueReusableCell(kAddMemberCell);
        if (!cell)
            cell = new ui::TableViewCell(ui::TableViewCell::Style::Default, kAddMemberCell);
        cell->setObjectName(QStringLiteral("addMemberCell"));
        // Outside management mode the row still exists with height 0, so its text is emptied too.
        cell->textLabel()->setText(m_management ? QStringLiteral("添加群成员") : QString());
        return cell;
    }
    // The cast relies on viewDidLoad() registering SPTribeMemberCell under this identifier.
    auto *cell = static_cast<SPTribeMemberCell *>(table->dequeueReusableCell(SPTribeMemberCell::kReuseIdentifier));
    if (!cell)
        cell = new SPTribeMemberCell;
    configureTribeMemberCell(cell, path, true);
    return cell;
}

// Fills a cell from what is known now and, if asked, requests a missing name or avatar and fills
// the row again later. The tribe nickname goes before the profile name, and the person id stands
// in when both are empty.
void SPTribeMemberListViewController::configureTribeMemberCell(SPTribeMemberCell *cell, const ui::IndexPath &path,
                                                               bool requestProfileIfNotExists) {
    // A null cell is expected here: the refill passes on whatever the table returns for the row,
    // which may be nothing. The row may also lie beyond a list that has shrunk.
    if (!cell || path.row >= m_members.size())
        return;
    const kits::IMTribeMember member = m_members[path.row];
    QString name;
    SPAvatar avatar;
    // The callback writes to local variables by reference, so it has to run before this call
    // returns.
    SPUtil::sharedInstance().syncGetCachedProfileIfExists(
        member.person, [&](bool, const kits::IMPerson &, const QString &n, const SPAvatar &a) {
            name = n;
            avatar = a;
        });
    // A nickname equal to the id tells the reader nothing, so it does not replace a profile name.
    if (!member.nickname.isEmpty() && member.nickname != member.person.personId)
        name = member.nickname;
    if ((name.isEmpty() || avatar.isNull()) && requestProfileIfNotExists) {
        QPointer<SPTribeMemberListViewController> self(this);
        // The refill keeps no cell, since the cell may show another member by the time the profile
        // arrives. It looks the person up again and asks the table for that row's current cell.
        auto refill = [self](const kits::IMPerson &person) {
            if (!self || !self->m_table)
                return;
            // The false in the call below stops the refill from requesting the profile again; a
            // person without an avatar would otherwise cause request after request.
            for (int i = 0; i < self->m_members.size(); ++i)
                if (self->m_members[i].person == person)
                    self->configureTribeMemberCell(
                        static_cast<SPTribeMemberCell *>(self->m_table->cellForRow(ui::IndexPath(1, i))),
                        ui::IndexPath(1, i), false);
        };
        SPUtil::sharedInstance().asyncGetProfileWithPerson(
            member.person, [refill](const kits::IMPerson &p, const QString &, const SPAvatar &) { refill(p); },
            [refill](bool ok, const kits::IMPerson &p, const QString &, const SPAvatar &) {
                if (ok)
                    refill(p);
            });
    }
    cell->configureWithAvatar(avatar, name.isEmpty() ? member.person.personId : name, member.role);
}

qreal SPTribeMemberListViewController::heightForRow(ui::TableView *, const ui::IndexPath &path) {
    // Section 0 always reports one row, so the add row is hidden by giving it no height unless the
    // user is managing and may invite.
    if (path.section == 0)
        return m_management && canInviteMember() ? kRowHeight : 0;
    return kRowHeight;
}

// While managing, a tap picks a member or opens the invitation; while browsing, it opens a
// conversation with the member.
void SPTribeMemberListViewController::didSelectRow(ui::TableView *table, const ui::IndexPath &path) {
    if (m_management) {
        if (path.section == 0) {
            // The add row works as a button, so it does not stay selected.
            table->deselectRow(path, false);
            if (canInviteMember())
                presentAddTribeMemberViewController();
            return;
        }
        // Management without the right to expel is limited to inviting, so member rows do not keep
        // a selection.
        if (!canExpelMember(nullptr)) {
            table->deselectRow(path, false);
            return;
        }
        // The table allows several selected rows, but the buttons act on one member, so the newest
        // tap wins: with row 2 selected, a tap on row 5 drops row 2. The buttons are updated once
        // the old selection is gone.
        for (const ui::IndexPath &other : table->indexPathsForSelectedRows())
            if (other != path)
                table->deselectRow(other, false);
        selectedRowsInManagementModeDidChange();
        return;
    }
    if (path.section == 1 && path.row < m_members.size())
        SPKitFacade::sharedInstance().exampleOpenConversationViewControllerWithPerson(m_members[path.row].person,
                                                                                      navigationController());
}

// Releasing the selected row leaves no member to act on, which disables the buttons.
void SPTribeMemberListViewController::didDeselectRow(ui::TableView *, const ui::IndexPath &) {
    if (m_management)
        selectedRowsInManagementModeDidChange();
}

// Covers swiping while browsing; in management mode the toolbar takes over. The owner's own row
// cannot be swiped, since canExpelMember() excludes it.
bool SPTribeMemberListViewController::canEditRow(ui::TableView *, const ui::IndexPath &path) {
    if (m_management || path.section != 1 || path.row >= m_members.size())
        return false;
    return canExpelMember(&m_members[path.row]);
}

QList<ui::TableViewRowAction> SPTribeMemberListViewController::trailingSwipeActions(ui::TableView *,
                                                                                    const ui::IndexPath &path) {
    QList<ui::TableViewRowAction> actions;
    if (m_management || path.section != 1 || path.row >= m_members.size())
        return actions;
    // Copied into the actions, because the list may change while the swipe row is open and the
    // action must still name the same person.
    const kits::IMTribeMember member = m_members[path.row];
    QPointer<SPTribeMemberListViewController> self(this);
    if (canExpelMember(&member))
        actions << ui::TableViewRowAction{QStringLiteral("踢出群"), QColor(0xff, 0x3b, 0x30),
                                          [self, member](const ui::IndexPath &) {
                                              if (self)
                                                  self->expelMember(member);
                                          }};
    // In a type 1 tribe this adds nothing, so the owner sees just the expel action there. The
    // title and the new role both come from the role at the time of the swipe.
    if (canSetMemberRole(&member))
        actions << ui::TableViewRowAction{member.role == 3 ? QStringLiteral("设置为\n管理员")
                                                           : QStringLiteral("撤消\n管理员"),
                                          QColor(0xc7, 0xc7, 0xcc), [self, member](const ui::IndexPath &) {
                                              if (self)
                                                  self->setMemberWithRole(member, member.role == 3 ? 2 : 3);
                                          }};
    return actions;
}
