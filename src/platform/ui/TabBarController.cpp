/*
 * Shows one page at a time above a tab bar and keeps the page list, the selected index and the bar
 * in step. A change of selection ends in showSelected, which marks the tab, attaches and sizes the
 * page's view, hides the old one and, while on screen, sends both pages their appearance calls.
 * The view is built on demand, so state set earlier waits in m_tabs and m_selected until loadView
 * applies it. A selected index of -1 means there are no tabs.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace ui {

TabBarController::TabBarController(QObject *parent) : ViewController(parent) {}

TabBarController::~TabBarController() = default;

QList<ViewController *> TabBarController::viewControllers() const {
    QList<ViewController *> out;
    for (const auto &vc : m_tabs) {
        if (vc)
            out.append(vc);
    }
    return out;
}

ViewController *TabBarController::selectedViewController() const {
    return m_selected >= 0 && m_selected < m_tabs.size() ? m_tabs[m_selected].data() : nullptr;
}

void TabBarController::setViewControllers(const QList<ViewController *> &controllers) {
    ViewController *previous = selectedViewController();
    QList<ViewController *> clean;
    for (ViewController *vc : controllers) {
        // Nulls, the controller itself and repeats are dropped: A, null, B, A becomes A, B.
        if (vc && vc != this && !clean.contains(vc))
            clean.append(vc);
    }
    const QList<ViewController *> old = viewControllers();
    m_tabs.clear();
    for (ViewController *vc : std::as_const(clean)) {
        if (vc->parentViewController() != this)
            adoptChild(vc);
        m_tabs.append(vc);
        watch(vc);
    }
    const bool previousStays = previous && clean.contains(previous);
    // The selection follows the page, not the position: with B selected, going from A, B, C to B,
    // C gives index 0.
    m_selected = previousStays ? int(clean.indexOf(previous)) : (clean.isEmpty() ? -1 : 0);
    // A page that leaves the tabs leaves the screen first.
    if (previous && !previousStays && previous->isOnScreen())
        changeAppearance(previous, false);
    for (ViewController *vc : old) {
        if (!clean.contains(vc)) {
            unwatch(vc);
            releaseChild(vc);
        }
    }
    refreshItems();
    // A page that stays is passed as its own predecessor and gets no appearance calls; otherwise
    // null is passed, since the leaving page was told above.
    showSelected(previousStays ? previous : nullptr);
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= m_tabs.size() || index == m_selected)
        return;
    ViewController *previous = selectedViewController();
    m_selected = index;
    showSelected(previous);
}

void TabBarController::setSelectedViewController(ViewController *vc) {
    // A controller that is not a tab gives -1, which setSelectedIndex ignores.
    setSelectedIndex(int(viewControllers().indexOf(vc)));
}

void TabBarController::selectTabByUser(int index) {
    ViewController *vc = m_tabs.value(index);
    if (!vc)
        return;
    // The callback or the page switch may destroy this controller or the page, so both are checked
    // again before further use.
    QPointer<TabBarController> self(this);
    QPointer<ViewController> target(vc);
    if (m_shouldSelect && !m_shouldSelect(index, vc))
        return;
    if (!self || !target)
        return;
    if (index == m_selected) {
        if (auto *nav = qobject_cast<NavigationController *>(vc))
            nav->popToRootViewController(true);
    } else {
        setSelectedIndex(index);
    }
    if (self && target && m_didSelect)
        m_didSelect(index, target);
}

void TabBarController::showSelected(ViewController *previous) {
    if (m_bar)
        m_bar->setSelectedIndex(m_selected);
    ViewController *current = selectedViewController();
    if (!isViewLoaded()) {
        return;
    }
    if (current && current->view()->parentWidget() != m_content)
        current->view()->setParent(m_content);
    // Layout comes before show(), so the page appears at its final size.
    layoutChildViews();
    if (current) {
        current->view()->show();
        current->view()->raise();
    }
    if (previous && previous != current && previous->isViewLoaded())
        previous->view()->hide();
    if (!isOnScreen() || previous == current)
        return;
    // Either page may be destroyed during these calls. They interleave: old begins, new begins,
    // old ends, new ends.
    QPointer<ViewController> from(previous);
    QPointer<ViewController> to(current);
    if (from)
        from->beginAppearanceTransition(false, false);
    if (to)
        to->beginAppearanceTransition(true, false);
    if (from)
        from->endAppearanceTransition();
    if (to)
        to->endAppearanceTransition();
}

void TabBarController::refreshItems() {
    if (!m_bar)
        return;
    QList<TabBarItem *> items;
    // A destroyed page still adds a null item, so bar indexes match m_tabs.
    for (const auto &vc : std::as_const(m_tabs))
        items.append(vc ? vc->tabBarItem() : nullptr);
    m_bar->setItems(items);
    m_bar->setSelectedIndex(m_selected);
}

void TabBarController::watch(ViewController *vc) {
    // A push or pop can change whether the bar is hidden. Kept pages are watched again by
    // setViewControllers, and the unique connection prevents duplicate calls.
    if (auto *nav = qobject_cast<NavigationController *>(vc))
        connect(nav, &NavigationController::viewControllersChanged, this, &TabBarController::layoutChildViews,
                Qt::UniqueConnection);
}

void TabBarController::unwatch(ViewController *vc) {
    if (vc)
        disconnect(vc, nullptr, this, nullptr);
}

TabBar *TabBarController::tabBar() {
    // Called for its effect: it loads the view, and with it the bar.
    view();
    return m_bar;
}

void TabBarController::setTintColor(const QColor &color) {
    if (TabBar *bar = tabBar())
        bar->setTintColor(color);
}

bool TabBarController::isTabBarHidden() const {
    auto *nav = qobject_cast<NavigationController *>(selectedViewController());
    return nav && nav->hidesBottomBar();
}

void TabBarController::loadView() {
    auto *root = new View;
    root->setBackgroundColor(Qt::white);
    root->resize(Screen::width(), Screen::height());
    m_content = new View(root);
    m_bar = new TabBar(root);
    QPointer<TabBarController> self(this);
    m_bar->setItemTapAction([self](int index) {
        if (self)
            self->selectTabByUser(index);
    });
    // setView comes first because showSelected stops early while no view is loaded.
    setView(root);
    refreshItems();
    showSelected(nullptr);
}

QList<ViewController *> TabBarController::childViewControllersOnScreen() const {
    if (ViewController *vc = selectedViewController())
        return {vc};
    return {};
}

void TabBarController::layoutChildViews() {
    if (!m_content || !m_bar)
        return;
    const QSize size = view()->size();
    const bool hidden = isTabBarHidden();
    m_bar->setVisible(!hidden);
    // In a 375 by 667 view the bar sits at y 618 and the content is 618 high, or 667 with the bar
    // hidden.
    m_bar->setGeometry(0, size.height() - kTabBarHeight, size.width(), kTabBarHeight);
    m_bar->raise();
    m_content->setGeometry(0, 0, size.width(), hidden ? size.height() : size.height() - kTabBarHeight);
    if (ViewController *vc = selectedViewController(); vc && vc->isViewLoaded())
        vc->view()->setGeometry(m_content->rect());
}

void TabBarController::childLeft(ViewController *child, bool alive) {
    const int index = int(m_tabs.indexOf(child));
    if (index < 0)
        return;
    if (alive)
        unwatch(child);
    const bool wasSelected = index == m_selected;
    m_tabs.removeAt(index);
    // With C selected in A, B, C, losing A moves the index from 2 to 1. Losing B while B is
    // selected keeps 1, which then means C.
    if (m_selected > index || m_selected >= m_tabs.size())
        m_selected = std::max(0, m_selected - 1);
    if (m_tabs.isEmpty())
        m_selected = -1;
    refreshItems();
    if (wasSelected)
        showSelected(nullptr);
    else
        layoutChildViews();
}

} // namespace ui
