/*
 * Puts a posting line above the shared timeline and requests the first page of posts at each
 * appearance. The page works in two settings: pushed, it colours the navigation bar and gives the
 * look back on leaving; hosted inside another page, it leaves the bar alone. Both the posting line
 * and the camera end in sendCommunityButtonClick. A refused request from a logged-out user leads
 * to the login page through afterFailure. The view model must be set before the view loads.
 */
#include "circle/JQXCircleViewController.h"

#include "circle/CirclePages.h"
#include "circle/JQXPostedViewController.h"
#include "core/net/ClientMapping.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "posts/JQXSendPostViewModel.h"

#include <QIcon>

JQXCircleViewController::JQXCircleViewController(QObject *parent) : JQXTimelineViewController(parent) {
    setTitle(QStringLiteral("朋友圈"));
}

// Gives the bar back even if the page goes away without viewWillDisappear having run.
JQXCircleViewController::~JQXCircleViewController() {
    m_barLook.restore();
}

void JQXCircleViewController::viewDidLoad() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    // Comes before creatHeadView, which hangs the header on m_tableView without a null check.
    setupTimeline();
    creatHeadView();
    configNavgationBar();
    // The "diz" tab makes the page anew each time it is chosen and shows it at once.
    if (isHosted())
        loadCircleInfoList();
}

// A navigation controller as parent means the page was pushed; another kind of parent means it is
// hosted. Without a parent the page counts as not hosted.
bool JQXCircleViewController::isHosted() const {
    ui::ViewController *parent = parentViewController();
    return parent && !qobject_cast<ui::NavigationController *>(parent);
}

// The list fills the whole view; the posting line needs no room of its own, as it is the table's
// header and scrolls with the posts.
void JQXCircleViewController::viewDidLayoutSubviews() {
    if (m_tableView)
        m_tableView->setFrame(QRectF(QPointF(0, 0), view()->size()));
}

void JQXCircleViewController::creatHeadView() {
    const qreal w = ui::Screen::width();
    auto *head = new ui::View;
    head->setObjectName(QStringLiteral("circleHeaderView"));
    head->setBackgroundColor(Qt::white);
    head->resize(int(w), int(Design::s(50)));
    auto *line = new ui::View(head);
    line->setBackgroundColor(Design::hex("#d8d8d8"));
    line->setFrame(QRectF(0, Design::s(50) - 1, w, 1));
    // Unscaled on a width of 375 the bar is 355 by 34 at (10, 8). Its last 60 hold the picture box
    // and the 295 before them the prompt.
    const QRectF barFrame(Design::s(10), Design::s(8), w - 2 * Design::s(10), Design::s(50) - 2 * Design::s(8));
    m_postedBar = new ui::Button(head);
    m_postedBar->setObjectName(QStringLiteral("postedBarButton"));
    m_postedBar->setFrame(barFrame);
    m_postedBar->setCornerRadius(5);
    m_postedBar->setBorder(1, Design::hex("#d8d8d8"));
    QPointer<JQXCircleViewController> self(this);
    m_postedBar->addAction([self] {
        if (self)
            self->sendPostedClick();
    });
    auto *prompt = new ui::Label(QStringLiteral("   说点什么吧..."), m_postedBar);
    prompt->setObjectName(QStringLiteral("postPromptLabel"));
    prompt->setFont(ui::Font::systemFont(16));
    prompt->setTextColor(Design::hex("#888888"));
    prompt->setFrame(QRectF(0, 0, barFrame.width() - Design::s(60), barFrame.height()));
    // The label and the box cover the button, so they let the mouse through; otherwise they would
    // take the clicks meant for it.
    prompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *box = new ui::View(m_postedBar);
    box->setBackgroundColor(Design::hex("#f1f0f6"));
    box->setFrame(QRectF(barFrame.width() - Design::s(60), 0, Design::s(60), barFrame.height()));
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPixmap picture = resourceImage(QStringLiteral("IMrmqpz"));
    auto *icon = new ui::ImageView(picture, box);
    icon->setObjectName(QStringLiteral("postPromptImageView"));
    // A missing picture has size 0, so 22 by 22 stands in to keep the frame usable. The icon is
    // centred: 20 by 18 in a box of 60 by 34 lies at (20, 8).
    const QSizeF size = picture.isNull() ? QSizeF(22, 22) : QSizeF(picture.size());
    icon->setFrame(
        QRectF((box->width() - size.width()) / 2, (box->height() - size.height()) / 2, size.width(), size.height()));
    m_tableView->setTableHeaderView(head);
}

void JQXCircleViewController::configNavgationBar() {
    QPointer<JQXCircleViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withImage(
        QIcon(resourceImage(QStringLiteral("jqx_return_press"))),
        [self] {
            // The navigation controller is looked up at the click, not kept, since the page can be
            // moved or removed after the item is made.
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        },
        QStringLiteral("backButton")));
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withImage(
        QIcon(resourceImage(QStringLiteral("camera"))),
        [self] {
            if (self)
                self->sendCommunityButtonClick();
        },
        QStringLiteral("cameraButton")));
}

void JQXCircleViewController::viewWillAppear(bool animated) {
    JQXTimelineViewController::viewWillAppear(animated);
    // Pushed on its own the page colours the bar; hosted, the tab's page owns it.
    if (!isHosted() && navigationController()) {
        navigationController()->setNavigationBarHidden(false);
        m_barLook.apply(navigationController(), false);
        // Follows apply so that the dark tint is the last colour written to the bar.
        CirclePages::darkenBar(navigationController());
    }
    // The flag is shared with the space page, which skips its reload while it is set. This page
    // does not read it and loads anyway.
    JQXUserInfoManagerShared::sharedInstance().setIsDismiss(false);
    JQXUserInfoManagerShared::CellAutoLayout();
    loadCircleInfoList();
}

void JQXCircleViewController::viewWillDisappear(bool animated) {
    JQXTimelineViewController::viewWillDisappear(animated);
    m_barLook.restore();
}

// Token and account id are read from the session at each call, so a login made meanwhile counts at
// the next appearance. The page number is fixed at 1, which starts the list from its newest posts.
void JQXCircleViewController::loadCircleInfoList() {
    const JQXUserInfoManagerShared &session = JQXUserInfoManagerShared::sharedInstance();
    m_viewModel->requestCircleInfoList({{QStringLiteral("token"), session.readToken()},
                                        {QStringLiteral("accountId"), session.readAccountId()},
                                        {QStringLiteral("pageSize"), QString::number(kPageSize)},
                                        {QStringLiteral("pageNumber"), 1},
                                        {QStringLiteral("source"), QStringLiteral("ios")}});
}

// Three things must hold before the login opens: it was not offered yet, the service itself
// refused, and no user is logged in. A network failure that is no refusal therefore leaves the
// page as it is. The mark is not cleared again, so the offer is made once in the page's life.
void JQXCircleViewController::afterFailure(const rx::Error &error) {
    // Logged out, the service refuses the circle: beside its words the page offers the
    // login, once, so closing the login page does not bring it straight back.
    if (m_ledToLogin || !mapping::isRefusal(error) || JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin())
        return;
    m_ledToLogin = true;
    showLoginView();
}

void JQXCircleViewController::sendPostedClick() {
    sendCommunityButtonClick();
}

// Each tap builds a new composer with its own view model. Without a navigation controller nothing
// is built, since nothing could take the page.
void JQXCircleViewController::sendCommunityButtonClick() {
    if (!navigationController())
        return;
    auto *page = new JQXPostedViewController;
    page->setViewModel(new JQXSendPostViewModel);
    navigationController()->pushViewController(page, true);
}

void JQXCircleViewController::focusBtnClick(ui::Button *button) {
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        showLoginView();
        return;
    }
    if (!button)
        return;
    // Title and border share one colour, chosen from the title the button has now; the title
    // itself stays unchanged.
    const QColor color = button->title() == QStringLiteral("已关注") ? QColor(Qt::white) : Design::hex("#586b95");
    button->setTitleColor(color);
    button->setBorder(1, color);
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
}
