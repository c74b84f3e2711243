/*
 * Passes URLs, push payloads and activation requests from a newly started process to the one
 * already running, as one JSON object per line over a local socket. A launch enters through
 * handOverOrListen, which parses the command line, offers the events to the socket and, if nobody
 * takes them, starts listening and keeps them for itself. On the receiving side accept checks the
 * peer, readFrom cuts the stream into lines, decode validates each one and deliver routes it to
 * the window or to SystemEvents. Both ends compare the peer's user id before an event is sent or
 * read.
 */
#include "kits/system/EventBridge.h"

#include "kits/push/PushKit.h"
#include "kits/system/SystemEvents.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Window.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kits {

namespace {
const QString kSourceCommandLine = QStringLiteral("commandline");

// Strict mode refuses malformed text instead of repairing it. The scheme is required as well,
// because a relative reference such as "page/1" counts as valid without one.
std::optional<QUrl> strictUrl(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

// A real folder (no link) of this user's that others cannot enter; `tighten` closes one
// of ours that is open to others.
bool isPrivateFolder(const QByteArray &path, bool tighten) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // Tests the permission bits of group and others: 0700 passes, 0755 leaves 055 and does not.
    if ((st.st_mode & 077) == 0)
        return true;
    return tighten && ::chmod(path.constData(), 0700) == 0;
}

// Arrays are valid JSON but refused, since the callers look fields up by name.
std::optional<QVariantMap> jsonObject(const QByteArray &text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object().toVariantMap();
}
} // namespace

QString EventBridge::privateRuntimeDir() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // Not tightened: a session folder open to others is passed over, with its permissions left
    // alone.
    if (!runtime.isEmpty() && isPrivateFolder(runtime, false))
        return QFile::decodeName(runtime);
    // No runtime folder of the session's: one of the user's own in the temporary folder,
    // which anyone could have made first, so it is taken only when it is really ours.
    const QByteArray fallback = QFile::encodeName(QDir::tempPath()) + "/yunduoli-" + QByteArray::number(::geteuid());
    // An existing entry is no failure yet; the check below decides whether it can be used.
    // Creating it with 0700 leaves no moment in which others could enter.
    if (::mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateFolder(fallback, true) ? QFile::decodeName(fallback) : QString();
}

QString EventBridge::defaultServerName() {
    const QString dir = privateRuntimeDir();
    if (dir.isEmpty())
        return {};
    // One program a data folder: the name is the folder's, however it was spelled.
    const QString data = platform::Paths::dataDir();
    // Resolves links and ".." so that each spelling gives the same hash. It is empty while the
    // folder does not exist, and the path as given is hashed then.
    const QString canonical = QFileInfo(data).canonicalFilePath();
    const QByteArray hash =
        QCryptographicHash::hash((canonical.isEmpty() ? data : canonical).toUtf8(), QCryptographicHash::Sha256);
    // Sixteen hex digits keep the name short however long the data path is, as the system limits
    // the length of a socket path.
    return dir + QStringLiteral("/yunduoli-events-") + QString::fromLatin1(hash.toHex().left(16));
}

// The kernel supplies these credentials, so the other process cannot state them itself. A closed
// socket's descriptor of -1 counts as a stranger.
bool EventBridge::peerIsThisUser(qintptr socketDescriptor) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return socketDescriptor >= 0 && ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
}

EventBridge::EventBridge(QString serverName, QObject *parent) : QObject(parent), m_serverName(std::move(serverName)) {}

EventBridge::~EventBridge() = default;

EventBridge::Arguments EventBridge::parseArguments(const QStringList &arguments) {
    Arguments out;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &option = arguments[i];
        const bool isUrl = option == QLatin1String("--open-url");
        const bool isPush = option == QLatin1String("--push");
        if (!isUrl && !isPush)
            continue;
        if (i + 1 >= arguments.size()) {
            out.error = option;
            break;
        }
        // Moves past the value, so it is not examined again as an option.
        const QString value = arguments[++i];
        SystemEvent event;
        if (isUrl) {
            const auto url = strictUrl(value);
            if (!url) {
                out.error = value;
                break;
            }
            // The kind is left at its default, OpenURL.
            event.url = *url;
            event.sourceApplication = kSourceCommandLine;
        } else {
            const auto payload = jsonObject(value.toUtf8());
            if (!payload) {
                out.error = value;
                break;
            }
            event.kind = SystemEvent::Kind::RemoteNotification;
            event.payload = *payload;
        }
        out.events << event;
    }
    return out;
}

QByteArray EventBridge::encode(const SystemEvent &event) {
    QJsonObject o;
    if (event.kind == SystemEvent::Kind::Activate) {
        o.insert(QStringLiteral("type"), QStringLiteral("activate"));
    } else if (event.kind == SystemEvent::Kind::OpenURL) {
        o.insert(QStringLiteral("type"), QStringLiteral("openURL"));
        // Fully encoded, so that the strict parsing in decode accepts it at the other end.
        o.insert(QStringLiteral("url"), event.url.toString(QUrl::FullyEncoded));
        o.insert(QStringLiteral("source"), event.sourceApplication);
    } else {
        o.insert(QStringLiteral("type"), QStringLiteral("push"));
        o.insert(QStringLiteral("payload"), QJsonObject::fromVariantMap(event.payload));
    }
    // Compact JSON holds no raw line break, as those inside strings are escaped; the added one
    // therefore marks the end of the message, which readFrom relies on.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<SystemEvent> EventBridge::decode(const QByteArray &line) {
    const auto object = jsonObject(line.trimmed());
    if (!object)
        return std::nullopt;
    const QString type = object->value(QStringLiteral("type")).toString();
    SystemEvent event;
    if (type == QLatin1String("activate")) {
        event.kind = SystemEvent::Kind::Activate;
        return event;
    }
    if (type == QLatin1String("openURL")) {
        const auto url = strictUrl(object->value(QStringLiteral("url")).toString());
        if (!url)
            return std::nullopt;
        event.url = *url;
        event.sourceApplication = object->value(QStringLiteral("source")).toString();
        return event;
    }
    if (type == QLatin1String("push")) {
        const QVariant payload = object->value(QStringLiteral("payload"));
        // A missing payload arrives as an invalid variant and is refused here too, rather than
        // becoming an empty notification.
        if (payload.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        event.kind = SystemEvent::Kind::RemoteNotification;
        event.payload = payload.toMap();
        return event;
    }
    return std::nullopt;
}

// True means the bytes left this process, not that the events were acted on. An empty list makes
// this a probe that only connects and checks the peer, which is how listen uses it. The timeout
// applies to each wait separately, so the whole call can take longer.
bool EventBridge::sendToRunningInstance(const QList<SystemEvent> &events, int timeoutMs) const {
    if (m_serverName.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // What is handed over goes to a program of this user's only.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        qCWarning(lcKits) << "system: the event socket is another user's; nothing handed over";
        socket.abort();
        return false;
    }
    for (const SystemEvent &event : events)
        socket.write(encode(event));
    // The count is checked first because the data may already be out, or there was none, and
    // waiting with nothing buffered can report failure.
    const bool written = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    // The close may complete at once, and an unconnected socket must not be waited on.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
}

bool EventBridge::listen() {
    if (isListening())
        return true;
    if (m_serverName.isEmpty()) {
        qCWarning(lcKits) << "system: no folder of this user's own for the event socket";
        return false;
    }
    // Listening would take the name over from a program that still answers on it.
    if (sendToRunningInstance({}, 500))
        return false;
    // Left from an earlier attempt that failed, or null, which delete ignores.
    delete m_server;
    // The access option has to be set before listen, as it applies when the socket is created.
    m_server = new QLocalServer(this);
    // Only this user's processes may hand the program anything.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &EventBridge::accept);
    if (m_server->listen(m_serverName))
        return true;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Left behind by a program that ended without closing it: nobody answered on it.
        QLocalServer::removeServer(m_serverName);
        // Tried once more only; a second failure is logged like the others.
        if (m_server->listen(m_serverName))
            return true;
    }
    qCWarning(lcKits) << "system: cannot listen for events:" << m_server->errorString();
    return false;
}

bool EventBridge::isListening() const {
    return m_server && m_server->isListening();
}

void EventBridge::accept() {
    // Drains the queue, since several connections may be waiting by the time this runs.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Pending sockets belong to the server; taking them over keeps them alive if listen later
        // replaces it.
        socket->setParent(this);
        if (!peerIsThisUser(socket->socketDescriptor())) {
            qCWarning(lcKits) << "system: refused events from another user's process";
            // Dropped before any signal is connected, so nothing this peer sent is read.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // A sender closes right after writing, so complete lines may still be buffered here.
            readFrom(socket);
            socket->deleteLater();
        });
        // Data that came in before readyRead was connected is not signalled again.
        readFrom(socket);
    }
}

void EventBridge::readFrom(QLocalSocket *socket) {
    // A partial line stays buffered until its end arrives. An unreadable line is dropped alone,
    // and the next is still read.
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxMessageBytes);
        if (const auto event = decode(line))
            deliver(*event);
        else
            qCWarning(lcKits) << "system: dropped an unreadable event";
    }
    // What remains has no line end yet. Beyond 262144 bytes the connection is closed, so a peer
    // that never ends its line cannot fill memory.
    if (socket->bytesAvailable() > kMaxMessageBytes) {
        qCWarning(lcKits) << "system: event too long, connection closed";
        socket->abort();
    }
}

void EventBridge::deliver(const SystemEvent &event) {
    // Activation ends here and never reaches the delegate; without a key window it does nothing.
    if (event.kind == SystemEvent::Kind::Activate) {
        if (ui::Window *window = ui::Window::keyWindow())
            window->bringToFront();
    } else if (event.kind == SystemEvent::Kind::OpenURL)
        SystemEvents::instance().openURL(event.url, event.sourceApplication);
    else
        SystemEvents::instance().receiveRemoteNotification(event.payload);
}

bool EventBridge::handOverOrListen(const QStringList &arguments) {
    const Arguments parsed = parseArguments(arguments);
    if (!parsed.error.isEmpty())
        qCWarning(lcKits) << "system: could not read the argument" << parsed.error.left(64);
    // Started again on a data folder whose program runs: that one comes to the front,
    // with this start's events.
    QList<SystemEvent> handed{SystemEvent{SystemEvent::Kind::Activate, {}, {}, {}}};
    handed += parsed.events;
    if (sendToRunningInstance(handed))
        return true;
    // The result is not needed: the program starts even when it cannot listen, only without
    // hearing later launches.
    listen();
    QVariantMap options = SystemEvents::instance().launchOptions();
    // Walks the parsed events, not the handed list, so this start does not activate itself. The
    // options hold one payload under the key: with two --push arguments the later one stays.
    for (const SystemEvent &event : parsed.events) {
        if (event.kind == SystemEvent::Kind::RemoteNotification)
            options.insert(kLaunchOptionsRemoteNotificationKey, event.payload);
        else
            deliver(event);
    }
    SystemEvents::instance().setLaunchOptions(options);
    return false;
}

} // namespace kits
