/*
 * Plays the desktop's notification service on the session bus and remembers what it was asked.
 * After start() has claimed the name, each Notify call is recorded, numbered and answered with
 * that number, and each CloseNotification is recorded and confirmed with a signal. A test reads
 * the two lists and emits the signals itself to act as the user who clicks or dismisses a notice.
 */
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace desktop_test {

// A notification service of the test's own on the session bus, with a connection of
// its own, so the program's calls and its signals go through the bus daemon.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notice {
        uint id = 0;
        QString appName;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    // The connection has a name of its own, so it is not the shared session connection. The
    // destructor must use the same name to drop it.
    FakeNotificationService()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notifications"))) {}
    ~FakeNotificationService() override {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
    }

    // The object is exported before the name is claimed, so a program that sees the service can
    // call it at once. The result is false without a bus or when another service holds the name.
    bool start() {
        return m_bus.isConnected() &&
               m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
               m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    QList<Notice> received;
    QList<uint> closed; // by the program

public slots:
    // The slot's name and argument types form the bus method, so changing them breaks the call. A
    // replaced id is ignored: each call adds an entry and takes the next number, starting at 1.
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout) {
        Q_UNUSED(replacesId)
        Q_UNUSED(timeout)
        received.append({++m_lastId, appName, icon, summary, body, actions, hints});
        emit notified();
        return m_lastId;
    }
    QStringList GetCapabilities() {
        return {QStringLiteral("body"), QStringLiteral("actions"), QStringLiteral("sound")};
    }
    // Any id is accepted and recorded, even one that was never handed out.
    void CloseNotification(uint id) {
        closed.append(id);
        emit NotificationClosed(id, 3);
    }

signals:
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);
    void notified(); // not on the bus: for the test's waits

private:
    QDBusConnection m_bus;
    uint m_lastId = 0;
};

} // namespace desktop_test
