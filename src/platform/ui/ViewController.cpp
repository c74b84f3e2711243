/*
 * Runs the life of pages: loading the root view, containment, appearance callbacks, and presenting
 * and dismissing with a slide. Presentation links sit on the root of a containment tree, so a
 * nested page first climbs to that root. An appearance change has a begin and an end, with the
 * slide between them, and passes from a container to its children. Callbacks may delete
 * controllers, so code that continues after one checks a QPointer first. A controller let go is
 * detached at once and deleted later, unless it has found a new place by then.
 */
#include "platform/ui/ViewController.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"
#include "platform/ui/Lifetime.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QEvent>

namespace ui {

ViewController::ViewController(QObject *parent) : QObject(parent) {}

ViewController::~ViewController() {
    m_presentation.stop();
    // Children and presented controllers are QObject children and die after this
    // body; they must not report back to a half-destroyed container.
    for (const auto &child : std::as_const(m_children)) {
        if (child)
            child->m_parentVC = nullptr;
    }
    if (m_presented)
        m_presented->m_presenting = nullptr;
    if (m_parentVC)
        m_parentVC->forgetChild(this, false);
    if (ViewController *presenter = m_presenting) {
        // Deleted while presented: the presenter shows again.
        if (presenter->m_presented == this) {
            // Unlinked before the presenter's callbacks run, so they find nothing presented.
            presenter->m_presented = nullptr;
            if (presenter->m_presenterHidden) {
                presenter->m_presenterHidden = false;
                changeAppearance(presenter, true);
            }
        }
    }
    // Does nothing when the view has already been destroyed, for instance along with its parent
    // widget, since the QPointer is null then.
    delete m_view.data();
}

View *ViewController::view() {
    // The flag stops recursion: a loadView override that calls view() before setView gets null
    // instead of loading again.
    if (!m_view && !m_loadingView) {
        m_loadingView = true;
        loadView();
        // Covers an override of loadView that never called setView, so viewDidLoad has a view to
        // work with.
        if (!m_view) {
            auto *v = new View;
            v->setBackgroundColor(Qt::white);
            setView(v);
        }
        m_loadingView = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView() {
    auto *v = new View;
    v->setBackgroundColor(Qt::white);
    setView(v);
}

void ViewController::setView(View *view) {
    if (m_view == view)
        return;
    delete m_view.data();
    m_view = view;
    m_viewObject = view;
    if (!view)
        return;
    // A size set in loadView is kept; a view that was never sized, or is empty, starts at the size
    // of the screen.
    if (view->size().isEmpty() || !view->testAttribute(Qt::WA_Resized))
        view->resize(Screen::width(), Screen::height());
    view->installEventFilter(this);
}

bool ViewController::eventFilter(QObject *watched, QEvent *event) {
    // Compared as plain objects: the view may be in the middle of its destruction.
    if (event->type() == QEvent::Resize && !m_view.isNull() && static_cast<const void *>(watched) == m_viewObject) {
        // Children are placed first, so viewDidLayoutSubviews sees them in their new positions.
        layoutChildViews();
        viewDidLayoutSubviews();
    }
    return QObject::eventFilter(watched, event);
}

void ViewController::setTitle(const QString &title) {
    if (m_title == title)
        return;
    // The old title tells a tab title that merely followed the page from one of its own. Going
    // from "A" to "B", a tab titled "A" changes and a tab titled "C" stays.
    const QString old = m_title;
    m_title = title;
    // The tab's title follows the page's title unless the page gave it its own.
    if (m_tabBarItem && (m_tabBarItem->title().isEmpty() || m_tabBarItem->title() == old))
        m_tabBarItem->setTitle(title);
    emit titleChanged();
}

NavigationItem *ViewController::navigationItem() {
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

TabBarItem *ViewController::tabBarItem() {
    if (!m_tabBarItem) {
        m_tabBarItem = new TabBarItem(this);
        // Starts the tab with the page's title, which lets setTitle recognise it later as a
        // follower.
        m_tabBarItem->setTitle(m_title);
    }
    return m_tabBarItem;
}

NavigationController *ViewController::navigationController() const {
    // Starts at the parent, so a navigation controller asking for its own container does not find
    // itself.
    for (ViewController *c = m_parentVC; c; c = c->m_parentVC) {
        if (auto *nav = qobject_cast<NavigationController *>(c))
            return nav;
    }
    return nullptr;
}

TabBarController *ViewController::tabBarController() const {
    for (ViewController *c = m_parentVC; c; c = c->m_parentVC) {
        if (auto *tabs = qobject_cast<TabBarController *>(c))
            return tabs;
    }
    return nullptr;
}

// The top of the containment tree, or this controller when it has no container. A page in a
// navigation controller in a tab bar controller yields the tab bar controller, which holds
// m_presented and m_presenting for them all.
ViewController *ViewController::containmentRoot() {
    ViewController *c = this;
    while (c->m_parentVC)
        c = c->m_parentVC;
    return c;
}

const ViewController *ViewController::containmentRoot() const {
    const ViewController *c = this;
    while (c->m_parentVC)
        c = c->m_parentVC;
    return c;
}

ViewController *ViewController::presentingViewController() const {
    return containmentRoot()->m_presenting;
}

ViewController *ViewController::presentedViewController() const {
    return containmentRoot()->m_presented;
}

Window *ViewController::window() const {
    const ViewController *root = containmentRoot();
    // Uses views that are already loaded and never loads one just to answer.
    const View *v = root->m_view ? root->m_view.data() : m_view.data();
    return v ? Window::windowOf(v) : nullptr;
}

QList<ViewController *> ViewController::childViewControllers() const {
    QList<ViewController *> out;
    for (const auto &c : m_children) {
        if (c)
            out.append(c);
    }
    return out;
}

void ViewController::adoptChild(ViewController *child) {
    if (!child || child == this)
        return;
    // The former container is told before the links change, so it can drop the child while the
    // child is still alive.
    if (child->m_parentVC && child->m_parentVC != this)
        child->m_parentVC->forgetChild(child, true);
    child->m_parentVC = this;
    // The QObject parent is what owns the child, and it also keeps a pending releaseLater from
    // deleting it.
    child->setParent(this);
    if (!m_children.contains(child))
        m_children.append(child);
}

// Gives up ownership and schedules the deletion without calling childLeft. forgetChild does the
// reverse: it reports to childLeft and leaves ownership to whoever took the child.
void ViewController::releaseChild(ViewController *child) {
    if (!child || child->m_parentVC != this)
        return;
    m_children.removeAll(child);
    child->m_parentVC = nullptr;
    releaseLater(child);
}

void ViewController::forgetChild(ViewController *child, bool alive) {
    m_children.removeAll(child);
    if (alive && child->m_parentVC == this)
        child->m_parentVC = nullptr;
    childLeft(child, alive);
}

void ViewController::releaseLater(ViewController *vc) {
    if (!vc)
        return;
    // Cleared now so that a parent found at deletion time can only be a new owner.
    vc->setParent(nullptr);
    if (vc->m_view) {
        vc->m_view->hide();
        // Detached so that destroying the old container's view does not destroy this one; a new
        // owner gets the controller with its view intact.
        vc->m_view->setParent(nullptr);
    }
    deleteSoon(vc, [](QObject *o) {
        auto *c = static_cast<ViewController *>(o);
        // True means the controller has a place again, as a child, a contained page or a presented
        // one. Callers must therefore clear m_parentVC and m_presenting before letting it go.
        return c->parent() || c->m_parentVC || c->m_presenting;
    });
}

// A change towards the state already held or under way is ignored, children included. A reversal
// is accepted: a page that is still Appearing can turn to Disappearing, and then viewDidAppear
// does not run for the first change.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        if (isOnScreen())
            return;
        // Loads the view first, so viewDidLoad comes before viewWillAppear.
        view();
        // Set before the callback, so isOnScreen() already answers true inside viewWillAppear.
        m_appearance = Appearance::Appearing;
        m_transitionAnimated = animated;
        QPointer<ViewController> self(this);
        viewWillAppear(animated);
        if (!self)
            return;
    } else {
        if (!isOnScreen())
            return;
        m_appearance = Appearance::Disappearing;
        m_transitionAnimated = animated;
        QPointer<ViewController> self(this);
        viewWillDisappear(animated);
        if (!self)
            return;
    }
    const auto children = childViewControllersOnScreen();
    for (const QPointer<ViewController> child : children) {
        if (child)
            child->beginAppearanceTransition(appearing, animated);
    }
}

void ViewController::changeAppearance(ViewController *vc, bool appearing) {
    if (!vc)
        return;
    QPointer<ViewController> guard(vc);
    vc->beginAppearanceTransition(appearing, false);
    if (guard)
        guard->endAppearanceTransition();
}

void ViewController::endAppearanceTransition() {
    QPointer<ViewController> self(this);
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    }
    if (!self)
        return;
    // Children in the middle of a change end with their container; the others are
    // at rest and ignore this.
    const auto children = childViewControllers();
    for (const QPointer<ViewController> child : children) {
        if (child)
            child->endAppearanceTransition();
    }
}

void ViewController::presentViewController(ViewController *vc, bool animated, std::function<void()> completion) {
    if (!vc || vc == this)
        return;
    // The whole container presents, not the page inside it, so the slide covers its bars too.
    ViewController *host = containmentRoot();
    // A controller with a place elsewhere is refused and left to its owner.
    if (vc->m_presenting || vc->m_parentVC || vc == host) {
        qCWarning(lcUi) << "present: the controller already has a place" << vc;
        return;
    }
    if (host->m_presented) {
        qCWarning(lcUi) << "present: refused," << host << "already presents" << host->m_presented.data();
        if (!vc->parent())
            releaseLater(vc);
        return;
    }
    host->m_presentation.finish();

    // Ownership and links are set before view() is called, so viewDidLoad can already ask who
    // presents it.
    vc->setParent(host);
    host->m_presented = vc;
    vc->m_presenting = host;
    View *v = vc->view();
    Window *win = host->window();
    // A host whose view is in no window falls back to the key window. With neither, the view just
    // gets the screen's bounds.
    if (!win)
        win = Window::keyWindow();
    if (win)
        win->showPresentedView(v);
    else
        v->setGeometry(Screen::bounds());

    // A host that is off screen or stays visible beneath gets no appearance callbacks. The answer
    // is kept in m_presenterHidden so that a dismissal knows whether to bring the host back.
    const bool hideHost = host->isOnScreen() && vc->m_presentationStyle == ModalPresentationStyle::FullScreen;
    host->m_presenterHidden = hideHost;
    QPointer<ViewController> guardHost(host);
    QPointer<ViewController> presented(vc);
    if (hideHost)
        host->beginAppearanceTransition(false, animated);
    if (presented)
        presented->beginAppearanceTransition(true, animated);
    // The page may have dismissed itself, or gone, while it appeared.
    if (!guardHost || !presented || guardHost->m_presented != presented || guardHost->m_presentation.isRunning())
        return;

    QPointer<View> pv(v);
    QPointer<ViewController> self(this);
    // The view slides up from below: with a height of 568 it is at y = 426 when t is 0.25 and at 0
    // when t is 1. Without animation the same steps run with a duration of 0.
    host->m_presentation.start(
        animated ? kTransitionMs : 0,
        [pv](qreal t) {
            if (pv)
                pv->move(0, qRound((1 - t) * pv->height()));
        },
        [guardHost, presented, hideHost, self, completion = std::move(completion)] {
            if (guardHost && hideHost)
                guardHost->endAppearanceTransition();
            if (presented)
                presented->endAppearanceTransition();
            if (completion) {
                // Queued, so it runs after both controllers have ended their change. It depends on
                // the controller that asked, which may be a child of the host.
                platform::dispatchMain([self, completion] {
                    if (self)
                        completion();
                });
            }
        });
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    ViewController *root = containmentRoot();
    ViewController *presenter = nullptr;
    ViewController *target = nullptr;
    // What the root presents comes first; only without it does the root itself go. When neither
    // applies, the call returns and the completion does not run.
    if (root->m_presented) {
        presenter = root;
        target = root->m_presented;
    } else if (root->m_presenting) {
        presenter = root->m_presenting;
        target = root;
    } else {
        return;
    }
    // A slide under way must end before a new one starts. If it was itself a dismissal, its end
    // clears m_presented, and the check below stops this second one.
    presenter->m_presentation.finish();
    if (presenter->m_presented != target)
        return; // the pending presentation's end changed what shows

    // Anything stacked on the target goes at once, without a slide. If A presents B and B presents
    // C, dismissing from A removes C immediately and then slides B down.
    target->dismissPresentedNow();
    const bool reappear = presenter->m_presenterHidden;
    // Cleared before the callbacks: if one of them deletes the target, its destructor will not
    // make the presenter appear a second time.
    presenter->m_presenterHidden = false;
    QPointer<ViewController> guardPresenter(presenter);
    QPointer<ViewController> guardTarget(target);
    QPointer<ViewController> self(this);
    target->beginAppearanceTransition(false, animated);
    if (reappear && guardPresenter)
        guardPresenter->beginAppearanceTransition(true, animated);
    if (!guardPresenter)
        return;

    QPointer<View> tv(guardTarget ? guardTarget->m_view : nullptr);
    // The reverse of presenting: with a height of 568 the view is at y = 142 when t is 0.25 and
    // fully below when t is 1.
    guardPresenter->m_presentation.start(
        animated ? kTransitionMs : 0,
        [tv](qreal t) {
            if (tv)
                tv->move(0, qRound(t * tv->height()));
        },
        [guardPresenter, guardTarget, reappear, self, completion = std::move(completion)] {
            if (guardTarget)
                guardTarget->endAppearanceTransition();
            if (guardPresenter) {
                // Unlinked before the presenter's viewDidAppear, which then finds nothing
                // presented.
                if (guardPresenter->m_presented == guardTarget)
                    guardPresenter->m_presented = nullptr;
                if (reappear)
                    guardPresenter->endAppearanceTransition();
            }
            // The completion is queued before the dismissed controller's deletion, so
            // a page that dismissed itself still hears it.
            if (completion) {
                platform::dispatchMain([self, completion] {
                    if (self)
                        completion();
                });
            }
            if (guardTarget) {
                // Must come before releaseLater, which keeps a controller that still has a
                // presenter. One that was given another parent meanwhile is not released.
                guardTarget->m_presenting = nullptr;
                if (!guardPresenter || guardTarget->parent() == guardPresenter.data())
                    releaseLater(guardTarget);
            }
        });
}

// Goes depth first and stops at the first controller that answers true. The handler is a pointer
// to a virtual method, so overrides are called. Each child is checked again for being on screen,
// because an earlier handler may have changed what shows.
bool ViewController::deliverMotion(MotionType motion, bool (ViewController::*handler)(MotionType)) {
    QPointer<ViewController> self(this);
    const auto children = childViewControllersOnScreen();
    for (const QPointer<ViewController> child : children) {
        if (child && child->isOnScreen() && child->deliverMotion(motion, handler))
            return true;
    }
    return self && (self->*handler)(motion);
}

void ViewController::dismissPresentedNow() {
    ViewController *root = containmentRoot();
    root->m_presentation.finish();
    ViewController *p = root->m_presented;
    if (!p)
        return;
    // Recurses before removing p, so a stack comes down from the top: with A, B and C stacked, C
    // disappears before B.
    p->dismissPresentedNow();
    QPointer<ViewController> guard(p);
    changeAppearance(p, false);
    root->m_presented = nullptr;
    // The root gets no appearance callbacks here. dismissViewController relies on that, since its
    // target is about to disappear itself.
    root->m_presenterHidden = false;
    if (guard) {
        // Cleared first, or releaseLater would take the controller for one still presented and
        // keep it.
        guard->m_presenting = nullptr;
        releaseLater(guard);
    }
}

} // namespace ui
