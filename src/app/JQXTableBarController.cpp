/*
 * Builds the main tab bar from a static table, wrapping each entry's page in a navigation
 * controller, and keeps its badges and tips up to date. The messaging kit's unread total goes
 * straight to a tab's badge, while a box notification starts a request whose answer returns
 * through the view model's signals. Selecting a tab decides on the login gate and the keyboard
 * toolbar. The callbacks hold weak pointers, so one that arrives after its target is gone does
 * nothing.
 */
#include "app/JQXTableBarController.h"

#include "app/JQXTabbarViewModel.h"
#include "app/KeyboardManager.h"
#include "community/JQXHomeFeelHappyViewController.h"
#include "core/Notifications.h"
#include "core/net/Failure.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/pages/LoginGate.h"
#include "friends/JQXFriendCircleViewController.h"
#include "me/JQXMyAccountViewController.h"
#include "me/JQXMyAccountViewModel.h"
#include "messaging/SPKitFacade.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"
#include "shake/JQXCityGroupViewController.h"
#include "shop/goods/JQXHometasteController.h"

#include <QIcon>

namespace {

constexpr int kUnreadPriority = 1;

// What makeTab does with a tab's navigation bar: AsMade makes no call at all, so the controller
// keeps the state it was constructed with.
enum class Bar { Shown, Hidden, AsMade };

// makeRoot is a factory and not a page, so the static table owns no pages and each new tab bar
// gets fresh ones.
struct TabEntry {
    QString title;
    QString image;
    QString selectedImage;
    Bar bar;
    std::function<ui::ViewController *()> makeRoot;
};

// Built once, on first use. The order of the entries is the order of the tabs, and kRezTab and
// kDizTab index into it, so moving an entry means checking those constants too.
const std::vector<TabEntry> &tabEntries() {
    static const std::vector<TabEntry> entries{
        {QStringLiteral("rez"), QStringLiteral("tabbar_homefeel_unselect"), QStringLiteral("tabbar_homefeel_selectd"),
         Bar::Shown, [] { return new JQXHomeFeelHappyViewController; }},
        {QStringLiteral("diz"), QStringLiteral("tabbar_friendship_unselect"),
         QStringLiteral("tabbar_friendship_selected"), Bar::Shown, [] { return new JQXFriendCircleViewController; }},
        {QStringLiteral("家乡味"), QStringLiteral("tabbar_hometaste_unselect"),
         QStringLiteral("tabbar_hometaste_selected"), Bar::AsMade, [] { return new JQXHometasteController; }},
        {QStringLiteral("zod"), QStringLiteral("tabbar_peach_nor"), QStringLiteral("tababr_peach_green"), Bar::Hidden,
         [] { return new JQXCityGroupViewController; }},
        {QStringLiteral("关于我"), QStringLiteral("tabbar_mine_unselect"), QStringLiteral("tabbar_mine_selected"),
         Bar::Hidden,
         [] {
             // Unlike the other entries, this page is given its view model here, before the
             // navigation controller takes it.
             auto *mine = new JQXMyAccountViewController;
             mine->setViewModel(new JQXMyAccountViewModel);
             return mine;
         }},
    };
    return entries;
}

QIcon image(const QString &name) {
    return platform::Resources::icon(name);
}

// Title and pictures go on the navigation controller's item, not the page's; followUnreadCount
// reaches the badge through the same controller.
ui::NavigationController *makeTab(const TabEntry &tab) {
    auto *nav = new ui::NavigationController(tab.makeRoot());
    ui::TabBarItem *item = nav->tabBarItem();
    item->setTitle(tab.title);
    item->setImage(image(tab.image));
    item->setSelectedImage(image(tab.selectedImage));
    if (tab.bar != Bar::AsMade)
        nav->setNavigationBarHidden(tab.bar == Bar::Hidden);
    return nav;
}

} // namespace

JQXTableBarController::JQXTableBarController(QObject *parent) : ui::TabBarController(parent) {}

JQXTableBarController::~JQXTableBarController() = default;

JQXTabbarViewModel *JQXTableBarController::viewModel() const {
    return m_viewModel;
}

ui::NavigationController *JQXTableBarController::shopController() const {
    return m_shopController;
}

ui::TabBarItem *JQXTableBarController::hbItem() const {
    return m_hbItem;
}

// The address in hexadecimal tells live tab bars apart; an object at 0x1f40 gives
// "<JQXTableBarController: 0x1f40>". followUnreadCount passes this text along with its handler.
QString JQXTableBarController::description() const {
    return QStringLiteral("<JQXTableBarController: 0x%1>").arg(quintptr(this), 0, 16);
}

void JQXTableBarController::viewDidLoad() {
    view()->setBackgroundColor(Qt::white);
    // This controller is the parent and so deletes the view model.
    m_viewModel = new JQXTabbarViewModel(this);
    createTabbar();

    QPointer<JQXTableBarController> self(this);
    // The signal's value is ignored because this view model makes one kind of request: an update
    // can only be a box count.
    m_bag << m_viewModel->updatedContentSignal().subscribe([self](const QVariant &) {
        if (self)
            self->boxNumberAnswered();
    });
    m_bag << m_viewModel->errorSignal().subscribe([self](const rx::Error &) {
        if (self)
            self->showTip(Failure::kNetworkTip);
    });
}

void JQXTableBarController::createTabbar() {
    QList<ui::ViewController *> tabs;
    for (const TabEntry &tab : tabEntries())
        tabs.append(makeTab(tab));
    // The cast is unchecked and relies on makeTab returning navigation controllers; kRezTab must
    // also be a valid index of the table. The same goes for kDizTab below.
    auto *rez = static_cast<ui::NavigationController *>(tabs[kRezTab]);
    rez->navigationBar()->setBarTintColor(Qt::white);
    m_shopController = rez;
    followUnreadCount(static_cast<ui::NavigationController *>(tabs[kDizTab]));

    setViewControllers(tabs);
    QPointer<JQXTableBarController> self(this);
    setShouldSelect([](int, ui::ViewController *) { return true; });
    setDidSelect([self](int index, ui::ViewController *) {
        if (self)
            self->didSelect(index);
    });
    setSelectedIndex(kRezTab);

    const QColor green = Design::hex("#09ba07");
    ui::TabBar *bar = tabBar();
    bar->setBarTintColor(Qt::white);
    bar->setShadowHidden(true);
    bar->setTintColor(green);
    bar->setUnselectedItemTintColor(QColor(53, 53, 53));
    bar->setTitleFont(ui::Font::systemFont(10));

    registerNotification();
}

// Without a messaging kit there is nothing to follow, and the tab simply stays without a badge.
void JQXTableBarController::followUnreadCount(ui::NavigationController *chat) {
    kits::IMKit *kit = SPKitFacade::sharedInstance().imKit();
    if (!kit)
        return;
    // The handler is handed to the kit and may be called once the tab is gone, hence the weak
    // pointer. A total of 3 shows "3", and 0 clears the badge.
    QPointer<ui::NavigationController> chatTab(chat);
    auto showCount = [chatTab](int count) {
        if (chatTab)
            chatTab->tabBarItem()->setBadgeValue(count != 0 ? QString::number(count) : QString());
    };
    kit->conversationService().totalUnreadChangedHandlers().add(description(), kUnreadPriority, showCount);
    // The kit only reports changes: a tab bar made while messages wait shows them too.
    showCount(kit->conversationService().totalUnreadCount());
}

// The toolbar is turned on first and off again just for kDizTab, so moving to another tab restores
// it. A logged-out user who picks kRezTab gets the login gate, but the selection itself is not
// undone.
void JQXTableBarController::didSelect(int index) {
    KeyboardManager &keyboard = KeyboardManager::sharedManager();
    keyboard.setEnableAutoToolbar(true);
    if (index == kRezTab && !JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin())
        showLoginView();
    else if (index == kDizTab)
        keyboard.setEnableAutoToolbar(false);
}

void JQXTableBarController::showLoginView() {
    presentLoginGate(this);
}

void JQXTableBarController::registerNotification() {
    // A live observer means registration was already done, so a repeated call does not make one
    // notification start two requests.
    if (!m_boxObserver.isDisposed())
        return;
    QPointer<JQXTableBarController> self(this);
    m_boxObserver = platform::NotificationCenter::defaultCenter().addObserver(notifications::kChangeBox,
                                                                              [self](const platform::Notification &) {
                                                                                  if (self)
                                                                                      self->getBoxNumber();
                                                                              });
    // The bag holds the observer as well, so it ends with the controller even if
    // unRegisterNotification is never called.
    m_bag << m_boxObserver;
}

// Leaves the handle disposed, the state in which registerNotification will add an observer again.
void JQXTableBarController::unRegisterNotification() {
    m_boxObserver.dispose();
}

void JQXTableBarController::didReceiveMemoryWarning() {
    unRegisterNotification();
}

void JQXTableBarController::getBoxNumber() {
    JQXUserInfoManagerShared &session = JQXUserInfoManagerShared::sharedInstance();
    // Logged out, there is no session to count for: no request goes out and no tip appears.
    if (!session.checkUserIsLogin() || !m_viewModel)
        return;
    m_viewModel->requestGetBoxTotalNumber({{QStringLiteral("token"), session.readToken()}});
}

void JQXTableBarController::boxNumberAnswered() {
    const JQXBoxNumberModel &model = m_viewModel->boxNumberModel();
    // A refused request shows its own message and returns before the badge, which keeps its last
    // value.
    if (!model.isSuccess()) {
        showTip(model.message);
        return;
    }
    if (m_hbItem)
        m_hbItem->setBadgeValue(model.count.toLongLong() != 0 ? model.count : QString());
}

void JQXTableBarController::showTip(const QString &text) {
    // A refusal that carries no message therefore shows nothing instead of an empty tip.
    if (!text.isEmpty())
        JQXLoading::JQXToolTipInWindow(text, view());
}
