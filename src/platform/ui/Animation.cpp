#include "platform/ui/Animation.h"

#include <QEasingCurve>

namespace ui {

void Animation::start(qint64 durationMs, Step step, Done done) {
    finish();
    m_step = std::move(step);
    m_done = std::move(done);
    if (durationMs <= 0) {
        finish();
        return;
    }
    m_running = true;
    m_duration = durationMs;
    m_startMs = platform::Clock::current().nowMs();
    if (m_step)
        m_step(0);
    // The timers live in this object and die with it, so `this` never dangles here.
    m_frames.every(kFrameMs, [this] { tick(); });
    m_end.after(durationMs, [this] { finish(); });
}

void Animation::tick() {
    if (!m_running || !m_step)
        return;
    const qreal t = qBound<qreal>(0, qreal(platform::Clock::current().nowMs() - m_startMs) / m_duration, 1);
    m_step(QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t));
}

void Animation::finish() {
    m_frames.cancel();
    m_end.cancel();
    m_running = false;
    auto step = std::move(m_step);
    auto done = std::move(m_done);
    m_step = nullptr;
    m_done = nullptr;
    // `done` may destroy the owner of this animation: nothing touches members after it.
    if (step)
        step(1);
    if (done)
        done();
}

void Animation::stop() {
    m_frames.cancel();
    m_end.cancel();
    m_running = false;
    m_step = nullptr;
    m_done = nullptr;
}

} // namespace ui
