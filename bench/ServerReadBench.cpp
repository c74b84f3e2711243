// The stand-in service beside a bare QHttpServer that answers the same bytes: a cheap
// read ("main/version/checkversion"), a token-checked read ("main/user/getuserinfo")
// and a durable write ("main/user/update", on a store in a data folder), each under 8
// keep-alive clients at once. The server answers on a thread of its own; the clients
// run on the benchmark's thread. The ratios (stand-in / bare) are printed at the end;
// the targets are 2, 3 and 10. Beside them, a community's post list at 1 000 and at
// 100 000 posts: its first page and a page further on ("lastTopicId"), which an index
// makes cost the same at either size (target ratio 1.5).
#include "server/Database.h"
#include "server/StandInServer.h"

#include "Ratio.h"
#include "RawHttp.h"
#include "ServerThread.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace {

using bench::ServerThread;
using bench::StandIn;

constexpr int kClients = 8;
constexpr int kRequestsPerClient = 50;

// One keep-alive client: sends the next request once the last answer is whole, and
// keeps the last answer's head and body. When the server closes the connection after
// its last answer, the client goes on over a new one, as any HTTP client does.
class Client {
public:
    Client(quint16 port, QByteArray request) : m_port(port), m_request(std::move(request)) {
        m_socket.connectToHost(QHostAddress::LocalHost, m_port);
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] { read(); });
        QObject::connect(&m_socket, &QTcpSocket::connected, &m_socket, [this] {
            if (m_left > 0)
                send();
        });
        QObject::connect(&m_socket, &QTcpSocket::disconnected, &m_socket, [this] {
            m_buffer.clear();
            QTimer::singleShot(0, &m_socket, [this] { m_socket.connectToHost(QHostAddress::LocalHost, m_port); });
        });
    }
    ~Client() { QObject::disconnect(&m_socket, nullptr, nullptr, nullptr); } // it closes as it goes
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void start(int requests) {
        m_left = requests;
        send();
    }
    int left() const { return m_left; }
    QByteArray lastBody() const { return m_lastBody; }
    QByteArray lastContentType() const { return m_lastType; }

private:
    void send() { m_socket.write(m_request); }
    void read() {
        m_buffer += m_socket.readAll();
        while (const std::optional<bench::RawAnswer> answer = bench::takeAnswer(m_buffer)) {
            m_lastType = answer->header("content-type");
            m_lastBody = answer->body;
            if (--m_left > 0 && answer->header("connection").toLower() != "close")
                send();
        }
    }

    quint16 m_port;
    QTcpSocket m_socket;
    QByteArray m_request;
    QByteArray m_buffer;
    QByteArray m_lastBody;
    QByteArray m_lastType;
    int m_left = 0;
};

bool connectAll(std::vector<std::unique_ptr<Client>> &clients) {
    QElapsedTimer limit;
    limit.start();
    while (limit.elapsed() < 10'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        bool all = true;
        for (const auto &client : clients)
            all = all && client->connected();
        if (all)
            return true;
    }
    return false;
}

// Runs every client's requests to the end; false when they did not all come back.
bool drive(std::vector<std::unique_ptr<Client>> &clients, int requests) {
    for (auto &client : clients)
        client->start(requests);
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

struct Call {
    QByteArray path;
    QByteArray form; // empty: a GET
};

QByteArray requestOf(const Call &call, const QString &token) {
    const QByteArray path = QByteArray(call.path).replace("%1", token.toLatin1());
    if (call.form.isEmpty())
        return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n";
    const QByteArray form = QByteArray(call.form).replace("%1", token.toLatin1());
    return "POST " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           QByteArray::number(form.size()) + "\r\n\r\n" + form;
}

// What the stand-in answers to the call, to be answered byte for byte by the bare one.
std::pair<QByteArray, QByteArray> answerOf(const Call &call) {
    StandIn standIn;
    std::vector<std::unique_ptr<Client>> clients;
    clients.push_back(std::make_unique<Client>(standIn.thread->port(), requestOf(call, standIn.token)));
    if (!connectAll(clients) || !drive(clients, 1))
        return {};
    return {clients[0]->lastBody(), clients[0]->lastContentType()};
}

void runAgainst(benchmark::State &state, quint16 port, const QByteArray &request) {
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kClients; ++i)
        clients.push_back(std::make_unique<Client>(port, request));
    if (port == 0 || !connectAll(clients)) {
        state.SkipWithError("the server did not start");
        return;
    }
    for (auto _ : state) {
        if (!drive(clients, kRequestsPerClient)) {
            state.SkipWithError("the answers did not all come back");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kClients * kRequestsPerClient);
}

void standInCall(benchmark::State &state, const Call &call) {
    StandIn standIn;
    runAgainst(state, standIn.thread->port(), requestOf(call, standIn.token));
}

void bareCall(benchmark::State &state, const Call &call) {
    const auto [body, type] = answerOf(call);
    if (body.isEmpty()) {
        state.SkipWithError("the stand-in gave no answer to copy");
        return;
    }
    ServerThread thread([body = body, type = type]() -> std::pair<QObject *, quint16> {
        auto *bare = new QHttpServer;
        bare->setMissingHandler([body, type](const QHttpServerRequest &, QHttpServerResponder &&responder) {
            responder.write(body, type);
        });
        return {bare, bare->listen(QHostAddress::LocalHost, 0)};
    });
    runAgainst(state, thread.port(), requestOf(call, QStringLiteral("bare")));
}

const Call kCheapRead{"/main/version/checkversion", {}};
const Call kTokenRead{"/main/user/getuserinfo?token=%1", {}};
const Call kWrite{"/main/user/update", "token=%1&nickname=%E6%A1%83%E5%8F%8B&sex=1"};

void BM_BareCheapRead(benchmark::State &state) {
    bareCall(state, kCheapRead);
}
void BM_StandInCheapRead(benchmark::State &state) {
    standInCall(state, kCheapRead);
}
void BM_BareTokenRead(benchmark::State &state) {
    bareCall(state, kTokenRead);
}
void BM_StandInTokenRead(benchmark::State &state) {
    standInCall(state, kTokenRead);
}
void BM_BareWrite(benchmark::State &state) {
    bareCall(state, kWrite);
}
void BM_StandInWrite(benchmark::State &state) {
    standInCall(state, kWrite);
}

BENCHMARK(BM_BareCheapRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StandInCheapRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareTokenRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StandInTokenRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StandInWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// `count` posts more in community 1, one a minute; the id of the one in the middle.
qint64 addPosts(server::Database &db, qint64 count) {
    qint64 middle = 0;
    const bool added = db.transaction([&] {
        const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
        for (qint64 i = 0; i < count; ++i) {
            const qint64 id =
                db.insert(QStringLiteral("INSERT INTO topics (community_id, user_id, content, create_time)"
                                         " VALUES (1, 10001, ?, ?)"),
                          {QStringLiteral("帖子 %1").arg(i),
                           start.addSecs(60 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
            if (id <= 0)
                return false;
            if (i == count / 2)
                middle = id;
        }
        return true;
    });
    return added ? middle : 0;
}

void communityPage(benchmark::State &state, bool further) {
    qint64 middle = 0;
    StandIn standIn([&](server::Database &db) { middle = addPosts(db, state.range(0)); });
    if (middle == 0) {
        state.SkipWithError("the posts were not added");
        return;
    }
    const QByteArray after = further ? "&lastTopicId=" + QByteArray::number(middle) : QByteArray();
    runAgainst(state, standIn.thread->port(),
               requestOf(Call{"/community/community/detail?token=%1&id=1&pageSize=20" + after, {}}, standIn.token));
}

void BM_StandInCommunityFirstPage(benchmark::State &state) {
    communityPage(state, false);
}
void BM_StandInCommunityPageFurther(benchmark::State &state) {
    communityPage(state, true);
}

BENCHMARK(BM_StandInCommunityFirstPage)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StandInCommunityPageFurther)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reporter keeps each run under its name and arguments, without the "/real_time"
// its line shows.
const bool kCompared =
    bench::compare("BM_StandInCheapRead", "BM_BareCheapRead", 2.0) &&
    bench::compare("BM_StandInTokenRead", "BM_BareTokenRead", 3.0) &&
    bench::compare("BM_StandInWrite", "BM_BareWrite", 10.0) &&
    bench::compare("BM_StandInCommunityFirstPage/100000", "BM_StandInCommunityFirstPage/1000", 1.5) &&
    bench::compare("BM_StandInCommunityPageFurther/100000", "BM_StandInCommunityPageFurther/1000", 1.5);

} // namespace
