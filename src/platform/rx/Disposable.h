#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace rx {

// A handle that ends a subscription (or any piece of work) once. Copies share the
// same state, so disposing any copy disposes them all. A stream's subscription
// disposes its own handle when it completes or fails, so isDisposed() also says
// "finished".
class Disposable {
    struct State;

public:
    // Refers to a handle without keeping its work alive.
    class Weak {
    public:
        Weak() = default;
        void dispose() const {
            if (auto state = m_state.lock())
                Disposable(std::move(state)).dispose();
        }

    private:
        friend class Disposable;
        explicit Weak(std::weak_ptr<State> state) : m_state(std::move(state)) {}
        std::weak_ptr<State> m_state;
    };

    Disposable() = default;
    explicit Disposable(std::function<void()> onDispose)
        : m_state(std::make_shared<State>(State{std::move(onDispose), false})) {}

    void dispose() const {
        if (!m_state || m_state->disposed)
            return;
        m_state->disposed = true;
        auto fn = std::move(m_state->onDispose);
        m_state->onDispose = nullptr;
        if (fn)
            fn();
    }
    bool isDisposed() const { return !m_state || m_state->disposed; }
    bool isEmpty() const { return !m_state; }
    Weak weak() const { return Weak(m_state); }

private:
    explicit Disposable(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    struct State {
        std::function<void()> onDispose;
        bool disposed = false;
    };
    std::shared_ptr<State> m_state;
};

// Ends everything added to it when it is disposed or destroyed. Declare it last in
// its owner so it ends first.
class DisposeBag {
public:
    DisposeBag() = default;
    DisposeBag(const DisposeBag &) = delete;
    DisposeBag &operator=(const DisposeBag &) = delete;
    ~DisposeBag() { dispose(); }

    void add(const Disposable &d) {
        if (d.isEmpty())
            return;
        // Drop handles that already ended so a long-lived bag stays small.
        if (m_items.size() >= 32 && m_items.size() % 32 == 0)
            std::erase_if(m_items, [](const Disposable &x) { return x.isDisposed(); });
        m_items.push_back(d);
    }
    DisposeBag &operator<<(const Disposable &d) {
        add(d);
        return *this;
    }
    void dispose() {
        auto items = std::move(m_items);
        m_items.clear();
        for (const auto &d : items)
            d.dispose();
    }
    // Ends what it holds and refuses nothing afterwards (unlike a destroyed bag).
    void clear() { dispose(); }
    std::size_t size() const { return m_items.size(); }

private:
    std::vector<Disposable> m_items;
};

} // namespace rx
