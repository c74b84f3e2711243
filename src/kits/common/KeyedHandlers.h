#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace kits {

// Handlers that the kits call for an event, registered under a key with a priority:
// a registration under a key that is already there replaces the earlier handler, so
// callers that register again on every sign-in keep exactly one. Higher priorities run
// first; equal ones in the order they were registered.
template <typename... Args> class KeyedHandlers {
public:
    using Fn = std::function<void(Args...)>;

    void add(const QString &key, int priority, Fn fn) {
        remove(key);
        if (!fn)
            return;
        m_entries.push_back(Entry{key, priority, m_nextOrder++, std::make_shared<Fn>(std::move(fn))});
        std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
            return a.priority != b.priority ? a.priority > b.priority : a.order < b.order;
        });
    }
    void remove(const QString &key) {
        std::erase_if(m_entries, [&key](const Entry &e) { return e.key == key; });
    }
    void clear() { m_entries.clear(); }

    bool contains(const QString &key) const {
        return std::any_of(m_entries.begin(), m_entries.end(), [&key](const Entry &e) { return e.key == key; });
    }
    QStringList keys() const {
        QStringList out;
        for (const Entry &e : m_entries)
            out << e.key;
        return out;
    }
    bool isEmpty() const { return m_entries.empty(); }

    // A handler may add or remove handlers while it runs; the call goes to those
    // registered when it started and still registered when their turn comes.
    void call(Args... args) const {
        const std::vector<Entry> snapshot = m_entries;
        for (const Entry &e : snapshot) {
            const bool stillThere =
                std::any_of(m_entries.begin(), m_entries.end(), [&e](const Entry &x) { return x.fn == e.fn; });
            if (stillThere)
                (*e.fn)(args...);
        }
    }

private:
    struct Entry {
        QString key;
        int priority;
        quint64 order;
        std::shared_ptr<Fn> fn;
    };
    std::vector<Entry> m_entries;
    quint64 m_nextOrder = 0;
};

} // namespace kits
