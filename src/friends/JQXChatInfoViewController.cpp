#include "friends/JQXChatInfoViewController.h"

#include "core/ui/JQXLoading.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "messaging/SPUtil.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/View.h"

namespace {

ui::View *row(QWidget *parent, qreal y, const QString &title, const QString &objectName) {
    auto *r = new ui::View(parent);
    r->setObjectName(objectName);
    r->setBackgroundColor(Qt::white);
    r->setFrame(QRectF(0, y, ui::Screen::width(), 44));
    auto *label = new ui::Label(title, r);
    label->setFont(ui::Font::systemFont(15));
    label->setFrame(QRectF(15, 0, ui::Screen::width() - 100, 44));
    return r;
}

} // namespace

JQXChatInfoViewController::JQXChatInfoViewController(const kits::IMPerson &contact, const std::shared_ptr<kits::IMKit> &kit,
                                                     QObject *parent)
    : JQXIMRootViewController(parent), m_contact(contact), m_kit(kit) {
    setTitle(QStringLiteral("聊天信息"));
    setHidesBottomBarWhenPushed(true);
}

void JQXChatInfoViewController::viewDidLoad() {
    JQXIMRootViewController::viewDidLoad();
    QPointer<JQXChatInfoViewController> self(this);
    auto *header = row(view(), 10, QString(), QStringLiteral("chatInfoPersonRow"));
    header->setFrame(QRectF(0, 10, ui::Screen::width(), 80));
    auto *avatar = new ui::ImageView(header);
    avatar->setFrame(QRectF(15, 10, 60, 60));
    avatar->setCornerRadius(6);
    auto *name = new ui::Label(header);
    name->setObjectName(QStringLiteral("chatInfoNameLabel"));
    name->setFrame(QRectF(90, 28, ui::Screen::width() - 100, 24));
    header->setTapAction([self] {
        if (self)
            self->openProfile();
    });
    SPUtil::sharedInstance().syncGetCachedProfileIfExists(
        m_contact, [name, avatar, id = m_contact.personId](bool, const kits::IMPerson &, const QString &n, const SPAvatar &a) {
            name->setText(n.isEmpty() ? id : n);
            SPUtil::showAvatar(avatar, a);
        });

    auto *push = row(view(), 110, QStringLiteral("接收消息推送"), QStringLiteral("chatInfoPushRow"));
    m_push = new ui::Switch(push);
    m_push->setObjectName(QStringLiteral("chatInfoPushSwitch"));
    m_push->move(ui::Screen::width() - 66, 6);
    auto kit = m_kit.lock();
    m_push->setOn(!kit || kit->settingService().personPush(m_contact.personId));
    m_push->addAction(
        [self] {
            auto k = self ? self->m_kit.lock() : nullptr;
            if (!k)
                return;
            const bool on = self->m_push->isOn();
            k->settingService().setPersonPush(self->m_contact.personId, on, [self, on](const rx::Error &e) {
                if (!self)
                    return;
                if (e.code != 0)
                    self->m_push->setOn(!on);
                JQXLoading::JQXToolTipInWindow(e.code != 0 ? QStringLiteral("失败") : QStringLiteral("成功"), self->view());
            });
        },
        ui::Control::Event::ValueChanged);

    auto *clear = row(view(), 170, QStringLiteral("清空聊天记录"), QStringLiteral("chatInfoClearRow"));
    clear->setTapAction([self] {
        if (!self)
            return;
        auto *ask = new ui::AlertController(QStringLiteral("提示"), QStringLiteral("确定清空聊天记录吗？"));
        ask->addAction(QStringLiteral("取消"), ui::AlertController::ActionStyle::Cancel);
        ask->addAction(QStringLiteral("确定"), ui::AlertController::ActionStyle::Destructive, [self] {
            if (self)
                self->clearHistory();
        });
        ask->present(self.data());
    });
}

void JQXChatInfoViewController::openProfile() {
    auto kit = m_kit.lock();
    auto *person = new JQXPersonMaterialViewController;
    person->setAccountId(m_contact.personId);
    person->setIsfriend(kit && kit->contactService().isFriend(m_contact.personId));
    person->setType(QStringLiteral("2"));
    if (navigationController())
        navigationController()->pushViewController(person, true);
    else
        delete person;
}

void JQXChatInfoViewController::clearHistory() {
    auto kit = m_kit.lock();
    if (const kits::IMConversationPtr c = kit ? kit->conversationService().fetchConversation(m_contact.longId()) : nullptr)
        c->removeAllLocalMessages();
    JQXLoading::JQXToolTipInWindow(QStringLiteral("成功"), view());
}
