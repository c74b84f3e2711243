#include "friends/JQXPersonMaterialViewController.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "community/JQXCommunityPages.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/JQXLoading.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

JQXPersonMaterialViewController::JQXPersonMaterialViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("详细资料"));
    setHidesBottomBarWhenPushed(true);
}

void JQXPersonMaterialViewController::viewDidLoad() {
    navigationItem()->setLeftBarButtonItem(JQXCommunityPages::backItem(this));
    view()->setBackgroundColor(CommUtls::colorWithHexString(QStringLiteral("#f1f0f6")));
    auto *header = new ui::View(view());
    header->setBackgroundColor(Qt::white);
    header->setFrame(QRectF(0, 10, ui::Screen::width(), 90));
    m_avatar = new ui::ImageView(header);
    m_avatar->setObjectName(QStringLiteral("personAvatarImageView"));
    m_avatar->setFrame(QRectF(15, 15, 60, 60));
    m_avatar->setCornerRadius(6);
    m_name = new ui::Label(header);
    m_name->setObjectName(QStringLiteral("personNameLabel"));
    m_name->setFont(ui::Font::boldSystemFont(17));
    m_name->setFrame(QRectF(90, 20, ui::Screen::width() - 100, 24));
    m_account = new ui::Label(header);
    m_account->setObjectName(QStringLiteral("personAccountLabel"));
    m_account->setFont(ui::Font::systemFont(13));
    m_account->setTextColor(QColor(0x88, 0x88, 0x88));
    m_account->setFrame(QRectF(90, 50, ui::Screen::width() - 100, 20));
    showPerson();

    // None for the user's own page.
    if (m_accountId.isEmpty() || m_accountId == JQXUserInfoManagerShared::sharedInstance().readAccountId())
        return;
    QPointer<JQXPersonMaterialViewController> self(this);
    auto run = [self](void (JQXPersonMaterialViewController::*fn)()) {
        return [self, fn] {
            if (self)
                (self.data()->*fn)();
        };
    };
    if (m_type == QLatin1String("2")) {
        addButton(QStringLiteral("发送消息"), QStringLiteral("sendMessageButton"), run(&JQXPersonMaterialViewController::sendMessage), true);
        addButton(QStringLiteral("删除好友"), QStringLiteral("deleteFriendButton"), run(&JQXPersonMaterialViewController::deleteFriend), false);
    } else if (m_isfriend) {
        addButton(QStringLiteral("发送消息"), QStringLiteral("sendMessageButton"), run(&JQXPersonMaterialViewController::sendMessage), true);
    } else {
        addButton(QStringLiteral("打个招呼"), QStringLiteral("greetButton"), run(&JQXPersonMaterialViewController::sendMessage), false);
        addButton(QStringLiteral("加为好友"), QStringLiteral("addFriendButton"), run(&JQXPersonMaterialViewController::addFriend), true);
    }
}

void JQXPersonMaterialViewController::addButton(const QString &title, const QString &objectName, std::function<void()> action,
                                                bool primary) {
    auto *button = new ui::Button(title, view());
    button->setObjectName(objectName);
    button->setFont(ui::Font::systemFont(16));
    button->setCornerRadius(4);
    button->setTitleColor(primary ? Qt::white : Qt::black);
    button->setBackgroundColor(primary ? CommUtls::colorWithHexString(QStringLiteral("#09ba07")) : QColor(Qt::white));
    button->setBorder(primary ? 0 : 0.5, QColor(0xd8, 0xd8, 0xd8));
    button->setFrame(QRectF(15, 130 + 56 * m_buttons.size(), ui::Screen::width() - 30, 44));
    button->addAction(std::move(action));
    m_buttons << button;
}

QStringList JQXPersonMaterialViewController::buttonTitles() const {
    QStringList out;
    for (const auto &b : m_buttons)
        if (b)
            out << b->title();
    return out;
}

void JQXPersonMaterialViewController::showPerson() {
    const kits::IMPerson person(m_accountId);
    m_account->setText(QStringLiteral("帐号：%1").arg(m_accountId));
    QPointer<JQXPersonMaterialViewController> self(this);
    auto fill = [self](bool, const kits::IMPerson &, const QString &name, const SPAvatar &avatar) {
        if (!self)
            return;
        self->m_name->setText(name.isEmpty() ? self->m_accountId : name);
        SPUtil::showAvatar(self->m_avatar, avatar);
    };
    SPUtil::sharedInstance().syncGetCachedProfileIfExists(person, fill);
    SPUtil::sharedInstance().asyncGetProfileWithPerson(
        person, [fill](const kits::IMPerson &p, const QString &name, const SPAvatar &avatar) { fill(true, p, name, avatar); },
        fill);
}

void JQXPersonMaterialViewController::sendMessage() {
    SPKitFacade::sharedInstance().exampleOpenConversationViewControllerWithPerson(kits::IMPerson(m_accountId),
                                                                                  navigationController());
}

void JQXPersonMaterialViewController::deleteFriend() {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    if (!kit) {
        JQXLoading::JQXToolTipInWindow(QStringLiteral("删除好友失败"), view());
        return;
    }
    QPointer<JQXPersonMaterialViewController> self(this);
    kit->contactService().removeContact(m_accountId, [self](const rx::Error &error) {
        if (!self)
            return;
        JQXLoading::JQXToolTipInWindow(error.code != 0 ? QStringLiteral("删除好友失败") : QStringLiteral("删除好友成功"),
                                       self->navigationController() ? self->navigationController()->view() : self->view());
        if (error.code == 0 && self->navigationController())
            self->navigationController()->popViewController(true);
    });
}

void JQXPersonMaterialViewController::addFriend() {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    if (!kit) {
        JQXLoading::JQXToolTipInWindow(QStringLiteral("添加失败!"), view());
        return;
    }
    JQXLoading::showActivityViewFromHUDTitle(QStringLiteral("正在添加好友"), view());
    QPointer<JQXPersonMaterialViewController> self(this);
    kit->contactService().addContact(m_accountId, QString(), [self](int result) {
        if (!self)
            return;
        JQXLoading::hideHUDAnimated(true, self->view());
        QString tip = QStringLiteral("请求发送成功，等待对方验证");
        if (result == kits::IMContactService::kAddContactAdded)
            tip = QStringLiteral("添加好友成功!");
        else if (result == kits::IMContactService::kAddContactFailed)
            tip = QStringLiteral("添加失败!");
        JQXLoading::JQXToolTipInWindow(tip, self->view());
    });
}
