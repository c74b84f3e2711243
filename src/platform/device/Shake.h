#pragma once

#include "platform/rx/Subject.h"

#include <QPointer>
#include <QWidget>

class QAction;

namespace device {

// A shake of the phone. The desktop shakes from a menu item of the window and its key
// (Ctrl+Shift+S); tests call shake(). Observers hear every shake of every window.
class Shake {
public:
    struct Motion {
        QPointer<QWidget> window; // where it was shaken; none from a test
    };

    static Shake &instance();

    // Adds the menu item "摇一摇" with its key to the window (its context menu), once.
    QAction *addActionTo(QWidget *window);
    // The window's shake item, or null before addActionTo.
    static QAction *actionOf(const QWidget *window);

    void shake(QWidget *window = nullptr);
    // Keep the handle in the observer's dispose bag.
    rx::Disposable observe(std::function<void(const Motion &)> fn) const;
    std::size_t observerCount() const { return m_motions.subscriberCount(); }

private:
    Shake() = default;
    rx::Subject<Motion> m_motions;
};

} // namespace device
