// The stand-in's honest clients beside abusive ones. 4 keep-alive clients (a cheap read,
// a token read and a write, in turn) run alone, then beside 200 idle connections, 50
// slow senders (half send their head a line a second, half their body 32 KiB every
// 200 ms up to 2.8 MB and hold it), 20 SMS-code guessers (password resets with wrong codes) and 10
// idempotency-key fillers (keyed nonce requests, each with a 32 KiB "token"). It reports
// the honest clients' p99 alone and beside the abuse, their ratio, and every honest
// call that failed or was lost. The loaded phase lasts past the request-arrival limit,
// so slow senders are turned away and come back. The server answers on a thread of its
// own, the abusers run on a second, the honest clients on the benchmark's.
#include "server/StandInServer.h"

#include "RawHttp.h"
#include "ServerThread.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using bench::ServerThread;

constexpr int kHonest = 4;
constexpr int kIdle = 200;
constexpr int kSlow = 50;
constexpr int kGuessers = 20;
constexpr int kFillers = 10;
constexpr qint64 kAloneMs = 10'000;
constexpr qint64 kLoadedMs = 40'000;

// A keep-alive caller: sends its next request once the last answer is whole, and comes
// back on a new connection when the server closes one. A request whose connection went
// before its answer is lost.
class Caller : public QObject {
public:
    using Next = std::function<QByteArray()>;
    using Answered = std::function<void(int status, const QByteArray &body, qint64 ns)>;

    Caller(quint16 port, Next next, Answered answered)
        : m_port(port), m_next(std::move(next)), m_answered(std::move(answered)) {
        open();
    }
    void stop() { m_stopped = true; }
    int lost() const { return m_lost; }

private:
    void open() {
        if (m_stopped)
            return;
        auto *socket = new QTcpSocket(this);
        m_socket = socket;
        m_buffer.clear();
        connect(socket, &QTcpSocket::connected, this, [this] { send(); });
        connect(socket, &QTcpSocket::readyRead, this, [this] { read(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { gone(socket); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
            if (socket->state() == QAbstractSocket::UnconnectedState)
                gone(socket);
        });
        socket->connectToHost(QHostAddress::LocalHost, m_port);
    }
    void gone(QTcpSocket *socket) {
        if (socket != m_socket)
            return;
        if (m_waiting)
            ++m_lost;
        m_waiting = false;
        socket->deleteLater();
        m_socket = nullptr;
        QTimer::singleShot(10, this, [this] { open(); });
    }
    void send() {
        if (m_stopped || !m_socket)
            return;
        m_waiting = true;
        m_sentAt.start();
        m_socket->write(m_next());
    }
    void read() {
        m_buffer += m_socket->readAll();
        while (const std::optional<bench::RawAnswer> answer = bench::takeAnswer(m_buffer)) {
            m_waiting = false;
            m_answered(answer->status, answer->body, m_sentAt.nsecsElapsed());
            if (answer->header("connection").toLower() == "close")
                return; // the server closes it; the next request goes on a new one
            send();
        }
    }

    quint16 m_port;
    Next m_next;
    Answered m_answered;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_buffer;
    QElapsedTimer m_sentAt;
    bool m_waiting = false;
    bool m_stopped = false;
    int m_lost = 0;
};

// A client that never finishes its request: a head line a second, or a body declared
// 5 MB long, 32 KiB every 200 ms. When the server turns it away it comes back.
class SlowSender : public QObject {
public:
    SlowSender(quint16 port, bool slowHead) : m_port(port), m_slowHead(slowHead) {
        connect(&m_tick, &QTimer::timeout, this, [this] { drip(); });
        m_tick.start(slowHead ? 1000 : 200);
        open();
    }
    int turnedAway() const { return m_turnedAway; }

private:
    void open() {
        auto *socket = new QTcpSocket(this);
        m_socket = socket;
        connect(socket, &QTcpSocket::connected, this, [socket, this] {
            socket->write(m_slowHead ? QByteArray("POST /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\n")
                                     : QByteArray("POST /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                  "Content-Length: 5000000\r\n\r\n"));
        });
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        m_sent = 0;
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            ++m_turnedAway;
            socket->deleteLater();
            QTimer::singleShot(100, this, [this] { open(); });
        });
        socket->connectToHost(QHostAddress::LocalHost, m_port);
    }
    // A body stops short of 2.8 MB and is held there: 25 of them keep the bytes all
    // connections share for unfinished requests full.
    void drip() {
        if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (m_slowHead) {
            m_socket->write("X-Slow: 1\r\n");
        } else if (m_sent < 2'800'000) {
            m_socket->write(QByteArray(32 * 1024, 'x'));
            m_sent += 32 * 1024;
        }
    }

    quint16 m_port;
    bool m_slowHead;
    QPointer<QTcpSocket> m_socket;
    QTimer m_tick;
    qint64 m_sent = 0;
    int m_turnedAway = 0;
};

QByteArray post(const QByteArray &path, const QByteArray &form, const QByteArray &extraHeaders = {}) {
    return "POST " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\n" +
           extraHeaders + "Content-Length: " + QByteArray::number(form.size()) + "\r\n\r\n" + form;
}

// What the abusers got done, kept when their thread ends.
struct AbuseFigures {
    int guesses = 0;
    int fills = 0;
    int idleClosed = 0;
    int turnedAway = 0;
};

// The abusers, all made, run and deleted on their own thread.
struct Abuse : QObject {
    std::vector<QTcpSocket *> idle;
    std::vector<SlowSender *> slow;
    std::vector<Caller *> guessers;
    std::vector<Caller *> fillers;
    AbuseFigures &figures;
    int &guesses = figures.guesses;
    int &fills = figures.fills;
    int &idleClosed = figures.idleClosed;

    Abuse(quint16 port, AbuseFigures &out) : figures(out) {
        for (int i = 0; i < kIdle; ++i) {
            auto *socket = new QTcpSocket(this);
            connect(socket, &QTcpSocket::disconnected, this, [this] { ++idleClosed; });
            socket->connectToHost(QHostAddress::LocalHost, port);
            idle.push_back(socket);
        }
        for (int i = 0; i < kSlow; ++i)
            slow.push_back(new SlowSender(port, i % 2 == 0));
        for (SlowSender *sender : slow)
            sender->setParent(this);
        for (int i = 0; i < kGuessers; ++i) {
            guessers.push_back(new Caller(
                port,
                [] {
                    const QByteArray code = QByteArray::number(QRandomGenerator::global()->bounded(100000, 1000000));
                    return post("/main/user/resetpassword",
                                "mobile=13900139000&password=abc12345&verificationCode=" + code);
                },
                [this](int, const QByteArray &, qint64) { ++guesses; }));
            guessers.back()->setParent(this);
        }
        for (int i = 0; i < kFillers; ++i) {
            auto key = std::make_shared<int>(0);
            const QByteArray name = "filler" + QByteArray::number(i);
            fillers.push_back(new Caller(
                port,
                [key, name] {
                    return post("/main/public/getnonce", "uname=" + name + "&token=" + QByteArray(32 * 1024, 'a'),
                                "Idempotency-Key: " + name + '-' + QByteArray::number(++*key) + "\r\n");
                },
                [this](int, const QByteArray &, qint64) { ++fills; }));
            fillers.back()->setParent(this);
        }
    }
    ~Abuse() override {
        for (const SlowSender *sender : slow)
            figures.turnedAway += sender->turnedAway();
    }
};

struct Honest {
    std::vector<qint64> latenciesNs;
    int calls = 0;
    int errors = 0;
    std::vector<std::unique_ptr<Caller>> callers;

    Honest(quint16 port, const QString &token) {
        const QByteArray t = token.toLatin1();
        const std::vector<QByteArray> requests = {
            "GET /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n",
            "GET /main/user/getuserinfo?token=" + t + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n",
            post("/main/user/update", "token=" + t + "&nickname=%E6%A1%83%E5%8F%8B&sex=1")};
        for (int i = 0; i < kHonest; ++i) {
            auto turn = std::make_shared<std::size_t>(std::size_t(i));
            callers.push_back(std::make_unique<Caller>(
                port, [turn, requests] { return requests[(*turn)++ % requests.size()]; },
                [this](int status, const QByteArray &body, qint64 ns) {
                    ++calls;
                    latenciesNs.push_back(ns);
                    if (status != 200 || !body.contains("\"code\":10000")) {
                        if (++errors <= 5) // the first few, to tell what went wrong
                            std::printf("honest call failed: %d %s\n", status, body.left(160).constData());
                    }
                }));
        }
    }
    int lost() const {
        int sum = 0;
        for (const auto &caller : callers)
            sum += caller->lost();
        return sum;
    }
    // Starts a new phase's figures.
    void reset() {
        latenciesNs.clear();
        calls = 0;
        errors = 0;
    }
    double p99Ms() const {
        if (latenciesNs.empty())
            return 0;
        std::vector<qint64> sorted = latenciesNs;
        std::sort(sorted.begin(), sorted.end());
        return double(sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)]) / 1e6;
    }
};

void runFor(qint64 ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

void BM_HonestBesideAbuse(benchmark::State &state) {
    bench::StandIn standIn;
    const quint16 port = standIn.thread->port();
    const QString token = standIn.token;
    if (port == 0) {
        state.SkipWithError("the server did not start");
        return;
    }
    for (auto _ : state) {
        Honest honest(port, token);
        runFor(1000); // connected and warm
        honest.reset();
        const int lostBefore = honest.lost();
        runFor(kAloneMs);
        const double aloneP99 = honest.p99Ms();
        const int aloneCalls = honest.calls;
        const int aloneErrors = honest.errors + honest.lost() - lostBefore;
        const double rssBefore = residentMb();

        AbuseFigures abuse;
        auto abusers = std::make_unique<ServerThread>([&]() -> std::pair<QObject *, quint16> {
            return {new Abuse(port, abuse), 1};
        });
        honest.reset();
        const int lostLoaded = honest.lost();
        double rssPeak = rssBefore;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kLoadedMs) {
            runFor(1000);
            rssPeak = std::max(rssPeak, residentMb());
        }
        const double loadedP99 = honest.p99Ms();
        const int loadedErrors = honest.errors + honest.lost() - lostLoaded;
        const int loadedCalls = honest.calls;
        for (const auto &caller : honest.callers)
            caller->stop();
        abusers.reset(); // their figures are final once their thread ended
        state.counters["p99_alone_ms"] = aloneP99;
        state.counters["p99_loaded_ms"] = loadedP99;
        state.counters["p99_ratio"] = aloneP99 > 0 ? loadedP99 / aloneP99 : 0;
        state.counters["honest_calls"] = loadedCalls;
        state.counters["honest_errors"] = loadedErrors;
        state.counters["guesses"] = abuse.guesses;
        state.counters["fills"] = abuse.fills;
        state.counters["slow_turned_away"] = abuse.turnedAway;
        state.counters["idle_closed"] = abuse.idleClosed;
        state.counters["rss_growth_mb"] = rssPeak - rssBefore;
        std::printf("honest clients alone: %d calls, p99 %.2f ms, %d failed\n", aloneCalls, aloneP99, aloneErrors);
        std::printf("beside the abuse:     %d calls, p99 %.2f ms (x%.2f), %d failed or lost (%d lost)\n", loadedCalls,
                    loadedP99, aloneP99 > 0 ? loadedP99 / aloneP99 : 0.0, loadedErrors, honest.lost() - lostLoaded);
        std::printf("abusers: %d guesses, %d keyed fills answered; slow senders turned away %d times; "
                    "%d of %d idle connections closed; resident memory grew %.0f MB at most\n",
                    abuse.guesses, abuse.fills, abuse.turnedAway, abuse.idleClosed, kIdle, rssPeak - rssBefore);
    }
}

BENCHMARK(BM_HonestBesideAbuse)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
