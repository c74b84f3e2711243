#pragma once

#include <utility>

namespace kits {

// Runs a stored callback and forgets it, so an answer reaches its caller once.
template <typename Fn, typename... Args> void callOnce(Fn &stored, Args &&...args) {
    auto fn = std::move(stored);
    stored = nullptr;
    if (fn)
        fn(std::forward<Args>(args)...);
}

// The same for the callback `member` of entry `index` of a list of pending requests.
template <typename List, typename Member, typename... Args>
void callOnceAt(List &list, int index, Member member, Args &&...args) {
    if (index >= 0 && index < list.size())
        callOnce(list[index].*member, std::forward<Args>(args)...);
}

} // namespace kits
