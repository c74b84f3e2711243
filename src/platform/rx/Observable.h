/*
 * Runs a producer function afresh for each subscription and carries its values, and then one error
 * or completion, down to a set of handlers. subscribe() wraps the handlers in a Subscriber, and
 * subscribeWith() ties that subscriber to a handle and to whatever Disposable the producer
 * returns. An operator such as map() builds a new stream whose producer subscribes to a copy of
 * the source and returns that subscription as its own teardown. Signals therefore travel down the
 * chain through the subscribers, while a dispose travels up it through the teardowns.
 */
#pragma once

#include "platform/rx/Disposable.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace rx {

// Why a stream failed: a transport error, a parse error or a refusal of ours.
struct Error {
    QString domain;
    int code = 0;
    QString message;
};

// The receiving end of one subscription. Once it has stopped (error, completion or
// disposal) nothing more reaches the handlers.
template <typename T> class Subscriber {
public:
    using NextFn = std::function<void(const T &)>;
    using ErrorFn = std::function<void(const Error &)>;
    using DoneFn = std::function<void()>;

    Subscriber(NextFn n, ErrorFn e, DoneFn c)
        : m_next(std::move(n)), m_error(std::move(e)), m_completed(std::move(c)) {}

    void onNext(const T &value) {
        if (m_stopped)
            return;
        if (m_next) {
            auto keep = m_next; // the handler may dispose this subscription
            keep(value);
        }
    }
    void onError(const Error &error) {
        if (m_stopped)
            return;
        // Taken out first because stop() clears the handlers. Stopping before the call means the
        // teardown has already run and a signal sent from inside the handler is ignored.
        auto handler = std::move(m_error);
        stop();
        if (handler)
            handler(error);
    }
    void onCompleted() {
        if (m_stopped)
            return;
        auto handler = std::move(m_completed);
        stop();
        if (handler)
            handler();
    }
    bool isStopped() const { return m_stopped; }

    // Ends the subscription without a signal to the handlers.
    void cancel() { stop(); }

    // A producer that finishes while it is still running, as just() does, has stopped the
    // subscriber before its Disposable arrives here. That late teardown is disposed at once, or
    // its work would never be ended.
    void setTeardown(const Disposable &d) {
        m_teardown = d;
        if (m_stopped)
            d.dispose();
    }
    // The handle the subscriber got; it reads as disposed once this subscription ends.
    void setHandle(const Disposable &handle) {
        // Held weakly because the handle's function owns this subscriber; a strong copy here would
        // make the two keep each other alive.
        m_handle = handle.weak();
        if (m_stopped)
            handle.dispose();
    }

private:
    void stop() {
        if (m_stopped) // disposing the handle below comes back through cancel()
            return;
        // Set before anything is disposed, since the teardown and the handle can both call back
        // into this object.
        m_stopped = true;
        // Dropping the handlers also releases whatever they captured, even if someone still holds
        // the subscriber.
        m_next = nullptr;
        m_error = nullptr;
        m_completed = nullptr;
        auto teardown = std::move(m_teardown);
        m_teardown = Disposable();
        teardown.dispose();
        auto handle = std::move(m_handle);
        m_handle = Disposable::Weak();
        // After an error or completion this marks the caller's handle as disposed. When the stop
        // began with that handle, it is already disposed and nothing happens.
        handle.dispose();
    }

    NextFn m_next;
    ErrorFn m_error;
    DoneFn m_completed;
    Disposable m_teardown;
    Disposable::Weak m_handle;
    bool m_stopped = false;
};

template <typename T> using SubscriberPtr = std::shared_ptr<Subscriber<T>>;

// A cold stream: the work starts at each subscription and disposing the
// subscription cancels it. Everything runs on the main thread.
template <typename T> class Observable {
public:
    using value_type = T;
    using Producer = std::function<Disposable(const SubscriberPtr<T> &)>;

    Observable() : Observable(never()) {}
    explicit Observable(Producer p) : m_producer(std::make_shared<Producer>(std::move(p))) {}

    static Observable create(Producer p) { return Observable(std::move(p)); }

    // Both signals are sent before subscribe() returns, so the handle the caller gets already
    // reads as disposed. The value is kept in the producer and sent again to each new subscriber.
    static Observable just(T value) {
        return create([value = std::move(value)](const SubscriberPtr<T> &s) {
            s->onNext(value);
            s->onCompleted();
            return Disposable();
        });
    }
    static Observable error(Error e) {
        return create([e = std::move(e)](const SubscriberPtr<T> &s) {
            s->onError(e);
            return Disposable();
        });
    }
    static Observable empty() {
        return create([](const SubscriberPtr<T> &s) {
            s->onCompleted();
            return Disposable();
        });
    }
    static Observable never() {
        // Uses the Producer constructor directly; the default constructor is itself built on
        // never().
        return Observable(Producer([](const SubscriberPtr<T> &) { return Disposable(); }));
    }

    // A missing handler only drops its signal: an error without onError still ends the
    // subscription.
    Disposable subscribe(typename Subscriber<T>::NextFn onNext, typename Subscriber<T>::ErrorFn onError = nullptr,
                         typename Subscriber<T>::DoneFn onCompleted = nullptr) const {
        auto s = std::make_shared<Subscriber<T>>(std::move(onNext), std::move(onError), std::move(onCompleted));
        return subscribeWith(s);
    }

    Disposable subscribeWith(const SubscriberPtr<T> &s) const {
        auto producer = m_producer; // keeps the recipe alive for this run
        Disposable handle([s] { s->cancel(); });
        // Must come before the producer runs, so that a stream finishing inside the next line can
        // mark the handle as disposed.
        s->setHandle(handle);
        s->setTeardown((*producer)(s));
        return handle;
    }

    // Subscribes on behalf of another stream's subscriber (inside a producer).
    Disposable forwardTo(const SubscriberPtr<T> &down) const {
        return subscribe([down](const T &v) { down->onNext(v); }, [down](const Error &e) { down->onError(e); },
                         [down] { down->onCompleted(); });
    }

    template <typename F> auto map(F fn) const -> Observable<std::decay_t<std::invoke_result_t<F, const T &>>> {
        using U = std::decay_t<std::invoke_result_t<F, const T &>>;
        // The copy shares the producer through its shared_ptr, so the mapped stream outlives the
        // object map() was called on.
        auto source = *this;
        return Observable<U>::create([source, fn](const SubscriberPtr<U> &down) {
            return source.subscribe([down, fn](const T &v) { down->onNext(fn(v)); },
                                    [down](const Error &e) { down->onError(e); }, [down] { down->onCompleted(); });
        });
    }

    // Chains a second stream on each value (for example a nonce, then the signed call).
    template <typename F> auto flatMap(F fn) const -> std::invoke_result_t<F, const T &> {
        using Inner = std::invoke_result_t<F, const T &>;
        using U = typename Inner::value_type;
        auto source = *this;
        return Inner::create([source, fn](const SubscriberPtr<U> &down) {
            // Made inside the producer, so two subscriptions to the same stream never share their
            // counts.
            auto state = std::make_shared<FlatState>();
            // Completion needs both the outer end and no running inner stream. With two inner
            // streams open when the outer one completes, active goes 2, 1, 0 and only the last
            // step completes downstream.
            auto finishIfDone = [down, state] {
                if (state->outerDone && state->active == 0)
                    down->onCompleted();
            };
            Disposable outer = source.subscribe(
                [down, fn, state, finishIfDone](const T &v) {
                    // Counted before subscribing, because an inner stream like just() completes
                    // inside subscribe() and would otherwise take the count to -1. Inner streams
                    // are not queued: they run side by side and their values pass in order of
                    // arrival.
                    ++state->active;
                    state->inner.push_back(fn(v).subscribe([down](const U &u) { down->onNext(u); },
                                                           [down](const Error &e) { down->onError(e); },
                                                           [state, finishIfDone] {
                                                               --state->active;
                                                               finishIfDone();
                                                           }));
                },
                [down](const Error &e) { down->onError(e); },
                [state, finishIfDone] {
                    state->outerDone = true;
                    finishIfDone();
                });
            // Also runs when any inner stream fails, since the error stops the downstream
            // subscriber. The outer stream ends first so that it starts no further inner ones.
            return Disposable([outer, state] {
                outer.dispose();
                for (const auto &d : state->inner)
                    d.dispose();
            });
        });
    }

    // Side steps that see values and errors without changing the stream.
    Observable doOnNext(std::function<void(const T &)> fn) const {
        auto source = *this;
        return create([source, fn](const SubscriberPtr<T> &down) {
            return source.subscribe(
                [down, fn](const T &v) {
                    // Runs before the value goes on, so its effects are in place when the
                    // downstream handler is called.
                    fn(v);
                    down->onNext(v);
                },
                [down](const Error &e) { down->onError(e); }, [down] { down->onCompleted(); });
        });
    }
    Observable doOnError(std::function<void(const Error &)> fn) const {
        auto source = *this;
        return create([source, fn](const SubscriberPtr<T> &down) {
            return source.subscribe([down](const T &v) { down->onNext(v); },
                                    [down, fn](const Error &e) {
                                        // Sees the error before the downstream handler does; a
                                        // plain dispose does not come through here.
                                        fn(e);
                                        down->onError(e);
                                    },
                                    [down] { down->onCompleted(); });
        });
    }

private:
    struct FlatState {
        std::vector<Disposable> inner;
        // Inner streams that have started and not yet completed.
        int active = 0;
        bool outerDone = false;
    };
    // Shared by copies of the stream, which makes copying cheap and lets subscribeWith() hold on
    // to it during a run.
    std::shared_ptr<Producer> m_producer;
};

} // namespace rx
