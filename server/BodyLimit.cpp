#include "server/BodyLimit.h"

#include "server/Reply.h"

#include <QPointer>
#include <QTcpSocket>

namespace server {

namespace {

// Longest request head (request line and headers) the guard reads.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;

// Where one connection's byte stream stands: in a request's head, in its body, past an
// upgrade (no longer HTTP), or refused.
class StreamGuard : public QObject {
public:
    StreamGuard(QTcpSocket *socket, qint64 maxBody) : QObject(socket), m_socket(socket), m_maxBody(maxBody) {}

    QTcpSocket *socket() const { return m_socket; }

    // Before the HTTP server reads: looks at what arrived since it last read.
    void beforeRead() {
        if (m_state == State::Refused) {
            m_socket->read(m_socket->bytesAvailable());
            return;
        }
        if (m_state == State::Passing)
            return;
        const QByteArray buffered = m_socket->peek(m_socket->bytesAvailable());
        feed(buffered.mid(qMin<qint64>(m_unread, buffered.size())));
        if (m_state == State::Refused)
            m_socket->read(m_socket->bytesAvailable()); // the HTTP server gets none of it
    }
    // After it read: what it left lies at the front of the buffer.
    void afterRead() { m_unread = m_socket->bytesAvailable(); }

private:
    enum class State { Head, Body, Passing, Refused };

    void feed(QByteArray bytes) {
        while (!bytes.isEmpty() && (m_state == State::Head || m_state == State::Body)) {
            if (m_state == State::Body) {
                const qint64 taken = qMin<qint64>(m_bodyLeft, bytes.size());
                m_bodyLeft -= taken;
                bytes.remove(0, taken);
                if (m_bodyLeft == 0)
                    m_state = State::Head;
                continue;
            }
            m_head += bytes;
            bytes.clear();
            const qsizetype end = m_head.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_head.size() > kMaxHeadBytes)
                    refuse(431, "Request Header Fields Too Large");
                return;
            }
            bytes = m_head.mid(end + 4);
            const QByteArray head = m_head.left(end);
            m_head.clear();
            readHead(head);
        }
    }

    void readHead(const QByteArray &head) {
        qint64 length = 0;
        bool chunked = false;
        bool upgrade = false;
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
                    length = m_maxBody + 1;
            } else if (name == "transfer-encoding") {
                chunked = true;
            } else if (name == "upgrade") {
                upgrade = true;
            }
        }
        if (chunked) {
            refuse(411, "Length Required");
        } else if (length > m_maxBody) {
            refuse(413, "Payload Too Large");
        } else if (upgrade) {
            m_state = State::Passing;
        } else {
            m_bodyLeft = length;
            m_state = length > 0 ? State::Body : State::Head;
        }
    }

    void refuse(int status, const char *reason) {
        m_state = State::Refused;
        const Reply reply = refusal(QStringLiteral("请求内容过大"));
        m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                        "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: " +
                        QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
        m_socket->disconnectFromHost();
    }

    QTcpSocket *m_socket;
    qint64 m_maxBody;
    State m_state = State::Head;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    qint64 m_unread = 0;
};

} // namespace

BodyLimitedTcpServer::BodyLimitedTcpServer(qint64 maxBodyBytes, QObject *parent)
    : QTcpServer(parent), m_maxBodyBytes(maxBodyBytes) {}

void BodyLimitedTcpServer::incomingConnection(qintptr socketDescriptor) {
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    auto *guard = new StreamGuard(socket, m_maxBodyBytes);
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

} // namespace server
