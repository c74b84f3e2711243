// A cheap read ("main/version/checkversion") from the stand-in service beside a bare
// HTTP server answering a fixed body, each under 64 clients at once on keep-alive
// connections; the ratio of the two is printed at the end (the target is at most 2).
#include "server/StandInServer.h"

#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace {

constexpr int kClients = 64;
constexpr int kRequestsPerClient = 20;

// One keep-alive client: sends the next request once the last answer is whole.
class Client {
public:
    Client(quint16 port, QByteArray request) : m_request(std::move(request)) {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] { read(); });
    }
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void start(int requests) {
        m_left = requests;
        send();
    }
    int left() const { return m_left; }

private:
    void send() { m_socket.write(m_request); }
    void read() {
        m_buffer += m_socket.readAll();
        while (true) {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = m_buffer.left(end).toLower();
            const qsizetype at = head.indexOf("content-length:");
            const qint64 length = at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            if (m_buffer.size() < end + 4 + length)
                return;
            m_buffer.remove(0, end + 4 + length);
            if (--m_left > 0)
                send();
        }
    }

    QTcpSocket m_socket;
    QByteArray m_request;
    QByteArray m_buffer;
    int m_left = 0;
};

// Runs every client's requests to the end; false when they did not all come back.
bool drive(std::vector<std::unique_ptr<Client>> &clients) {
    for (auto &client : clients)
        client->start(kRequestsPerClient);
    QElapsedTimer limit;
    limit.start();
    while (limit.elapsed() < 60'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        bool done = true;
        for (const auto &client : clients)
            done = done && client->left() == 0;
        if (done)
            return true;
    }
    return false;
}

void runAgainst(benchmark::State &state, quint16 port, const QByteArray &path) {
    const QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n";
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kClients; ++i)
        clients.push_back(std::make_unique<Client>(port, request));
    QElapsedTimer limit;
    limit.start();
    while (limit.elapsed() < 10'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        bool all = true;
        for (const auto &client : clients)
            all = all && client->connected();
        if (all)
            break;
    }
    for (auto _ : state) {
        if (!drive(clients)) {
            state.SkipWithError("the answers did not all come back");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kClients * kRequestsPerClient);
}

void BM_BareServerCheapRead(benchmark::State &state) {
    QHttpServer bare;
    bare.setMissingHandler([](const QHttpServerRequest &, QHttpServerResponder &&responder) {
        responder.write(QByteArrayLiteral("{\"code\":10000,\"message\":\"成功\",\"resultCode\":\"\"}"),
                        "application/json");
    });
    const quint16 port = bare.listen(QHostAddress::LocalHost, 0);
    if (port == 0) {
        state.SkipWithError("no port");
        return;
    }
    runAgainst(state, port, "/main/version/checkversion");
}
BENCHMARK(BM_BareServerCheapRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StandInCheapRead(benchmark::State &state) {
    server::Options options;
    options.seedDir = server::defaultSeedDir();
    server::StandInServer standIn(options);
    const quint16 port = standIn.isReady() ? standIn.listen(0) : 0;
    if (port == 0) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    runAgainst(state, port, "/main/version/checkversion");
}
BENCHMARK(BM_StandInCheapRead)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool kCompared = bench::compare("BM_StandInCheapRead/real_time", "BM_BareServerCheapRead/real_time", 2.0);

} // namespace
