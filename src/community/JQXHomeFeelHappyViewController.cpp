/*
 * Hosts two child pages side by side in a scroll view and switches them from two buttons in the
 * navigation bar. A tap runs changeView, which moves the scroll offset; pageScrolled then works
 * out from that offset which button is selected and which bar shows. The offset is thus the one
 * source for the title's state. The second page's web view is not made until that page is first
 * chosen.
 */
#include "community/JQXHomeFeelHappyViewController.h"

#include "community/JQXHappyViewController.h"
#include "community/JQXHomeFeelViewModel.h"
#include "community/JQXHomeFeelingViewController.h"
#include "core/CommonUtls/UIViewAdditions.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/pages/LoginGate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

JQXHomeFeelHappyViewController::JQXHomeFeelHappyViewController(QObject *parent) : ui::ViewController(parent) {
    setTitle(QStringLiteral("rez"));
}

JQXHomeFeelHappyViewController::~JQXHomeFeelHappyViewController() = default;

void JQXHomeFeelHappyViewController::viewDidLoad() {
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
        // Once the tab bar is on screen, so the gate is the tab bar's one presentation and its
        // page, which slides in from below, does not hold back the first frame.
        QPointer<JQXHomeFeelHappyViewController> self(this);
        // The conditions are tested again when the callback runs, because by then the page may be
        // gone, something else may be presented, or the user may have logged in.
        ui::Window::afterFirstFrame([self] {
            if (self && !self->presentedViewController() &&
                !JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin())
                presentLoginGate(self);
        });
    }
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    buildTitleView();

    m_tableScroll = new ui::ScrollView(view());
    m_tableScroll->setObjectName(QStringLiteral("pageScrollView"));
    UIViewAdditions::setTag(m_tableScroll, 2);
    m_tableScroll->setPagingEnabled(true);
    // Only the title buttons change the page.
    m_tableScroll->setScrollEnabled(false);
    QPointer<JQXHomeFeelHappyViewController> weak(this);
    // Keeps the title in step with the offset when the scroll view reports a move; the weak
    // pointer covers a report that comes after this controller is gone.
    m_tableScroll->setScrollAction([weak](const QPointF &) {
        if (weak)
            weak->pageScrolled();
    });

    // The pages are placed from the screen's size, while changeView scrolls by the view's width.
    // On a screen 375 wide the second page starts at x = 375, which is the offset used when the
    // view fills the screen.
    const int w = ui::Screen::width();
    const int h = ui::Screen::height();
    auto *home = new JQXHomeFeelingViewController;
    home->setViewModel(new JQXHomeFeelViewModel);
    adoptChild(home);
    home->view()->setParent(m_tableScroll->contentView());
    home->view()->setGeometry(0, 0, w, h);
    home->view()->show();
    m_homefeel = home;

    auto *happy = new JQXHappyViewController;
    adoptChild(happy);
    happy->view()->setParent(m_tableScroll->contentView());
    happy->view()->setGeometry(w, 0, w, h);
    happy->view()->show();
    m_happy = happy;

    m_tableScroll->show();
    // The scroll view has had no frame or content size until now, so the layout is run once by
    // hand.
    viewDidLayoutSubviews();
}

void JQXHomeFeelHappyViewController::buildTitleView() {
    auto *title = new ui::View;
    title->resize(184, 44);
    QPointer<JQXHomeFeelHappyViewController> weak(this);
    // Capturing by reference works because this lambda is used only inside buildTitleView. The
    // action it installs outlives the call, so that one copies weak pointers instead.
    auto makeButton = [&](const QString &text, int x, int tag, const QString &name) {
        auto *button = new ui::Button(text, title);
        button->setObjectName(name);
        button->setTag(tag);
        // The numbers fit the 184 by 44 title: buttons at 0 and 104 are 80 wide with a gap of 24
        // and end at 184, and a height of 42 leaves 2 for the bar beneath.
        button->setFrame(QRectF(x, 0, 80, 42));
        button->setFont(ui::Font::systemFont(18));
        button->setTitleColor(Qt::black);
        button->setTitleColor(Design::hex("#09ba07"), ui::Control::State::Selected);
        button->setTitleColor(Design::hex("#09ba07"), ui::Control::State::Highlighted);
        QPointer<ui::Button> self(button);
        button->addAction([weak, self] {
            if (weak && self)
                weak->changeView(self);
        });
        return button;
    };
    m_hometown = makeButton(QStringLiteral("故乡社区"), 0, kHometownTag, QStringLiteral("hometownButton"));
    m_happytime = makeButton(QStringLiteral("开心一刻"), 104, kHappyTag, QStringLiteral("happyTimeButton"));
    // The starting state is set by hand to match offset 0: the first button selected, its bar
    // visible and the other bar hidden.
    m_hometown->setSelected(true);
    m_headscroll = new ui::View(title);
    m_headscroll->setObjectName(QStringLiteral("hometownBarView"));
    UIViewAdditions::setTag(m_headscroll, 1);
    m_headscroll->setBackgroundColor(Design::hex("#09ba07"));
    m_headscroll->setFrame(QRectF(0, 42, 80, 2));
    m_headview = new ui::View(title);
    m_headview->setObjectName(QStringLiteral("happyBarView"));
    m_headview->setBackgroundColor(Design::hex("#09ba07"));
    m_headview->setFrame(QRectF(104, 42, 80, 2));
    m_headview->hide();
    navigationItem()->setTitleView(title);
}

void JQXHomeFeelHappyViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The bar belongs to the navigation controller, so its tint is set again on each appearance in
    // case another page changed it.
    if (auto *nav = navigationController())
        nav->navigationBar()->setBarTintColor(Qt::white);
}

void JQXHomeFeelHappyViewController::viewDidLayoutSubviews() {
    // A layout pass can come before viewDidLoad has made the scroll view.
    if (!m_tableScroll)
        return;
    const QSize size = view()->size();
    m_tableScroll->setFrame(QRectF(0, 0, size.width(), size.height()));
    // Two pages wide: a view 375 wide gives 750 of content, so 375 is the furthest offset.
    m_tableScroll->setContentSize(QSizeF(2.0 * size.width(), size.height()));
}

QList<ui::ViewController *> JQXHomeFeelHappyViewController::childViewControllersOnScreen() const {
    // Both pages are listed, whichever is scrolled into view; one that has been destroyed drops
    // out because its pointer is null.
    QList<ui::ViewController *> out;
    if (m_homefeel)
        out << m_homefeel;
    if (m_happy)
        out << m_happy;
    return out;
}

void JQXHomeFeelHappyViewController::changeView(ui::Button *button) {
    if (!button || !m_tableScroll)
        return;
    // Only the first button's tag is tested, so a button with some other tag leads to the second
    // page.
    const qreal x = button->tag() == kHometownTag ? 0 : view()->width();
    m_tableScroll->setContentOffset(QPointF(x, 0), false);
    // Called directly so the title is right without relying on the scroll action. A second run
    // does no harm, as it only derives state from the offset.
    pageScrolled();
    if (x > 0 && m_happy)
        m_happy->loadwebView();
}

void JQXHomeFeelHappyViewController::pageScrolled() {
    if (!m_tableScroll || !m_hometown || !m_happytime)
        return;
    // The switch comes at half a page: at width 375 the limit is 187.5, so offset 0 selects the
    // first button and 375 the second.
    const bool happy = m_tableScroll->contentOffset().x() >= m_tableScroll->width() / 2.0;
    m_happytime->setSelected(happy);
    m_hometown->setSelected(!happy);
    m_headscroll->setVisible(!happy);
    m_headview->setVisible(happy);
}
