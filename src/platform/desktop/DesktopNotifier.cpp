/*
 * Sends a notice to the session bus's notification service if there is one, and otherwise to a
 * tray icon. A notice sent to the service waits in m_pending under a local number until the reply
 * brings the service's id, and then moves to m_open. A click looks up the payload by that id, or
 * takes the latest tray payload, and gives it to the one activation handler. Withdrawing works on
 * both tables, so a notice can be taken back at either stage.
 */
#include "platform/desktop/DesktopNotifier.h"

#include "platform/foundation/Logging.h"
#include "platform/foundation/Settings.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QIcon>
#include <QSystemTrayIcon>

namespace platform {

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action a click on the notice's body reports.
const QString kDefaultAction = QStringLiteral("default");

QString serviceName() {
    return QString::fromLatin1(DesktopNotifier::kService);
}

} // namespace

DesktopNotifier &DesktopNotifier::instance() {
    // Made on first use and not deleted, so no destructor runs during static teardown, when the
    // application object may be gone.
    static DesktopNotifier *notifier = new DesktopNotifier;
    return *notifier;
}

void DesktopNotifier::setActivationHandler(std::function<void(const QVariantMap &)> handler) {
    m_handler = std::move(handler);
}

// Replies still on their way find no entry in m_pending and are ignored. The pending counter is
// not set back, so a late reply cannot match a newer notice.
void DesktopNotifier::resetForTesting() {
    m_handler = nullptr;
    m_open.clear();
    m_pending.clear();
    m_trayPayload.clear();
    delete m_tray.data();
    if (m_listening) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.disconnect(serviceName(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                       SLOT(actionInvoked(uint, QString)));
        bus.disconnect(serviceName(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                       SLOT(notificationClosed(uint, uint)));
        m_listening = false;
    }
}

// Service means that the call was sent. A refusal arrives later and is only logged; the notice is
// not then tried on the tray.
DesktopNotifier::Channel DesktopNotifier::show(const DesktopNotice &notice) {
    if (serviceAvailable()) {
        showByService(notice);
        return Channel::Service;
    }
    if (showByTray(notice))
        return Channel::Tray;
    return Channel::None;
}

bool DesktopNotifier::serviceAvailable() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // A notification daemon is often started by the bus on the first call.
    const QString name = serviceName();
    if (!bus.interface()->isServiceRegistered(name).value() &&
        !bus.interface()->activatableServiceNames().value().contains(name))
        return false;
    // The signals are connected once, before the first notice is sent, so its click or closing is
    // not missed.
    if (!m_listening) {
        bus.connect(name, kPath, kInterface, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
        bus.connect(name, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(notificationClosed(uint, uint)));
        m_listening = true;
    }
    return true;
}

void DesktopNotifier::showByService(const DesktopNotice &notice) {
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("yunduoli")},
                      {QStringLiteral("category"), QStringLiteral("im.received")}};
    if (notice.sound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    else
        hints.insert(QStringLiteral("suppress-sound"), true);
    // The name the user knows the program by, not its file's.
    QString appName = Settings::instance().value(QStringLiteral("app/name"));
    if (appName.isEmpty())
        appName = QApplication::applicationDisplayName();
    // The types are spelt out because the bus call's signature depends on them. The 0 asks for a
    // new notice and not the replacement of an old one, and -1 leaves the duration to the service.
    // The body is escaped because a service may read it as markup.
    call << appName << uint(0) << QStringLiteral("yunduoli") << notice.title << notice.body.toHtmlEscaped()
         << QStringList{kDefaultAction, QStringLiteral("打开")} << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    // The service's id is known only from the reply, so until then the notice goes by a number of
    // our own.
    const quint64 pending = ++m_lastPending;
    m_pending.insert(pending, {notice.payload, false});
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, pending](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<uint> reply = *w;
        w->deleteLater();
        const auto sent = m_pending.find(pending);
        if (sent == m_pending.end()) // forgotten by a reset
            return;
        const Pending notice = *sent;
        m_pending.erase(sent);
        if (reply.isError()) {
            qCWarning(lcUi) << "notification refused:" << reply.error().name();
            return;
        }
        // A notice withdrawn before its reply had no id to close it by, so it is closed now and
        // never enters m_open.
        if (notice.withdrawn)
            close(reply.value());
        else
            m_open.insert(reply.value(), notice.payload);
    });
}

void DesktopNotifier::withdraw(const std::function<bool(const QVariantMap &)> &which) {
    for (Pending &p : m_pending) {
        if (!p.payload.isEmpty() && which(p.payload))
            p.withdrawn = true;
    }
    // The ids are copied first because the loop removes entries from the table.
    const QList<uint> ids = m_open.keys();
    for (uint id : ids) {
        if (which(m_open.value(id))) {
            m_open.remove(id);
            close(id);
        }
    }
}

// Does not wait for an answer. The callers see to it that the id is not in m_open, so the closing
// signal that follows changes nothing.
void DesktopNotifier::close(uint id) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName(), kPath, kInterface, QStringLiteral("CloseNotification"));
    call << id;
    QDBusConnection::sessionBus().asyncCall(call);
}

bool DesktopNotifier::showByTray(const DesktopNotice &notice) {
    // The tray icon needs a QApplication; a program with only a core application gets no tray
    // notice.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || !QSystemTrayIcon::isSystemTrayAvailable() ||
        !QSystemTrayIcon::supportsMessages())
        return false;
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(QIcon::fromTheme(QStringLiteral("yunduoli"), QApplication::windowIcon()), this);
        connect(m_tray, &QSystemTrayIcon::messageClicked, this, [this] { activate(m_trayPayload); });
        // A plain click on the icon belongs to no notice, so the handler gets an empty payload and
        // must cope with it.
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                activate({});
        });
        m_tray->show();
    }
    // The tray shows one message at a time: a click answers the latest.
    m_trayPayload = notice.payload;
    m_tray->showMessage(notice.title, notice.body, m_tray->icon());
    return true;
}

void DesktopNotifier::actionInvoked(uint id, const QString &action) {
    // The signal can concern another program's notice, so an id not in the table is passed over.
    if (!m_open.contains(id) || action != kDefaultAction)
        return;
    // Taking the entry out before the handler runs means one notice is activated at most once.
    activate(m_open.take(id));
}

// The reason makes no difference: a closed notice can no longer be clicked, so its payload is
// dropped.
void DesktopNotifier::notificationClosed(uint id, uint) {
    m_open.remove(id);
}

void DesktopNotifier::activate(const QVariantMap &payload) {
    if (m_handler)
        m_handler(payload);
}

} // namespace platform
