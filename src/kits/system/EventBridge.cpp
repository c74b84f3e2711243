#include "kits/system/EventBridge.h"

#include "kits/push/PushKit.h"
#include "kits/system/SystemEvents.h"
#include "platform/foundation/Logging.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>

namespace kits {

namespace {
const QString kSourceCommandLine = QStringLiteral("commandline");

std::optional<QUrl> strictUrl(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QVariantMap> jsonObject(const QByteArray &text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object().toVariantMap();
}
} // namespace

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
        const QString value = arguments[++i];
        SystemEvent event;
        if (isUrl) {
            const auto url = strictUrl(value);
            if (!url) {
                out.error = value;
                break;
            }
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
    if (event.kind == SystemEvent::Kind::OpenURL) {
        o.insert(QStringLiteral("type"), QStringLiteral("openURL"));
        o.insert(QStringLiteral("url"), event.url.toString(QUrl::FullyEncoded));
        o.insert(QStringLiteral("source"), event.sourceApplication);
    } else {
        o.insert(QStringLiteral("type"), QStringLiteral("push"));
        o.insert(QStringLiteral("payload"), QJsonObject::fromVariantMap(event.payload));
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<SystemEvent> EventBridge::decode(const QByteArray &line) {
    const auto object = jsonObject(line.trimmed());
    if (!object)
        return std::nullopt;
    const QString type = object->value(QStringLiteral("type")).toString();
    SystemEvent event;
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
        if (payload.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        event.kind = SystemEvent::Kind::RemoteNotification;
        event.payload = payload.toMap();
        return event;
    }
    return std::nullopt;
}

bool EventBridge::sendToRunningInstance(const QList<SystemEvent> &events, int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    for (const SystemEvent &event : events)
        socket.write(encode(event));
    const bool written = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
}

bool EventBridge::listen() {
    if (isListening())
        return true;
    // Listening would take the name over from a program that still answers on it.
    if (sendToRunningInstance({}, 500))
        return false;
    delete m_server;
    m_server = new QLocalServer(this);
    // Only this user's processes may hand the program anything.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &EventBridge::accept);
    if (m_server->listen(m_serverName))
        return true;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Left behind by a program that ended without closing it: nobody answered on it.
        QLocalServer::removeServer(m_serverName);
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
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            readFrom(socket);
            socket->deleteLater();
        });
        readFrom(socket);
    }
}

void EventBridge::readFrom(QLocalSocket *socket) {
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxMessageBytes);
        if (const auto event = decode(line))
            deliver(*event);
        else
            qCWarning(lcKits) << "system: dropped an unreadable event";
    }
    if (socket->bytesAvailable() > kMaxMessageBytes) {
        qCWarning(lcKits) << "system: event too long, connection closed";
        socket->abort();
    }
}

void EventBridge::deliver(const SystemEvent &event) {
    if (event.kind == SystemEvent::Kind::OpenURL)
        SystemEvents::instance().openURL(event.url, event.sourceApplication);
    else
        SystemEvents::instance().receiveRemoteNotification(event.payload);
}

bool EventBridge::handOverOrListen(const QStringList &arguments) {
    const Arguments parsed = parseArguments(arguments);
    if (!parsed.error.isEmpty())
        qCWarning(lcKits) << "system: could not read the argument" << parsed.error.left(64);
    if (!parsed.events.isEmpty() && sendToRunningInstance(parsed.events))
        return true;
    listen();
    QVariantMap options = SystemEvents::instance().launchOptions();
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
