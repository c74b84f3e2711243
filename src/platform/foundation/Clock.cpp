/*
 * Runs timers on Qt's event loop or on a virtual time that moves only in advance().
 * Clock::current() picks the installed clock or else the real one, and both kinds draw their ids
 * from one counter. Both drop a one-shot timer from their table before its callback runs, so
 * isPending() is already false inside it and the callback may start or cancel timers.
 */
#include "platform/foundation/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <unordered_map>

namespace platform {

namespace {

class RealClock : public Clock {
public:
    RealClock() { m_elapsed.start(); }

    qint64 nowMs() const override { return m_elapsed.elapsed(); }
    QDateTime currentDateTime() const override { return QDateTime::currentDateTime(); }

    TimerId after(qint64 ms, std::function<void()> fn) override { return start(ms, false, std::move(fn)); }
    TimerId every(qint64 ms, std::function<void()> fn) override { return start(ms, true, std::move(fn)); }

    void cancel(TimerId id) override {
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            return;
        QTimer *t = it->second;
        m_timers.erase(it);
        t->stop();
        // Deleted later because cancel() can run inside this timer's own timeout, while the
        // function stored in its connection is still executing.
        t->deleteLater();
    }
    bool isPending(TimerId id) const override { return m_timers.count(id) > 0; }

private:
    TimerId start(qint64 ms, bool repeat, std::function<void()> fn) {
        const TimerId id = nextId();
        auto *timer = new QTimer();
        timer->setSingleShot(!repeat);
        timer->setTimerType(Qt::PreciseTimer);
        // A negative delay counts as 0, which fires once the event loop gets to it.
        timer->setInterval(int(std::max<qint64>(0, ms)));
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, repeat, fn = std::move(fn)] {
            if (!repeat)
                cancel(id);
            fn();
        });
        m_timers.emplace(id, timer);
        timer->start();
        return id;
    }

    QElapsedTimer m_elapsed;
    std::unordered_map<TimerId, QTimer *> m_timers;
};

Clock *g_current = nullptr;

RealClock &realClock() {
    static RealClock clock;
    return clock;
}

} // namespace

TimerId Clock::nextId() {
    // Ids start at 1, so 0 is free to mean "no timer", as in ScopedTimer.
    static std::atomic<TimerId> next{1};
    return next++;
}

Clock &Clock::current() {
    return g_current ? *g_current : realClock();
}

void Clock::setCurrent(Clock *clock) {
    g_current = clock;
}

void dispatchMain(std::function<void()> fn) {
    QObject *target = QCoreApplication::instance();
    // Without an application object there is no loop to queue on, and the function is dropped.
    if (!target)
        return;
    QMetaObject::invokeMethod(target, std::move(fn), Qt::QueuedConnection);
}

VirtualClock::VirtualClock(QDateTime start) : m_start(std::move(start)) {}

TimerId VirtualClock::schedule(qint64 ms, qint64 interval, std::function<void()> fn) {
    const TimerId id = nextId();
    m_timers.emplace(
        id, Timer{m_now + std::max<qint64>(0, ms), interval, std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

TimerId VirtualClock::after(qint64 ms, std::function<void()> fn) {
    return schedule(ms, 0, std::move(fn));
}

TimerId VirtualClock::every(qint64 ms, std::function<void()> fn) {
    // The interval is at least 1 because advance() takes 0 for a one-shot. every(0) is thus due at
    // once and then each millisecond.
    return schedule(ms, std::max<qint64>(1, ms), std::move(fn));
}

void VirtualClock::cancel(TimerId id) {
    m_timers.erase(id);
}

bool VirtualClock::isPending(TimerId id) const {
    return m_timers.count(id) > 0;
}

void VirtualClock::advance(qint64 ms) {
    // Example: every(10) started at 0, then advance(25), fires at 10 and at 20. The time ends at
    // 25 and the next firing is due at 30.
    const qint64 end = m_now + std::max<qint64>(0, ms);
    for (;;) {
        // The earliest due timer; ties fire in the order they were scheduled.
        auto next = m_timers.end();
        // Searched afresh after each callback, since a callback may add or cancel timers and leave
        // an old iterator invalid.
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due <= end && (next == m_timers.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_timers.end())
            break;
        m_now = std::max(m_now, next->second.due);
        // This shared pointer keeps the function alive through the call, even when the entry is
        // erased below or the callback cancels its own timer.
        auto fn = next->second.fn;
        if (next->second.interval > 0)
            next->second.due += next->second.interval;
        else
            m_timers.erase(next);
        (*fn)();
    }
    m_now = end;
}

} // namespace platform
