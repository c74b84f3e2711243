#pragma once

#include <QHostAddress>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

#include <functional>
#include <memory>

namespace server {

class StreamGuard;

// What the listening socket holds each connection to.
struct ConnectionLimits {
    qint64 maxBodyBytes = 6LL * 1024 * 1024;
    qint64 requestArrivalSecs = 30;
    qint64 idleConnectionSecs = 75;
    qint64 maxPendingBytes = 64LL * 1024 * 1024;
    // Paths ("im/") where a WebSocket upgrade may be asked for.
    QStringList socketPaths;
};

// The listening socket of the stand-in. It reads along each connection's requests
// ahead of the HTTP server, which holds a whole body before it answers: a request
// whose declared body is longer than the limit, or whose length is not declared, is
// answered at once and its connection closed, without its body being kept. A request
// that has not arrived whole in time is answered 408 and closed, a connection idle too
// long is closed, and past the bytes all connections may hold in unfinished requests
// the one that brings more is answered 503 and closed. Only a connection the WebSocket
// endpoint took (markUpgraded) leaves HTTP and these rules behind.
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

    // Bytes of unfinished requests held now, over every connection.
    qint64 pendingBytes() const { return *m_pending; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    ConnectionLimits m_limits;
    std::shared_ptr<qint64> m_pending = std::make_shared<qint64>(0); // guards outlive this at teardown
    QList<QObject *> m_fresh; // guards of sockets accepted, not yet watched after reading
    QList<QPointer<StreamGuard>> m_guards;
};

} // namespace server
