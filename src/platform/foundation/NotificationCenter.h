#pragma once

#include "platform/rx/Observable.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <vector>

namespace platform {

struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// Program-wide notifications by name, delivered on the main thread.
class NotificationCenter {
public:
    static NotificationCenter &defaultCenter();

    // The observer stays registered until the returned handle is disposed.
    rx::Disposable addObserver(const QString &name, std::function<void(const Notification &)> fn);
    // A stream of one name's notifications.
    rx::Observable<Notification> notifications(const QString &name);

    // Delivers at once when called on the main thread, otherwise queued to it.
    void post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});

    std::size_t observerCount(const QString &name) const;

private:
    struct Entry {
        quint64 id;
        QString name;
        std::shared_ptr<std::function<void(const Notification &)>> fn;
    };
    void deliver(const Notification &n);

    std::vector<Entry> m_entries;
    quint64 m_nextId = 1;
};

} // namespace platform
