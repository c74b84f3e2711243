/*
 * Builds and runs the page of one tribe: a grouped table under a stretching header, filled from
 * the tribe record, the user's own member record and a member count. Loading the view shows what
 * the service has cached and registers event handlers; each appearance then requests fresh tribe
 * and member data. Request answers and tribe events write to the same three fields and reload the
 * table, whose rows, titles and actions are worked out again from them. The tribe has to be set
 * before the view loads, because the cached lookups use its id. Asynchronous callbacks hold the
 * page through a QPointer, since it may be destroyed before they run.
 */
#include "messaging/tribes/SPTribeProfileViewController.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "messaging/tribes/SPTribeInfoEditViewController.h"
#include "messaging/tribes/SPTribeMemberListViewController.h"
#include "messaging/tribes/SPTribeQRCodeViewController.h"
#include "messaging/tribes/SPTribeStoryboard.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QLabel>

namespace {

constexpr int kProfilePriority = 1;
// Also the unscaled height from which stretchHeader() computes the cover's scale, so the header,
// the cover and the stretch stay in step.
constexpr int kHeaderHeight = 200;
constexpr qint64 kDissolvedCloseMs = 1000;

// Looked up again inside callbacks rather than captured, and tested for null before use, because
// the kit may be absent by the time an answer arrives.
kits::IMKit *profileKit() {
    return SPKitFacade::sharedInstance().imKit();
}

// Without a kit object nothing would answer: the action fails at once, and says so.
const rx::Error &noKit() {
    // Static, so the reference stays valid when callers pass its address on as an error pointer.
    static const rx::Error error = kits::imError(kits::kIMErrorNotStarted, QStringLiteral("no kit"));
    return error;
}

} // namespace

SPTribeProfileViewController::SPTribeProfileViewController(QObject *parent) : ui::ViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

SPTribeProfileViewController::~SPTribeProfileViewController() {
    // The handlers are keyed by description(), which holds this object's address; left registered,
    // they would stay under a key that a later page at the same address could share.
    removeTribeCallbackBlocks();
}

QString SPTribeProfileViewController::description() const {
    // The address makes the text distinct among live pages, so it serves as the key for event
    // handlers and for the waiting indicator. Code that may run after the page is gone copies the
    // string beforehand.
    return QStringLiteral("<SPTribeProfileViewController: 0x%1>").arg(quintptr(this), 0, 16);
}

void SPTribeProfileViewController::viewDidLoad() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    m_table = new ui::TableView(ui::TableView::Style::Grouped, view());
    m_table->setObjectName(QStringLiteral("tribeProfileTableView"));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setEstimatedRowHeight(44);
    auto *header = new ui::View;
    header->resize(ui::Screen::width(), kHeaderHeight);
    m_header = header;
    m_cover = new ui::ImageView(header);
    m_cover->setObjectName(QStringLiteral("converImageView"));
    m_cover->setBackgroundColor(QColor(0x09, 0xba, 0x07));
    m_cover->setGeometry(0, 0, ui::Screen::width(), kHeaderHeight);
    m_avatar = new ui::ImageView(header);
    m_avatar->setObjectName(QStringLiteral("avatarImageView"));
    // Centred across the screen: a width of 375 puts the left edge at 152. The avatar spans 50 to
    // 120 vertically, which leaves 10 above the name label at 130.
    m_avatar->setGeometry((ui::Screen::width() - 70) / 2, 50, 70, 70);
    m_avatar->setCornerRadius(0.1 * 70);
    m_name = new ui::Label(header);
    m_name->setObjectName(QStringLiteral("tribeNameLabel"));
    m_name->setTextColor(Qt::white);
    m_name->setFont(ui::Font::boldSystemFont(17));
    m_name->setTextAlignment(Qt::AlignCenter);
    m_name->setFrame(QRectF(0, 130, ui::Screen::width(), 24));
    m_id = new ui::Label(header);
    m_id->setObjectName(QStringLiteral("tribeIDLabel"));
    m_id->setTextColor(Qt::white);
    m_id->setFont(ui::Font::systemFont(13));
    m_id->setTextAlignment(Qt::AlignCenter);
    m_id->setFrame(QRectF(0, 158, ui::Screen::width(), 20));
    auto *close = new ui::Button(QStringLiteral("关闭"), header);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setTitleColor(Qt::white);
    close->setFrame(QRectF(10, 24, 50, 30));
    QPointer<SPTribeProfileViewController> self(this);
    close->addAction([self] {
        if (self)
            self->dismissViewController();
    });
    m_table->setTableHeaderView(header);
    // Cached values fill the page before any request is answered. Without a kit the count stays 0
    // and the member record stays empty, so the page shows an outsider's rows.
    if (kits::IMKit *k = profileKit()) {
        m_count = uint(k->tribeService().cachedMembers(m_tribe.tribeId).size());
        m_me = k->tribeService().memberRecord(k->loginService().currentPerson(), m_tribe.tribeId);
    }
    reloadData();
    addTribeCallbackBlocks();
}

// The table is created in viewDidLoad(), so a layout pass before that finds a null pointer and
// does nothing.
void SPTribeProfileViewController::viewDidLayoutSubviews() {
    if (m_table)
        m_table->setGeometry(view()->rect());
}

void SPTribeProfileViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The header reaches the top of the page and carries its own close button, so the bar is
    // hidden here and brought back in viewWillDisappear() for the other pages on the same stack.
    if (navigationController())
        navigationController()->setNavigationBarHidden(true, animated);
    // Requested on each appearance, so coming back from a pushed page such as the editor also
    // refreshes the tribe and the members.
    requestTribe();
    requestTribeMembers();
}

void SPTribeProfileViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (navigationController())
        navigationController()->setNavigationBarHidden(false, animated);
}

// Prefers the navigation controller's view, which stays on screen when this page is popped from
// the stack; a tip placed on the page's own view would go with it.
QWidget *SPTribeProfileViewController::tipHost() {
    return navigationController() ? navigationController()->view() : view();
}

void SPTribeProfileViewController::reloadData() {
    // The labels exist only once the view has loaded. Before that the changed fields are enough,
    // because viewDidLoad() calls this again.
    if (!isViewLoaded())
        return;
    m_id->setText(QStringLiteral("群号 %1").arg(m_tribe.tribeId));
    m_name->setText(m_tribe.name);
    m_avatar->setImage(SPUtil::sharedInstance().avatarForTribe(m_tribe));
    if (m_table)
        m_table->reloadData();
}

// The single source of the table's layout: row counts, cells and taps all go through it, so they
// agree for any standing of the user. The order in section 2 matters, because the switch in
// cellForRow() reloads its own row by the fixed position (2, 1).
QList<SPTribeProfileViewController::Row> SPTribeProfileViewController::rows(int section) const {
    const bool member = m_me.has_value();
    // role() gives 0 for an outsider, so neither test passes without a member record. Roles 1 and
    // 2 get the editor row; any other member sees just the list and the QR code.
    const bool manages = role() == 1 || role() == 2;
    switch (section) {
    case 0:
        return {Row::Notice};
    case 1:
        if (!member)
            return {};
        return manages ? QList<Row>{Row::Members, Row::Editor, Row::QRCode} : QList<Row>{Row::Members, Row::QRCode};
    case 2:
        return {Row::MessageState, Row::AtMessages, Row::Nickname};
    default:
        return {Row::Action};
    }
}

QString SPTribeProfileViewController::textOf(Row row) const {
    switch (row) {
    case Row::Notice:
        return m_tribe.notice;
    case Row::Members:
        // The same role test as in rows(), so the managing title appears exactly when the editor
        // row does.
        return role() == 1 || role() == 2 ? QStringLiteral("群成员管理") : QStringLiteral("群成员列表");
    case Row::Editor:
        return QStringLiteral("群信息编辑");
    case Row::QRCode:
        return QStringLiteral("群二维码");
    case Row::MessageState:
        return QStringLiteral("群消息状态");
    case Row::AtMessages:
        return QStringLiteral("接收@消息");
    case Row::Nickname:
        return QStringLiteral("我的昵称");
    case Row::Action:
        // The three cases are tested in the same order as in selectRow(); change both together, or
        // the button would do something other than what it says.
        if (!m_me)
            return QStringLiteral("加入群");
        return ownsOrdinaryTribe() ? QStringLiteral("解散群") : QStringLiteral("退出群");
    }
    return QString();
}

QString SPTribeProfileViewController::detailOf(Row row) const {
    switch (row) {
    case Row::Members:
        // A count of 0 leaves the detail blank instead of showing "0人"; a count of 12 shows "12人".
        return m_count == 0 ? QString() : QStringLiteral("%1人").arg(m_count);
    case Row::MessageState: {
        // Falls back to 2 without a kit, as cellForRow() does for the switch, so the two rows
        // never disagree. Here 2 means receive and push, 0 means blocked, and any other value
        // reads as receive without push.
        const int setting = profileKit() ? profileKit()->settingService().tribeReceiveSetting(m_tribe.tribeId) : 2;
        return setting == 2 ? QStringLiteral("接收并推送")
                            : (setting == 0 ? QStringLiteral("屏蔽") : QStringLiteral("接收不推送"));
    }
    case Row::Nickname:
        return m_me && !m_me->nickname.isEmpty() ? m_me->nickname : QStringLiteral("未设置");
    default:
        return QString();
    }
}

ui::TableViewCell *SPTribeProfileViewController::cellForRow(ui::TableView *, const ui::IndexPath &path) {
    // value() returns a default Row for an index out of range, which is Row::Notice, the first
    // enumerator, so a stale path yields a notice cell instead of an out-of-bounds read.
    const Row row = rows(path.section).value(path.row);
    auto *cell = new ui::TableViewCell(ui::TableViewCell::Style::Value1);
    cell->setObjectName(QStringLiteral("tribeProfileCell"));
    if (row == Row::Notice) {
        auto *label = new ui::Label(m_tribe.notice, cell->contentView());
        label->setObjectName(QStringLiteral("noticeLabel"));
        label->setNumberOfLines(0);
        label->setFont(ui::Font::systemFont(14));
        // Font, width and line limit must match those in heightForRow(), which measures the same
        // text for the row; otherwise the notice is cut off or leaves a gap.
        const QSizeF fit = label->sizeThatFits(QSizeF(ui::Screen::width() - 30, 10000));
        label->setFrame(QRectF(15, 10, ui::Screen::width() - 30, std::max(20.0, fit.height())));
        return cell;
    }
    if (row == Row::Action) {
        auto *label = new ui::Label(textOf(row), cell->contentView());
        label->setObjectName(QStringLiteral("actionLabel"));
        label->setTextColor(Design::hex("#000000"));
        label->setTextAlignment(Qt::AlignCenter);
        label->setFrame(QRectF(0, 0, ui::Screen::width(), 44));
        return cell;
    }
    cell->textLabel()->setText(textOf(row));
    cell->detailTextLabel()->setText(detailOf(row));
    if (row == Row::AtMessages) {
        auto *toggle = new ui::Switch;
        toggle->setObjectName(QStringLiteral("atMessagesSwitch"));
        // Copied, so the switch keeps writing to the tribe it was built for even if m_tribe is
        // replaced later.
        const QString id = m_tribe.tribeId;
        const int setting = profileKit() ? profileKit()->settingService().tribeReceiveSetting(id) : 2;
        // The @ flag is a choice only while the tribe is blocked (setting 0). With any other
        // setting the switch is shown on and locked, and the stored flag is not read.
        if (setting != 0) {
            toggle->setOn(true);
            toggle->setEnabled(false);
        } else {
            toggle->setEnabled(true);
            toggle->setOn(profileKit() && profileKit()->settingService().tribeAtFlag(id));
            toggle->setOnTintColor(Design::hex("#09ba07"));
            QPointer<ui::Switch> weak(toggle);
            QPointer<SPTribeProfileViewController> self(this);
            toggle->addAction(
                [weak, self, id] {
                    if (!weak || !profileKit())
                        return;
                    profileKit()->settingService().setTribeAtFlag(id, weak->isOn(), [self](const rx::Error &e) {
                        if (!self || !self->m_table)
                            return;
                        // The row shows what is kept: a refusal puts the switch back.
                        self->m_table->reloadRows({ui::IndexPath(2, 1)});
                        // Comes after the row reload, which has already built a new switch from
                        // the stored flag; the tip needs only the page, not the switch that was
                        // tapped.
                        if (e.code != 0)
                            JQXLoading::JQXToolTipInWindow(QStringLiteral("设置失败"), self->tipHost());
                    });
                },
                ui::Control::Event::ValueChanged);
        }
        cell->setAccessoryView(toggle);
        // Follows the switch of the latest cell. Being a QPointer, it becomes null when that
        // switch is deleted in a reload.
        m_atSwitch = toggle;
    } else if (row != Row::Nickname && row != Row::MessageState) {
        // Reached by the members, editor and QR code rows, the ones that push another page.
        cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    return cell;
}

qreal SPTribeProfileViewController::heightForRow(ui::TableView *, const ui::IndexPath &path) {
    if (path.section != 0)
        return 44;
    // Lays the notice out in a throwaway label to learn its height, since the cell may not exist
    // when the table asks.
    ui::Label probe(m_tribe.notice);
    probe.setNumberOfLines(0);
    probe.setFont(ui::Font::systemFont(14));
    // The 20 added is the label's top margin of 10 and the same below. A text 60 high gives a row
    // of 80; one 17 high would give 37 and is raised to 44.
    return std::max(44.0, probe.sizeThatFits(QSizeF(ui::Screen::width() - 30, 10000)).height() + 20);
}

void SPTribeProfileViewController::didSelectRow(ui::TableView *table, const ui::IndexPath &path) {
    table->deselectRow(path, true);
    selectRow(path.section, path.row);
}

// Looks the index up in the rows as they are now, so its meaning depends on standing: index 1 of
// section 1 is the editor for role 1 but the QR code for role 3.
void SPTribeProfileViewController::selectRow(int section, int index) {
    const QList<Row> list = rows(section);
    // Also covers an outsider's section 1, which is empty and so rejects any index.
    if (index < 0 || index >= list.size())
        return;
    switch (list[index]) {
    case Row::Members:
        pushPage(QStringLiteral("SPTribeMemberListViewController"));
        break;
    case Row::QRCode:
        pushPage(QStringLiteral("SPTribeQRCodeViewController"));
        break;
    case Row::Editor:
        // The mode has to be given here: the default of -1 would become the largest unsigned value
        // when pushPage() converts it.
        pushPage(QStringLiteral("SPTribeInfoEditViewController"), 0);
        break;
    case Row::MessageState:
        showMessageStateSheet();
        break;
    case Row::Nickname:
        showNicknameDialog();
        break;
    case Row::Action:
        if (!m_me)
            joinToTribe();
        else if (ownsOrdinaryTribe())
            disbandTribe();
        else
            exitFromTribe();
        break;
    // The notice and the @ row have no tap action; the latter is worked through its switch.
    default:
        break;
    }
}

// Creates the page by identifier and hands it the tribe before it is pushed, so the tribe is
// already set when the page comes on screen.
void SPTribeProfileViewController::pushPage(const QString &identifier, int editMode) {
    ui::ViewController *page = SPTribeStoryboard::instantiate(identifier);
    if (auto *members = qobject_cast<SPTribeMemberListViewController *>(page))
        members->setTribe(m_tribe);
    else if (auto *qr = qobject_cast<SPTribeQRCodeViewController *>(page))
        qr->setTribe(m_tribe);
    else if (auto *edit = qobject_cast<SPTribeInfoEditViewController *>(page)) {
        edit->setMode(uint(editMode));
        edit->setTribe(m_tribe);
    }
    // With no navigation controller to take the page it is deleted here, or it would leak. A null
    // page takes the same branch, where delete does nothing.
    if (page && navigationController())
        navigationController()->pushViewController(page, true);
    else
        delete page;
}

void SPTribeProfileViewController::showMessageStateSheet() {
    auto *sheet =
        new ui::AlertController(QStringLiteral("群消息状态"), QString(), ui::AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("messageStateSheet"));
    QPointer<SPTribeProfileViewController> self(this);
    const QStringList titles{QStringLiteral("接收并推送"), QStringLiteral("接收不推送"), QStringLiteral("屏蔽")};
    for (int i = 0; i < titles.size(); ++i)
        sheet->addAction(titles[i], ui::AlertController::ActionStyle::Default, [self, i] {
            if (!self || !profileKit())
                return;
            // The titles run opposite to the stored values: index 0 stores 2, index 1 stores 1 and
            // index 2 stores 0, matching detailOf(). Reordering the titles would store the wrong
            // setting. The answer reloads the whole table, because the @ switch is locked or freed
            // by this setting too.
            profileKit()->settingService().setTribeReceiveSetting(
                self->m_tribe.tribeId, 2 - i, [self](const rx::Error &e) {
                    if (!self || !self->m_table)
                        return;
                    // The rows show what is kept; a refusal is told.
                    self->m_table->reloadData();
                    if (e.code != 0)
                        JQXLoading::JQXToolTipInWindow(QStringLiteral("设置失败"), self->tipHost());
                });
        });
    sheet->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    sheet->present(this);
}

void SPTribeProfileViewController::showNicknameDialog() {
    auto *alert = new ui::AlertController(QStringLiteral("修改我的群昵称"), QString());
    alert->setObjectName(QStringLiteral("nicknameAlert"));
    const QString current = m_me ? m_me->nickname : QString();
    // Held weakly because the field belongs to the alert; if it is gone when the button's action
    // runs, an empty nickname is sent.
    QPointer<ui::TextField> field = alert->addTextField([current](ui::TextField *f) {
        f->setObjectName(QStringLiteral("nicknameTextField"));
        f->setText(current);
    });
    QPointer<SPTribeProfileViewController> self(this);
    alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
    alert->addAction(QStringLiteral("修改"), ui::AlertController::ActionStyle::Default, [self, field] {
        if (self)
            self->modifyMyNickname(field ? field->text() : QString());
    });
    alert->present(this);
}

void SPTribeProfileViewController::handleRequestError(const rx::Error *error, const QString &name) {
    tellOutcome(error, name, tipHost());
}

// Static, so the callback in leave() can report after the page has been destroyed. A null error or
// a code of 0 counts as success: "加入群" becomes "加入群成功", and any other code gives "加入群失败".
void SPTribeProfileViewController::tellOutcome(const rx::Error *error, const QString &name, QWidget *host) {
    JQXLoading::JQXToolTipInWindow(name + (error && error->code != 0 ? QStringLiteral("失败") : QStringLiteral("成功")),
                                   host);
}

void SPTribeProfileViewController::joinToTribe() {
    kits::IMKit *k = profileKit();
    if (!k) {
        handleRequestError(&noKit(), QStringLiteral("加入群"));
        return;
    }
    SPUtil::sharedInstance().setWaitingIndicatorShown(true, description());
    QPointer<SPTribeProfileViewController> self(this);
    // Taken now, so the callback can remove the indicator under the same key even when the page no
    // longer exists.
    const QString key = description();
    // The answer only reports the outcome. The member record changes when the MemberJoined event
    // arrives, so the rows switch over there and not here.
    k->tribeService().join(m_tribe, [self, key](const rx::Error &e) {
        SPUtil::sharedInstance().setWaitingIndicatorShown(false, key);
        if (self)
            self->handleRequestError(&e, QStringLiteral("加入群"));
    });
}

void SPTribeProfileViewController::exitFromTribe() {
    leave(false);
}

void SPTribeProfileViewController::disbandTribe() {
    leave(true);
}

// Quitting and dissolving differ only in the service call and the wording. The member record is
// left alone here; the handlers for MemberLeft and Dissolved clear it.
void SPTribeProfileViewController::leave(bool dissolve) {
    kits::IMKit *k = profileKit();
    if (!k) {
        handleRequestError(&noKit(), dissolve ? QStringLiteral("解散群") : QStringLiteral("退出群"));
        return;
    }
    SPUtil::sharedInstance().setWaitingIndicatorShown(true, description());
    QPointer<SPTribeProfileViewController> self(this);
    const QString key = description();
    // The service tells the members (the user too) before it answers, so a pushed page
    // may be off its stack, or gone, by then: the outcome shows over the stack it was on.
    QPointer<QWidget> host(tipHost());
    auto done = [self, key, dissolve, host](const rx::Error &e) {
        SPUtil::sharedInstance().setWaitingIndicatorShown(false, key);
        // Whatever the outcome, a presented page closes; its outcome shows over what stays.
        QPointer<ui::ViewController> presenter(self ? self->presentingViewController() : nullptr);
        // The presenter's view is preferred because the presented stack is about to close and
        // would take the tip with it. Without a presenter the tip goes to the host saved before
        // the request.
        tellOutcome(&e, dissolve ? QStringLiteral("解散群") : QStringLiteral("退出群"),
                    presenter ? presenter->view() : host.data());
        // Tested again through the QPointer, in case showing the tip led to the presenter's
        // deletion.
        if (presenter)
            presenter->dismissViewController(true);
    };
    if (dissolve)
        k->tribeService().dissolve(m_tribe.tribeId, done);
    else
        k->tribeService().quit(m_tribe.tribeId, done);
}

void SPTribeProfileViewController::modifyMyNickname(const QString &nickname) {
    kits::IMKit *k = profileKit();
    // Both causes share one exit: a missing kit reports noKit(), and a present kit without a
    // member record reports 403. The check also makes the later dereference of m_me valid.
    if (!k || !m_me) {
        // An outsider has no nickname in the tribe to change.
        const rx::Error notMember = kits::imError(403, QStringLiteral("not a member"));
        handleRequestError(k ? &notMember : &noKit(), QStringLiteral("修改我的群昵称"));
        return;
    }
    QPointer<SPTribeProfileViewController> self(this);
    k->tribeService().modifyNickname(nickname, *m_me, m_tribe.tribeId,
                                     [self](const rx::Error &e, const kits::IMTribeMember &member) {
                                         if (!self)
                                             return;
                                         // An event may have cleared the member record while the
                                         // request was under way, so it is tested again. The name
                                         // kept is the one the service returned, not the text that
                                         // was typed.
                                         if (e.code == 0 && self->m_me) {
                                             self->m_me->nickname = member.nickname;
                                             if (self->m_table)
                                                 self->m_table->reloadData();
                                         }
                                         self->handleRequestError(&e, QStringLiteral("修改我的群昵称"));
                                     });
}

// Replaces the whole tribe record on success; on failure the old one stays on screen and a tip
// says so. An invalid tribe is not requested at all.
void SPTribeProfileViewController::requestTribe() {
    kits::IMKit *k = profileKit();
    if (!k || !m_tribe.isValid())
        return;
    QPointer<SPTribeProfileViewController> self(this);
    k->tribeService().requestTribe(m_tribe.tribeId, [self](const rx::Error &e, const kits::IMTribe &tribe) {
        if (!self)
            return;
        if (e.code != 0) {
            JQXLoading::JQXToolTipInWindow(QStringLiteral("更新群信息失败"), self->tipHost());
            return;
        }
        self->m_tribe = tribe;
        self->reloadData();
    });
}

// Unlike requestTribe(), a failure here is silent and leaves the count and the member record as
// they were.
void SPTribeProfileViewController::requestTribeMembers() {
    kits::IMKit *k = profileKit();
    if (!k || !m_tribe.isValid())
        return;
    QPointer<SPTribeProfileViewController> self(this);
    k->tribeService().requestMembers(
        m_tribe.tribeId, [self](const rx::Error &e, const QList<kits::IMTribeMember> &members) {
            kits::IMKit *k = profileKit();
            if (!self || e.code != 0 || !k)
                return;
            // Sets the count from the full list, which also corrects any drift from the single
            // steps made by the join and leave events.
            self->m_count = uint(members.size());
            self->m_me = k->tribeService().memberRecord(k->loginService().currentPerson(), self->m_tribe.tribeId);
            if (self->m_table)
                self->m_table->reloadData();
        });
}

void SPTribeProfileViewController::dismissViewController() {
    ui::NavigationController *nav = navigationController();
    // As the first page of a presented stack, the page closes that whole stack; anywhere else on a
    // stack it only pops. value(0) gives null for an empty list, so the comparison simply fails,
    // and without a navigation controller nothing happens.
    if (presentingViewController() && nav && nav->viewControllers().value(0) == this)
        ui::ViewController::dismissViewController(true);
    else if (nav)
        nav->popViewController(true);
}

void SPTribeProfileViewController::addTribeCallbackBlocks() {
    kits::IMKit *k = profileKit();
    // The flag keeps a second call from registering the handlers again, and tells
    // removeTribeCallbackBlocks() whether there is anything to undo.
    if (!k || m_registered)
        return;
    m_registered = true;
    QPointer<SPTribeProfileViewController> self(this);
    // Tests the page before reading its tribe id, so a handler that gets past this check may use
    // self. Events of other tribes are dropped here.
    auto ours = [self](const QVariantMap &info) {
        return self && info.value(QStringLiteral("tribeId")).toString() == self->m_tribe.tribeId;
    };
    auto isMe = [](const QVariantMap &info) {
        kits::IMKit *k = profileKit();
        return k && info.value(QStringLiteral("person")).toString() == k->me();
    };
    // Shared by expulsion and leaving. For the user, the stack returns to its root and the cleared
    // record turns the rows into an outsider's, with the join button; for anyone else only the
    // count drops.
    auto gone = [self, ours, isMe](const QVariantMap &info) {
        if (!ours(info))
            return;
        if (isMe(info)) {
            if (self->navigationController())
                self->navigationController()->popToRootViewController(true);
            self->m_me.reset();
            if (self->m_table)
                self->m_table->reloadData();
        } else {
            // The count is unsigned, so subtracting from 0 would wrap to 4294967295; it stops at 0
            // instead.
            self->m_count = self->m_count > 0 ? self->m_count - 1 : 0;
            self->reloadData();
        }
    };
    kits::IMTribeService &tribes = k->tribeService();
    tribes.eventHandlers(kits::IMTribeEvent::MemberExpelled).add(description(), kProfilePriority, gone);
    tribes.eventHandlers(kits::IMTribeEvent::MemberLeft).add(description(), kProfilePriority, gone);
    tribes.eventHandlers(kits::IMTribeEvent::MemberJoined)
        .add(description(), kProfilePriority, [self, ours, isMe](const QVariantMap &info) {
            if (!ours(info))
                return;
            if (isMe(info)) {
                kits::IMKit *k = profileKit();
                self->m_me =
                    k ? k->tribeService().memberRecord(k->loginService().currentPerson(), self->m_tribe.tribeId)
                      : std::nullopt;
                if (!self->m_me) // the service's list follows; the user is a member already
                    self->m_me =
                        kits::IMTribeMember{k ? k->loginService().currentPerson() : kits::IMPerson(), QString(), 3};
                self->reloadData();
                // The count is not raised in this branch; the requested list brings it, along with
                // the service's own record in place of the provisional one.
                self->requestTribeMembers();
            } else {
                ++self->m_count;
                self->reloadData();
            }
        });
    tribes.eventHandlers(kits::IMTribeEvent::Dissolved)
        .add(description(), kProfilePriority, [self, ours](const QVariantMap &info) {
            if (!ours(info))
                return;
            if (self->navigationController())
                self->navigationController()->popToRootViewController(true);
            self->m_me.reset();
            self->reloadData();
            // Until the delay of 1000 ms is over, the page shows an outsider's rows; then it
            // closes or pops by the rules of dismissViewController(). It may be destroyed in the
            // meantime, hence the check on self.
            platform::Clock::current().after(kDissolvedCloseMs, [self] {
                if (self)
                    self->dismissViewController();
            });
        });
    // Applies only the keys present in the event, so a change of name leaves the notice untouched.
    // The name also appears in the header and needs the full reloadData(); the notice is shown
    // only in the table.
    tribes.eventHandlers(kits::IMTribeEvent::InfoUpdated)
        .add(description(), kProfilePriority, [self, ours](const QVariantMap &info) {
            if (!ours(info))
                return;
            if (info.contains(QStringLiteral("tribeName"))) {
                self->m_tribe.name = info.value(QStringLiteral("tribeName")).toString();
                self->reloadData();
            }
            if (info.contains(QStringLiteral("tribeNotice"))) {
                self->m_tribe.notice = info.value(QStringLiteral("tribeNotice")).toString();
                if (self->m_table)
                    self->m_table->reloadData();
            }
        });
}

void SPTribeProfileViewController::removeTribeCallbackBlocks() {
    kits::IMKit *k = profileKit();
    if (!k || !m_registered)
        return;
    // This list has to match the events registered in addTribeCallbackBlocks(); one added there
    // and missed here would keep its handler after the page is gone.
    for (auto event :
         {kits::IMTribeEvent::MemberExpelled, kits::IMTribeEvent::MemberLeft, kits::IMTribeEvent::MemberJoined,
          kits::IMTribeEvent::Dissolved, kits::IMTribeEvent::InfoUpdated})
        k->tribeService().eventHandlers(event).remove(description());
    // Cleared so that the handlers can be registered again later.
    m_registered = false;
}

void SPTribeProfileViewController::scrollViewDidScroll(ui::TableView *table) {
    stretchHeader(table->contentOffset().y());
}

void SPTribeProfileViewController::stretchHeader(qreal y) {
    if (!m_cover)
        return;
    // A negative offset means the table is pulled down past its top; only then is the cover
    // enlarged.
    if (y < 0) {
        // Scaled about its centre, then moved up by half the pull: the cover reaches the
        // top of the pulled-down gap and keeps its bottom edge.
        const qreal h = kHeaderHeight;
        m_coverScale = (h + std::abs(y)) / h;
        const qreal w = ui::Screen::width() * m_coverScale;
        const qreal hh = h * m_coverScale;
        // With a width of 375 and an offset of -100 the scale is 1.5, so the cover is 562.5 by
        // 300. Its left edge is -93.75, its top is -50 - 50 = -100, and its bottom stays at 200.
        m_cover->setFrame(QRectF((ui::Screen::width() - w) / 2, (h - hh) / 2 + y * 0.5, w, hh));
    } else {
        // Back at rest or scrolled up, the cover returns to the frame set in viewDidLoad(), so no
        // stretch is left over from the last pull.
        m_coverScale = 1;
        m_cover->setGeometry(0, 0, ui::Screen::width(), kHeaderHeight);
    }
}
