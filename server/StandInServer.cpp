/*
 * Serves HTTP requests and WebSocket upgrades on the loopback address. handle() records a request
 * and looks for a fault set on its route; without one, answer() checks the session, runs the
 * route's handler and gives its reply to respond(). A reply may be ready at once or come later, so
 * the code that writes a delayed one first checks that the client is still connected. The
 * constructor registers the routes before it prepares the store and mounts the WebSocket paths,
 * and listen() comes after it to open the port.
 */
#include "server/StandInServer.h"

#include "server/Area.h"
#include "server/BodyLimit.h"
#include "server/RepeatedWrites.h"
#include "server/Reply.h"
#include "server/Routes.h"
#include "server/Seed.h"
#include "server/ServerState.h"
#include "server/SignCodec.h"

#include "platform/foundation/Clock.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QWebSocket>

Q_LOGGING_CATEGORY(lcServer, "yd.server")

namespace server {

QString defaultSeedDir() {
    return QStringLiteral(YD_SERVER_SEED_DIR);
}

// An answer held back by a Slow or Late fault: given when its time is up, or dropped
// when the client goes away first or the server ends. A Late one's answer was made at
// once (`late`, `given` once the work ended); a Slow one's is made at release.
struct StandInServer::Held {
    // A copy, because the HTTP server's own request object is not there any more when the answer
    // is released.
    RecordedRequest request;
    bool late = false;
    // Empty while a Late request's work is still running; release() writes an answer for a Late
    // one only if this is set.
    std::optional<Reply> given;
    std::unique_ptr<QHttpServerResponder> responder;
    // Turns null when the socket is deleted, so the check in release() does not touch a dead
    // object.
    QPointer<QTcpSocket> socket;
    QMetaObject::Connection onDisconnect;
    platform::TimerId timer = 0;
};

namespace {

// The number of newest entries accessLog() and requests() return. The lists behind them are cut
// back to 256 when they reach 512, so they may hold up to 511 between calls.
constexpr qsizetype kMaxRecorded = 256;

QString methodName(QHttpServerRequest::Method method) {
    // The common two without a look into the meta-object.
    if (method == QHttpServerRequest::Method::Get)
        return QStringLiteral("GET");
    if (method == QHttpServerRequest::Method::Post)
        return QStringLiteral("POST");
    // valueToKey() gives null for a value that is no single enumerator, hence the fallback name.
    const char *key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return key ? QString::fromLatin1(key).toUpper() : QStringLiteral("UNKNOWN");
}

// Copies what the handlers need out of the request. `host` is the first segment of the path, not
// the Host header: "//shop/cart/list" gives host "shop" and path "cart/list", while "/shop" gives
// host "shop" and an empty path.
RecordedRequest record(const QHttpServerRequest &request, const FormCaps &caps) {
    RecordedRequest r;
    r.method = methodName(request.method());

    QString fullPath = request.url().path();
    while (fullPath.startsWith(QLatin1Char('/')))
        fullPath.remove(0, 1);
    const qsizetype slash = fullPath.indexOf(QLatin1Char('/'));
    r.host = slash < 0 ? fullPath : fullPath.left(slash);
    r.path = slash < 0 ? QString() : fullPath.mid(slash + 1);

    r.rawQuery = request.url().query(QUrl::FullyEncoded).toUtf8();
    if (auto query = parseUrlEncoded(r.rawQuery, caps))
        r.query = std::move(*query);
    else
        r.overCaps = true;
    // Names are put in lower case so that a lookup such as "content-type" finds the header however
    // the client spelt it.
    for (const auto &[name, value] : request.headers())
        r.headers.insert(name.toLower(), value);
    r.contentType = r.headers.value("content-type");
    r.body = request.body();

    // A query over the limits already decides the answer, a 400 from answer(), so the body is not
    // parsed.
    if (r.overCaps)
        return r;
    // Matched by its start, so that a type followed by "; charset=utf-8" still counts as a form.
    if (r.contentType.trimmed().toLower().startsWith("application/x-www-form-urlencoded")) {
        if (auto form = parseUrlEncoded(r.body, caps))
            r.form = std::move(*form);
        else
            r.overCaps = true;
    } else if (const QByteArray boundary = multipartBoundary(r.contentType); !boundary.isEmpty()) {
        if (auto parts = parseMultipart(r.body, boundary, caps.maxFields)) {
            r.parts = std::move(*parts);
            for (const RecordedRequest::Part &part : std::as_const(r.parts)) {
                // A part with a file name stays in `parts` alone. The others are also added to
                // `form`, so a handler reads a field the same way whichever encoding the client
                // chose. The value limit below is for these fields and does not measure files.
                if (!part.fileName.isEmpty())
                    continue;
                if (part.data.size() > caps.maxValueBytes)
                    r.overCaps = true;
                else
                    r.form.append({part.name, QString::fromUtf8(part.data)});
            }
        }
    }
    return r;
}

// Sets the HTTP status apart from the code inside the envelope, which stays as it was.
Reply withStatus(Reply reply, int status) {
    reply.status = status;
    return reply;
}

void writeReply(QHttpServerResponder &responder, const Reply &reply) {
    responder.write(reply.body, reply.contentType, static_cast<QHttpServerResponder::StatusCode>(reply.status));
}

// The last answer a connection carries says so, and the connection closes once it is sent.
void writeLastReply(QHttpServerResponder &responder, const Reply &reply) {
    responder.write(reply.body,
                    {{QByteArrayLiteral("Content-Type"), reply.contentType},
                     {QByteArrayLiteral("Connection"), QByteArrayLiteral("close")}},
                    static_cast<QHttpServerResponder::StatusCode>(reply.status));
    // disconnectFromHost() lets the bytes still waiting go out before it closes, where abort()
    // would drop them.
    if (QTcpSocket *socket = responder.socket())
        socket->disconnectFromHost();
}

// The zeros stand until logAnswer() puts in the status and the time. The entry needs nothing more
// from the request, so it can wait for a later answer on its own.
LoggedRequest logEntry(const RecordedRequest &request) {
    return LoggedRequest{request.method, request.route(), 0, 0, request.body.size()};
}

// Changes one JSON type at every depth and keeps the rest, booleans and nulls included.
// NumbersAsText turns {"a":[1,"x"]} into {"a":["1","x"]}.
QJsonValue mistypeValue(const QJsonValue &value, Mistype how) {
    switch (value.type()) {
    case QJsonValue::Double:
        return how == Mistype::NumbersAsText ? QJsonValue(value.toVariant().toString()) : value;
    case QJsonValue::String:
        // The text goes into the new object as it is and is not visited again, so the wrapping
        // happens once per string.
        return how == Mistype::TextAsObjects ? QJsonValue(QJsonObject{{QStringLiteral("text"), value}}) : value;
    case QJsonValue::Array: {
        // The outermost array is replaced whole, so nothing inside it is looked at.
        if (how == Mistype::ArraysAsNull)
            return QJsonValue(QJsonValue::Null);
        QJsonArray out;
        for (const QJsonValue &element : value.toArray())
            out.append(mistypeValue(element, how));
        return out;
    }
    case QJsonValue::Object: {
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() = mistypeValue(it.value(), how);
        return out;
    }
    default:
        return value;
    }
}

// The envelope kept ("code", "message"), its payload spoilt as `how` says.
QByteArray mistypedBody(const QByteArray &body, Mistype how) {
    // A body that is not a JSON object parses to an empty one and is returned untouched.
    QJsonObject envelope = QJsonDocument::fromJson(body).object();
    if (envelope.isEmpty())
        return body;
    const QString key = QStringLiteral("resultCode");
    if (how == Mistype::NoResult)
        envelope.remove(key);
    else if (envelope.contains(key))
        envelope.insert(key, mistypeValue(envelope.value(key), how));
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}

} // namespace

StandInServer::StandInServer(Options options, QObject *parent)
    : QObject(parent), m_state(std::make_unique<ServerState>(std::move(options))),
      m_routes(std::make_unique<RouteTable>()), m_repeats(std::make_unique<RepeatedWrites>()) {
    // Set before any route can run, because offload() takes this pointer as the target its results
    // are sent back to.
    m_state->owner = this;
    if (m_state->options.seedDir.isEmpty())
        m_state->options.seedDir = defaultSeedDir();
    addAreaRoutes(*m_routes);
    if (m_state->options.testRoutes)
        m_state->options.testRoutes(*m_routes);
    for (const QString &route : m_routes->refused())
        qCCritical(lcServer).noquote() << "route refused, it is taken already:" << route;
    // The store, the uploads and the log a launcher keeps beside them (with its SMS
    // codes) are for the service's user alone, also in a folder an older run left open.
    if (const QString &data = m_state->options.dataDir; !data.isEmpty()) {
        QDir().mkpath(data);
        QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The refused routes are checked first, so with one of them the store is not prepared at all.
    // The server can still listen when `ready` is false; answer() then gives 500 to each call it
    // gets.
    m_state->ready = m_routes->refused().isEmpty() && prepareStore(*m_state);
    // A run without a data folder makes its temporary one at once, so it is there to
    // be removed however short the run.
    if (m_state->options.dataDir.isEmpty())
        m_state->filesDir();

    m_http = new QHttpServer(this);
    // The handler belongs to m_http, which dies with this object.
    m_http->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        handle(request, std::move(responder));
    });
    // An upgrade is taken only on a path with an endpoint: the HTTP server asks its
    // routes first, so each endpoint has one that answers plain requests with 404.
    for (const QString &path : m_routes->socketPaths()) {
        m_http->route(QLatin1Char('/') + path, [](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            if (request.value(QByteArrayLiteral("upgrade"))
                    .compare(QByteArrayLiteral("websocket"), Qt::CaseInsensitive) != 0)
                responder.write(QHttpServerResponder::StatusCode::NotFound);
        });
    }
    // Upgrades go to the endpoint of their path; the rest are closed.
    connect(m_http, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        // Takes all the connections that are waiting, however many have gathered by the time the
        // signal is handled.
        while (m_http && m_http->hasPendingWebSocketConnections()) {
            std::unique_ptr<QWebSocket> socket = m_http->nextPendingWebSocketConnection();
            // Its bytes are WebSocket frames from now on, no longer HTTP requests.
            if (m_listening)
                m_listening->markUpgraded(socket->peerAddress(), socket->peerPort());
            // Endpoints are registered without a leading slash, as the route() call above shows by
            // adding one, so it is removed before the lookup.
            QString path = socket->requestUrl().path();
            while (path.startsWith(QLatin1Char('/')))
                path.remove(0, 1);
            // The handler takes ownership of the socket. Without an endpoint, or with a store that
            // is not ready, the socket is closed here and deleted at the end of this turn of the
            // loop.
            if (const SocketHandler *handler = m_routes->socketHandler(path); handler && m_state->ready)
                (*handler)(std::move(socket), *m_state);
            else
                socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
        }
    });
}

// Held answers go first, since releasing them cancels their timers and removes them from the map,
// which also ends the loop. The HTTP server is deleted by hand because QObject deletes its
// children only after the members of this class, the state among them, are gone.
StandInServer::~StandInServer() {
    while (!m_held.empty())
        release(m_held.begin()->first, Release::Close);
    // Connections close before the store they were answered from goes away.
    delete m_http;
    m_http = nullptr;
}

// Returns the port in use, or 0 when it cannot be opened. Port 0 lets the system choose a free
// one, which is why the number is read back from the socket.
quint16 StandInServer::listen(quint16 port) {
    // A child of the HTTP server, which closes its connections before it goes.
    const Options &options = m_state->options;
    auto *listening = new BodyLimitedTcpServer(ConnectionLimits::of(options, m_routes->socketPaths()), m_http);
    if (!listening->listen(QHostAddress::LocalHost, port)) {
        delete listening;
        return 0;
    }
    m_http->bind(listening);
    listening->watchAfterHttpServer();
    m_listening = listening;
    m_port = listening->serverPort();
    return m_port;
}

QString StandInServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

Database &StandInServer::databaseForTesting() {
    return stateForTesting().db;
}

ServerState &StandInServer::stateForTesting() {
    // What a test writes behind the routes is looked at afresh.
    storeChanged(*m_state);
    return *m_state;
}

bool StandInServer::isReady() const {
    return m_state->ready;
}

QList<Route> StandInServer::routes() const {
    return m_routes->list();
}

void StandInServer::setOfferUpdate(bool offer) {
    m_state->options.offerUpdate = offer;
}

// Stays in force until it is replaced or clearFaults() runs. The route "*" covers the routes that
// have no entry of their own.
void StandInServer::setFault(const QString &route, Fault fault) {
    m_faults.insert(route, fault);
}

void StandInServer::clearFaults() {
    m_faults.clear();
}

// The list may run past the limit between trims: of 300 entries the first 44 are skipped and the
// newest 256 returned.
QList<LoggedRequest> StandInServer::accessLog() const {
    return m_log.size() > kMaxRecorded ? m_log.mid(m_log.size() - kMaxRecorded) : m_log;
}

QList<RecordedRequest> StandInServer::requests() const {
    return m_requests.size() > kMaxRecorded ? m_requests.mid(m_requests.size() - kMaxRecorded) : m_requests;
}

void StandInServer::clearRequests() {
    m_requests.clear();
}

// A hook may be unset. The wrappers here then give empty text or false instead of calling it.
QString StandInServer::issueTokenForTesting(const QString &mobile) {
    const auto hook = testHooks().issueToken;
    return hook ? hook(*m_state, mobile) : QString();
}

bool StandInServer::trustDeviceForTesting(const QString &mobile, const QString &deviceId) {
    const auto hook = testHooks().trustDevice;
    return hook && !deviceId.isEmpty() && hook(*m_state, mobile, deviceId);
}

bool StandInServer::finishIdentityReviewForTesting(const QString &mobile, bool passed) {
    const auto hook = testHooks().finishIdentityReview;
    return hook && hook(*m_state, mobile, passed);
}

QString StandInServer::partnerCodeForTesting(const QString &platform, const QString &openId) {
    const auto hook = testHooks().partnerCode;
    return hook ? hook(*m_state, platform, openId) : QString();
}

QString StandInServer::lastSmsCode(const QString &mobile) const {
    return m_state->sms.lastCode(mobile);
}

bool StandInServer::consumeNonce(const QString &nonce) {
    return m_state->nonces.consume(nonce);
}

// The namespace has to be written out: the bare name would find this method and call itself
// without end.
std::optional<QJsonObject> StandInServer::decodeSign(const QString &signValue) const {
    return server::decodeSign(signValue);
}

// The route's own entry is looked up before "*". An own entry of kind None ends the search with no
// fault, which exempts that route while "*" spoils the others. The pointer leads into the map and
// holds only until the faults change.
const Fault *StandInServer::faultFor(const QString &route) const {
    for (const QString &key : {route, QStringLiteral("*")}) {
        const auto it = m_faults.constFind(key);
        if (it != m_faults.constEnd())
            return it->kind == FaultKind::None ? nullptr : &it.value();
    }
    return nullptr;
}

void StandInServer::remember(const RecordedRequest &request) {
    if (!m_state->options.recordForTesting)
        return;
    m_requests.append(request);
    // Trimmed in batches: moving the kept ones down on every call costs each call.
    if (m_requests.size() >= 2 * kMaxRecorded)
        m_requests.remove(0, m_requests.size() - kMaxRecorded);
}

// The time is that of the answer, not of the request's arrival, so a delayed answer is logged in
// the order it was given.
void StandInServer::logAnswer(LoggedRequest entry, int status) {
    entry.status = status;
    entry.atMs = platform::Clock::current().nowMs();
    m_log.append(std::move(entry));
    if (m_log.size() >= 2 * kMaxRecorded)
        m_log.remove(0, m_log.size() - kMaxRecorded);
}

// The turn is taken before anything else, as it decides whether this request is answered, answered
// as the connection's last, or dropped unrecorded. A fault is looked up before answer() is called,
// so most kinds hide even a store that is not ready.
void StandInServer::handle(const QHttpServerRequest &request, QHttpServerResponder &&responder) {
    const BodyLimitedTcpServer::Turn turn =
        m_listening ? m_listening->takeRequest(responder.socket()) : BodyLimitedTcpServer::Turn::Answer;
    if (turn == BodyLimitedTcpServer::Turn::Drop)
        return; // past the connection's last answer: it is closing
    const Options &options = m_state->options;
    RecordedRequest recorded =
        record(request, FormCaps{qsizetype(options.maxFormFields), qsizetype(options.maxFormValueBytes)});
    recorded.remoteAddress = request.remoteAddress().toString();
    // Lets slow work ask whether the client is still there. The guarded pointer matters because
    // the socket may be deleted before the question is asked.
    recorded.callerWaiting = [socket = QPointer<QTcpSocket>(responder.socket())] {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    };
    remember(recorded);
    if (const Fault *fault = faultFor(recorded.route())) {
        if (fault->kind == FaultKind::Slow) {
            hold(recorded, std::move(responder), kSlowHoldMs);
            return;
        }
        if (fault->kind == FaultKind::Late || fault->kind == FaultKind::Reset || fault->kind == FaultKind::Truncated ||
            fault->kind == FaultKind::Mistyped) {
            spoil(*fault, recorded, std::move(responder));
            return;
        }
        // May still run the route's handler: a JsonAsTextPlain fault changes the type of the real
        // answer.
        respond(std::move(responder), faultReply(*fault, recorded), logEntry(recorded), turn);
        return;
    }
    respond(std::move(responder), answer(recorded), logEntry(recorded), turn);
}

// An immediate reply is written and logged here. A later one is passed a callback that does the
// same when the answer arrives, and `last` is carried along so that the connection still closes
// after its final answer.
void StandInServer::respond(QHttpServerResponder &&responder, Reply reply, LoggedRequest entry,
                            BodyLimitedTcpServer::Turn turn) {
    const bool last = turn == BodyLimitedTcpServer::Turn::AnswerAndClose;
    if (!reply.later) {
        QTcpSocket *socket = responder.socket();
        last ? writeLastReply(responder, reply) : writeReply(responder, reply);
        if (m_listening)
            m_listening->answered(socket);
        logAnswer(std::move(entry), reply.status);
        return;
    }
    // The responder waits for the answer; a client gone meanwhile gets nothing.
    auto waiting = std::make_shared<QHttpServerResponder>(std::move(responder));
    // The socket and this server may both be gone when the answer comes, so both are held by
    // guarded pointers. The responder can only be moved, while a stored callback must be copyable,
    // so it sits in a shared pointer.
    QPointer<QTcpSocket> socket = waiting->socket();
    QPointer<StandInServer> self(this);
    (*reply.later)([waiting, socket, self, last, entry = std::move(entry)](const Reply &given) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            last ? writeLastReply(*waiting, given) : writeReply(*waiting, given);
            if (self && self->m_listening)
                self->m_listening->answered(socket);
        }
        // Logged also when the client has left, because the work was done and has a status.
        if (self)
            self->logAnswer(entry, given.status);
    });
}

// The order of the checks decides the answer: a store that is not ready gives 500 even to the
// probe, and the probe is answered before limits or routes are looked at.
Reply StandInServer::answer(const RecordedRequest &request) {
    if (!m_state->ready)
        return withStatus(envelope(500, QStringLiteral("服务暂不可用")), 500);
    if (request.host.isEmpty())
        return success(QString(), QStringLiteral("云朵狸本地服务")); // the reachability probe
    if (request.overCaps)
        return withStatus(badParameter(), 400);

    // `known` speaks for the path alone. A path registered for POST and asked with GET is known
    // but has no route, so it gets 405 and not 404.
    const RouteTable::Match match = m_routes->find(request.route(), request.method);
    if (!match.known)
        return withStatus(envelope(404, QStringLiteral("接口不存在")), 404);
    const Route *route = match.route;
    if (!route)
        return withStatus(envelope(405, QStringLiteral("请求方式不支持")), 405);

    // What the clock ended (a group buy's time) settles before any call reads it.
    beforeCall(*m_state);
    Call call(request, *m_state);
    // The user id is filled in on this path only, so a handler of a route without token access
    // must not count on it.
    if (route->access == Access::Token) {
        const auto user = sessionUser(*m_state, call.token());
        if (!user)
            return sessionInvalid();
        call.userId = *user;
    }
    if (!RepeatedWrites::applies(request))
        return route->handler(call);
    // A repeat waiting for the first does its own request again when the first's answer
    // was not kept: it needs a call of its own.
    const auto again = [request = std::make_shared<RecordedRequest>(request), state = m_state.get(),
                        userId = call.userId, route] {
        // The request is a shared copy and the user id a value, because this may run after
        // answer() has returned. The session is not looked up again: the id found for this request
        // is reused.
        Call repeat(*request, *state);
        repeat.userId = userId;
        return route->handler(repeat);
    };
    return m_repeats->answer(request, route->access == Access::Token ? call.token() : QString(), call.userId, again);
}

Reply StandInServer::faultReply(const Fault &fault, const RecordedRequest &request) {
    switch (fault.kind) {
    case FaultKind::Refusal:
        return envelope(fault.code, fault.message);
    case FaultKind::Logout40000:
        return sessionInvalid();
    case FaultKind::Html500:
        return Reply{500, "text/html; charset=utf-8",
                     QByteArrayLiteral("<!DOCTYPE html><html><head><title>500 Internal Server Error</title></head>"
                                       "<body><h1>500 Internal Server Error</h1><p>nginx</p></body></html>")};
    case FaultKind::JsonAsTextPlain: {
        Reply reply = answer(request);
        reply.contentType = "text/plain; charset=utf-8";
        // A later reply has no final content type yet, so it is wrapped in another one that
        // changes the type when the real answer comes.
        if (reply.later) {
            const std::shared_ptr<LaterReply> inner = reply.later;
            reply = replyLater([inner](std::function<void(Reply)> done) {
                (*inner)([done = std::move(done)](Reply given) {
                    given.contentType = "text/plain; charset=utf-8";
                    done(std::move(given));
                });
            });
        }
        return reply;
    }
    case FaultKind::BrokenBody:
        return Reply{200, "application/json",
                     QByteArrayLiteral("{\"code\":10000,\"message\":\"ok\",\"resultCode\":{\"mo")};
    case FaultKind::ErrorStatus:
        return Reply{fault.status, "text/html; charset=utf-8",
                     QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head><body><h1>%1</h1>"
                                    "<hr><center>nginx</center></body></html>")
                         .arg(fault.status)
                         .toUtf8()};
    // Listed by name and without a default, so that a compiler can warn about a kind added later.
    // handle() sends the last five elsewhere, and faultFor() does not return None.
    case FaultKind::None:
    case FaultKind::Slow:
    case FaultKind::Late:
    case FaultKind::Reset:
    case FaultKind::Truncated:
    case FaultKind::Mistyped:
        break;
    }
    return answer(request);
}

// The handler runs in each of these cases, so its changes to the store are made although the
// client gets a late, lost or spoilt answer.
void StandInServer::spoil(const Fault &fault, const RecordedRequest &request, QHttpServerResponder &&responder) {
    QPointer<StandInServer> self(this);
    // Copied because the answer may come after the fault was replaced or cleared, which would
    // leave the reference dangling.
    const Fault f = fault;
    if (f.kind == FaultKind::Late) {
        // Held before the work starts, since an answer that is ready at once calls back
        // immediately and must find its entry.
        const quint64 id = hold(request, std::move(responder), f.delayMs);
        m_held.at(id)->late = true;
        whenGiven(answer(request), [self, id](Reply given) {
            if (!self)
                return;
            // The entry may be gone by now, through a disconnected client or a timer that ran out
            // first; the answer is then dropped.
            if (const auto it = self->m_held.find(id); it != self->m_held.end())
                it->second->given = std::move(given);
        });
        return;
    }
    auto waiting = std::make_shared<QHttpServerResponder>(std::move(responder));
    QPointer<QTcpSocket> socket = waiting->socket();
    whenGiven(answer(request), [f, waiting, socket, self](Reply given) {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (f.kind == FaultKind::Reset) {
            socket->abort(); // the work is done, the answer lost on the way
            return;
        }
        // Half the bytes are kept, rounded down: 101 become 50. The length header is made from the
        // shortened body, so the HTTP message is whole and only its content is cut.
        if (f.kind == FaultKind::Truncated)
            given.body.truncate(given.body.size() / 2);
        else
            given.body = mistypedBody(given.body, f.mistype);
        writeReply(*waiting, given);
        if (self && self->m_listening)
            self->m_listening->answered(socket);
    });
}

quint64 StandInServer::hold(const RecordedRequest &request, QHttpServerResponder &&responder, qint64 delayMs) {
    // Ids count up and are not reused, so a late timer or signal cannot reach another request's
    // entry.
    const quint64 id = m_nextHeld++;
    auto held = std::make_unique<Held>();
    held->request = request;
    // Read before the next line moves the responder away.
    held->socket = responder.socket();
    held->responder = std::make_unique<QHttpServerResponder>(std::move(responder));
    if (held->socket) {
        // A client that leaves first ends the wait, which also cancels the timer.
        held->onDisconnect =
            connect(held->socket, &QAbstractSocket::disconnected, this, [this, id] { release(id, Release::Forget); });
    }
    QPointer<StandInServer> self(this);
    held->timer = platform::Clock::current().after(delayMs, [self, id] {
        if (self)
            self->release(id, Release::Answer);
    });
    m_held.emplace(id, std::move(held));
    return id;
}

// Ends one wait, whichever of the timer, the disconnect or the destructor comes first. An id that
// is no longer held is ignored, so the others do nothing.
void StandInServer::release(quint64 id, Release how) {
    const auto it = m_held.find(id);
    if (it == m_held.end())
        return;
    // Taken out of the map before anything is written or closed, so a call that comes back here
    // for the same id finds nothing and cannot answer twice.
    const std::unique_ptr<Held> held = std::move(it->second);
    m_held.erase(it);
    QObject::disconnect(held->onDisconnect);
    platform::Clock::current().cancel(held->timer); // ids are unique across clocks
    // The responder writes to the socket it came with; only a live one takes the answer.
    const bool connected = held->socket && held->socket->state() == QAbstractSocket::ConnectedState;
    if (how == Release::Answer && connected && held->late && held->given) {
        writeReply(*held->responder, *held->given);
        if (m_listening)
            m_listening->answered(held->socket);
        logAnswer(logEntry(held->request), held->given->status);
        return;
    }
    // A Slow request is worked out only now, so it sees the store as it is after the wait.
    if (how == Release::Answer && connected && !held->late) {
        respond(std::move(*held->responder), answer(held->request), logEntry(held->request));
        return;
    }
    // Forget and Close both end up here and write nothing. Close also ends the connection if it is
    // still open.
    held->responder.reset();
    if (how == Release::Close && connected)
        held->socket->disconnectFromHost();
}

} // namespace server
