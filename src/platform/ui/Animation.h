#pragma once

#include "platform/foundation/Clock.h"

#include <QtGlobal>

#include <functional>

namespace ui {

// A short animation stepped through platform::Clock, so the virtual clock of the
// tests moves it like any other timer. Its owner keeps it as a member: destroying
// the owner cancels the timers, and nothing runs afterwards.
class Animation {
public:
    using Step = std::function<void(qreal progress)>; // eased, 0 to 1
    using Done = std::function<void()>;

    static constexpr qint64 kFrameMs = 16;

    Animation() = default;
    Animation(const Animation &) = delete;
    Animation &operator=(const Animation &) = delete;

    // Starts; a running animation is first brought to its end. A duration of 0 or
    // less runs the last step and `done` at once.
    void start(qint64 durationMs, Step step, Done done = {});
    // Jumps to the end now: the last step, then `done`.
    void finish();
    // Abandons the animation without its last step or `done`.
    void stop();
    bool isRunning() const { return m_running; }

private:
    void tick();

    platform::ScopedTimer m_frames;
    platform::ScopedTimer m_end;
    Step m_step;
    Done m_done;
    qint64 m_startMs = 0;
    qint64 m_duration = 0;
    bool m_running = false;
};

} // namespace ui
