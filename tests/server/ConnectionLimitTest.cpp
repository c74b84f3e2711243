// What each connection is held to (server/BodyLimit.h): heads and bodies past their
// sizes, requests that do not arrive in time, idle connections, requests per
// connection, the bytes of unfinished requests, answers a client does not take, and
// connections in all and from one client.
#include "RawConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace servertest {
namespace {

const QByteArray kGet = "GET /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

class ConnectionLimit : public OwnServerTest {};

// A client that sends without reading, on a small receive window: the line soon holds
// no more of its answers, and the rest wait in the server.
class Unread {
public:
    explicit Unread(quint16 port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        const int size = 4096;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::fcntl(m_fd, F_SETFL, O_NONBLOCK);
    }
    ~Unread() { ::close(m_fd); }
    Unread(const Unread &) = delete;
    Unread &operator=(const Unread &) = delete;

    void queue(const QByteArray &bytes) {
        m_out += bytes;
        pump();
    }
    // Sends what the line takes now.
    void pump() {
        while (m_sent < m_out.size()) {
            const ssize_t n = ::send(m_fd, m_out.constData() + m_sent, size_t(m_out.size() - m_sent), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            m_sent += n;
        }
    }
    // Reads what arrived; false once the server closed the connection.
    bool take() {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                m_in.append(buffer, n);
                continue;
            }
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
    const QByteArray &received() const { return m_in; }

private:
    int m_fd;
    QByteArray m_out;
    qsizetype m_sent = 0;
    QByteArray m_in;
};

// An "Upgrade" header on an ordinary request once switched the body limit off for the
// rest of the connection.
TEST_F(ConnectionLimit, TheBodyLimitHoldsOnEveryRequestWhateverItsHeaders) {
    server::Options options = testOptions();
    options.maxBodyBytes = 1024;
    server::StandInServer &service = own(options);
    Raw raw(service.port());
    raw.send("GET /main/address/province HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: x\r\nConnection: keep-alive, "
             "Upgrade\r\n\r\n");
    ASSERT_TRUE(raw.readUntil("\"code\":10000").contains("HTTP/1.1 200"));
    raw.send("POST /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 200000000\r\n\r\n" +
             QByteArray(4096, 'x'));
    EXPECT_TRUE(raw.readUntil("413").contains("HTTP/1.1 413"));
    EXPECT_TRUE(raw.closed());
}

TEST_F(ConnectionLimit, AHeadPastItsLimitIsRefused) {
    server::Options options = testOptions();
    options.maxHeaderBytes = 2048;
    server::StandInServer &service = own(options);
    const auto head = [](int padding) {
        return "GET /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + QByteArray(padding, 'p') +
               "\r\n\r\n";
    };
    Raw fits(service.port());
    fits.send(head(1500));
    EXPECT_TRUE(fits.readUntil("\"code\":10000").contains("HTTP/1.1 200"));
    Raw over(service.port());
    over.send(head(3000));
    EXPECT_TRUE(over.readUntil("431").contains("HTTP/1.1 431"));
    EXPECT_TRUE(over.closed());
}

// A head has requestHeaderSecs to arrive, the whole request requestArrivalSecs.
TEST_F(ConnectionLimit, ARequestThatDoesNotArriveInTimeIsClosed) {
    const server::Options defaults;
    ASSERT_LT(defaults.requestHeaderSecs, defaults.requestArrivalSecs);
    Raw slowHead(server().port());
    slowHead.send("GET /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    Raw slowBody(server().port());
    slowBody.send("POST /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\nab");
    settle(server().port());
    advance(defaults.requestHeaderSecs * 1000 - 1000);
    settle(server().port());
    EXPECT_FALSE(slowHead.read().contains("408"));
    advance(2000);
    EXPECT_TRUE(slowHead.readUntil("408").contains("HTTP/1.1 408"));
    EXPECT_TRUE(slowHead.closed());
    settle(server().port());
    EXPECT_FALSE(slowBody.read().contains("408")) << "its head came in time, its body has longer";
    advance((defaults.requestArrivalSecs - defaults.requestHeaderSecs) * 1000);
    EXPECT_TRUE(slowBody.readUntil("408").contains("HTTP/1.1 408"));
    EXPECT_TRUE(slowBody.closed());
}

TEST_F(ConnectionLimit, AnIdleKeptAliveConnectionIsClosed) {
    const qint64 idle = server::Options().idleConnectionSecs * 1000;
    Raw raw(server().port());
    raw.send("GET /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n");
    ASSERT_TRUE(raw.readUntil("\"code\":10000").contains("HTTP/1.1 200"));
    advance(idle / 2);
    raw.send("GET /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return raw.readUntil("HTTP/1.1 200").count("HTTP/1.1 200") == 2; }));
    advance(idle - 1000);
    Raw silent(server().port()); // never sends a byte
    advance(1000 + 1000);
    EXPECT_TRUE(raw.closed()) << "quiet for the whole idle time since its last answer";
    advance(idle);
    EXPECT_TRUE(silent.closed());
}

TEST_F(ConnectionLimit, AConnectionCarriesItsRequestsAndThenCloses) {
    server::Options options = testOptions();
    options.maxRequestsPerConnection = 3;
    server::StandInServer &service = own(options);
    Raw raw(service.port());
    raw.send(kGet.repeated(4)); // one past its last
    ASSERT_TRUE(raw.closed());
    const QByteArray answers = raw.read();
    EXPECT_EQ(answers.count("HTTP/1.1 200"), 3);
    EXPECT_TRUE(answers.contains("Connection: close"));
    EXPECT_EQ(answers.indexOf("Connection: close"), answers.lastIndexOf("Connection: close")) << "only the last";
}

// Unfinished requests past their connections' own buffers hold at most
// maxPendingBytes together; the connection that would bring more is turned away.
TEST_F(ConnectionLimit, UnfinishedRequestsHoldABoundedAmountInAll) {
    server::Options options = testOptions();
    options.connectionBufferBytes = 0;
    options.maxPendingBytes = 64 * 1024;
    server::StandInServer &service = own(options);
    const QByteArray head =
        "POST /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 60000\r\n\r\n";
    Raw first(service.port());
    first.send(head + QByteArray(40 * 1024, 'x'));
    settle(service.port());
    Raw second(service.port());
    second.send(head + QByteArray(40 * 1024, 'x'));
    EXPECT_TRUE(second.readUntil("503").contains("HTTP/1.1 503"));
    EXPECT_TRUE(second.closed());
    // The first one goes on and is answered once whole.
    first.send(QByteArray(60000 - 40 * 1024, 'x'));
    EXPECT_TRUE(first.readUntil("\"code\":10000").contains("HTTP/1.1 200"));
}

// A full shared bound once answered 503 to every other client's GET: a client holding
// no more than its connection's own buffer is never turned away by it.
TEST_F(ConnectionLimit, AFullSharedBoundTurnsAwayOnlyWhoNeedsMoreOfIt) {
    server::Options options = testOptions();
    options.connectionBufferBytes = 16 * 1024;
    options.maxPendingBytes = 64 * 1024;
    server::StandInServer &service = own(options);
    const QByteArray head =
        "POST /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 200000\r\n\r\n";
    Raw holder(service.port());
    holder.send(head + QByteArray(80 * 1024 - 200, 'x')); // its own 16 KiB, and the shared 64 KiB all but full
    settle(service.port());
    Raw get(service.port());
    get.send(kGet);
    EXPECT_TRUE(get.readUntil("\"code\":10000").contains("HTTP/1.1 200"));
    EXPECT_EQ(http.postRaw(service.baseUrl() + "main/version/checkversion", "a=" + QByteArray(8 * 1024, 'a'),
                           "application/x-www-form-urlencoded")
                  .code(),
              10000);
    Raw another(service.port());
    another.send(head + QByteArray(20 * 1024, 'x'));
    EXPECT_TRUE(another.readUntil("503").contains("HTTP/1.1 503"));
    EXPECT_TRUE(holder.isOpen());
}

// 20 000 GETs sent without reading the answers once took the service from 28 to
// 185 MB. Past maxQueuedAnswerBytes waiting, the connection is read no further until
// its client takes them; one that takes none for sendTimeoutSecs is closed.
TEST_F(ConnectionLimit, AnswersAClientDoesNotTakeHoldBackItsRequestsAndThenItsConnection) {
    server::Options options = testOptions();
    options.maxQueuedAnswerBytes = 4096;
    options.maxRequestsPerConnection = 1'000'000; // all on one connection
    server::StandInServer &service = own(options);
    // Each a picture, to fill the line soon, and a numbered request.
    constexpr int kRequests = 3000;
    QByteArray requests;
    for (int i = 0; i < kRequests; ++i) {
        requests += "GET /images/goods/8-2.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
                    "GET /main/no/such/route/" +
                    QByteArray::number(i) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }
    // The number of the last request answered.
    const auto lastAnswered = [&service] {
        const QList<server::LoggedRequest> log = service.accessLog();
        for (auto it = log.crbegin(); it != log.crend(); ++it) {
            if (it->route.startsWith(QLatin1String("main/no/such/route/")))
                return it->route.section(QLatin1Char('/'), -1).toInt();
        }
        return -1;
    };
    const auto serveWhatItWill = [&](Unread &client) {
        for (int still = 0, last = -2; still < 50;) {
            client.pump();
            test::processEvents();
            still = lastAnswered() == last ? still + 1 : 0;
            last = lastAnswered();
        }
    };

    Unread slow(service.port());
    slow.queue(requests);
    serveWhatItWill(slow);
    EXPECT_LT(lastAnswered(), kRequests / 2) << "its requests wait while their answers do";
    // Once it reads, every request is answered.
    EXPECT_TRUE(test::waitUntil([&] {
        slow.pump();
        return slow.take() && slow.received().count("HTTP/1.1 404") == kRequests;
    }));

    Unread gone(service.port());
    gone.queue(requests);
    serveWhatItWill(gone);
    advance(options.sendTimeoutSecs * 1000 - 1000);
    test::processEvents();
    EXPECT_TRUE(gone.take()) << "still open before its time";
    advance(2000);
    EXPECT_TRUE(test::waitUntil([&] { return !gone.take(); })) << "neither reads nor writes: closed";
}

struct ConnectionCap {
    const char *name;
    qint64 perClient;
    qint64 total;
};

class ConnectionCaps : public ConnectionLimit, public ::testing::WithParamInterface<ConnectionCap> {};

// Past the connections allowed, the longest idle one makes room; while none is idle,
// the new one is turned away.
TEST_P(ConnectionCaps, MakeRoomFromTheLongestIdleOrTurnTheNewOneAway) {
    server::Options options = testOptions();
    options.maxConnectionsPerClient = GetParam().perClient;
    options.maxConnections = GetParam().total;
    server::StandInServer &service = own(options);
    std::vector<std::unique_ptr<Raw>> open;
    for (int i = 0; i < 3; ++i) {
        open.push_back(std::make_unique<Raw>(service.port()));
        test::processEvents();
        advance(1000);
    }
    Raw fourth(service.port());
    EXPECT_TRUE(open[0]->closed()) << "the longest idle";
    fourth.send(kGet);
    EXPECT_TRUE(fourth.readUntil("\"code\":10000").contains("HTTP/1.1 200"));
    for (Raw *busy : {open[1].get(), open[2].get(), &fourth})
        busy->send("GET /main/version/checkversion HTTP/1.1\r\n");
    test::processEvents();
    Raw fifth(service.port());
    EXPECT_TRUE(fifth.readUntil("503").contains("HTTP/1.1 503"));
    EXPECT_TRUE(fifth.closed());
    EXPECT_TRUE(open[1]->isOpen() && open[2]->isOpen() && fourth.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Caps, ConnectionCaps,
                         ::testing::Values(ConnectionCap{"perClient", 3, 100}, ConnectionCap{"inAll", 100, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace servertest
