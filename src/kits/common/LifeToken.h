#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <utility>

namespace kits {

// Kits answer later (a timer, a worker); the answer must do nothing once the kit
// object that promised it is gone, for example after a test swapped it out.
class LifeToken {
public:
    LifeToken() = default;
    LifeToken(const LifeToken &) = delete;
    LifeToken &operator=(const LifeToken &) = delete;

    std::weak_ptr<void> weak() const { return m_token; }

    // fn, made to do nothing once the owner of this token has ended.
    template <typename F>
    auto guard(F fn) const {
        return [w = weak(), fn = std::move(fn)](auto &&...args) {
            if (!w.expired())
                fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

// The local kits answer after this long on platform::Clock, as a remote service would.
inline constexpr qint64 kLocalKitLatencyMs = 300;

// Runs fn after `ms` on the current clock while `token`'s owner lives.
void answerLater(const LifeToken &token, std::function<void()> fn, qint64 ms = kLocalKitLatencyMs);

} // namespace kits
