/*
 * Delivers each value to the subscribers currently in a shared list, and builds a watchable value
 * on top of that. Subscribing through asObservable() puts the subscriber in the list, and its
 * teardown takes it out again. An error or completion closes the Subject for good. Variable stores
 * its latest value beside a Subject and sends every set through it.
 */
#pragma once

#include "platform/rx/Observable.h"

#include <optional>
#include <vector>

namespace rx {

// A hot stream for view-model outputs: every value goes to the subscribers present
// at that moment. Subscribers may come and go while a value is being delivered.
template <typename T> class Subject {
public:
    Subject() : m_state(std::make_shared<State>()) {}
    explicit Subject(QString name) : Subject() { m_state->name = std::move(name); }

    void onNext(const T &value) const {
        if (m_state->stopped)
            return;
        auto subs = m_state->subscribers; // snapshot: handlers may unsubscribe
        for (const auto &s : subs)
            s->onNext(value);
    }
    void onError(const Error &e) const {
        if (m_state->stopped)
            return;
        // Marked stopped and emptied before delivery: each subscriber's teardown erases from the
        // shared list, which must not be the one being walked.
        m_state->stopped = true;
        auto subs = std::move(m_state->subscribers);
        for (const auto &s : subs)
            s->onError(e);
    }
    void onCompleted() const {
        if (m_state->stopped)
            return;
        m_state->stopped = true;
        auto subs = std::move(m_state->subscribers);
        for (const auto &s : subs)
            s->onCompleted();
    }

    Observable<T> asObservable() const {
        // The stream does not keep the subject alive. Subscribing after the subject has gone or
        // stopped gives a plain completion, even if it stopped with an error.
        auto weak = std::weak_ptr<State>(m_state);
        return Observable<T>::create([weak](const SubscriberPtr<T> &s) {
            auto state = weak.lock();
            if (!state || state->stopped) {
                s->onCompleted();
                return Disposable();
            }
            state->subscribers.push_back(s);
            // The raw pointer is only compared. The subscriber stores this teardown, so owning it
            // here would form a cycle.
            return Disposable([weak, raw = s.get()] {
                if (auto st = weak.lock())
                    std::erase_if(st->subscribers, [raw](const auto &x) { return x.get() == raw; });
            });
        });
    }

    Disposable subscribe(typename Subscriber<T>::NextFn onNext, typename Subscriber<T>::ErrorFn onError = nullptr,
                         typename Subscriber<T>::DoneFn onCompleted = nullptr) const {
        return asObservable().subscribe(std::move(onNext), std::move(onError), std::move(onCompleted));
    }

    std::size_t subscriberCount() const { return m_state->subscribers.size(); }
    const QString &name() const { return m_state->name; }

private:
    struct State {
        std::vector<SubscriberPtr<T>> subscribers;
        QString name;
        bool stopped = false;
    };
    std::shared_ptr<State> m_state;
};

// A value that can be watched: `values()` gives the current value and then each
// change; `changes()` gives the changes only.
template <typename T> class Variable {
public:
    explicit Variable(T initial = T{}) : m_value(std::make_shared<T>(std::move(initial))) {}

    const T &value() const { return *m_value; }
    // The value is stored before it is sent, so a handler that calls value() reads the new one.
    // Setting an equal value still notifies.
    void setValue(const T &v) const {
        *m_value = v;
        m_changes.onNext(v);
    }

    Observable<T> values() const {
        // Shares the storage instead of copying the value, so a subscriber starts with the value
        // at subscription time, not the one when values() was called.
        auto current = m_value;
        auto changes = m_changes.asObservable();
        return Observable<T>::create([current, changes](const SubscriberPtr<T> &s) {
            s->onNext(*current);
            return changes.subscribe([s](const T &v) { s->onNext(v); });
        });
    }
    Observable<T> changes() const { return m_changes.asObservable(); }

private:
    std::shared_ptr<T> m_value;
    Subject<T> m_changes;
};

} // namespace rx
