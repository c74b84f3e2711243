#include "server/BodyLimit.h"

#include "server/Reply.h"

#include "platform/foundation/Clock.h"

#include <QPointer>
#include <QTcpSocket>

namespace server {

namespace {

// Longest request head (request line and headers) the guard reads, and the most a
// connection may send after asking for an upgrade before the endpoint has taken it.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;

bool isUpgradePath(const QByteArray &target, const QStringList &socketPaths) {
    QByteArray path = target;
    if (const qsizetype query = path.indexOf('?'); query >= 0)
        path.truncate(query);
    while (path.startsWith('/'))
        path.remove(0, 1);
    return socketPaths.contains(QString::fromUtf8(path));
}

} // namespace

// Where one connection's byte stream stands: in a request's head, in its body, asking
// for an upgrade, past one (no longer HTTP), or refused; with the bytes its unfinished
// request holds and its two clocks: the request's arrival and the connection's idleness.
class StreamGuard : public QObject {
public:
    StreamGuard(QTcpSocket *socket, const ConnectionLimits &limits, std::shared_ptr<qint64> pending)
        : QObject(socket), m_socket(socket), m_limits(limits), m_pending(std::move(pending)) {
        m_lastActivityMs = platform::Clock::current().nowMs();
        armIdle(m_limits.idleConnectionSecs * 1000);
        connect(socket, &QTcpSocket::bytesWritten, this,
                [this] { m_lastActivityMs = platform::Clock::current().nowMs(); });
    }
    ~StreamGuard() override { release(); }

    QTcpSocket *socket() const { return m_socket; }

    // Before the HTTP server reads: looks at what arrived since it last read.
    void beforeRead() {
        m_lastActivityMs = platform::Clock::current().nowMs();
        if (m_state == State::Refused) {
            m_socket->read(m_socket->bytesAvailable());
            return;
        }
        if (m_state == State::Passing)
            return;
        const QByteArray buffered = m_socket->peek(m_socket->bytesAvailable());
        feed(buffered.mid(qMin<qint64>(m_unread, buffered.size())));
        if (m_state == State::Refused) {
            m_socket->read(m_socket->bytesAvailable()); // the HTTP server gets none of it
            return;
        }
        // Only a request that did not arrive in one piece needs its clock.
        if (underWay() && !m_arrival.isActive()) {
            const qint64 left =
                m_requestStartMs + m_limits.requestArrivalSecs * 1000 - platform::Clock::current().nowMs();
            QPointer<StreamGuard> self(this);
            m_arrival.after(qMax<qint64>(0, left), [self] {
                if (self && self->underWay())
                    self->refuse(408, "Request Timeout");
            });
        }
    }
    // After it read: what it left lies at the front of the buffer.
    void afterRead() { m_unread = m_socket->bytesAvailable(); }

    bool isFrom(const QHostAddress &peer, quint16 port) const {
        return m_socket->peerPort() == port && m_socket->peerAddress().isEqual(peer);
    }
    void upgraded() {
        if (m_state != State::Upgrading)
            return;
        m_state = State::Passing;
        release();
        m_arrival.cancel();
        m_idle.cancel();
    }

private:
    enum class State { Head, Body, Upgrading, Passing, Refused };

    bool underWay() const {
        return (m_state == State::Head && !m_head.isEmpty()) || m_state == State::Body || m_state == State::Upgrading;
    }

    void armIdle(qint64 ms) {
        QPointer<StreamGuard> self(this);
        m_idle.after(ms, [self] {
            if (self)
                self->idleCheck();
        });
    }
    // Closes a connection with nothing under way that was quiet long enough; otherwise
    // looks again when it could be.
    void idleCheck() {
        if (m_state == State::Passing || m_state == State::Refused)
            return;
        const qint64 idleMs = m_limits.idleConnectionSecs * 1000;
        const qint64 quiet = platform::Clock::current().nowMs() - m_lastActivityMs;
        if (quiet >= idleMs && !underWay()) {
            m_socket->disconnectFromHost();
            return;
        }
        armIdle(qMax<qint64>(1000, idleMs - quiet));
    }

    // Counts bytes of the unfinished request; false (and refused) past the common bound.
    bool hold(qint64 bytes) {
        m_held += bytes;
        *m_pending += bytes;
        if (*m_pending <= m_limits.maxPendingBytes)
            return true;
        refuse(503, "Service Unavailable");
        return false;
    }
    void release() {
        *m_pending -= m_held;
        m_held = 0;
    }
    void finished() {
        release();
        m_arrival.cancel();
        m_state = State::Head;
    }

    void feed(QByteArray bytes) {
        while (!bytes.isEmpty()) {
            switch (m_state) {
            case State::Passing:
            case State::Refused:
                return;
            case State::Upgrading:
                m_upgradeBytes += bytes.size();
                if (m_upgradeBytes > kMaxHeadBytes)
                    refuse(400, "Bad Request");
                return;
            case State::Body: {
                const qint64 taken = qMin<qint64>(m_bodyLeft, bytes.size());
                if (!hold(taken))
                    return;
                m_bodyLeft -= taken;
                bytes.remove(0, taken);
                if (m_bodyLeft == 0)
                    finished();
                continue;
            }
            case State::Head:
                break;
            }
            if (m_head.isEmpty())
                m_requestStartMs = platform::Clock::current().nowMs();
            const qsizetype before = m_head.size();
            m_head += bytes;
            bytes.clear();
            const qsizetype end = m_head.indexOf("\r\n\r\n", qMax<qsizetype>(0, before - 3));
            if (end < 0) {
                if (!hold(m_head.size() - before))
                    return;
                if (m_head.size() > kMaxHeadBytes)
                    refuse(431, "Request Header Fields Too Large");
                return;
            }
            if (!hold(end + 4 - before))
                return;
            bytes = m_head.mid(end + 4);
            const QByteArray head = m_head.left(end);
            m_head.clear();
            readHead(head);
        }
    }

    void readHead(const QByteArray &head) {
        qint64 length = 0;
        bool chunked = false;
        bool websocket = false;
        const QList<QByteArray> lines = head.split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length") {
                bool ok = false;
                length = value.toLongLong(&ok);
                if (!ok || length < 0)
                    length = m_limits.maxBodyBytes + 1;
            } else if (name == "transfer-encoding") {
                chunked = true;
            } else if (name == "upgrade") {
                websocket = value.toLower() == "websocket";
            }
        }
        // Only a bodiless GET asking a WebSocket endpoint for its protocol may leave
        // HTTP, and only once the endpoint took it; any other upgrade is plain HTTP.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        const bool upgrade = websocket && length == 0 && requestLine.value(0) == "GET" &&
                             isUpgradePath(requestLine.value(1), m_limits.socketPaths);
        if (chunked) {
            refuse(411, "Length Required");
        } else if (length > m_limits.maxBodyBytes) {
            refuse(413, "Payload Too Large");
        } else if (upgrade) {
            m_state = State::Upgrading;
            m_upgradeBytes = 0;
        } else if (length > 0) {
            m_bodyLeft = length;
            m_state = State::Body;
        } else {
            finished();
        }
    }

    void refuse(int status, const char *reason) {
        m_state = State::Refused;
        release();
        m_arrival.cancel();
        m_idle.cancel();
        const Reply reply = refusal(status == 413 ? QStringLiteral("请求内容过大") : QStringLiteral("请求无法处理"));
        m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " +
                        reply.contentType + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                        "\r\nConnection: close\r\n\r\n" + reply.body);
        m_socket->disconnectFromHost();
    }

    QTcpSocket *m_socket;
    const ConnectionLimits m_limits;
    std::shared_ptr<qint64> m_pending;
    State m_state = State::Head;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    qint64 m_unread = 0;
    qint64 m_held = 0;
    qint64 m_upgradeBytes = 0;
    qint64 m_requestStartMs = 0;
    qint64 m_lastActivityMs = 0;
    platform::ScopedTimer m_arrival;
    platform::ScopedTimer m_idle;
};

BodyLimitedTcpServer::BodyLimitedTcpServer(ConnectionLimits limits, QObject *parent)
    : QTcpServer(parent), m_limits(std::move(limits)) {}

BodyLimitedTcpServer::~BodyLimitedTcpServer() = default;

void BodyLimitedTcpServer::incomingConnection(qintptr socketDescriptor) {
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    auto *guard = new StreamGuard(socket, m_limits, m_pending);
    // Connected before the HTTP server takes the socket, so it runs first.
    connect(socket, &QTcpSocket::readyRead, guard, &StreamGuard::beforeRead);
    m_fresh.append(guard);
    addPendingConnection(socket);
}

void BodyLimitedTcpServer::watchAfterHttpServer() {
    // The HTTP server connects its reader when it takes a new socket; this runs after it.
    connect(this, &QTcpServer::newConnection, this, [this] {
        for (QObject *object : std::exchange(m_fresh, {})) {
            auto *guard = static_cast<StreamGuard *>(object);
            connect(guard->socket(), &QTcpSocket::readyRead, guard, &StreamGuard::afterRead);
            m_guards.append(guard);
        }
    });
}

void BodyLimitedTcpServer::markUpgraded(const QHostAddress &peer, quint16 peerPort) {
    m_guards.removeAll(nullptr);
    for (const QPointer<StreamGuard> &guard : std::as_const(m_guards)) {
        if (guard && guard->isFrom(peer, peerPort))
            guard->upgraded();
    }
}

} // namespace server
