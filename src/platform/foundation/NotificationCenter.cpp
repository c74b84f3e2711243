/*
 * Keeps a list of named observers and tells the matching ones about each posted notification. A
 * post on the application's main thread is delivered before post() returns; one from another
 * thread is queued to the main thread first. Delivery works on a snapshot and checks it against
 * the live list, so observers may come and go while it runs. Streams are built on the same
 * observer list.
 */
#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/Clock.h"

#include <QCoreApplication>
#include <QThread>

namespace platform {

NotificationCenter &NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

rx::Disposable NotificationCenter::addObserver(const QString &name, std::function<void(const Notification &)> fn) {
    const quint64 id = m_nextId++;
    // The function sits behind a shared pointer so that a snapshot in deliver() keeps it alive
    // when the observer disposes its own handle while running.
    m_entries.push_back({id, name, std::make_shared<std::function<void(const Notification &)>>(std::move(fn))});
    // Removal goes by id, since positions shift as other entries are erased. The handle holds a
    // bare pointer to this center, which must outlive it.
    return rx::Disposable([this, id] { std::erase_if(m_entries, [id](const Entry &e) { return e.id == id; }); });
}

rx::Observable<Notification> NotificationCenter::notifications(const QString &name) {
    return rx::Observable<Notification>::create([this, name](const rx::SubscriberPtr<Notification> &s) {
        return addObserver(name, [s](const Notification &n) { s->onNext(n); });
    });
}

void NotificationCenter::post(const QString &name, const QVariant &object, const QVariantMap &userInfo) {
    Notification n{name, object, userInfo};
    auto *app = QCoreApplication::instance();
    // Without an application object there is no main thread to queue to, so delivery happens on
    // the caller's thread.
    if (app && QThread::currentThread() != app->thread()) {
        dispatchMain([n] { NotificationCenter::defaultCenter().deliver(n); });
        return;
    }
    deliver(n);
}

void NotificationCenter::deliver(const Notification &n) {
    // Snapshot: an observer may remove itself or others while being told.
    std::vector<std::pair<quint64, std::shared_ptr<std::function<void(const Notification &)>>>> targets;
    for (const auto &e : m_entries)
        if (e.name == n.name)
            targets.emplace_back(e.id, e.fn);
    for (const auto &[id, fn] : targets) {
        // An observer may have been removed earlier in this loop: if A disposes B's handle, B is
        // still in the snapshot but is skipped here. An observer added meanwhile is not in the
        // snapshot and first hears the next post.
        const bool stillThere =
            std::any_of(m_entries.begin(), m_entries.end(), [id = id](const Entry &e) { return e.id == id; });
        if (stillThere)
            (*fn)(n);
    }
}

std::size_t NotificationCenter::observerCount(const QString &name) const {
    return std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.name == name; });
}

} // namespace platform
