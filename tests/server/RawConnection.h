#pragma once

#include "ServerHttp.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace servertest {

// A raw connection, for what Qt's client would never send.
class Raw {
public:
    explicit Raw(quint16 port) {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(5000);
    }
    void send(const QByteArray &bytes) {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // Reads until the buffer holds `text` or the peer closed; what it read so far.
    QByteArray readUntil(const QByteArray &text) {
        test::waitUntil([&] {
            m_read += m_socket.readAll();
            return m_read.contains(text) || m_socket.state() != QAbstractSocket::ConnectedState;
        });
        m_read += m_socket.readAll();
        return m_read;
    }
    bool closed() {
        return test::waitUntil([&] {
            m_read += m_socket.readAll();
            return m_socket.state() == QAbstractSocket::UnconnectedState;
        });
    }
    // What arrived so far, without waiting.
    QByteArray read() {
        m_read += m_socket.readAll();
        return m_read;
    }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

private:
    QTcpSocket m_socket;
    QByteArray m_read;
};

// Once a request sent afterwards on another connection is answered, the server has
// read what came before it.
inline void settle(quint16 port) {
    Raw probe(port);
    probe.send("GET /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    probe.readUntil("\"code\":10000");
}

// The fixture's server, and a second one with its own options for the limits a test
// needs small.
class OwnServerTest : public StandInTest {
protected:
    server::StandInServer &own(server::Options options) {
        m_own = std::make_unique<server::StandInServer>(std::move(options));
        EXPECT_NE(m_own->listen(0), 0);
        return *m_own;
    }
    std::unique_ptr<server::StandInServer> m_own;
};

} // namespace servertest
