// The stand-in under abuse from clients without a session: what it keeps of requests,
// forms past their caps, body limits on every request of a connection, connections
// that never finish or idle on, and the books of one-time values.
#include "ServerHttp.h"

#include "server/Request.h"

#include <QTcpSocket>

namespace servertest {
namespace {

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
    QByteArray read() const { return m_read; }

private:
    QTcpSocket m_socket;
    QByteArray m_read;
};

// Once a request sent afterwards on another connection is answered, the server has
// read what came before it.
void settle(quint16 port) {
    Raw probe(port);
    probe.send("GET /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    probe.readUntil("\"code\":10000");
}

class Abuse : public StandInTest {
protected:
    // A second server with its own options, for the limits a test needs small.
    server::StandInServer &own(server::Options options) {
        m_own = std::make_unique<server::StandInServer>(std::move(options));
        EXPECT_NE(m_own->listen(0), 0);
        return *m_own;
    }
    std::unique_ptr<server::StandInServer> m_own;
};

struct FormRow {
    const char *name;
    QByteArray body;
};

class OversizedForms : public Abuse, public ::testing::WithParamInterface<FormRow> {};

// Two million empty pairs once held the answering thread for seconds; a form past
// its caps is now bad input, refused before it is decoded further.
TEST_P(OversizedForms, AreRefusedAsBadInput) {
    const Answer a =
        http.postRaw(mainHost() + "version/checkversion", GetParam().body, "application/x-www-form-urlencoded");
    EXPECT_EQ(a.status, 400);
    EXPECT_EQ(a.message(), QStringLiteral("参数错误"));
}

INSTANTIATE_TEST_SUITE_P(Forms, OversizedForms,
                         ::testing::Values(FormRow{"manyEmptyPairs", QByteArray(200'000, '&')},
                                           FormRow{"manyFields", QByteArray("a=1&").repeated(1001)},
                                           FormRow{"longValue", "a=" + QByteArray(300 * 1024, 'x')}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Abuse, AFormWithinItsCapsIsAnswered) {
    EXPECT_EQ(http.postRaw(mainHost() + "version/checkversion", QByteArray("a=1&").repeated(999),
                           "application/x-www-form-urlencoded")
                  .code(),
              10000);
    const auto capped = server::parseUrlEncoded("a=1&b=2&c=3", server::FormCaps{2, 10});
    EXPECT_FALSE(capped.has_value());
}

// The service itself keeps no bodies, on any path: only what an operator reads.
TEST_F(Abuse, TheServiceKeepsNoBodiesOfRequests) {
    server::Options options = testOptions();
    options.recordForTesting = false;
    server::StandInServer &service = own(options);
    const QByteArray body = "secret=" + QByteArray(100 * 1024, 's');
    EXPECT_EQ(http.postRaw(service.baseUrl() + "main/no/such/route", body, "application/x-www-form-urlencoded").status,
              404);
    EXPECT_TRUE(service.requests().isEmpty());
    const QList<server::LoggedRequest> log = service.accessLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].route, "main/no/such/route");
    EXPECT_EQ(log[0].status, 404);
    EXPECT_EQ(log[0].bytes, body.size());
}

// An "Upgrade" header on an ordinary request once switched the body limit off for the
// rest of the connection.
TEST_F(Abuse, TheBodyLimitHoldsOnEveryRequestWhateverItsHeaders) {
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

TEST_F(Abuse, ARequestThatDoesNotArriveInTimeIsClosed) {
    const qint64 arrival = server::Options().requestArrivalSecs * 1000;
    Raw silentHead(server().port());
    silentHead.send("GET /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    Raw shortBody(server().port());
    shortBody.send("POST /main/version/checkversion HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\nab");
    settle(server().port());
    advance(arrival - 1000);
    EXPECT_FALSE(silentHead.read().contains("408"));
    advance(2000);
    for (Raw *raw : {&silentHead, &shortBody}) {
        EXPECT_TRUE(raw->readUntil("408").contains("HTTP/1.1 408"));
        EXPECT_TRUE(raw->closed());
    }
}

TEST_F(Abuse, AnIdleKeptAliveConnectionIsClosed) {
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

// Unfinished requests together hold at most maxPendingBytes; the connection that
// would bring more is turned away.
TEST_F(Abuse, UnfinishedRequestsHoldABoundedAmountInAll) {
    server::Options options = testOptions();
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

TEST_F(Abuse, ANonceIsRefusedForANameNoAccountCanHave) {
    EXPECT_EQ(post("main/public/getnonce", {{"uname", QString(65, QLatin1Char('a'))}}).message(),
              QStringLiteral("参数错误"));
    EXPECT_EQ(post("main/public/getnonce", {{"uname", QString(64, QLatin1Char('a'))}}).code(), 10000);
}

// One name holds at most maxCodesPerName live nonces: a new one puts out its oldest.
TEST_F(Abuse, OneNameHoldsABoundedNumberOfNonces) {
    const qint64 cap = server::Options().maxCodesPerName;
    QStringList nonces;
    for (qint64 i = 0; i <= cap; ++i)
        nonces << post("main/public/getnonce", {{"uname", kPhone}}).object().value("nonce").toString();
    const QString other = post("main/public/getnonce", {{"uname", kOtherPhone}}).object().value("nonce").toString();
    EXPECT_FALSE(server().consumeNonce(nonces.first()));
    EXPECT_TRUE(server().consumeNonce(nonces.last()));
    EXPECT_TRUE(server().consumeNonce(nonces.at(1)));
    EXPECT_TRUE(server().consumeNonce(other)) << "another name keeps its own";
}

TEST_F(Abuse, OnePartnerAccountHoldsABoundedNumberOfCodes) {
    const qint64 cap = server::Options().maxCodesPerName;
    QStringList codes;
    for (qint64 i = 0; i <= cap; ++i)
        codes << server().partnerCodeForTesting("wxsession", "openid-1");
    const auto login = [&](const QString &code) {
        return postSigned("main/user/oauthlogin", {{"oauthType", "2"},
                                                   {"nickName", "x"},
                                                   {"accountId", "openid-1"},
                                                   {"pic", ""},
                                                   {"parentId", "0"},
                                                   {"deviceId", "d"},
                                                   {"pushToken", ""},
                                                   {"authCode", code}})
            .code();
    };
    EXPECT_EQ(login(codes.first()), 20001);
    EXPECT_EQ(login(codes.last()), 10000);
}

} // namespace
} // namespace servertest
