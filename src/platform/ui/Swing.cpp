#include "platform/ui/Swing.h"

#include "platform/ui/View.h"

#include <QEasingCurve>

namespace ui {

void Swing::start(View *view, qreal degrees, qint64 legMs, int repeats) {
    stop();
    m_view = view;
    if (!view || legMs <= 0 || repeats <= 0)
        return;
    QPointer<View> target(view);
    const qint64 startMs = platform::Clock::current().nowMs();
    // Each leg eases on its own, so the angle follows the clock rather than the
    // animation's one easing over the whole swing.
    m_animation.start(
        2 * legMs * repeats,
        [target, degrees, legMs, startMs](qreal) {
            if (!target)
                return;
            const qint64 elapsed = platform::Clock::current().nowMs() - startMs;
            const bool back = (elapsed / legMs) % 2 == 1;
            const qreal t = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(qreal(elapsed % legMs) / legMs);
            target->setRotation(degrees * (back ? 1 - t : t));
        },
        [target] {
            if (target)
                target->setRotation(0);
        });
}

void Swing::stop() {
    m_animation.stop();
    if (m_view)
        m_view->setRotation(0);
    m_view = nullptr;
}

} // namespace ui
