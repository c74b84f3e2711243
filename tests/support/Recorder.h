/*
 * Subscribes to a stream and appends its values and errors to public lists, so a test can check
 * them afterwards. The callbacks write through this, so a recorder must stay at its address while
 * subscribed.
 */
#pragma once

#include "platform/rx/Disposable.h"
#include "platform/rx/Subject.h"

#include <vector>

namespace test {

// Keeps everything one stream emitted, for assertions.
template <typename T> class Recorder {
public:
    Recorder() = default;
    explicit Recorder(const rx::Observable<T> &source) { attach(source); }
    explicit Recorder(const rx::Subject<T> &source) { attach(source.asObservable()); }

    void attach(const rx::Observable<T> &source) {
        m_bag.add(source.subscribe([this](const T &v) { values.push_back(v); },
                                   [this](const rx::Error &e) { errors.push_back(e); }, [this] { ++completions; }));
    }
    void dispose() { m_bag.dispose(); }

    bool finished() const { return completions > 0 || !errors.empty(); }
    std::size_t count() const { return values.size(); }
    // Needs at least one value; back() on an empty vector is undefined.
    const T &last() const { return values.back(); }

    std::vector<T> values;
    std::vector<rx::Error> errors;
    int completions = 0;

private:
    // Declared last and so destroyed first, before the lists its subscriptions write to.
    rx::DisposeBag m_bag;
};

} // namespace test
