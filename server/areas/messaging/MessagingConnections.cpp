// The WebSocket side of the messaging service: connections, their sign-in deadline,
// frames in and out, the events to a person's connections and the table of operations.
#include "server/areas/messaging/MessagingService.h"

#include "server/Database.h"
#include "server/ServerState.h"
#include "server/areas/account/Sessions.h"
#include "server/areas/messaging/MessagingAccounts.h"
#include "server/areas/messaging/MessagingCommon.h"
#include "server/areas/messaging/MessagingStore.h"

#include "platform/foundation/Clock.h"

#include <QJsonDocument>
#include <QPointer>
#include <QSet>
#include <QWebSocket>

namespace server {

// Keeps the open WebSocket connections and moves JSON frames between them and the operation
// handlers. accept() adds a Session to m_sessions; each text frame goes through frame(), which
// finds its handler in operations() and answers under the request's "id"; a disconnect ends in
// closed(). A connection's Session may be used only while m_sessions holds it, so delayed
// callbacks test for that first. A person may have several connections: events go to each of them,
// and the person is online while one remains. Shutdown cuts each socket's signals before aborting
// it, because closed() would otherwise delete the same Session again.
MessagingService::~MessagingService() {
    // The sockets go before the store: none of their signals may reach this object.
    for (Session *s : std::as_const(m_sessions)) {
        if (s->socket) {
            s->socket->disconnect();
            s->socket->abort();
        }
        delete s;
    }
    m_sessions.clear();
}

// The Session owns the socket, and m_sessions holds the Session as a raw pointer until closed() or
// the destructor deletes it.
void MessagingService::accept(std::unique_ptr<QWebSocket> socket, ServerState &state) {
    auto *session = new Session{std::move(socket), QString(), &state};
    QWebSocket *ws = session->socket.get();
    // Until it signs in, a connection may send no more than a sign-in takes; a longer
    // frame is refused from its header, before its payload is read.
    allowFrames(*ws, state.options.relaySignInFrameBytes);
    m_sessions << session;
    // The handlers capture the raw session pointer, so closed() must disconnect the socket before
    // it deletes the Session.
    QObject::connect(ws, &QWebSocket::textMessageReceived, ws,
                     [this, session](const QString &text) { frame(session, text); });
    QObject::connect(ws, &QWebSocket::binaryMessageReceived, ws,
                     [ws](const QByteArray &) { ws->close(QWebSocketProtocol::CloseCodeDatatypeNotSupported); });
    QObject::connect(ws, &QWebSocket::disconnected, ws, [this, session] { closed(session); });
    // A connection that never signs in is closed: it holds a socket and nothing else.
    QPointer<QWebSocket> guard(ws);
    // The timer is not cancelled by a sign-in; it fires and finds the person filled in. The order
    // of the tests matters: m_sessions may be read only once life shows that the service still
    // exists, and session may be read only once m_sessions is known to hold it.
    platform::Clock::current().after(
        state.options.relaySignInSecs * 1000, [guard, session, this, life = std::weak_ptr<int>(m_life)] {
            if (life.expired() || !guard || !m_sessions.contains(session) || !session->person.isEmpty())
                return;
            guard->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("not signed in"));
        });
}

// Both limits are needed: a message can be split over several frames, so a limit on frames alone
// would let small pieces add up to a long message.
void MessagingService::allowFrames(QWebSocket &socket, qint64 bytes) {
    socket.setMaxAllowedIncomingFrameSize(quint64(bytes));
    socket.setMaxAllowedIncomingMessageSize(quint64(bytes));
}

// Connections that have not signed in carry an empty person, so an empty name must not match them.
bool MessagingService::isOnline(const QString &person) const {
    return std::any_of(m_sessions.begin(), m_sessions.end(),
                       [&](const Session *s) { return !person.isEmpty() && s->person == person; });
}

void MessagingService::dropConnections(const QString &person) {
    for (Session *s : std::as_const(m_sessions))
        if (s->person == person && s->socket)
            s->socket->abort();
}

// A silenced connection stays open and still counts in isOnline(), but frame() ignores what it
// sends and send() drops what is meant for it.
void MessagingService::silenceConnections(const QString &person) {
    for (Session *s : std::as_const(m_sessions))
        if (s->person == person)
            s->silent = true;
}

// Removal from the list comes first and acts as the gate: a second call for the same session finds
// nothing and returns before it reads freed memory.
void MessagingService::closed(Session *session) {
    if (!m_sessions.removeOne(session))
        return;
    // Copied out because the Session is deleted before wentAway() runs, and wentAway() must come
    // after the removal so that isOnline() sees just the connections that remain.
    const QString person = session->person;
    ServerState *state = session->state;
    session->socket->disconnect();
    // This runs inside one of the socket's own signals, so the socket is released from the Session
    // and destroyed later by the event loop rather than together with the Session.
    session->socket.release()->deleteLater();
    delete session;
    wentAway(*state, person);
}

// Friends hear of it when the last connection goes: with two open, closing the first returns here
// because isOnline() is still true.
void MessagingService::wentAway(ServerState &state, const QString &person) {
    if (person.isEmpty() || isOnline(person))
        return;
    for (const QString &other : friendAccounts(state.db, person))
        notify(other, im::event(QStringLiteral("presence"),
                                {{QStringLiteral("person"), person}, {QStringLiteral("online"), false}}));
}

// A Session can have no socket at all, as those made by addContact() and removeContact() do;
// sending to one does nothing.
void MessagingService::send(Session &session, const QJsonObject &frame) {
    if (!session.silent && session.socket && session.socket->isValid())
        session.socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

// Reaches each connection of the person, including the one whose request caused the event. Nothing
// is stored, so a person without a connection misses it.
void MessagingService::notify(const QString &person, const QJsonObject &ev) {
    for (Session *s : std::as_const(m_sessions))
        if (!person.isEmpty() && s->person == person)
            send(*s, ev);
}

// A person named twice gets the event once: for A, B, A it goes to A and then B.
void MessagingService::notifyAll(const QStringList &persons, const QJsonObject &ev) {
    QSet<QString> done;
    for (const QString &p : persons)
        if (!done.contains(p)) {
            done.insert(p);
            notify(p, ev);
        }
}

Database &MessagingService::db(Session &s) const {
    return s.state->db;
}

// Built once, on the first call. A name that is not in this table is answered as a bad request.
const QHash<QString, MessagingService::Op> &MessagingService::operations() {
    static const QHash<QString, Op> ops = {
        {QStringLiteral("login"), &MessagingService::login},
        {QStringLiteral("logout"), &MessagingService::logout},
        {QStringLiteral("ping"), &MessagingService::ping},
        {QStringLiteral("ack"), &MessagingService::ack},
        {QStringLiteral("profile"), &MessagingService::profile},
        {QStringLiteral("contacts.list"), &MessagingService::contactsList},
        {QStringLiteral("contacts.add"), &MessagingService::contactsAdd},
        {QStringLiteral("contacts.remove"), &MessagingService::contactsRemove},
        {QStringLiteral("contacts.requests"), &MessagingService::contactsRequests},
        {QStringLiteral("contacts.answer"), &MessagingService::contactsAnswer},
        {QStringLiteral("remark.set"), &MessagingService::remarkSet},
        {QStringLiteral("blacklist.list"), &MessagingService::blacklistList},
        {QStringLiteral("blacklist.add"), &MessagingService::blacklistAdd},
        {QStringLiteral("blacklist.remove"), &MessagingService::blacklistRemove},
        {QStringLiteral("settings.get"), &MessagingService::settingsGet},
        {QStringLiteral("settings.personPush"), &MessagingService::settingsPersonPush},
        {QStringLiteral("settings.tribe"), &MessagingService::settingsTribe},
        {QStringLiteral("message.send"), &MessagingService::messageSend},
        {QStringLiteral("conversation.read"), &MessagingService::conversationRead},
        {QStringLiteral("conversations"), &MessagingService::conversationsSummary},
        {QStringLiteral("messages.history"), &MessagingService::messagesHistory},
        {QStringLiteral("tribes.list"), &MessagingService::tribesList},
        {QStringLiteral("tribe.get"), &MessagingService::tribeGet},
        {QStringLiteral("tribe.members"), &MessagingService::tribeMembers},
        {QStringLiteral("tribe.create"), &MessagingService::tribeCreate},
        {QStringLiteral("tribe.join"), &MessagingService::tribeJoin},
        {QStringLiteral("tribe.quit"), &MessagingService::tribeQuit},
        {QStringLiteral("tribe.dissolve"), &MessagingService::tribeDissolve},
        {QStringLiteral("tribe.modify"), &MessagingService::tribeModify},
        {QStringLiteral("tribe.nickname"), &MessagingService::tribeNickname},
        {QStringLiteral("tribe.expel"), &MessagingService::tribeExpel},
        {QStringLiteral("tribe.role"), &MessagingService::tribeRole},
        {QStringLiteral("tribe.invite"), &MessagingService::tribeInvite},
        {QStringLiteral("notices.list"), &MessagingService::noticesList},
        {QStringLiteral("notices.process"), &MessagingService::noticesProcess},
        {QStringLiteral("notices.clear"), &MessagingService::noticesClear},
    };
    return ops;
}

// The checks run in a fixed order: silence, the account's sessions, the JSON, the operation's
// name, the sign-in. The handler runs only when all of them pass, so handlers other than login and
// ping can rely on a signed-in person.
void MessagingService::frame(Session *session, const QString &text) {
    if (session->silent)
        return;
    // A connection lasts no longer than its account's sessions.
    if (!session->person.isEmpty() && session->recheckAt <= now()) {
        // Looked up only once recheckAt has passed, not on each frame. Since the check is driven
        // by incoming frames, an idle connection is not closed here when its sessions end.
        const AccountSessions sessions = accountSessions(*session->state, session->userId);
        if (sessions.kind == AccountSessions::Ended) {
            session->socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("session ended"));
            return;
        }
        // A live account is asked about again when liveUntil passes. When the answer is neither
        // Live nor Ended the connection is kept and the question repeated after 60 seconds.
        session->recheckAt = sessions.kind == AccountSessions::Live ? sessions.liveUntil : now().addSecs(60);
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    const QJsonObject request = doc.object();
    const QJsonValue id = request.value(QStringLiteral("id"));
    const QString name = im::str(request, "op");
    // A request without "id" still runs, but gets no answer. The id is sent back unchanged as
    // "re", whatever its JSON type.
    auto reply = [&](const Answer &a) {
        if (id.isUndefined())
            return;
        QJsonObject out = a.result;
        out.insert(QStringLiteral("re"), id);
        out.insert(QStringLiteral("ok"), a.code == 0);
        if (a.code != 0) {
            out.insert(QStringLiteral("code"), a.code);
            out.insert(QStringLiteral("message"), a.message);
        }
        if (m_answerDelayMs <= 0) {
            send(*session, out);
            return;
        }
        // The answer is copied, since frame() has returned by the time this runs, and the
        // connection may have closed in between.
        platform::Clock::current().after(m_answerDelayMs, [this, session, out, life = std::weak_ptr<int>(m_life)] {
            if (!life.expired() && m_sessions.contains(session))
                send(*session, out);
        });
    };
    // Text that does not parse, or is no object, gives an empty request and so no id: reply() then
    // sends nothing. Only an object that has an id but no "op" gets this refusal.
    if (error.error != QJsonParseError::NoError || !doc.isObject() || name.isEmpty()) {
        reply(Answer::refused(kBadRequest, QStringLiteral("参数错误")));
        return;
    }
    const auto op = operations().constFind(name);
    if (op == operations().constEnd()) {
        reply(Answer::refused(kBadRequest, QStringLiteral("参数错误")));
        return;
    }
    if (session->person.isEmpty() && name != QLatin1String("login") && name != QLatin1String("ping")) {
        reply(Answer::refused(kNotSignedIn, QStringLiteral("未登录")));
        return;
    }
    // Read before the handler runs, because login changes the person. A second login on a
    // signed-in connection therefore repeats neither the waiting messages nor the presence event.
    const bool signingIn = session->person.isEmpty() && name == QLatin1String("login");
    const Answer answer = (this->*(op.value()))(*session, request);
    reply(answer);
    if (signingIn && answer.code == 0) {
        allowFrames(*session->socket, session->state->options.relayFrameBytes);
        // What waited for the account arrives after the answer, oldest first.
        sendUndelivered(*session);
        // Sent for each connection that signs in, even when the person was already online through
        // another one.
        for (const QString &other : friendAccounts(db(*session), session->person))
            notify(other, im::event(QStringLiteral("presence"),
                                    {{QStringLiteral("person"), session->person}, {QStringLiteral("online"), true}}));
    }
}

} // namespace server
