/*
 * Stacks three layers in one window: the root controller's view at the bottom, presented views
 * above it, overlays on top. Presented views and overlays are marked with a dynamic property,
 * which raising and resizing look up among the window's children. Back keys and shakes both walk
 * the chain of presented controllers to the front one; back then finds a button by its object name
 * and presses it. Showing the window and swapping its root share the job of telling a controller
 * that it appears. Work meant for after the first frame waits in the key window until its first
 * paint event.
 */
#include "platform/ui/Window.h"

#include "platform/device/Shake.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QRegularExpression>

#include <utility>

namespace ui {

namespace {

const char *const kOverlayProperty = "ui_overlay";
const char *const kPresentedProperty = "ui_presented";

// The pages name their buttons; these are the names a back, close or cancel button goes by.
const QRegularExpression &backButtonName() {
    // Matches backButton, returnBarButton or loginBackButton. The free prefix takes lower-case
    // letters only, so payOrderBackButton does not match.
    static const QRegularExpression re(
        QStringLiteral("^(back|return)(Bar)?Button$|^navgationBarLeftButton$|^[a-z]+BackButton$"));
    return re;
}

const QRegularExpression &closeButtonName() {
    static const QRegularExpression re(QStringLiteral("^([a-z]+(Close|Cancel)|close|cancel)Button$"));
    return re;
}

// Presses the first shown, enabled button below `root` of such a name, as a tap would.
bool pressNamedButton(QWidget *root, const QRegularExpression &name) {
    if (!root)
        return false;
    const auto widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // isVisibleTo() also rules out a button whose parent is hidden, so a match on a hidden
        // page is passed over and the search goes on.
        if (!name.match(w->objectName()).hasMatch() || !w->isVisibleTo(root->window()) || !w->isEnabled())
            continue;
        if (auto *control = qobject_cast<Control *>(w)) {
            // Returns right after the press and never touches the list again, since the action may
            // delete widgets that are in it.
            control->sendActions(Control::Event::TouchUpInside);
            return true;
        }
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            button->click();
            return true;
        }
    }
    return false;
}

NavigationController *shownNavigation(ViewController *front) {
    // A tab bar stands for the tab it has selected. The result is null when what remains is not a
    // navigation controller.
    if (auto *tabs = qobject_cast<TabBarController *>(front))
        front = tabs->selectedViewController();
    return qobject_cast<NavigationController *>(front);
}

} // namespace

QPointer<Window> Window::s_key;

Window::Window(QWidget *parent) : QWidget(parent) {
    setFixedSize(Screen::width(), Screen::height());
    setWindowTitle(platform::Settings::instance().value(QStringLiteral("app/name")));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_shakeAction = device::Shake::instance().addActionTo(this);

    m_backAction = new QAction(this);
    m_backAction->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)});
    connect(m_backAction, &QAction::triggered, this, [this] { goBack(); });
    addAction(m_backAction);
    m_closeAction = new QAction(this);
    m_closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(m_closeAction);

    // A shake of this window, or one from a test while this is the key window.
    QPointer<Window> self(this);
    // The observer holds a QPointer instead of this, so a call that comes after the window is gone
    // does nothing.
    m_shakeObserver = device::Shake::instance().observe([self](const device::Shake::Motion &motion) {
        if (!self)
            return;
        if (motion.window ? motion.window.data() == self.data() : self->isKeyWindow())
            self->deliverShake();
    });
}

// The root is deleted here, while this is still a whole Window. Left to the base destructor, it
// would go when the members of Window no longer exist.
Window::~Window() {
    m_shakeObserver.dispose();
    // The root and what it presents are QObject children and go with the window.
    delete m_root.data();
}

void Window::setRootViewController(ViewController *vc) {
    if (vc == m_root)
        return;
    // A QPointer, because page code run by the dismissal or the disappearance could delete the old
    // controller before the last check below.
    QPointer<ViewController> old = m_root;
    m_root = vc;
    const bool shown = isVisible();
    if (old) {
        old->dismissPresentedNow();
        ViewController::changeAppearance(old, false);
        // Released only while it is still this window's child. A controller that has been given
        // another parent, such as a container that is the new root, belongs to that parent.
        if (old && old->parent() == this)
            ViewController::releaseLater(old);
    }
    if (!m_root)
        return;
    vc->setParent(this);
    View *v = vc->view();
    v->setParent(this);
    v->setGeometry(rect());
    v->show();
    // A view that was just added lies above its siblings, so it is sent to the bottom, under
    // presented views and overlays.
    v->lower();
    if (shown)
        ViewController::changeAppearance(vc, true);
}

ViewController *Window::rootViewController() const {
    return m_root;
}

void Window::makeKeyAndVisible() {
    s_key = this;
    // Taken before show() changes it. A root set while the window was hidden is told here that it
    // appears, one set while it was visible is told in setRootViewController(), and a repeated
    // call on a visible window tells nobody twice.
    const bool wasVisible = isVisible();
    show();
    if (!wasVisible)
        ViewController::changeAppearance(m_root, true);
}

Window *Window::keyWindow() {
    // s_key becomes null by itself when its window is destroyed, and only then are the visible
    // top-level windows searched. A hidden key window is still returned, which is why
    // afterFirstFrame() asks isVisible() itself.
    if (s_key)
        return s_key;
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        if (auto *win = qobject_cast<Window *>(w); win && win->isVisible())
            return win;
    }
    return nullptr;
}

void Window::afterFirstFrame(std::function<void()> fn) {
    Window *win = keyWindow();
    if (!win || win->m_drawn || !win->isVisible()) {
        platform::dispatchMain(std::move(fn));
        return;
    }
    win->m_afterFirstFrame.push_back(std::move(fn));
}

bool Window::event(QEvent *event) {
    const bool handled = QWidget::event(event);
    // The base class has handled the paint by now. m_drawn is set before the queue is emptied, so
    // a function that arrives later is posted directly and none is left waiting.
    if (event->type() == QEvent::Paint && !m_drawn) {
        m_drawn = true;
        // Posted: the pages above this window draw in the same frame after it.
        for (auto &fn : std::exchange(m_afterFirstFrame, {}))
            platform::dispatchMain(std::move(fn));
    }
    return handled;
}

Window *Window::windowOf(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *win = qobject_cast<const Window *>(w))
            return const_cast<Window *>(win);
    }
    return nullptr;
}

void Window::deliverShake() {
    ViewController *front = m_root;
    while (front && front->presentedViewController())
        front = front->presentedViewController();
    if (!front || !front->isOnScreen())
        return;
    // motionBegan may close the page and delete its controller; motionEnded is then left out.
    QPointer<ViewController> guard(front);
    front->deliverMotion(ViewController::MotionType::Shake, &ViewController::motionBegan);
    if (guard)
        guard->deliverMotion(ViewController::MotionType::Shake, &ViewController::motionEnded);
}

bool Window::goBack() {
    // An alert in front takes its own answer first.
    if (AlertController::isAlertShowing())
        return false;
    ViewController *front = m_root;
    bool presented = false;
    while (front && front->presentedViewController()) {
        front = front->presentedViewController();
        presented = true;
    }
    if (!front || !front->isOnScreen())
        return false;
    NavigationController *nav = shownNavigation(front);
    // With two controllers on the stack the back button is looked for; with one there is nothing
    // to go back to. Without a press here, only a presented front page goes on to the close and
    // back names below.
    if (nav && nav->viewControllers().size() > 1 && pressNamedButton(nav->view(), backButtonName()))
        return true;
    // A presented page may close with its back button too (the login gate's).
    return presented &&
           (pressNamedButton(front->view(), closeButtonName()) || pressNamedButton(front->view(), backButtonName()));
}

void Window::addOverlay(QWidget *overlay) {
    if (!overlay)
        return;
    overlay->setProperty(kOverlayProperty, true);
    // Reparenting hides a widget, so show() has to follow it.
    if (overlay->parentWidget() != this)
        overlay->setParent(this);
    overlay->show();
    overlay->raise();
}

void Window::raiseOverlays() {
    // Children are kept in stacking order: raising the overlays in that order keeps
    // their own order.
    const auto kids = children();
    // Walks a copy, because raise() reorders the children. From page, tip, alert, presented view,
    // raising tip and then alert gives page, presented view, tip, alert.
    for (QObject *o : kids) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w->property(kOverlayProperty).toBool())
            w->raise();
    }
}

void Window::showPresentedView(QWidget *view) {
    view->setProperty(kPresentedProperty, true);
    if (view->parentWidget() != this)
        view->setParent(this);
    view->setGeometry(rect());
    view->show();
    // This lifts the view over the overlays as well; raiseOverlays() then puts those back on top.
    view->raise();
    raiseOverlays();
}

void Window::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutRoot();
}

void Window::layoutRoot() {
    if (m_root && m_root->isViewLoaded())
        m_root->view()->setGeometry(rect());
    const auto kids = children();
    for (QObject *o : kids) {
        auto *w = qobject_cast<QWidget *>(o);
        // Only the size follows the window here; a presented view keeps its position, while the
        // root is set back to the window's origin.
        if (w && w->property(kPresentedProperty).toBool())
            w->resize(size());
    }
}

} // namespace ui
