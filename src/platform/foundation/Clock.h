#pragma once

#include "platform/foundation/LifeToken.h"

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace platform {

using TimerId = std::uint64_t;

// Every timer, delay and count-down of the program goes through the current clock,
// so tests can swap in a virtual one and advance it instead of waiting.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds on a monotonic scale.
    virtual qint64 nowMs() const = 0;
    // Wall-clock time, for texts such as file names and "minutes ago".
    virtual QDateTime currentDateTime() const = 0;

    virtual TimerId after(qint64 ms, std::function<void()> fn) = 0;
    virtual TimerId every(qint64 ms, std::function<void()> fn) = 0;
    virtual void cancel(TimerId id) = 0;
    virtual bool isPending(TimerId id) const = 0;

    // The clock in use; a real one unless a test installed its own.
    static Clock &current();
    // Installs a clock (not owned); nullptr goes back to the real one.
    static void setCurrent(Clock *clock);

    // Ends with the clock, so a timer can tell whether its clock is still there.
    const LifeToken &life() const { return m_life; }

protected:
    // Ids are unique across all clocks, so cancelling an id on a clock that never
    // issued it (after a test swapped clocks) does nothing.
    static TimerId nextId();

private:
    LifeToken m_life;
};

// A timer that cancels itself when its owner goes away. It keeps to the clock that
// started it: a test may install another clock meanwhile, and the timer must still
// be cancelled where it waits.
class ScopedTimer {
public:
    ScopedTimer() = default;
    ~ScopedTimer() { cancel(); }
    ScopedTimer(const ScopedTimer &) = delete;
    ScopedTimer &operator=(const ScopedTimer &) = delete;

    void after(qint64 ms, std::function<void()> fn) {
        cancel();
        Clock &clock = Clock::current();
        remember(clock, clock.after(ms, std::move(fn)));
    }
    void every(qint64 ms, std::function<void()> fn) {
        cancel();
        Clock &clock = Clock::current();
        remember(clock, clock.every(ms, std::move(fn)));
    }
    void cancel() {
        if (Clock *clock = startedOn())
            clock->cancel(m_id);
        m_id = 0;
        m_clock = nullptr;
    }
    bool isActive() const {
        const Clock *clock = startedOn();
        return clock && clock->isPending(m_id);
    }

private:
    void remember(Clock &clock, TimerId id) {
        m_clock = &clock;
        m_clockLife = clock.life().weak();
        m_id = id;
    }
    // The clock of the running timer, while that clock lives.
    Clock *startedOn() const { return m_id && !m_clockLife.expired() ? m_clock : nullptr; }

    Clock *m_clock = nullptr;
    std::weak_ptr<void> m_clockLife;
    TimerId m_id = 0;
};

// Runs on the main thread's event loop, from any thread.
void dispatchMain(std::function<void()> fn);

// A clock for tests: time stands still until advance() moves it, firing what falls due
// in order.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(9, 0)));

    qint64 nowMs() const override { return m_now; }
    QDateTime currentDateTime() const override { return m_start.addMSecs(m_now); }
    TimerId after(qint64 ms, std::function<void()> fn) override;
    TimerId every(qint64 ms, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    bool isPending(TimerId id) const override;

    void advance(qint64 ms);
    std::size_t pendingCount() const { return m_timers.size(); }

private:
    struct Timer {
        qint64 due;
        qint64 interval; // 0 for one-shot
        std::shared_ptr<std::function<void()>> fn;
    };
    TimerId schedule(qint64 ms, qint64 interval, std::function<void()> fn);

    QDateTime m_start;
    qint64 m_now = 0;
    std::map<TimerId, Timer> m_timers;
};

} // namespace platform
