#pragma once

#include <memory>
#include <utility>

namespace platform {

// Work that answers later (a timer, a worker, a kit's reply) must do nothing once the
// object that promised it is gone, for example after a test swapped it out. The owner
// keeps a token, declared last so it ends first; the work holds a guard.
class LifeToken {
public:
    LifeToken() = default;
    LifeToken(const LifeToken &) = delete;
    LifeToken &operator=(const LifeToken &) = delete;

    std::weak_ptr<void> weak() const { return m_token; }

    // fn, made to do nothing once the owner of this token has ended.
    template <typename F> auto guard(F fn) const {
        return [w = weak(), fn = std::move(fn)](auto &&...args) {
            if (!w.expired())
                fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

} // namespace platform
