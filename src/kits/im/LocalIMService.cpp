/*
 * Connects the messaging kit to its service over a WebSocket carrying JSON frames. The channel
 * numbers each outgoing frame, keeps its reply in m_pending and matches the answer by that number;
 * a timeout or a lost connection ends the wait with an error. The login service opens the channel,
 * sends the credentials and only then marks it signed in, which request() depends on.
 * LocalIMService creates both and hands them to the kit. Callbacks are taken out of their member
 * before being called, so they run once and may start new work.
 */
#include "kits/im/LocalIMService.h"

#include "platform/foundation/Logging.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"

#include <QDir>
#include <QJsonDocument>
#include <QWebSocket>

namespace kits {

// IMWebSocketChannel

IMWebSocketChannel::IMWebSocketChannel(QObject *parent) : QObject(parent) {}

// Waiting replies are dropped uncalled, as their owners may be going away too. Disconnecting
// before abort() keeps the socket's disconnected() signal from entering lost() on a half-destroyed
// object.
IMWebSocketChannel::~IMWebSocketChannel() {
    m_pending.clear();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

bool IMWebSocketChannel::isConnected() const {
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

// Closes the earlier connection first, which answers its unfinished attempt with false and fails
// its waiting requests. Whichever of connected, error, disconnect or timeout comes first takes
// m_connecting, so done is called once.
void IMWebSocketChannel::connectTo(const QUrl &url, std::function<void(bool)> done) {
    close();
    // close() has just set this; left true, it would keep lost() from reporting a later break.
    m_closing = false;
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_connecting = std::move(done);
    connect(m_socket, &QWebSocket::connected, this, [this] {
        m_connectTimer.reset();
        if (auto done = std::exchange(m_connecting, nullptr))
            done(true);
    });
    connect(m_socket, &QWebSocket::disconnected, this, [this] { lost(); });
    // A refused or unreachable service ends the attempt: it never connected, so no
    // disconnected() would follow.
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError) {
                if (m_connecting)
                    lost();
            });
    connect(m_socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) { received(text); });
    m_connectTimer = std::make_unique<platform::ScopedTimer>();
    m_connectTimer->after(kRequestTimeoutMs, m_life.guard([this] {
        if (m_connecting)
            lost();
    }));
    // Opened last, once the handlers and the timer are in place.
    m_socket->open(url);
}

// A deliberate end: onLost is not called, since the socket's signals are cut before it closes.
// Callers that need a status change must report it themselves.
void IMWebSocketChannel::close() {
    if (!m_socket)
        return;
    m_closing = true;
    m_signedIn = false;
    QWebSocket *socket = std::exchange(m_socket, nullptr);
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();
    if (auto done = std::exchange(m_connecting, nullptr))
        done(false);
    failAll(imError(kIMErrorCutOff, QStringLiteral("closed")));
}

void IMWebSocketChannel::lost() {
    // Remembered before the flag is cleared, because onLost is only for a signed-in connection
    // that breaks. A failed attempt is told through done(false) instead.
    const bool wasOpen = m_signedIn;
    m_signedIn = false;
    if (m_socket) {
        QWebSocket *socket = std::exchange(m_socket, nullptr);
        socket->disconnect(this);
        // lost() can run inside one of this socket's own signals, so the socket must not be
        // deleted on the spot.
        socket->deleteLater();
    }
    if (auto done = std::exchange(m_connecting, nullptr))
        done(false);
    failAll(imError(kIMErrorCutOff, QStringLiteral("connection lost")));
    if (wasOpen && !m_closing && onLost)
        onLost();
}

void IMWebSocketChannel::failAll(const rx::Error &error) {
    // Emptying the map first lets a reply send a new request without disturbing the loop or having
    // that request failed along with the old ones.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto &[id, p] : pending)
        if (p.reply)
            p.reply({}, error);
}

// Needs a signed-in channel. The login frame goes through send() directly, which asks only for a
// connection.
void IMWebSocketChannel::request(const QString &op, const QJsonObject &args, Reply reply) {
    if (!isOpen()) {
        failLater(reply, imError(kIMErrorNotSignedIn, QStringLiteral("not signed in")));
        return;
    }
    send(op, args, std::move(reply));
}

// Checks a line that looks connected but may be dead. One ping runs at a time, and any outcome but
// a timeout leaves the connection alone: even a refusal shows that the service answers.
void IMWebSocketChannel::probe(qint64 timeoutMs) {
    if (!isOpen() || m_probing)
        return;
    m_probing = true;
    send(QStringLiteral("ping"), {}, m_life.guard([this](const QJsonObject &, const rx::Error &e) {
        m_probing = false;
        if (e.code != kIMErrorTimedOut || !m_socket)
            return;
        qCDebug(lcKits) << "im: the service did not answer a ping; the line is taken as cut";
        m_socket->abort();
        // Fails the other waiting requests now rather than letting each run to its own timeout.
        lost();
    }),
         timeoutMs);
}

void IMWebSocketChannel::send(const QString &op, const QJsonObject &args, Reply reply, qint64 timeoutMs) {
    if (!isConnected()) {
        failLater(reply, imError(kIMErrorCutOff, QStringLiteral("no connection")));
        return;
    }
    const qint64 id = m_nextId++;
    QJsonObject frame = args;
    // Written after args are copied, so "id" and "op" in args are overwritten and cannot break the
    // matching.
    frame.insert(QStringLiteral("id"), id);
    frame.insert(QStringLiteral("op"), op);
    Pending pending{std::move(reply), std::make_unique<platform::ScopedTimer>(), nullptr};
    if (op == QLatin1String("message.send")) {
        pending.probe = std::make_unique<platform::ScopedTimer>();
        // An unanswered message triggers a ping, so a dead line is noticed through the ping's own
        // timeout.
        pending.probe->after(kSendProbeMs, m_life.guard([this] { probe(kSendPingTimeoutMs); }));
    }
    pending.timer->after(timeoutMs, m_life.guard([this, id] {
        auto it = m_pending.find(id);
        if (it == m_pending.end())
            return;
        // The entry owns the timer that is calling, so the reply is moved to a local before the
        // erase and nothing of the entry is used after it.
        Reply r = std::move(it->second.reply);
        m_pending.erase(it);
        if (r)
            r({}, imError(kIMErrorTimedOut, QStringLiteral("no answer")));
    }));
    // Registered before the frame is sent, so an answer always has an entry to find.
    m_pending.emplace(id, std::move(pending));
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

// A frame with "event" is news from the service; any other is an answer whose "re" repeats the id
// given by send(). Late answers are dropped unless they confirm a message, as below.
void IMWebSocketChannel::received(const QString &text) {
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    if (frame.contains(QStringLiteral("event"))) {
        deliverEvent(frame);
        return;
    }
    const qint64 id = qint64(frame.value(QStringLiteral("re")).toDouble());
    auto it = m_pending.find(id);
    if (it == m_pending.end()) {
        // An answer to a send that had timed out: the message went through after all.
        if (frame.value(QStringLiteral("ok")).toBool() && frame.contains(QStringLiteral("clientId"))) {
            QJsonObject late = frame;
            late.insert(QStringLiteral("event"), QStringLiteral("message.sent"));
            deliverEvent(late);
        }
        return;
    }
    Reply reply = std::move(it->second.reply);
    m_pending.erase(it);
    if (!reply)
        return;
    // Success passes the whole frame on. A refusal without a code, such as {"re":7,"ok":false},
    // arrives as code 400 with an empty message.
    if (frame.value(QStringLiteral("ok")).toBool())
        reply(frame, rx::Error{});
    else
        reply({}, imError(frame.value(QStringLiteral("code")).toInt(400),
                          frame.value(QStringLiteral("message")).toString()));
}

// LocalIMLoginService

LocalIMLoginService::LocalIMLoginService(IMWebSocketChannel &channel) : m_channel(channel) {
    m_channel.onLost = m_life.guard([this] {
        qCDebug(lcKits) << "im: the connection was lost";
        reportConnectionStatus(kIMStatusNoConnection);
    });
}

// A configured address wins. Otherwise it is derived from the probe host: https turns into wss,
// anything else into ws, with host and port kept and the path replaced by /im/.
QUrl LocalIMLoginService::serviceAddress() {
    const platform::Settings &settings = platform::Settings::instance();
    const QString address = settings.value(QStringLiteral("messaging/address"));
    if (!address.isEmpty())
        return QUrl(address);
    QUrl url(settings.value(QStringLiteral("hosts/probe")));
    url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setPath(QStringLiteral("/im/"));
    return url;
}

bool LocalIMLoginService::preLogin(const QString &personId) {
    return !personId.isEmpty();
}

// Reports the status before the completion, so the completion already sees the new state. A
// failure forgets the person, so the shortcut in asyncLogin() cannot match a stale id.
void LocalIMLoginService::finish(const rx::Error &error) {
    if (error.code == 0) {
        qCDebug(lcKits) << "im: signed in";
        reportConnectionStatus(kIMStatusLoginCompleted);
    } else {
        qCDebug(lcKits) << "im: sign-in failed with code" << error.code;
        m_person.clear();
        reportConnectionStatus(kIMStatusNoConnection);
    }
    if (auto pending = std::exchange(m_pending, nullptr))
        pending(error);
}

void LocalIMLoginService::asyncLogin(std::function<void(const rx::Error &)> completion) {
    // The earlier caller gets an error now, since its completion is about to be replaced.
    if (auto earlier = std::exchange(m_pending, nullptr))
        earlier(imError(kIMErrorCutOff, QStringLiteral("a newer sign-in")));
    m_pending = std::move(completion);
    reportConnectionStatus(kIMStatusConnecting);
    const IMLoginInfo info = m_provider ? m_provider() : IMLoginInfo{};
    if (!info.success || info.loginId.isEmpty() || info.password.isEmpty()) {
        // Dispatched rather than called directly, so the completion does not run before
        // asyncLogin() has returned.
        platform::dispatchMain(m_life.guard([this] {
            finish({kIMLoginErrorDomain, kIMLoginErrorEmptyCredentials, QStringLiteral("no credentials")});
        }));
        return;
    }
    // The same person on an open channel needs no new connection; a different one goes through
    // connectTo(), which closes the old one.
    if (m_channel.isOpen() && m_person == info.loginId) {
        platform::dispatchMain(m_life.guard([this] { finish(rx::Error{}); }));
        return;
    }
    m_channel.connectTo(serviceAddress(), m_life.guard([this, info](bool connected) {
        if (!connected) {
            finish(imError(kIMErrorCutOff, QStringLiteral("the service cannot be reached")));
            return;
        }
        m_channel.send(QStringLiteral("login"),
                       {{QStringLiteral("account"), info.loginId}, {QStringLiteral("password"), info.password}},
                       m_life.guard([this, info](const QJsonObject &, const rx::Error &e) {
                           if (e.code != 0) {
                               // A refused login must not leave a connected but unauthenticated
                               // socket behind.
                               m_channel.close();
                               finish({kIMLoginErrorDomain, e.code, e.message});
                               return;
                           }
                           m_person = info.loginId;
                           // Set before finish(), so the completion can make requests at once.
                           m_channel.setSignedIn(true);
                           finish(rx::Error{});
                       }));
    }));
}

// The logout frame is sent without waiting for an answer, as the channel closes right after.
// close() does not call onLost, so the status is reported here, and only if someone was signed in.
void LocalIMLoginService::asyncLogout(std::function<void()> completion) {
    const bool wasSignedIn = m_channel.isOpen();
    if (wasSignedIn)
        m_channel.request(QStringLiteral("logout"), {}, nullptr);
    m_channel.close();
    m_person.clear();
    if (wasSignedIn)
        reportConnectionStatus(kIMStatusNoConnection);
    reportLogout();
    platform::dispatchMain(m_life.guard([completion] {
        if (completion)
            completion();
    }));
}

// LocalIMService

void LocalIMService::setEnvironment(int environment) {
    m_environment = environment;
}

// Only builds the path; the directory is not created here.
QString LocalIMService::storeDir() {
    return QDir(platform::Paths::dataDir()).filePath(QStringLiteral("im"));
}

// Starts the kit once; a second call returns an error and leaves the running kit untouched. The
// key only has to be non-empty.
rx::Error LocalIMService::syncInit(const QString &appKey) {
    if (m_kit)
        return imError(kIMStartAlreadyStarted, QStringLiteral("already started"));
    if (appKey.isEmpty()) {
        qCWarning(lcKits) << "im: no application key for environment" << m_environment;
        return imError(kIMStartNoAppKey, QStringLiteral("no application key"));
    }
    auto channel = std::make_unique<IMWebSocketChannel>();
    // The login service keeps a reference to the channel, so it is built before the pointer is
    // moved; the move does not relocate the channel itself. m_login does not own its object and is
    // valid only while the kit holds it.
    auto login = std::make_unique<LocalIMLoginService>(*channel);
    m_login = login.get();
    m_kit = std::make_shared<IMKit>(std::move(login), std::move(channel), storeDir());
    if (m_logEnabled)
        qCDebug(lcKits) << "im: started in environment" << m_environment;
    return {};
}

void LocalIMService::handlePushPayload(const QVariantMap &payload, bool launching, int applicationState) {
    const IMPushResult result = IMPushService::fromPayload(payload, launching, applicationState);
    // A payload that resolves to no conversation class is ignored.
    if (result.conversationClass != IMConversationClass::None)
        pushService().deliver(result);
}

} // namespace kits
