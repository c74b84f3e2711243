/*
 * Ties the navigation bar's look to the page's time on show: applied when it appears, restored
 * when it disappears, and restored in the destructor for a page destroyed without disappearing
 * first.
 */
#include "posts/JQXPostPages.h"

#include "platform/ui/NavigationController.h"

JQXPostsPage::JQXPostsPage(const QString &title, QObject *parent) : ui::ViewController(parent) {
    setTitle(title);
    setHidesBottomBarWhenPushed(true);
}

JQXPostsPage::~JQXPostsPage() {
    m_barLook.restore();
}

void JQXPostsPage::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto *nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        m_barLook.apply(nav, lightBar());
    }
}

void JQXPostsPage::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    m_barLook.restore();
}

void JQXPostsPage::popLater(qint64 ms) {
    QPointer<JQXPostsPage> self(this);
    m_popTimer.after(ms, [self] {
        // The guarded pointer covers a page destroyed before the timer fires, and the top check
        // keeps a late timer from popping another page.
        if (self && self->navigationController() && self->navigationController()->topViewController() == self)
            self->navigationController()->popViewController(true);
    });
}
