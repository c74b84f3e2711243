#pragma once

#include <QTcpServer>

#include <functional>

namespace server {

// The listening socket of the stand-in. It reads along each connection's requests
// ahead of the HTTP server, which holds a whole body before it answers: a request
// whose declared body is longer than the limit, or whose length is not declared, is
// answered at once and its connection closed, without its body being kept.
class BodyLimitedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    BodyLimitedTcpServer(qint64 maxBodyBytes, QObject *parent = nullptr);

    // Call once the HTTP server has bound this one: the guard also looks after it has
    // read, to learn where the unread bytes start.
    void watchAfterHttpServer();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    qint64 m_maxBodyBytes;
    QList<QObject *> m_fresh; // guards of sockets accepted, not yet watched after reading
};

} // namespace server
