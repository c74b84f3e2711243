#include "messaging/standalone/SPTabBarViewController.h"

#include "core/ui/kit/ResourceImage.h"
#include "kits/im/ui/IMConversationListViewController.h"
#include "kits/im/ui/IMWebViewController.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPUtil.h"
#include "messaging/chat/SPConversationPreviewing.h"
#include "messaging/contacts/SPContactListController.h"
#include "messaging/standalone/SPSettingController.h"
#include "messaging/tribes/SPTribeStoryboard.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace {

ui::NavigationController *tab(ui::ViewController *root, const QString &title, const QString &normal,
                              const QString &selected, int tag) {
    auto *nav = qobject_cast<ui::NavigationController *>(root);
    if (!nav)
        nav = new ui::NavigationController(root);
    nav->tabBarItem()->setTitle(title);
    nav->tabBarItem()->setImage(resourceIcon(normal));
    nav->tabBarItem()->setSelectedImage(resourceIcon(selected));
    nav->tabBarItem()->setTag(tag);
    return nav;
}

} // namespace

SPTabBarViewController::SPTabBarViewController(QObject *parent) : ui::TabBarController(parent) {}

SPTabBarViewController::~SPTabBarViewController() {
    if (kits::IMKit *kit = SPKitFacade::sharedInstance().imKit())
        kit->conversationService().totalUnreadChangedHandlers().remove(description());
}

QString SPTabBarViewController::description() const {
    return QStringLiteral("<SPTabBarViewController: 0x%1>").arg(quintptr(this), 0, 16);
}

void SPTabBarViewController::viewDidLoad() {
    SPKitFacade &facade = SPKitFacade::sharedInstance();
    QPointer<SPTabBarViewController> self(this);
    m_list = facade.exampleMakeConversationListControllerWithSelectItemBlock([self](const kits::IMConversationPtr &c) {
        if (self)
            self->selectConversation(c);
    });
    QList<ui::ViewController *> tabs;
    if (m_list) {
        m_list->setPageTrackingTitle(QStringLiteral("会话列表"));
        QPointer<kits::IMConversationListViewController> list(m_list);
        m_list->setViewDidLoadBlock([self, list] {
            if (!self || !list ||
                list->forceTouchCapability() != kits::IMConversationListViewController::kForceTouchAvailable)
                return;
            SPConversationPreviewing::install();
            self->m_previewing = std::make_unique<SPConversationPreviewing>(list);
            list->registerForPreviewing(self->m_previewing.get(), list->tableView());
        });
        // The empty view loads the list's view: the block above is in place by then.
        auto *empty = new ui::View;
        empty->setObjectName(QStringLiteral("emptyListView"));
        empty->resize(100, 100);
        auto *logo = new ui::ImageView(empty);
        logo->setImage(SPUtil::picture(QStringLiteral("login_logo")));
        logo->setGeometry(0, 0, 100, 100);
        m_list->setViewForEmptyList(empty);
        auto *conversations =
            tab(m_list, QStringLiteral("消息"), QStringLiteral("news_nor"), QStringLiteral("news_pre"), 100);
        tabs << conversations;
        if (kits::IMKit *kit = facade.imKit()) {
            QPointer<ui::NavigationController> weakTab(conversations);
            auto badge = [weakTab](int count) {
                if (weakTab)
                    weakTab->tabBarItem()->setBadgeValue(count > 0 ? QString::number(count) : QString());
            };
            kit->conversationService().totalUnreadChangedHandlers().add(description(), 1, badge);
            badge(kit->conversationService().totalUnreadCount());
        }
    }
    auto *contacts = new SPContactListController;
    contacts->setMode(0);
    tabs << tab(contacts, QStringLiteral("联系人"), QStringLiteral("contact_nor"), QStringLiteral("contact_pre"), 101);
    tabs << tab(SPTribeStoryboard::instantiateInitial(), QStringLiteral("群列表"), QStringLiteral("group_nor"),
                QStringLiteral("group_pre"), 102);
    tabs << tab(new SPSettingController, QStringLiteral("更多"), QStringLiteral("set_nor"), QStringLiteral("set_pre"),
                103);
    setViewControllers(tabs);
}

void SPTabBarViewController::selectConversation(const kits::IMConversationPtr &conversation) {
    if (!conversation || !m_list)
        return;
    ui::NavigationController *nav = m_list->navigationController();
    if (!conversation->isCustom()) {
        SPKitFacade::sharedInstance().exampleOpenConversationViewControllerWithConversation(conversation, nav);
        return;
    }
    conversation->markAsRead();
    if (!nav)
        return;
    const QString id = conversation->conversationId();
    if (id == SPKitFacade::tribeSystemConversationId()) {
        if (ui::ViewController *page =
                SPTribeStoryboard::instantiate(QStringLiteral("SPTribeSystemConversationViewController")))
            nav->pushViewController(page, true);
        return;
    }
    const platform::Settings &settings = platform::Settings::instance();
    const bool questions = id == kQuestionsConversationId;
    const QUrl url(questions ? settings.value(QStringLiteral("messaging/questionsUrl"),
                                              QStringLiteral("https://www.yunduoli.com/im/faq.html"))
                             : settings.value(QStringLiteral("messaging/introUrl"),
                                              QStringLiteral("https://www.yunduoli.com/im/intro.html")));
    auto *web = new kits::IMWebViewController(url, SPKitFacade::sharedInstance().imKitObject());
    web->setTitle(questions ? settings.value(QStringLiteral("messaging/questionsTitle"), QStringLiteral("常见问题"))
                            : QStringLiteral("功能介绍"));
    web->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(web, true);
}

void SPTabBarViewController::addCustomConversation() {
    SPKitFacade::sharedInstance().exampleAddOrUpdateCustomConversation();
}
