/*
 * Shows a chat's settings as two rows, a do-not-disturb switch and clearing the history. The kit
 * is held weakly, so each use locks it first and allows for it being gone. The switch shows the
 * opposite of the kit's push setting and writes the opposite back. Clearing goes from the tapped
 * row through an action sheet to actionSheetClickedButtonAtIndex.
 */
#include "friends/JQXChatInfoViewController.h"

#include "core/ui/kit/Design.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QLabel>

namespace {
const QString kContactProfileCellId = QStringLiteral("spContactProfileCell");
}

JQXChatInfoViewController::JQXChatInfoViewController(const kits::IMPerson &contact,
                                                     const std::shared_ptr<kits::IMKit> &kit, QObject *parent)
    : JQXIMRootViewController(parent), m_contact(contact), m_kit(kit) {
    setTitle(QStringLiteral("设置"));
    setHidesBottomBarWhenPushed(true);
}

// The table can still exist while the base class is torn down, so it must not keep this object as
// its data source and delegate.
JQXChatInfoViewController::~JQXChatInfoViewController() {
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void JQXChatInfoViewController::viewDidLoad() {
    JQXIMRootViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("设置"));
    const qreal rowHeight = Design::s(55);
    m_tableView = new ui::TableView(view());
    m_tableView->setObjectName(QStringLiteral("chatSettingsTableView"));
    // The height fits exactly the two rows that numberOfRows reports; a third row would need more
    // here.
    m_tableView->setGeometry(0, 10, view()->width(), int(2 * rowHeight));
    m_tableView->registerClass<ui::TableViewCell>(kContactProfileCellId);
    m_tableView->setRowHeight(rowHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
}

bool JQXChatInfoViewController::getMessagePushEnable() const {
    auto kit = m_kit.lock();
    // With no kit left, push counts as enabled, so the switch shows do-not-disturb as off.
    return !kit || kit->settingService().personPush(m_contact.personId);
}

void JQXChatInfoViewController::setMessagePushEnable(bool enabled) {
    if (auto kit = m_kit.lock())
        kit->settingService().setPersonPush(m_contact.personId, enabled, [](const rx::Error &) {});
}

int JQXChatInfoViewController::numberOfRows(ui::TableView *, int) {
    return 2;
}

ui::TableViewCell *JQXChatInfoViewController::cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    ui::TableViewCell *cell = tableView->dequeueReusableCell(kContactProfileCellId);
    if (indexPath.row == 0) {
        cell->textLabel()->setText(QStringLiteral("消息免打扰"));
        // One switch is made and kept for later calls, so a reload sets its position without
        // adding the action twice.
        if (!m_push) {
            m_push = new ui::Switch;
            m_push->setObjectName(QStringLiteral("doNotDisturbSwitch"));
            m_push->setOnTintColor(Design::hex("#09ba07"));
            QPointer<JQXChatInfoViewController> weak(this);
            // Only the user's own changes reach the kit; the position set here does not.
            m_push->addAction(
                [weak] {
                    if (weak && weak->m_push)
                        weak->setMessagePushEnable(!weak->m_push->isOn());
                },
                ui::Control::Event::ValueChanged);
        }
        // Push enabled (true) puts the switch off (false), the same reversal as in the action
        // above.
        m_push->setOn(!getMessagePushEnable());
        cell->setAccessoryView(m_push);
    } else {
        cell->textLabel()->setText(QStringLiteral("清空聊天记录"));
        // A reused cell may still carry the switch, which this row must not show.
        cell->setAccessoryView(nullptr);
    }
    return cell;
}

void JQXChatInfoViewController::didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) {
    tableView->deselectRow(indexPath, true);
    if (indexPath.row != 1)
        return;
    auto *sheet =
        new ui::AlertController(QStringLiteral("删除聊天记录"), QString(), ui::AlertController::Style::ActionSheet);
    QPointer<JQXChatInfoViewController> weak(this);
    sheet->addAction(QStringLiteral("确定"), ui::AlertController::ActionStyle::Default, [weak] {
        if (weak)
            weak->actionSheetClickedButtonAtIndex(0);
    });
    sheet->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel, [weak] {
        if (weak)
            weak->actionSheetClickedButtonAtIndex(1);
    });
    sheet->present(this);
}

void JQXChatInfoViewController::actionSheetClickedButtonAtIndex(int index) {
    // The sheet's actions pass 0 for the confirm button and 1 for cancel.
    if (index != 0)
        return;
    auto kit = m_kit.lock();
    // Without a kit or a conversation nothing is cleared. The locked pointer keeps the kit alive
    // until the call is done.
    if (const kits::IMConversationPtr c =
            kit ? kit->conversationService().fetchConversation(m_contact.longId()) : nullptr)
        c->removeAllLocalMessages();
}
