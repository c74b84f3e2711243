/*
 * Gives pages a grey background, a title set-up, text overlays and a back-to-top button. Loading
 * the view makes the button, hidden; the page then names its scrolling view through
 * setCurrentScrollView, and the scroll offset decides whether the button shows. A click scrolls
 * that view to the top and hides the button. Overlays lie on the navigation controller's view when
 * there is one, so they can outlast the page.
 */
#include "core/ui/pages/JQXBaseViewController.h"

#include "core/ui/kit/Design.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewBase.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"

#include <QRunnable>
#include <QThreadPool>

namespace {

constexpr int kBackTopSide = 50;

// A widget of neither scrolling type, or null, reads as offset zero, which keeps the button
// hidden.
QPointF contentOffsetOf(QWidget *scrollView) {
    if (auto *scroll = qobject_cast<ui::ScrollView *>(scrollView))
        return scroll->contentOffset();
    if (auto *list = qobject_cast<ui::CollectionViewBase *>(scrollView))
        return list->contentOffset();
    return {};
}

void scrollToTop(QWidget *scrollView) {
    if (auto *scroll = qobject_cast<ui::ScrollView *>(scrollView))
        scroll->setContentOffset(QPointF(0, 0), true);
    else if (auto *list = qobject_cast<ui::CollectionViewBase *>(scrollView))
        list->setContentOffset(QPointF(0, 0), true);
}

} // namespace

JQXBaseViewController::JQXBaseViewController(QObject *parent) : NavigationBarController(parent) {}

JQXBaseViewController::~JQXBaseViewController() = default;

void JQXBaseViewController::viewDidLoad() {
    NavigationBarController::viewDidLoad();
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    get();
}

void JQXBaseViewController::get() {
    auto *button = new ui::Button(view());
    button->setObjectName(QStringLiteral("backTopButton"));
    button->setBackgroundImage(QIcon(platform::Resources::imagePath(QStringLiteral("backHome"))));
    // Placed by the screen's size, not the view's: on a 400 by 800 screen it spans 340 to 390
    // across and 690 to 740 down.
    button->setGeometry(ui::Screen::width() - 60, ui::Screen::height() - 110, kBackTopSide, kBackTopSide);
    QPointer<JQXBaseViewController> self(this);
    QPointer<ui::Button> weakButton(button);
    button->addAction([self, weakButton] {
        if (self)
            self->backTop(weakButton);
    });
    button->hide();
    m_backTopBtn = button;
}

void JQXBaseViewController::configNavgationBar(const QString &title) {
    NavigatonBarView *bar = navigationBarView();
    if (!bar)
        return;
    bar->titleLabel()->setText(title);
    bar->setDelegate(this);
    bar->setBackgroundColor(Qt::white);
    // Replaces the style 0 or 1 chosen when the view loaded, so even a root page shows its left
    // button after this call.
    bar->setNavagationBarStyle(3);
}

QWidget *JQXBaseViewController::overlayHost() {
    if (ui::NavigationController *nav = navigationController())
        return nav->view();
    return view();
}

void JQXBaseViewController::showMsg(const QString &text) {
    ui::ProgressHUD *hud = ui::ProgressHUD::add(overlayHost(), text);
    if (!hud)
        return;
    hud->setMode(ui::ProgressHUD::Mode::Text);
    hud->hideAfter(kMessageMs);
}

void JQXBaseViewController::showMsg(const QString &text, std::function<void()> task, std::function<void()> finish) {
    ui::ProgressHUD *hud = ui::ProgressHUD::add(overlayHost(), text);
    m_runHUD = hud;
    QPointer<JQXBaseViewController> self(this);
    QPointer<ui::ProgressHUD> mine(hud);
    // The task runs whether or not the page still lives, so it must not rely on the page. The weak
    // pointers are only carried through the worker and are tested back on the main thread.
    QThreadPool::globalInstance()->start([self, mine, task = std::move(task), finish = std::move(finish)]() mutable {
        if (task)
            task();
        platform::dispatchMain([self, mine, finish = std::move(finish)] {
            if (self && finish)
                finish();
            // Only this task's overlay: a later call may have put up its own. It goes
            // even when the page has gone, as it lies over the navigation controller.
            if (self && self->m_runHUD == mine)
                self->m_runHUD = nullptr;
            if (mine)
                mine->hide(false);
        });
    });
}

void JQXBaseViewController::setCurrentScrollView(QWidget *scrollView) {
    // The former list is disconnected first, or its scrolling would go on driving the button.
    disconnect(m_scrollConnection);
    m_currentScrollView = scrollView;
    // A ui::ScrollView gets no connection here; for one, the button follows only when
    // scrollViewDidScroll is called from elsewhere.
    if (auto *list = qobject_cast<ui::CollectionViewBase *>(scrollView)) {
        QPointer<ui::CollectionViewBase> weakList(list);
        m_scrollConnection = connect(list, &ui::CollectionViewBase::contentOffsetChanged, this, [this, weakList] {
            if (weakList)
                scrollViewDidScroll(weakList);
        });
    }
}

void JQXBaseViewController::scrollViewDidScroll(QWidget *scrollView) {
    if (!m_backTopBtn || !scrollView)
        return;
    // On a screen 800 high an offset of 1600 still hides the button and 1601 shows it. Raising it
    // keeps it above siblings added after it was made.
    if (contentOffsetOf(scrollView).y() > 2.0 * ui::Screen::height()) {
        m_backTopBtn->raise();
        m_backTopBtn->show();
    } else {
        m_backTopBtn->hide();
    }
}

void JQXBaseViewController::backTop(ui::Button *button) {
    if (m_currentScrollView)
        scrollToTop(m_currentScrollView);
    if (button)
        button->hide();
}
