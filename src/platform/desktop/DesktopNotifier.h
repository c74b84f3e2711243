#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

class QSystemTrayIcon;

namespace platform {

// What one desktop notification says, and what its activation hands back.
struct DesktopNotice {
    QString title;
    QString body;
    bool sound = true;
    QVariantMap payload; // given to the activation handler as it was
};

// Notifications outside the window: the freedesktop notification service on the
// session bus, else a message from the system tray's icon, else none at all. Nothing
// touches the bus before the first notice, so start-up stays free of it.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    enum class Channel { None, Service, Tray };
    static constexpr const char *kService = "org.freedesktop.Notifications";

    static DesktopNotifier &instance();

    // Answers the channel it went by.
    Channel show(const DesktopNotice &notice);
    // Runs on the main thread when the user activates a notice.
    void setActivationHandler(std::function<void(const QVariantMap &payload)> handler);
    // The service's ids of the notices still open.
    QList<uint> openNotices() const { return m_open.keys(); }
    // Takes back the open notices whose payload `which` picks (what they said has been
    // seen in the window), also those the service has not yet numbered.
    void withdraw(const std::function<bool(const QVariantMap &payload)> &which);

    void resetForTesting();

private slots:
    void actionInvoked(uint id, const QString &action);
    void notificationClosed(uint id, uint reason);

private:
    DesktopNotifier() = default;
    bool serviceAvailable();
    void showByService(const DesktopNotice &notice);
    bool showByTray(const DesktopNotice &notice);
    void activate(const QVariantMap &payload);

    void close(uint id);

    std::function<void(const QVariantMap &)> m_handler;
    QHash<uint, QVariantMap> m_open;
    // Sent, not yet answered with an id: whether it was withdrawn meanwhile.
    struct Pending {
        QVariantMap payload;
        bool withdrawn = false;
    };
    QHash<quint64, Pending> m_pending;
    quint64 m_lastPending = 0;
    bool m_listening = false;
    QPointer<QSystemTrayIcon> m_tray;
    QVariantMap m_trayPayload;
};

} // namespace platform
