/*
 * Serves HTTP from the test's own event loop, so clients get answers only while that loop turns.
 * The bytes of a connection gather in m_partial until the blank line that ends the request's
 * headers; then the path is counted and the request is either answered at once or parked in
 * m_held. A parked request ends by release() or by its client hanging up, and both clear its
 * socket so that it no longer counts as waiting. An answer closes its connection, so a socket
 * carries one request.
 */
#pragma once

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <vector>

// A tiny picture host on loopback. It counts requests per path, can hold answers
// until the test releases them (in any order), and notices clients that give up.
class ImageTestServer : public QObject {
public:
    ImageTestServer() {
        // Port 0 lets the system pick a free port, which url() reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several connections, so the queue is emptied.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                accept(socket);
        });
    }

    // `path` starts with a slash and is the same key that the bodies and counters use.
    QUrl url(const QString &path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    // PNG is lossless, so a decoded pixel can be compared with `color` exactly.
    static QByteArray png(const QColor &color, QSize size = QSize(8, 8)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return buffer.data();
    }
    void setPicture(const QString &path, const QColor &color) { setBody(path, png(color)); }
    void setBody(const QString &path, const QByteArray &body, int status = 200) {
        m_bodies.insert(path, {body, status});
    }

    // Held answers wait for release(); the others go out at once.
    void setHolding(bool hold) { m_hold = hold; }
    // Answers the parked requests of `path`. Their entries stay behind with a null socket, so
    // releasing again, or after the client left, sends nothing.
    void release(const QString &path) {
        for (auto &held : m_held) {
            if (held.path == path && held.socket) {
                respond(held.socket, path);
                held.socket = nullptr;
            }
        }
    }
    int requests(const QString &path) const { return m_requests.value(path); }
    int waiting(const QString &path) const {
        int n = 0;
        for (const auto &held : m_held)
            n += held.path == path && held.socket ? 1 : 0;
        return n;
    }
    // Held requests whose client hung up before the answer.
    int abandoned(const QString &path) const { return m_abandoned.value(path); }

private:
    struct Body {
        QByteArray bytes;
        int status = 200;
    };
    struct Held {
        QPointer<QTcpSocket> socket;
        QString path;
    };

    void accept(QTcpSocket *socket) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray &buffer = m_partial[socket];
            buffer += socket->readAll();
            // A request may arrive in pieces; what has come so far waits in m_partial for the next
            // readyRead.
            if (!buffer.contains("\r\n\r\n"))
                return;
            const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
            // `buffer` refers into the hash and is gone after this, so the request line was copied
            // out first.
            m_partial.remove(socket);
            // "GET /red.png HTTP/1.1" splits into three parts, of which the second is the path.
            const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
            ++m_requests[path];
            if (m_hold) {
                m_held.push_back(Held{socket, path});
                connect(socket, &QTcpSocket::disconnected, this, [this, socket, path] {
                    for (auto &held : m_held) {
                        if (held.socket == socket) {
                            held.socket = nullptr;
                            ++m_abandoned[path];
                        }
                    }
                });
                return;
            }
            respond(socket, path);
        });
        // The socket is its own context here, so respond() cutting the connections to the server
        // leaves this one, and the socket is still deleted.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    void respond(QTcpSocket *socket, const QString &path) {
        // A path that was never set gets a 404.
        const Body body = m_bodies.value(path, Body{QByteArray("missing"), 404});
        socket->disconnect(this); // answered: hanging up now is not giving up
        QByteArray head = "HTTP/1.1 " + QByteArray::number(body.status) + (body.status == 200 ? " OK" : " Error") +
                          "\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(body.bytes.size()) +
                          "\r\nConnection: close\r\n\r\n";
        socket->write(head + body.bytes);
        // Qt sends what is still unwritten before it closes the connection.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Body> m_bodies;
    QHash<QString, int> m_requests;
    QHash<QString, int> m_abandoned;
    QHash<QTcpSocket *, QByteArray> m_partial;
    std::vector<Held> m_held;
    bool m_hold = false;
};
