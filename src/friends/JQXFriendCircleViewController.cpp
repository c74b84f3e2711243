#include "friends/JQXFriendCircleViewController.h"

#include "OtherLibrarys/CommonUtls/CommUtls.h"
#include "kits/im/ui/IMConversationListViewController.h"
#include "messaging/SPKitFacade.h"
#include "messaging/contacts/SPContactListController.h"
#include "messaging/contacts/SPSearchContactViewController.h"
#include "messaging/tribes/SPTribeStoryboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/View.h"

JQXFriendCircleViewController::JQXFriendCircleViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("diz"));
}

JQXFriendCircleViewController::~JQXFriendCircleViewController() = default;

void JQXFriendCircleViewController::viewDidLoad() {
    view()->setBackgroundColor(CommUtls::colorWithHexString(QStringLiteral("#f1f0f6")));
    QPointer<JQXFriendCircleViewController> self(this);
    auto *segments = new ui::SegmentedControl({QStringLiteral("消息"), QStringLiteral("通讯录"), QStringLiteral("老乡群")});
    segments->setObjectName(QStringLiteral("homeSegmentedControl"));
    segments->setTintColor(CommUtls::colorWithHexString(QStringLiteral("#09ba07")));
    segments->resize(200, 28);
    segments->addAction(
        [self] {
            if (self && self->m_segments)
                self->showPage(self->m_segments->selectedSegmentIndex());
        },
        ui::Control::Event::ValueChanged);
    m_segments = segments;
    navigationItem()->setTitleView(segments);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
        QStringLiteral("添加老乡"),
        [self] {
            if (self)
                self->addFellow();
        },
        QStringLiteral("addFellowButton")));

    ui::ViewController *conversations = SPKitFacade::sharedInstance().exampleMakeConversationListControllerWithSelectItemBlock(
        [self](const kits::IMConversationPtr &conversation) {
            if (self)
                SPKitFacade::sharedInstance().exampleOpenConversationViewControllerWithConversation(conversation,
                                                                                                    self->navigationController());
        });
    if (!conversations) {
        // Without the messaging service the page says so.
        conversations = new ui::ViewController;
        auto *note = new ui::Label(QStringLiteral("消息服务未启动"), conversations->view());
        note->setObjectName(QStringLiteral("messagingUnavailableLabel"));
        note->setTextAlignment(Qt::AlignCenter);
        note->setGeometry(0, 120, ui::Screen::width(), 30);
    }
    auto *contacts = new SPContactListController;
    contacts->setMode(0);
    for (ui::ViewController *page : {conversations, static_cast<ui::ViewController *>(contacts), SPTribeStoryboard::instantiateInitial()}) {
        adoptChild(page);
        m_pages << page;
        page->view()->setParent(view());
        page->view()->hide();
    }
    showPage(Conversations);
}

ui::ViewController *JQXFriendCircleViewController::pageAt(int page) const {
    return m_pages.value(page);
}

void JQXFriendCircleViewController::showPage(int page) {
    if (page < 0 || page >= m_pages.size() || page == m_current)
        return;
    ui::ViewController *old = pageAt(m_current);
    ui::ViewController *next = pageAt(page);
    const bool onScreen = isOnScreen();
    m_current = page;
    if (m_segments)
        m_segments->setSelectedSegmentIndex(page);
    if (old) {
        if (onScreen)
            ui::ViewController::changeAppearance(old, false);
        old->view()->hide();
    }
    layoutChildViews();
    next->view()->show();
    next->view()->raise();
    if (onScreen)
        ui::ViewController::changeAppearance(next, true);
}

QList<ui::ViewController *> JQXFriendCircleViewController::childViewControllersOnScreen() const {
    if (ui::ViewController *page = pageAt(m_current))
        return {page};
    return {};
}

void JQXFriendCircleViewController::layoutChildViews() {
    if (ui::ViewController *page = pageAt(m_current))
        page->view()->setGeometry(view()->rect());
}

void JQXFriendCircleViewController::addFellow() {
    if (navigationController())
        navigationController()->pushViewController(new SPSearchContactViewController, true);
}
