/*
 * Shows one contact as a grouped table in which each section is a single setting or action, under
 * a header with avatar, name and close button. doLoadWork decides how many sections there are,
 * kindAt gives each its meaning, and textAt, cellForRow and selectSection all go through kindAt.
 * The kit is held weakly and locked anew for each use, so the page copes with its disappearance.
 * Changes are sent to the kit's services, and the table is reloaded from their state when they
 * answer.
 */
#include "messaging/standalone/SPContactProfileController.h"

#include "core/ui/kit/JQXLoading.h"
#include "kits/im/ui/IMTopToast.h"
#include "messaging/SPUtil.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QLabel>

SPContactProfileController::SPContactProfileController(const kits::IMPerson &contact,
                                                       const std::shared_ptr<kits::IMKit> &kit, QObject *parent)
    : ui::ViewController(parent), m_contact(contact), m_kit(kit) {
    // Friendship is read once, so the section layout and kindAt stay in agreement for the life of
    // the page.
    m_isFriend = kit && kit->contactService().isFriend(contact.personId);
}

kits::IMConversationPtr SPContactProfileController::conversation() const {
    auto kit = m_kit.lock();
    // Null when the kit is gone; callers test the result before using it.
    return kit ? kit->conversationService().fetchConversation(m_contact.longId()) : nullptr;
}

void SPContactProfileController::doLoadWork() {
    // One entry per section, each with one row: header, black list and push are there for every
    // contact. A friend with a conversation gets two more, five in all; a conversation or
    // friendship alone adds one, making four; with neither it stays at three.
    m_rows = {1, 1, 1};
    if (conversation())
        m_rows << QList<int>(m_isFriend ? 2 : 1, 1);
    else if (m_isFriend)
        m_rows << 1;
}

void SPContactProfileController::viewDidLoad() {
    // The sections have to be known before the table gets its data source.
    doLoadWork();
    m_table = new ui::TableView(ui::TableView::Style::Grouped, view());
    m_table->setObjectName(QStringLiteral("contactProfileTableView"));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setGeometry(view()->rect());
    // The header cell brings its own close button, so the bar is not needed.
    if (navigationController())
        navigationController()->setNavigationBarHidden(true);
}

void SPContactProfileController::viewDidLayoutSubviews() {
    if (m_table)
        m_table->setGeometry(view()->rect());
}

SPContactProfileController::Kind SPContactProfileController::kindAt(int section) const {
    switch (section) {
    case 0:
        return Kind::Header;
    case 1:
        return Kind::BlackList;
    case 2:
        return Kind::Push;
    case 3:
        // Section 3 depends on friendship because the remark row comes before the clear row. For a
        // non-friend with a conversation the clear row moves up from 4 to 3. For a friend without
        // one, section 3 is the last, and 4 is not reached. This mapping must change together with
        // doLoadWork.
        return m_isFriend ? Kind::Remark : Kind::Clear;
    case 4:
        return Kind::Clear;
    default:
        return Kind::None;
    }
}

QString SPContactProfileController::textAt(int section) const {
    auto kit = m_kit.lock();
    switch (kindAt(section)) {
    case Kind::BlackList:
        // The text names what a tap will do, not the present state: a blocked contact reads
        // "移出黑名单". With no kit it reads as not blocked.
        return kit && kit->contactService().isBlackContact(m_contact.personId) ? QStringLiteral("移出黑名单")
                                                                               : QStringLiteral("加入黑名单");
    case Kind::Push:
        return QStringLiteral("接收后台推送");
    case Kind::Remark: {
        const QString remark = kit ? kit->contactService().remark(m_contact.personId) : QString();
        // An empty remark gives "备注名:无", a remark "A" gives "备注名:A".
        return QStringLiteral("备注名:%1").arg(remark.isEmpty() ? QStringLiteral("无") : remark);
    }
    case Kind::Clear:
        return QStringLiteral("清空聊天记录");
    default:
        return QString();
    }
}

ui::TableViewCell *SPContactProfileController::cellForRow(ui::TableView *, const ui::IndexPath &path) {
    // Cells are built fresh and not dequeued, so no switch, button or text of another section can
    // linger in them.
    auto *cell = new ui::TableViewCell(ui::TableViewCell::Style::Default, QStringLiteral("spContactProfileCell"));
    auto kit = m_kit.lock();
    if (kindAt(path.section) == Kind::Header) {
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        cell->contentView()->setBackgroundColor(QColor(0x12, 0xab, 0xeb, 230));
        auto *avatar = new ui::ImageView(cell->contentView());
        avatar->setObjectName(QStringLiteral("profileAvatarImageView"));
        // The avatar is centred and ends at 92 + 66 = 158, which leaves 10 above the name at 168.
        // On a screen 375 wide its left edge is at (375 - 66) / 2 = 154.5.
        avatar->setFrame(QRectF((ui::Screen::width() - 66) / 2.0, 92, 66, 66));
        avatar->setCircle(true);
        auto *name = new ui::Label(cell->contentView());
        name->setObjectName(QStringLiteral("profileNameLabel"));
        name->setTextColor(Qt::white);
        name->setTextAlignment(Qt::AlignCenter);
        name->setFrame(QRectF(0, 168, ui::Screen::width(), 20));
        QString title;
        SPAvatar picture;
        // The callback writes to locals by reference, so this relies on it running before the call
        // returns. With nothing cached, title stays empty and the id is shown below.
        SPUtil::sharedInstance().syncGetCachedProfileIfExists(
            m_contact, [&](bool, const kits::IMPerson &, const QString &n, const SPAvatar &a) {
                title = n;
                picture = a;
            });
        SPUtil::showAvatar(avatar, picture);
        name->setText(title.isEmpty() ? m_contact.personId : title);
        if (title.isEmpty()) {
            QPointer<SPContactProfileController> self(this);
            auto reload = [self](const QString &n) {
                // An empty name must not reload the row: that would build the header again, miss
                // the name again and start another fetch, without end.
                if (self && self->m_table && !n.isEmpty())
                    self->m_table->reloadRows({ui::IndexPath(0, 0)});
            };
            // Both callbacks lead to the same reload, so the header is redrawn for whichever
            // answer carries a name.
            SPUtil::sharedInstance().asyncGetProfileWithPerson(
                m_contact, [reload](const kits::IMPerson &, const QString &n, const SPAvatar &) { reload(n); },
                [reload](bool, const kits::IMPerson &, const QString &n, const SPAvatar &) { reload(n); });
        }
        auto *close = new ui::Button(QStringLiteral("关闭"), cell->contentView());
        close->setObjectName(QStringLiteral("profileCloseButton"));
        close->setTitleColor(Qt::white);
        close->setFrame(QRectF(20, 30, 40, 20));
        QPointer<SPContactProfileController> self(this);
        close->addAction([self] {
            if (self)
                self->exit();
        });
        return cell;
    }
    cell->textLabel()->setText(textAt(path.section));
    if (kindAt(path.section) == Kind::Push) {
        auto *toggle = new ui::Switch;
        toggle->setObjectName(QStringLiteral("pushSwitch"));
        // The switch shows the kit's stored setting, or on when there is no kit. It is set before
        // the action is attached, so filling the cell does not send a change.
        toggle->setOn(!kit || kit->settingService().personPush(m_contact.personId));
        QPointer<SPContactProfileController> self(this);
        QPointer<ui::Switch> weak(toggle);
        toggle->addAction(
            [self, weak] {
                // The state is read when the change happens; the weak pointer covers a switch
                // replaced by a reload.
                if (self && weak)
                    self->pushSwitchChanged(weak->isOn());
            },
            ui::Control::Event::ValueChanged);
        cell->setAccessoryView(toggle);
    }
    return cell;
}

void SPContactProfileController::didSelectRow(ui::TableView *table, const ui::IndexPath &path) {
    table->deselectRow(path, true);
    selectSection(path.section);
}

void SPContactProfileController::selectSection(int section) {
    auto kit = m_kit.lock();
    if (!kit)
        return;
    QPointer<SPContactProfileController> self(this);
    // Header and push sections fall to the default: a tap on the row does nothing there, and push
    // is changed through its switch alone.
    switch (kindAt(section)) {
    case Kind::BlackList: {
        // A refusal is told; the row keeps its text.
        auto reload = [self](const rx::Error &e) {
            if (e.code != 0)
                kits::IMTopToast::show(QString(), QStringLiteral("操作失败"), 1.5);
            else if (self && self->m_table)
                self->m_table->reloadData();
        };
        // Membership is asked at the time of the tap, so the action follows the kit's current
        // state even if the row was drawn earlier. The reload after success then turns the text
        // around.
        if (kit->contactService().isBlackContact(m_contact.personId))
            kit->contactService().removeBlackContact(m_contact.personId, reload);
        else
            kit->contactService().addBlackContact(m_contact.personId, reload);
        break;
    }
    case Kind::Remark: {
        auto *alert = new ui::AlertController(QStringLiteral("请输入备注名"), QString());
        alert->setObjectName(QStringLiteral("remarkAlert"));
        // The field belongs to the alert, so it is held weakly until the confirm action reads it.
        QPointer<ui::TextField> field =
            alert->addTextField([](ui::TextField *f) { f->setObjectName(QStringLiteral("remarkTextField")); });
        alert->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
        alert->addAction(QStringLiteral("确定"), ui::AlertController::ActionStyle::Default, [self, field] {
            // A field left blank sends an empty remark; it is not treated as a cancel.
            if (self)
                self->setRemark(field ? field->text() : QString());
        });
        alert->present(this);
        break;
    }
    case Kind::Clear:
        // The conversation is fetched again here, since it may have gone after the sections were
        // laid out.
        if (const kits::IMConversationPtr c = conversation())
            c->removeAllLocalMessages();
        JQXLoading::JQXToolTipInWindow(QStringLiteral("成功"), view());
        break;
    default:
        break;
    }
}

void SPContactProfileController::setRemark(const QString &remark) {
    auto kit = m_kit.lock();
    if (!kit)
        return;
    QPointer<SPContactProfileController> self(this);
    kit->contactService().setRemark(m_contact.personId, remark, [self](const rx::Error &e) {
        // The result is shown even if the page has closed meanwhile; only the reload needs the
        // page.
        kits::IMTopToast::show(QString(), e.code != 0 ? QStringLiteral("修改失败") : QStringLiteral("修改成功"), 1.5);
        if (e.code == 0 && self && self->m_table)
            self->m_table->reloadData();
    });
}

void SPContactProfileController::pushSwitchChanged(bool on) {
    auto kit = m_kit.lock();
    if (!kit)
        return;
    QPointer<SPContactProfileController> self(this);
    kit->settingService().setPersonPush(m_contact.personId, on, [self](const rx::Error &e) {
        // Unlike the remark's answer, this one ends silently once the page is gone, because the
        // tip is placed over its view.
        if (!self)
            return;
        // Success needs no reload, as the switch already stands where the user put it.
        if (e.code != 0 && self->m_table)
            self->m_table->reloadData(); // the switch goes back to what the kit keeps
        JQXLoading::JQXToolTipInWindow(e.code != 0 ? QStringLiteral("失败") : QStringLiteral("成功"), self->view());
    });
}

void SPContactProfileController::exit() {
    // Closes the page by dismissing it, not by popping a navigation stack, so it suits a page that
    // was presented.
    dismissViewController(true);
}
