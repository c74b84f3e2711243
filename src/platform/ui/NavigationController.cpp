/*
 * Keeps a stack of pages as child controllers and shows the top one below a navigation bar. Push,
 * pop and setViewControllers only work out the wanted stack; replaceStack does the change: it
 * adopts new pages, swaps the stack, runs the slide and releases removed pages. Pages that leave
 * by another route come through childLeft, which repairs the stack and uncovers the next page. The
 * stack holds guarded pointers, so a deleted page reads as null and is skipped. Code that runs
 * after a signal or a page callback checks its pointers again, since either may delete objects.
 */
#include "platform/ui/NavigationController.h"

#include "platform/foundation/Logging.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

namespace ui {

NavigationController::NavigationController(ViewController *rootViewController, QObject *parent)
    : ViewController(parent) {
    if (rootViewController)
        replaceStack({rootViewController}, false, std::nullopt);
}

// The end step of a transition uses the controller and its stack, and a title change calls
// updateBar, so both are cut off before the members go.
NavigationController::~NavigationController() {
    m_transition.stop();
    disconnect(m_topTitleConnection);
}

QList<ViewController *> NavigationController::viewControllers() const {
    QList<ViewController *> out;
    for (const auto &vc : m_stack) {
        if (vc)
            out.append(vc);
    }
    return out;
}

ViewController *NavigationController::topViewController() const {
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

// Looks one level deep: a page presented by the presented page is not followed.
ViewController *NavigationController::visibleViewController() const {
    ViewController *top = topViewController();
    if (!top)
        return nullptr;
    ViewController *shown = top->presentedViewController();
    return shown ? shown : top;
}

bool NavigationController::hidesBottomBar() const {
    const auto stack = viewControllers();
    // Starts above the root, whose own flag does not count. One flagged page hides the bottom bar
    // for the pages pushed on top of it as well, until it leaves the stack.
    for (int i = 1; i < stack.size(); ++i) {
        if (stack[i]->hidesBottomBarWhenPushed())
            return true;
    }
    return false;
}

void NavigationController::pushViewController(ViewController *vc, bool animated) {
    if (!vc || viewControllers().contains(vc) || (vc->presentingViewController() && !vc->parentViewController())) {
        if (vc)
            qCWarning(lcUi) << "push: refused, the page is already in the stack or presented" << vc;
        return;
    }
    replaceStack(viewControllers() << vc, animated, Direction::Push);
}

ViewController *NavigationController::popViewController(bool animated) {
    auto stack = viewControllers();
    // The root cannot be popped.
    if (stack.size() < 2)
        return nullptr;
    stack.removeLast();
    return replaceStack(stack, animated, Direction::Pop).value(0);
}

QList<ViewController *> NavigationController::popToViewController(ViewController *vc, bool animated) {
    const auto stack = viewControllers();
    const auto index = stack.indexOf(vc);
    if (index < 0 || index == stack.size() - 1)
        return {};
    // With A, B, C, D on the stack, going back to B keeps the first two and returns C and D.
    return replaceStack(stack.mid(0, index + 1), animated, Direction::Pop);
}

QList<ViewController *> NavigationController::popToRootViewController(bool animated) {
    const auto stack = viewControllers();
    if (stack.isEmpty())
        return {};
    return popToViewController(stack.first(), animated);
}

void NavigationController::setViewControllers(const QList<ViewController *> &controllers, bool animated) {
    replaceStack(controllers, animated, std::nullopt);
}

QList<ViewController *> NavigationController::replaceStack(QList<ViewController *> next, bool animated,
                                                           std::optional<Direction> direction) {
    // A change arriving mid-animation first completes the running one.
    m_transition.finish();

    QList<ViewController *> clean;
    // Drops nulls, the controller itself and repeats; a page listed twice keeps its first place.
    for (ViewController *vc : next) {
        if (vc && !clean.contains(vc) && vc != this)
            clean.append(vc);
    }
    if (clean.isEmpty()) {
        qCWarning(lcUi) << "navigation: an empty stack is refused";
        return {};
    }
    const QList<ViewController *> old = viewControllers();
    ViewController *from = topViewController();
    QList<ViewController *> removed;
    for (ViewController *vc : old) {
        if (!clean.contains(vc))
            removed.append(vc);
    }
    for (ViewController *vc : std::as_const(clean)) {
        if (vc->parentViewController() != this)
            adoptChild(vc);
    }
    m_stack.clear();
    for (ViewController *vc : std::as_const(clean))
        m_stack.append(vc);
    ViewController *to = clean.last();
    // Without a given direction, a new top that was already in the old stack counts as going back.
    // From A, B, C to A, B is a pop; to A, D is a push.
    const Direction dir = direction ? *direction : (old.contains(to) ? Direction::Pop : Direction::Push);

    // A slot may delete this controller; after that only the local list may be touched.
    QPointer<NavigationController> self(this);
    emit viewControllersChanged();
    if (!self)
        return removed;

    // With no view there is nothing to show yet, and loadView attaches the top page later. With an
    // unchanged top, only pages beneath it changed, so nothing slides, but the back button may
    // have to come or go.
    if (!isViewLoaded() || from == to) {
        for (ViewController *vc : std::as_const(removed))
            releaseChild(vc);
        if (isViewLoaded())
            updateBar();
        return removed;
    }

    attachView(to);
    // A page popped off slides away above the one it uncovers.
    if (dir == Direction::Pop && from && from->isViewLoaded())
        from->view()->raise();
    updateBar();
    const bool visible = isOnScreen();
    // The appearance calls below run page code, which may delete either page.
    QPointer<ViewController> guardFrom(from);
    QPointer<ViewController> guardTo(to);
    if (visible) {
        if (guardFrom)
            guardFrom->beginAppearanceTransition(false, animated);
        if (guardTo)
            guardTo->beginAppearanceTransition(true, animated);
    }

    // Removed pages stay children until the slide ends, because their view is still visible;
    // guarded pointers cover those deleted before then.
    QList<QPointer<ViewController>> leaving;
    for (ViewController *vc : std::as_const(removed))
        leaving.append(vc);
    QPointer<View> fromView(guardFrom && guardFrom->isViewLoaded() ? guardFrom->view() : nullptr);
    QPointer<View> toView(guardTo ? guardTo->view() : nullptr);
    const int w = m_content ? m_content->width() : Screen::width();
    // The animation is a member: these steps never outlive the controller.
    m_transition.start(
        animated ? kTransitionMs : 0,
        [fromView, toView, dir, w](qreal t) {
            // The lower page moves only 0.3 of the width. With w = 400, a push brings the new page
            // from 400 to 0 while the old one goes from 0 to -120; a pop brings the uncovered page
            // from -120 to 0 while the old one goes from 0 to 400.
            const bool push = dir == Direction::Push;
            if (toView)
                toView->move(qRound(push ? (1 - t) * w : -(1 - t) * w * 0.3), 0);
            if (fromView)
                fromView->move(qRound(push ? -t * w * 0.3 : t * w), 0);
        },
        [this, guardFrom, guardTo, fromView, toView, leaving] {
            // The old page may have become the top again during the slide, and must then stay
            // visible.
            if (fromView && guardFrom != topViewController()) {
                fromView->hide();
                fromView->move(0, 0);
            }
            if (toView)
                toView->move(0, 0);
            if (guardFrom)
                guardFrom->endAppearanceTransition();
            if (guardTo)
                guardTo->endAppearanceTransition();
            for (const auto &vc : leaving) {
                // Released only if still alive, still a child here and not put back on the stack
                // in the meantime.
                if (vc && vc->parentViewController() == this && !viewControllers().contains(vc))
                    releaseChild(vc);
            }
        });
    return removed;
}

void NavigationController::attachView(ViewController *vc) {
    if (!vc || !m_content)
        return;
    View *v = vc->view();
    if (v->parentWidget() != m_content)
        v->setParent(m_content);
    // Takes the content area's current size, which is why loadView runs layoutChildViews before it
    // attaches the first page.
    v->setGeometry(m_content->rect());
    v->show();
    v->raise();
}

void NavigationController::updateBar() {
    if (!m_bar)
        return;
    ViewController *top = topViewController();
    // Only the current top page's title may drive the bar, so the previous page's connection goes
    // first.
    disconnect(m_topTitleConnection);
    if (!top) {
        m_bar->setItem(nullptr, QString(), false);
        return;
    }
    m_topTitleConnection = connect(top, &ViewController::titleChanged, this, &NavigationController::updateBar);
    m_bar->setItem(top->navigationItem(), top->title(), viewControllers().size() > 1);
}

void NavigationController::loadView() {
    auto *root = new View;
    root->setBackgroundColor(Qt::white);
    root->resize(Screen::width(), Screen::height());
    m_content = new View(root);
    m_bar = new NavigationBar(root);
    // The bar is the controller's own child widget: it cannot outlive the controller.
    m_bar->setBackAction([this] { popViewController(true); });
    m_bar->setVisible(!m_barHidden);
    setView(root);
    layoutChildViews();
    attachView(topViewController());
    updateBar();
}

// The area below the bar, or the whole view when the bar is hidden. Screen size stands in until
// the view exists, and the height does not go below zero.
QRect NavigationController::contentRect() const {
    const QWidget *root = m_content ? m_content->parentWidget() : nullptr;
    const QSize size = root ? root->size() : QSize(Screen::width(), Screen::height());
    const int top = m_barHidden ? 0 : kNavigationBarHeight;
    return QRect(0, top, size.width(), std::max(0, size.height() - top));
}

void NavigationController::layoutChildViews() {
    if (!m_content || !m_bar)
        return;
    const QRect content = contentRect();
    m_bar->setGeometry(0, 0, content.width(), kNavigationBarHeight);
    m_content->setGeometry(content);
    // Pages further down are not resized here; attachView gives them the current size when they
    // are uncovered.
    if (ViewController *top = topViewController(); top && top->isViewLoaded()) {
        View *v = top->view();
        v->resize(content.size());
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    Q_UNUSED(animated); // the bar shows or hides at once
    if (m_barHidden == hidden)
        return;
    // Before the view is loaded only the flag changes; loadView reads it when it makes the bar.
    m_barHidden = hidden;
    if (m_bar)
        m_bar->setVisible(!hidden);
    layoutChildViews();
}

NavigationBar *NavigationController::navigationBar() {
    // Called for its effect: the bar is made in loadView, so m_bar is read after it.
    view();
    return m_bar;
}

QList<ViewController *> NavigationController::childViewControllersOnScreen() const {
    if (ViewController *top = topViewController())
        return {top};
    return {};
}

// Takes a page out of the stack when it leaves other than through replaceStack. When `alive` is
// false the pointer is only compared, not followed. A living page is told it disappears and its
// view is hidden, then the page below is attached and told it appears.
void NavigationController::childLeft(ViewController *child, bool alive) {
    // Read before the removal, after which the last entry is already another page.
    const bool wasTop = !m_stack.isEmpty() && m_stack.last() == child;
    m_stack.removeIf([child](const QPointer<ViewController> &p) { return !p || p == child; });
    if (alive) {
        QPointer<ViewController> guard(child);
        if (child->isOnScreen())
            changeAppearance(child, false);
        // The view is hidden only while it still sits in this content area; a new owner may have
        // taken it already.
        if (guard && guard->isViewLoaded() && guard->view()->parentWidget() == m_content)
            guard->view()->hide();
    }
    if (wasTop && isViewLoaded()) {
        ViewController *top = topViewController();
        attachView(top);
        if (isOnScreen())
            changeAppearance(top, true);
    }
    if (isViewLoaded())
        updateBar();
    emit viewControllersChanged();
}

} // namespace ui
