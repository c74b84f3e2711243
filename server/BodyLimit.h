#pragma once

#include <QHostAddress>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

#include <functional>
#include <memory>

QT_FORWARD_DECLARE_CLASS(QTcpSocket)

namespace server {

struct Options;
class StreamGuard;
struct ConnectionBook;

// What the listening socket holds each connection to (Options has each one's meaning).
struct ConnectionLimits {
    qint64 maxConnections = 0;
    qint64 maxConnectionsPerClient = 0;
    qint64 maxHeaderBytes = 0;
    qint64 maxBodyBytes = 0;
    qint64 connectionBufferBytes = 0;
    qint64 maxPendingBytes = 0;
    qint64 requestHeaderSecs = 0;
    qint64 requestArrivalSecs = 0;
    qint64 idleConnectionSecs = 0;
    qint64 maxRequestsPerConnection = 0;
    qint64 maxQueuedAnswerBytes = 0;
    qint64 sendTimeoutSecs = 0;
    qint64 relayFrameBytes = 0;
    // Paths ("im/") where a WebSocket upgrade may be asked for.
    QStringList socketPaths;

    static ConnectionLimits of(const Options &options, QStringList socketPaths);
};

// The listening socket of the stand-in, and what it holds every connection to. It
// reads along each connection's requests ahead of the HTTP server, which holds a whole
// request before it answers:
// - a head or a declared body past its limit, or a body of undeclared length, is
//   answered at once and the connection closed, without the body being kept;
// - a request whose head or whole has not arrived in time is answered 408 and closed;
// - each connection holds connectionBufferBytes of an unfinished request of its own,
//   past them it draws on maxPendingBytes, shared, and the one that would go past that
//   is answered 503 and closed, so a client holding little is never turned away;
// - a connection with more answers waiting than maxQueuedAnswerBytes is read no
//   further until its client takes them, and closed when it takes none for
//   sendTimeoutSecs (WebSocket connections too);
// - a connection idle too long is closed, and so is one past its requests;
// - past the connections allowed in all or from one client, the longest idle one is
//   closed to make room, or the new one refused when none is idle.
// A connection the WebSocket endpoint took (markUpgraded) leaves HTTP's rules behind.
class BodyLimitedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    BodyLimitedTcpServer(ConnectionLimits limits, QObject *parent = nullptr);
    ~BodyLimitedTcpServer() override;

    // Call once the HTTP server has bound this one: the guard also looks after it has
    // read, to learn where the unread bytes start.
    void watchAfterHttpServer();
    // The connection from that peer became a WebSocket: no longer HTTP.
    void markUpgraded(const QHostAddress &peer, quint16 peerPort);

    // The HTTP server took a request of that connection. Answers how it is to be
    // answered: as usual, as its last (then closed), or not at all (past its last).
    enum class Turn { Answer, AnswerAndClose, Drop };
    Turn takeRequest(QTcpSocket *socket);
    // Its answer was written.
    void answered(QTcpSocket *socket);

    // Bytes of unfinished requests held now from the shared bound, and connections open.
    qint64 pendingBytes() const;
    int connectionCount() const;

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    bool makeRoom(const QHostAddress &client);

    ConnectionLimits m_limits;
    std::shared_ptr<ConnectionBook> m_book; // guards outlive this at teardown
    QList<QObject *> m_fresh;               // guards of sockets accepted, not yet watched after reading
};

} // namespace server
