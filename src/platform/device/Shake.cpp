/*
 * Passes shakes of a window to observers through one shared subject. Triggering the action that
 * addActionTo() puts on a window calls shake(), which sends a Motion to those who called
 * observe(). actionOf() finds the action by its object name, and that is what keeps a second
 * addActionTo() from adding another.
 */
#include "platform/device/Shake.h"

#include <QAction>

namespace device {

namespace {
const QString kActionName = QStringLiteral("shakeAction");
}

Shake &Shake::instance() {
    static Shake shake;
    return shake;
}

QAction *Shake::addActionTo(QWidget *window) {
    if (QAction *existing = actionOf(window))
        return existing;
    auto *action = new QAction(QStringLiteral("摇一摇"), window);
    action->setObjectName(kActionName);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window,
                     [guard = QPointer<QWidget>(window)] { Shake::instance().shake(guard); });
    window->addAction(action);
    // With this policy Qt builds the context menu from the window's actions, so other actions
    // added to the window show up there too.
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
    return action;
}

QAction *Shake::actionOf(const QWidget *window) {
    if (!window)
        return nullptr;
    const auto actions = window->actions();
    for (QAction *a : actions) {
        if (a->objectName() == kActionName)
            return a;
    }
    return nullptr;
}

void Shake::shake(QWidget *window) {
    m_motions.onNext(Motion{window});
}

rx::Disposable Shake::observe(std::function<void(const Motion &)> fn) const {
    return m_motions.subscribe(std::move(fn));
}

} // namespace device
