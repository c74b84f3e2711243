#include "server/BodyLimit.h"

#include "server/Reply.h"
#include "server/StandInServer.h"

#include "platform/foundation/Clock.h"

#include <QHash>
#include <QPointer>
#include <QTcpSocket>

namespace server {

namespace {

bool isUpgradePath(const QByteArray &target, const QStringList &socketPaths) {
    QByteArray path = target;
    if (const qsizetype query = path.indexOf('?'); query >= 0)
        path.truncate(query);
    while (path.startsWith('/'))
        path.remove(0, 1);
    return socketPaths.contains(QString::fromUtf8(path));
}

qint64 nowMs() {
    return platform::Clock::current().nowMs();
}

void writeRefusal(QTcpSocket *socket, int status, const char *reason) {
    const Reply reply = refusal(status == 413 ? QStringLiteral("请求内容过大") : QStringLiteral("请求无法处理"));
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + reply.contentType +
                  "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                  reply.body);
}

} // namespace

ConnectionLimits ConnectionLimits::of(const Options &options, QStringList socketPaths) {
    ConnectionLimits limits;
    limits.maxConnections = options.maxConnections;
    limits.maxConnectionsPerClient = options.maxConnectionsPerClient;
    limits.maxHeaderBytes = options.maxHeaderBytes;
    limits.maxBodyBytes = options.maxBodyBytes;
    limits.connectionBufferBytes = options.connectionBufferBytes;
    limits.maxPendingBytes = options.maxPendingBytes;
    limits.requestHeaderSecs = options.requestHeaderSecs;
    limits.requestArrivalSecs = options.requestArrivalSecs;
    limits.idleConnectionSecs = options.idleConnectionSecs;
    limits.maxRequestsPerConnection = options.maxRequestsPerConnection;
    limits.maxQueuedAnswerBytes = options.maxQueuedAnswerBytes;
    limits.sendTimeoutSecs = options.sendTimeoutSecs;
    limits.relayFrameBytes = options.relayFrameBytes;
    limits.socketPaths = std::move(socketPaths);
    return limits;
}

// What every connection shares: the bytes drawn from the common bound, and the open
// connections, in all and by client address.
struct ConnectionBook {
    qint64 pending = 0;
    QHash<QHostAddress, int> perClient;
    QList<StreamGuard *> open;
    QHash<const QTcpSocket *, StreamGuard *> bySocket;
};

// Where one connection's byte stream stands: in a request's head, in its body, asking
// for an upgrade, past one (no longer HTTP), or refused; with the bytes its unfinished
// request holds and its clocks: the request's arrival, the connection's idleness, and
// how long its waiting answers have gone untaken.
class StreamGuard : public QObject {
public:
    StreamGuard(QTcpSocket *socket, const ConnectionLimits &limits, std::shared_ptr<ConnectionBook> book)
        : QObject(socket), m_socket(socket), m_limits(limits), m_book(std::move(book)),
          m_client(socket->peerAddress()) {
        m_lastReadMs = m_lastWriteMs = nowMs();
        m_socket->setReadBufferSize(readCap());
        m_book->open.append(this);
        m_book->bySocket.insert(m_socket, this);
        ++m_book->perClient[m_client];
        connect(socket, &QTcpSocket::bytesWritten, this, &StreamGuard::written);
        connect(socket, &QTcpSocket::disconnected, this, &StreamGuard::leave);
        schedule();
    }
    ~StreamGuard() override {
        release();
        leave();
    }

    QTcpSocket *socket() const { return m_socket; }
    const QHostAddress &client() const { return m_client; }

    // Before the HTTP server reads: looks at what arrived since it last read.
    void beforeRead() {
        m_lastReadMs = nowMs();
        if (m_state == State::Refused) {
            discardInput();
            return;
        }
        if (m_state == State::Passing)
            return;
        const QByteArray buffered = m_socket->peek(m_socket->bytesAvailable());
        feed(buffered.mid(qMin<qint64>(m_unread, buffered.size())));
        if (m_state == State::Refused) {
            discardInput(); // the HTTP server gets none of it
            return;
        }
        armArrival();
        if (m_paused)
            hideInput();
    }
    // After it read: what it left lies at the front of the buffer.
    void afterRead() {
        if (m_state == State::Passing || m_state == State::Refused)
            return;
        m_unread = m_socket->bytesAvailable();
        noticeQueue();
        if (!m_paused && m_socket->bytesToWrite() > m_limits.maxQueuedAnswerBytes)
            pause();
    }

    bool isFrom(const QHostAddress &peer, quint16 port) const {
        return m_socket->peerPort() == port && m_socket->peerAddress().isEqual(peer);
    }
    void upgraded() {
        if (m_state != State::Upgrading)
            return;
        m_state = State::Passing;
        release();
        m_arrival.cancel();
        m_socket->setReadBufferSize(m_limits.relayFrameBytes + m_limits.maxHeaderBytes);
        schedule();
    }

    BodyLimitedTcpServer::Turn takeRequest() {
        ++m_requests;
        ++m_unanswered;
        if (m_requests > m_limits.maxRequestsPerConnection)
            return BodyLimitedTcpServer::Turn::Drop;
        return m_requests == m_limits.maxRequestsPerConnection ? BodyLimitedTcpServer::Turn::AnswerAndClose
                                                               : BodyLimitedTcpServer::Turn::Answer;
    }
    void answered() {
        m_unanswered = qMax(0, m_unanswered - 1);
        noticeQueue();
        if (!m_paused && m_state != State::Passing && m_state != State::Refused &&
            m_socket->bytesToWrite() > m_limits.maxQueuedAnswerBytes)
            pause();
    }

    // Nothing under way, owed or waiting: closing it loses nothing.
    bool isIdle() const {
        return m_state == State::Head && m_head.isEmpty() && m_unanswered == 0 && !m_paused &&
               m_socket->bytesToWrite() == 0 && m_socket->state() == QAbstractSocket::ConnectedState;
    }
    qint64 lastActiveMs() const { return qMax(m_lastReadMs, m_lastWriteMs); }
    void closeIdle() {
        leave();
        m_socket->disconnectFromHost();
    }

    // No longer counted among the open connections.
    void leave() {
        if (m_left)
            return;
        m_left = true;
        m_book->open.removeOne(this);
        m_book->bySocket.remove(m_socket);
        if (auto it = m_book->perClient.find(m_client); it != m_book->perClient.end() && --it.value() <= 0)
            m_book->perClient.erase(it);
    }

private:
    enum class State { Head, Body, Upgrading, Passing, Refused };

    // The socket buffers at most one whole request beyond what it was given: the HTTP
    // server keeps a request in the buffer until it is whole.
    qint64 readCap() const { return m_limits.maxHeaderBytes + m_limits.maxBodyBytes + 64 * 1024; }

    bool underWay() const {
        return (m_state == State::Head && !m_head.isEmpty()) || m_state == State::Body || m_state == State::Upgrading;
    }

    void discardInput() {
        if (m_paused) {
            m_socket->commitTransaction();
            m_paused = false;
        }
        m_socket->read(m_socket->bytesAvailable());
    }

    // Stops the connection's requests reaching the HTTP server while its answers wait:
    // what arrives is kept in the socket, out of the HTTP server's sight, and the socket
    // reads no more from the line. Only between requests: the HTTP server's own
    // transaction holds a request it has begun.
    void pause() {
        if (m_socket->isTransactionStarted())
            return;
        m_socket->startTransaction();
        m_paused = true;
        hideInput();
        m_socket->setReadBufferSize(1);
    }
    void hideInput() {
        char scratch[16 * 1024];
        while (m_socket->bytesAvailable() > 0 && m_socket->read(scratch, sizeof scratch) > 0) {
        }
        m_unread = 0;
    }
    void resume() {
        m_paused = false;
        m_socket->rollbackTransaction();
        m_socket->setReadBufferSize(readCap());
        m_unread = m_socket->bytesAvailable();
        if (m_unread > 0)
            QMetaObject::invokeMethod(m_socket, &QIODevice::readyRead, Qt::QueuedConnection);
    }

    void written() {
        m_lastWriteMs = nowMs();
        m_stallSinceMs = -1;
        noticeQueue();
        if (m_paused && m_socket->bytesToWrite() <= m_limits.maxQueuedAnswerBytes / 2)
            resume();
    }
    // Starts the send clock when answers are seen waiting.
    void noticeQueue() {
        if (m_stallSinceMs < 0 && m_socket->bytesToWrite() > 0) {
            m_stallSinceMs = nowMs();
            schedule();
        }
    }

    void schedule() {
        const qint64 now = nowMs();
        qint64 next = m_limits.sendTimeoutSecs * 1000; // a WebSocket's queue is looked at this often
        if (m_stallSinceMs >= 0)
            next = qMin(next, m_stallSinceMs + m_limits.sendTimeoutSecs * 1000 - now);
        if (m_state != State::Passing && m_state != State::Refused)
            next = qMin(next, lastActiveMs() + m_limits.idleConnectionSecs * 1000 - now);
        QPointer<StreamGuard> self(this);
        m_watch.after(qMax<qint64>(next, 1000), [self] {
            if (self)
                self->check();
        });
    }
    // Closes a connection whose answers went untaken too long, or one with nothing
    // under way that was quiet long enough; otherwise looks again when it could be.
    void check() {
        const qint64 now = nowMs();
        if (m_socket->bytesToWrite() > 0) {
            if (m_stallSinceMs < 0)
                m_stallSinceMs = now;
            if (now - m_stallSinceMs >= m_limits.sendTimeoutSecs * 1000) {
                leave();
                m_socket->abort(); // it would wait for the client to take them
                return;
            }
        } else {
            m_stallSinceMs = -1;
        }
        if (m_state != State::Passing && m_state != State::Refused && !underWay() && !m_paused &&
            m_socket->bytesToWrite() == 0 && now - lastActiveMs() >= m_limits.idleConnectionSecs * 1000) {
            leave();
            m_socket->disconnectFromHost();
            return;
        }
        schedule();
    }

    // The request under way must arrive by its deadline: its head within
    // requestHeaderSecs of its first byte, the whole within requestArrivalSecs.
    qint64 arrivalDeadline() const {
        const qint64 secs = m_state == State::Head ? qMin(m_limits.requestHeaderSecs, m_limits.requestArrivalSecs)
                                                   : m_limits.requestArrivalSecs;
        return m_requestStartMs + secs * 1000;
    }
    void armArrival() {
        if (!underWay() || (m_arrival.isActive() && m_armedDeadline == arrivalDeadline()))
            return;
        m_armedDeadline = arrivalDeadline();
        QPointer<StreamGuard> self(this);
        m_arrival.after(qMax<qint64>(0, m_armedDeadline - nowMs()), [self] {
            if (!self || !self->underWay())
                return;
            if (nowMs() >= self->arrivalDeadline())
                self->refuse(408, "Request Timeout");
            else
                self->armArrival();
        });
    }

    // Counts bytes of the unfinished request; false (and refused) when the ones past the
    // connection's own buffer would take the shared bound past its limit.
    bool hold(qint64 bytes) {
        m_held += bytes;
        const qint64 share = qMax<qint64>(0, m_held - m_limits.connectionBufferBytes);
        const qint64 more = share - m_fromPool;
        m_fromPool = share;
        m_book->pending += more;
        if (more <= 0 || m_book->pending <= m_limits.maxPendingBytes)
            return true;
        refuse(503, "Service Unavailable");
        return false;
    }
    void release() {
        m_book->pending -= m_fromPool;
        m_fromPool = 0;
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
                if (m_upgradeBytes > m_limits.maxHeaderBytes)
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
                m_requestStartMs = nowMs();
            const qsizetype before = m_head.size();
            m_head += bytes;
            bytes.clear();
            const qsizetype end = m_head.indexOf("\r\n\r\n", qMax<qsizetype>(0, before - 3));
            const qint64 headBytes = end < 0 ? m_head.size() : end + 4;
            if (!hold(headBytes - before))
                return;
            if (headBytes > m_limits.maxHeaderBytes) {
                refuse(431, "Request Header Fields Too Large");
                return;
            }
            if (end < 0)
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
        discardInput();
        writeRefusal(m_socket, status, reason);
        noticeQueue();
        m_socket->disconnectFromHost();
    }

    QTcpSocket *m_socket;
    const ConnectionLimits m_limits;
    std::shared_ptr<ConnectionBook> m_book;
    const QHostAddress m_client;
    State m_state = State::Head;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    qint64 m_unread = 0;
    qint64 m_held = 0;
    qint64 m_fromPool = 0;
    qint64 m_upgradeBytes = 0;
    qint64 m_requestStartMs = 0;
    qint64 m_armedDeadline = 0;
    qint64 m_lastReadMs = 0;
    qint64 m_lastWriteMs = 0;
    qint64 m_stallSinceMs = -1;
    qint64 m_requests = 0;
    int m_unanswered = 0;
    bool m_paused = false;
    bool m_left = false;
    platform::ScopedTimer m_arrival;
    platform::ScopedTimer m_watch;
};

BodyLimitedTcpServer::BodyLimitedTcpServer(ConnectionLimits limits, QObject *parent)
    : QTcpServer(parent), m_limits(std::move(limits)), m_book(std::make_shared<ConnectionBook>()) {}

BodyLimitedTcpServer::~BodyLimitedTcpServer() = default;

qint64 BodyLimitedTcpServer::pendingBytes() const {
    return m_book->pending;
}

int BodyLimitedTcpServer::connectionCount() const {
    return int(m_book->open.size());
}

bool BodyLimitedTcpServer::makeRoom(const QHostAddress &client) {
    // The longest idle connection among those `counted`, closed to make room.
    const auto closeLongestIdle = [this](const std::function<bool(const StreamGuard *)> &counted) {
        StreamGuard *oldest = nullptr;
        for (StreamGuard *guard : std::as_const(m_book->open)) {
            if (counted(guard) && guard->isIdle() && (!oldest || guard->lastActiveMs() < oldest->lastActiveMs()))
                oldest = guard;
        }
        if (!oldest)
            return false;
        oldest->closeIdle();
        return true;
    };
    if (m_book->perClient.value(client) >= m_limits.maxConnectionsPerClient &&
        !closeLongestIdle([&](const StreamGuard *guard) { return guard->client().isEqual(client); }))
        return false;
    return m_book->open.size() < m_limits.maxConnections || closeLongestIdle([](const StreamGuard *) { return true; });
}

void BodyLimitedTcpServer::incomingConnection(qintptr socketDescriptor) {
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    if (!makeRoom(socket->peerAddress())) {
        writeRefusal(socket, 503, "Service Unavailable");
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        // A client that takes not even that is not waited for.
        QPointer<QTcpSocket> pending(socket);
        platform::Clock::current().after(m_limits.sendTimeoutSecs * 1000, [pending] {
            if (pending)
                pending->abort();
        });
        return;
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    auto *guard = new StreamGuard(socket, m_limits, m_book);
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
        }
    });
}

void BodyLimitedTcpServer::markUpgraded(const QHostAddress &peer, quint16 peerPort) {
    for (StreamGuard *guard : std::as_const(m_book->open)) {
        if (guard->isFrom(peer, peerPort)) {
            guard->upgraded();
            return;
        }
    }
}

BodyLimitedTcpServer::Turn BodyLimitedTcpServer::takeRequest(QTcpSocket *socket) {
    StreamGuard *guard = m_book->bySocket.value(socket);
    return guard ? guard->takeRequest() : Turn::Answer;
}

void BodyLimitedTcpServer::answered(QTcpSocket *socket) {
    if (StreamGuard *guard = m_book->bySocket.value(socket))
        guard->answered();
}

} // namespace server
