#pragma once

#include "server/BodyLimit.h"
#include "server/Request.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

QT_FORWARD_DECLARE_CLASS(QHttpServer)
QT_FORWARD_DECLARE_CLASS(QHttpServerRequest)
QT_FORWARD_DECLARE_CLASS(QHttpServerResponder)

namespace server {

struct ServerState;
class Database;
class RouteTable;
class RepeatedWrites;
struct Route;
struct Reply;

// Slow holds the call back and does it late; the kinds from Late on do the call's work
// at once and spoil only its answer: given `delayMs` late, the connection reset with no
// answer, the body cut in half, or its "resultCode" mistyped (`mistype`). ErrorStatus
// answers `status` with an HTML page and does nothing.
enum class FaultKind {
    None,
    Refusal,
    Logout40000,
    Html500,
    JsonAsTextPlain,
    BrokenBody,
    Slow,
    Late,
    Reset,
    ErrorStatus,
    Truncated,
    Mistyped
};

// How a Mistyped fault spoils the payload: numbers as texts, texts as objects, arrays
// as null, or no "resultCode" at all.
enum class Mistype { NumbersAsText, TextAsObjects, ArraysAsNull, NoResult };

struct Fault {
    FaultKind kind = FaultKind::None;
    QString message = QStringLiteral("操作失败");
    int code = 20001;
    qint64 delayMs = 15'000;
    int status = 502;
    Mistype mistype = Mistype::NumbersAsText;
};

struct Options {
    QString dataDir; // empty: an in-memory database and a temporary folder for files
    QString seedDir;
    // The version check offers the seed's preview version (--offer-update).
    bool offerUpdate = false;
    // Tests: tokens, nonces, codes and keys repeat from run to run.
    std::optional<quint32> randomSeed;
    // Tests: routes only a test build has (the echo of the request layer's tests).
    std::function<void(RouteTable &)> testRoutes;
    // Tests: requests() keeps the last requests whole (bodies too) for inspection. The
    // service itself keeps only what an operator reads (accessLog()).
    bool recordForTesting = false;

    // Caps that keep one account or one connection from wearing the service out; each
    // is a setting (ServerSettings.cpp, with its bounds).
    // Picture bytes an account may upload a day.
    qint64 uploadBytesPerDay = 50LL * 1024 * 1024;
    // Connections open at once, in all and from one client address.
    qint64 maxConnections = 512;
    qint64 maxConnectionsPerClient = 256;
    // A request whose head or declared body is longer is refused before it is read whole.
    qint64 maxHeaderBytes = 32 * 1024;
    qint64 maxBodyBytes = 6LL * 1024 * 1024;
    // A form (body or query) with more fields, or a longer value, is bad input.
    qint64 maxFormFields = 1000;
    qint64 maxFormValueBytes = 256LL * 1024;
    // A request's head must arrive whole this long after its first byte, and its body
    // within requestArrivalSecs; a kept-alive connection with nothing under way is closed
    // after idleConnectionSecs, and after maxRequestsPerConnection answers.
    qint64 requestHeaderSecs = 10;
    qint64 requestArrivalSecs = 30;
    qint64 idleConnectionSecs = 75;
    qint64 maxRequestsPerConnection = 1000;
    // Each connection holds this much of an unfinished request of its own; past it, its
    // bytes count against maxPendingBytes, shared by every connection, and the one that
    // would go past that is answered 503 and closed.
    qint64 connectionBufferBytes = 64 * 1024;
    qint64 maxPendingBytes = 64LL * 1024 * 1024;
    // A connection with more answers than this waiting to be sent is read no further
    // until its client takes them; one that takes none for sendTimeoutSecs is closed.
    qint64 maxQueuedAnswerBytes = 1024 * 1024;
    qint64 sendTimeoutSecs = 60;
    // Nonces and partner codes outstanding for one account name or partner account.
    qint64 maxCodesPerName = 16;
    // Shakes an account may make a day, and peaches its misses may earn a day.
    qint64 shakesPerDay = 100;
    qint64 shakePeachesPerDay = 600;
    // A messaging connection that has not signed in this long is closed. Before it signs
    // in its frames and messages may be as long as a sign-in, after it as a picture's.
    qint64 relaySignInSecs = 30;
    qint64 relaySignInFrameBytes = 4096;
    qint64 relayFrameBytes = 8LL * 1024 * 1024;
    // A session unused this long has ended (its next call answers 40000).
    qint64 sessionIdleSecs = 30LL * 24 * 3600;
    // The payment provider's signing secret; empty: a fresh random one for the run.
    QString paymentSecret;

    // What the service's operator does by hand, done by the stand-in after a delay on
    // its clock, so that a new account can reach a withdrawal. Negative: never by
    // itself (tests then finish a review with finishIdentityReviewForTesting).
    // An identity card handed in passes its review this long after.
    qint64 identityReviewSecs = 60;
    // A payout pass code counts as sent to the service's WeChat account this long after
    // it was given, and the payout channel is bound then.
    qint64 payoutBindSecs = 60;
};

// The source tree's seed folder.
QString defaultSeedDir();

// The local stand-in for the service's HTTP API: one server for every host, each
// under its path prefix ("/main/", "/community/", "/shop/", "/test/", "/images/"),
// answering in the service's envelope from an SQLite store seeded from JSON files.
// Its areas (server/Areas.cpp) bring the tables, seeds and routes. Tests run it
// in-process and use the hooks below.
class StandInServer : public QObject {
    Q_OBJECT
public:
    explicit StandInServer(Options options, QObject *parent = nullptr);
    ~StandInServer() override;

    // Listens on 127.0.0.1 only; 0 picks a free port. Answers the port, 0 on failure.
    quint16 listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    QString baseUrl() const; // "http://127.0.0.1:PORT/"
    // False when the store could not be opened or seeded, or a route was refused.
    bool isReady() const;
    // Every route it answers, sorted by path.
    QList<Route> routes() const;

    // Turns the version check's offer of the preview version on or off.
    void setOfferUpdate(bool offer);

    // route: "main/user/money", or "*" for every call. An exact route wins over "*".
    void setFault(const QString &route, Fault fault);
    void clearFaults();

    // With Options::recordForTesting: the last requests, whole.
    QList<RecordedRequest> requests() const;
    void clearRequests();
    // The last requests as an operator sees them: no bodies, no parameters.
    QList<LoggedRequest> accessLog() const;

    // A session for a seeded account, as a login would make; answers its token.
    QString issueTokenForTesting(const QString &mobile);
    // Lets logins of that account from that device through without the SMS check.
    bool trustDeviceForTesting(const QString &mobile, const QString &deviceId);
    // Ends the account's identity review now, passed or refused; false when none is
    // under way.
    bool finishIdentityReviewForTesting(const QString &mobile, bool passed);
    QString lastSmsCode(const QString &mobile) const;
    // A partner's one-time code for its account `openId` of `platform` ("wxsession",
    // "taobao", "qq", "sina"), as the partner would hand it to its login page.
    QString partnerCodeForTesting(const QString &platform, const QString &openId);
    bool consumeNonce(const QString &nonce);
    std::optional<QJsonObject> decodeSign(const QString &signValue) const;
    // The store and an area's state, for tests that look behind the routes.
    Database &databaseForTesting();
    // Either makes the server look afresh at what it derives from the store.
    ServerState &stateForTesting();
    // Answers held back by a Slow or Late fault and not yet given or dropped.
    int heldAnswerCount() const { return int(m_held.size()); }

    // How long a Slow fault holds an answer back.
    static constexpr qint64 kSlowHoldMs = 60'000;

private:
    struct Held;

    void handle(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    Reply answer(const RecordedRequest &request);
    // Writes the reply now, or once a later one has come.
    void respond(QHttpServerResponder &&responder, Reply reply, LoggedRequest entry,
                 BodyLimitedTcpServer::Turn turn = BodyLimitedTcpServer::Turn::Answer);
    Reply faultReply(const Fault &fault, const RecordedRequest &request);
    const Fault *faultFor(const QString &route) const;
    void remember(const RecordedRequest &request);
    void logAnswer(LoggedRequest entry, int status);
    enum class Release { Answer, Forget, Close };
    // Holds the responder; a Slow fault's answer is made at release, a Late one's given.
    quint64 hold(const RecordedRequest &request, QHttpServerResponder &&responder, qint64 delayMs);
    void spoil(const Fault &fault, const RecordedRequest &request, QHttpServerResponder &&responder);
    void release(quint64 id, Release how);

    std::unique_ptr<ServerState> m_state;
    std::unique_ptr<RouteTable> m_routes;
    std::unique_ptr<RepeatedWrites> m_repeats;
    QHttpServer *m_http = nullptr;              // child
    QPointer<BodyLimitedTcpServer> m_listening; // the HTTP server's child
    quint16 m_port = 0;
    QHash<QString, Fault> m_faults;
    QList<RecordedRequest> m_requests;
    QList<LoggedRequest> m_log;
    std::map<quint64, std::unique_ptr<Held>> m_held;
    quint64 m_nextHeld = 1;
};

} // namespace server
