/*
 * Drives streams, timers and notifications by hand and checks what reaches each receiver.
 * CountingSource hands its latest subscriber to the test through pending, so a case subscribes
 * first, then pushes values or an end through it and reads the counts of work started and
 * cancelled. The timer cases run on virtual time, which moves when advance() is called, so their
 * order and timing are exact.
 */
#include "AppTest.h"
#include "Recorder.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/rx/Subject.h"

#include <gtest/gtest.h>

namespace {

// A cold stream whose work and cancellation are counted.
struct CountingSource {
    int started = 0;
    int cancelled = 0;
    // Replaced by each new subscription, so only the latest subscriber can be reached through it.
    rx::SubscriberPtr<int> pending;

    rx::Observable<int> stream() {
        // Captures this, so the source has to outlive the streams made from it; the cases declare
        // it first so that it is destroyed last.
        return rx::Observable<int>::create([this](const rx::SubscriberPtr<int> &s) {
            ++started;
            pending = s;
            // Runs when a subscription is torn down, whether it was disposed or its stream ended,
            // so cancelled counts both.
            return rx::Disposable([this] { ++cancelled; });
        });
    }
};

TEST(Observable, EachSubscriptionStartsTheWorkAgain) {
    CountingSource src;
    auto stream = src.stream();
    test::Recorder<int> a(stream);
    test::Recorder<int> b(stream);
    // Both recorders share one stream object, yet the create function ran twice, once for each.
    EXPECT_EQ(src.started, 2);
}

TEST(Observable, DisposingCancelsAndSilences) {
    CountingSource src;
    test::Recorder<int> rec(src.stream());
    // Held back so the case can keep sending after the disposal, like a source that hasn't noticed
    // the cancellation yet.
    auto s = src.pending;
    rec.dispose();
    EXPECT_EQ(src.cancelled, 1);
    s->onNext(1);
    s->onCompleted();
    EXPECT_TRUE(rec.values.empty());
    EXPECT_EQ(rec.completions, 0);
}

TEST(Observable, CompletionTearsDownOnceAndStopsFurtherValues) {
    CountingSource src;
    // The map in between means completion and disposal have to pass through an operator to reach
    // the source.
    test::Recorder<int> rec(src.stream().map([](int v) { return v * 2; }));
    src.pending->onNext(2);
    src.pending->onCompleted();
    src.pending->onNext(3);
    rec.dispose();
    // The 2 arrives doubled as 4, the 3 sent after completion is dropped, and the later dispose()
    // doesn't run the teardown a second time.
    EXPECT_EQ(rec.values, std::vector<int>{4});
    EXPECT_EQ(rec.completions, 1);
    EXPECT_EQ(src.cancelled, 1);
}

// A subscription's handle tells when it has finished, so bags can let it go.
TEST(Observable, TheHandleReadsDisposedOnceTheStreamEnds) {
    CountingSource src;
    rx::Disposable completed = src.stream().subscribe([](int) {});
    // Each stream is ended before the next subscribe, which would replace pending and put the
    // earlier subscriber out of reach.
    src.pending->onCompleted();
    rx::Disposable failed = src.stream().subscribe([](int) {});
    src.pending->onError({"net", 1, "down"});
    rx::Disposable running = src.stream().subscribe([](int) {});
    rx::Disposable immediate = rx::Observable<int>::just(1).subscribe([](int) {});
    EXPECT_TRUE(completed.isDisposed());
    EXPECT_TRUE(failed.isDisposed());
    EXPECT_TRUE(immediate.isDisposed());
    EXPECT_FALSE(running.isDisposed());
    // The completed and the failed stream each ran their teardown; the running one adds the third
    // when it is disposed.
    EXPECT_EQ(src.cancelled, 2);
    running.dispose();
    EXPECT_EQ(src.cancelled, 3);
}

TEST(Observable, FlatMapChainsAndCancelsTheInnerStream) {
    CountingSource inner;
    // just(1) completes at once, so the outer stream is over before the inner one sends 7; the
    // chain has to stay open for the inner stream.
    auto chained = rx::Observable<int>::just(1).flatMap([&](int) { return inner.stream(); });
    test::Recorder<int> rec(chained);
    ASSERT_EQ(inner.started, 1);
    inner.pending->onNext(7);
    EXPECT_EQ(rec.values, std::vector<int>{7});
    rec.dispose();
    EXPECT_EQ(inner.cancelled, 1);

    test::Recorder<int> failing(rx::Observable<int>::error({"d", 5, "x"}).flatMap([&](int) { return inner.stream(); }));
    ASSERT_EQ(failing.errors.size(), 1u);
    EXPECT_EQ(failing.errors[0].code, 5);
}

TEST(Subject, SubscriberMayLeaveWhileBeingTold) {
    rx::Subject<int> subject;
    std::vector<int> seen;
    rx::Disposable first;
    // The handler reads first by reference, and first is assigned only when subscribe() returns,
    // so this works because the subject sends nothing during subscription.
    first = subject.subscribe([&](int v) {
        seen.push_back(v);
        first.dispose();
    });
    test::Recorder<int> second(subject);
    // The first subscriber removes itself in the middle of this delivery, and the second, told
    // after it, must still receive the 1.
    subject.onNext(1);
    subject.onNext(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(second.values, (std::vector<int>{1, 2}));
}

TEST(Variable, ValuesStartWithTheCurrentOneChangesDoNot) {
    rx::Variable<int> v(3);
    test::Recorder<int> values(v.values());
    test::Recorder<int> changes(v.changes());
    v.setValue(4);
    EXPECT_EQ(values.values, (std::vector<int>{3, 4}));
    EXPECT_EQ(changes.values, std::vector<int>{4});
}

TEST(DisposeBag, EndsWhatItHoldsWhenDestroyed) {
    CountingSource src;
    {
        rx::DisposeBag bag;
        bag.add(src.stream().subscribe([](int) {}));
    }
    EXPECT_EQ(src.cancelled, 1);
}

class ClockTest : public test::AppTest {};

TEST_F(ClockTest, VirtualTimersFireInOrderOnlyWhenAdvanced) {
    std::vector<QString> fired;
    platform::Clock &c = platform::Clock::current();
    c.after(500, [&] { fired.push_back("b"); });
    c.after(100, [&] { fired.push_back("a"); });
    const auto repeating = c.every(200, [&] { fired.push_back("tick"); });
    // Due earlier than the others, so it would head the list if cancelling failed.
    const auto cancelled = c.after(50, [&] { fired.push_back("never"); });
    c.cancel(cancelled);
    EXPECT_TRUE(fired.empty());
    // By 450 ms "a" fired at 100 and the tick at 200 and 400; "b" is due at 500 and still waits.
    advance(450);
    EXPECT_EQ(fired, (std::vector<QString>{"a", "tick", "tick"}));
    // Stopped before time moves on, otherwise ticks from 600 onwards would follow "b" in the list.
    c.cancel(repeating);
    advance(1000);
    EXPECT_EQ(fired.back(), "b");
    EXPECT_EQ(clock().nowMs(), 1450);
}

TEST_F(ClockTest, ScopedTimerCancelsWithItsOwner) {
    int fired = 0;
    {
        platform::ScopedTimer t;
        t.after(10, [&] { ++fired; });
    }
    advance(100);
    EXPECT_EQ(fired, 0);
}

// A timer belongs to the clock that started it, even after a test installed another.
TEST_F(ClockTest, ScopedTimerIsCancelledOnTheClockThatStartedIt) {
    int fired = 0;
    // On the heap so that it can be destroyed at a chosen moment, while another clock is current.
    auto timer = std::make_unique<platform::ScopedTimer>();
    timer->after(10, [&] { ++fired; });
    {
        platform::VirtualClock other;
        platform::Clock::setCurrent(&other);
        EXPECT_TRUE(timer->isActive());
        timer.reset();
        // The fixture's clock is put back before the other one leaves its scope, so the current
        // clock never points at a destroyed object.
        platform::Clock::setCurrent(&clock());
    }
    // An empty queue here shows that the timer was removed from its own clock, not looked up on
    // the one current at its destruction.
    EXPECT_EQ(clock().pendingCount(), 0u);
    advance(100);
    EXPECT_EQ(fired, 0);
}

TEST_F(ClockTest, ScopedTimerOutlivingItsClockEndsQuietly) {
    platform::ScopedTimer timer;
    {
        platform::VirtualClock gone;
        platform::Clock::setCurrent(&gone);
        // Still pending when its clock is destroyed; from then on the timer must read as inactive,
        // and cancel() must do nothing.
        timer.every(10, [] {});
        platform::Clock::setCurrent(&clock());
    }
    EXPECT_FALSE(timer.isActive());
    timer.cancel();
}

class NotificationTest : public test::AppTest {};

TEST_F(NotificationTest, ObserversMayRemoveThemselvesDuringDelivery) {
    auto &center = platform::NotificationCenter::defaultCenter();
    int a = 0;
    int b = 0;
    rx::Disposable first;
    first = center.addObserver("N", [&](const platform::Notification &) {
        ++a;
        first.dispose();
    });
    auto second = center.addObserver("N", [&](const platform::Notification &n) {
        ++b;
        EXPECT_EQ(n.userInfo.value("k").toInt(), 1);
    });
    // Both observers get this post, but the first leaves during it, so the second post raises only
    // b.
    center.post("N", {}, {{"k", 1}});
    center.post("N", {}, {{"k", 1}});
    second.dispose();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(center.observerCount("N"), 0u);
}

} // namespace
