/*
 * Answers JSON requests arriving over web sockets and pushes events to the people signed in.
 * accept wraps a socket in a Session kept in m_sessions; frame looks up a request's operation,
 * runs it on that Session and sends the Answer back. A Session is anonymous until login sets its
 * person, and until then just login and ping get through. Changes go to the database before notify
 * tells the people concerned, which finds their connections by walking m_sessions. Delayed work
 * holds a weak pointer to m_life and does nothing once the service is gone.
 */
#include "server/areas/messaging/MessagingService.h"

#include "server/Database.h"
#include "server/OneTimeValues.h"
#include "server/ServerState.h"
#include "server/areas/account/Sessions.h"
#include "server/areas/messaging/MessagingAccounts.h"

#include "platform/foundation/Clock.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QWebSocket>

#include <limits>

Q_LOGGING_CATEGORY(lcMessaging, "yd.server.messaging")

namespace server {

namespace {

// These two texts are stored in im_messages.kind and are also written out literally in the SQL
// below, so a changed value has to change in both places.
const QString kP2P = QStringLiteral("p2p");
const QString kTribe = QStringLiteral("tribe");
// Lower numbers rank higher. membersOf and tribeMembers sort by this column, which puts the owner
// first, then managers, then plain members.
constexpr int kOwner = 1;
constexpr int kManager = 2;
constexpr int kMember = 3;
// Shares the value 3 with kMember but belongs to another column: this one is
// im_tribe_notices.status, that one im_tribe_members.role.
constexpr int kInvitation = 3; // a notice's status while the invitation waits
constexpr int kAccepted = 1;
constexpr int kIgnored = 2;
// Friend requests count their states differently from tribe notices: accepted is 2 here and 1
// there, so the two sets of constants cannot stand in for each other.
constexpr int kRequestOpen = 0;
constexpr int kRequestAccepted = 2;
constexpr int kRequestRefused = 3;
// The largest page messagesHistory returns, whatever count the client asks for.
constexpr int kHistoryMax = 100;

// A missing field and one that is not text both give an empty string. Ids must therefore arrive as
// text: "tribe": 12 reads as empty and is refused by liveTribe, "tribe": "12" works.
QString str(const QJsonObject &o, const char *key) {
    return o.value(QLatin1String(key)).toString();
}

// The created and joined columns written here share this unit, which lets messagesHistory compare
// a message's time with a member's joining time directly.
qint64 nowMs() {
    return now().toMSecsSinceEpoch();
}

// Keeps the order of first appearance and drops empty, repeated and non-text entries: ["a", "",
// "a", 5, "b"] gives a, b. A value that is no array gives an empty list.
QStringList textList(const QJsonValue &value) {
    QStringList out;
    for (const QJsonValue &v : value.toArray())
        if (v.isString() && !v.toString().isEmpty() && !out.contains(v.toString()))
            out << v.toString();
    return out;
}


// The bodies a client may send; notes and system bodies are the kit's own.
bool sendableBody(const QJsonObject &body) {
    // Just the type is compared with this list. The other fields of the body are stored and passed
    // on as the client wrote them.
    static const QStringList kinds = {QStringLiteral("text"), QStringLiteral("image"), QStringLiteral("custom"),
                                      QStringLiteral("voice"), QStringLiteral("location")};
    return kinds.contains(str(body, "type"));
}

// The name goes in last, so it replaces a field called "event" should the caller have put one in.
QJsonObject event(const QString &name, QJsonObject fields = {}) {
    fields.insert(QStringLiteral("event"), name);
    return fields;
}

} // namespace

MessagingService::~MessagingService() {
    // The sockets go before the store: none of their signals may reach this object.
    for (Session *s : std::as_const(m_sessions)) {
        if (s->socket) {
            // Signals are cut before abort, because abort can emit disconnected. That would run
            // closed, which removes the session from the list being walked and deletes it before
            // the delete below.
            s->socket->disconnect();
            s->socket->abort();
        }
        // The socket is owned by the session and goes with it.
        delete s;
    }
    m_sessions.clear();
}

// Takes over the socket. The raw Session pointer is owned through m_sessions and freed in one of
// two places, closed or the destructor. Its person starts empty, which means not signed in.
void MessagingService::accept(std::unique_ptr<QWebSocket> socket, ServerState &state) {
    auto *session = new Session{std::move(socket), QString(), &state};
    QWebSocket *ws = session->socket.get();
    // The limit is enforced by the socket itself, so an oversized message does not reach frame.
    ws->setMaxAllowedIncomingMessageSize(quint64(kMaxFrameBytes));
    m_sessions << session;
    // The socket is also the context object of these connections, so they end when it is destroyed
    // and cannot call in with a session that went with it.
    QObject::connect(ws, &QWebSocket::textMessageReceived, ws,
                     [this, session](const QString &text) { frame(session, text); });
    QObject::connect(ws, &QWebSocket::binaryMessageReceived, ws, [ws](const QByteArray &) {
        ws->close(QWebSocketProtocol::CloseCodeDatatypeNotSupported);
    });
    QObject::connect(ws, &QWebSocket::disconnected, ws, [this, session] { closed(session); });
    // A connection that never signs in is closed: it holds a socket and nothing else.
    QPointer<QWebSocket> guard(ws);
    // The delay runs once per connection. The order of the tests matters: the service must live
    // before m_sessions is touched, and the session must still be listed before its person is
    // read. The guard alone is not enough, since closed frees the session at once but the socket
    // later.
    platform::Clock::current().after(state.options.relaySignInSecs * 1000, [guard, session, this,
                                                                          life = std::weak_ptr<int>(m_life)] {
        if (life.expired() || !guard || !m_sessions.contains(session) || !session->person.isEmpty())
            return;
        guard->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("not signed in"));
    });
}

// One person may hold several connections; a single one is enough. An empty person matches none,
// so connections not signed in do not count as somebody online.
bool MessagingService::isOnline(const QString &person) const {
    return std::any_of(m_sessions.begin(), m_sessions.end(),
                       [&](const Session *s) { return !person.isEmpty() && s->person == person; });
}

void MessagingService::dropConnections(const QString &person) {
    for (Session *s : std::as_const(m_sessions))
        if (s->person == person && s->socket)
            s->socket->abort();
}

// The connection stays open but goes dead in both directions: frame ignores what comes in and send
// drops what would go out. The person still counts as online.
void MessagingService::silenceConnections(const QString &person) {
    for (Session *s : std::as_const(m_sessions))
        if (s->person == person)
            s->silent = true;
}

// Taking the session out of the list comes first and doubles as the check against a second call:
// if it is no longer listed, it was already freed and must not be touched.
void MessagingService::closed(Session *session) {
    if (!m_sessions.removeOne(session))
        return;
    // Person and state are copied out because wentAway needs them after the session is deleted.
    const QString person = session->person;
    ServerState *state = session->state;
    session->socket->disconnect();
    // This runs inside a signal of that very socket, so it must not be destroyed here. It is
    // released from the session, which is then deleted without it, and the event loop removes it
    // later.
    session->socket.release()->deleteLater();
    delete session;
    // Comes after the removal from m_sessions; otherwise isOnline would still find this connection
    // and the friends would hear nothing.
    wentAway(*state, person);
}

// Tells friends that someone is offline once their last connection is gone. With a phone and a
// desktop connected, closing the phone sends nothing. An empty person never signed in, so nobody
// has to be told.
void MessagingService::wentAway(ServerState &state, const QString &person) {
    if (person.isEmpty() || isOnline(person))
        return;
    // The friends are read from the store, and notify passes over those who have no connection.
    for (const QString &other : friendAccounts(state.db, person))
        notify(other, event(QStringLiteral("presence"), {{QStringLiteral("person"), person}, {QStringLiteral("online"), false}}));
}

// Drops the frame without an error when the session is silenced or has no working socket. Callers
// rely on this: sessions made without a socket, as in addContact, can run operations unchanged. A
// dropped chat message keeps its delivery row and is sent at the next sign-in.
void MessagingService::send(Session &session, const QJsonObject &frame) {
    if (!session.silent && session.socket && session.socket->isValid())
        session.socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

// Reaches each connection the person has open, including the one whose request caused the event.
// Someone offline gets nothing, and the event itself is not kept.
void MessagingService::notify(const QString &person, const QJsonObject &ev) {
    for (Session *s : std::as_const(m_sessions))
        if (!person.isEmpty() && s->person == person)
            send(*s, ev);
}

// A name listed twice is told once. The set matters since notify already covers all of a person's
// connections, so a second call would repeat the event on each.
void MessagingService::notifyAll(const QStringList &persons, const QJsonObject &ev) {
    QSet<QString> done;
    for (const QString &p : persons)
        if (!done.contains(p)) {
            done.insert(p);
            notify(p, ev);
        }
}

const QHash<QString, MessagingService::Op> &MessagingService::operations() {
    // Built at the first call and shared afterwards. A method missing from this table cannot be
    // reached by a client, whatever else calls it. The keys are the exact, case-sensitive values
    // of a request's "op".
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

// Takes one request from text to answer: recheck the account, parse, find the operation, check the
// sign-in, run it, reply. Each step may end the request early, and the operations depend on the
// earlier ones having passed.
void MessagingService::frame(Session *session, const QString &text) {
    if (session->silent)
        return;
    // A connection lasts no longer than its account's sessions.
    if (!session->person.isEmpty() && session->recheckAt <= now()) {
        // The account's sessions are asked for only when recheckAt has passed, so most frames of a
        // busy connection cost no extra lookup.
        const AccountSessions sessions = accountSessions(*session->state, session->userId);
        if (sessions.kind == AccountSessions::Ended) {
            // The frame that uncovered the ended session is not answered. Closing the socket then
            // leads to closed, which cleans up and informs the friends.
            session->socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("session ended"));
            return;
        }
        // A live account is asked about again when its known lifetime runs out. In the remaining
        // case, neither live nor ended, the connection is kept and the question put again after 60
        // seconds.
        session->recheckAt = sessions.kind == AccountSessions::Live ? sessions.liveUntil : now().addSecs(60);
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    const QJsonObject request = doc.object();
    // Any JSON value will do as an id; it is handed back untouched in "re" so the client can match
    // the answer to its request.
    const QJsonValue id = request.value(QStringLiteral("id"));
    const QString name = str(request, "op");
    auto reply = [&](const Answer &a) {
        // A request without an id is still carried out, but its outcome is not reported, not even
        // a refusal.
        if (id.isUndefined())
            return;
        QJsonObject out = a.result;
        // These fields go in after the operation's result and win over fields of the same name in
        // it. Code 0 is what marks success.
        out.insert(QStringLiteral("re"), id);
        out.insert(QStringLiteral("ok"), a.code == 0);
        if (a.code != 0) {
            out.insert(QStringLiteral("code"), a.code);
            out.insert(QStringLiteral("message"), a.message);
        }
        // Without a delay the answer goes out before frame continues, which puts it ahead of the
        // waiting messages sent after a sign-in.
        if (m_answerDelayMs <= 0) {
            send(*session, out);
            return;
        }
        // The finished answer is copied into the timer. The session may close meanwhile, so its
        // pointer is looked up in m_sessions before it is used.
        platform::Clock::current().after(m_answerDelayMs, [this, session, out, life = std::weak_ptr<int>(m_life)] {
            if (!life.expired() && m_sessions.contains(session))
                send(*session, out);
        });
    };
    // Text that is no JSON object leaves the request empty, so it has no id and gets no answer. An
    // object with an id but without an op is answered with the refusal.
    if (error.error != QJsonParseError::NoError || !doc.isObject() || name.isEmpty()) {
        reply(Answer::refused(kBadRequest, QStringLiteral("参数错误")));
        return;
    }
    // An unknown name gets the same code and text as a malformed request.
    const auto op = operations().constFind(name);
    if (op == operations().constEnd()) {
        reply(Answer::refused(kBadRequest, QStringLiteral("参数错误")));
        return;
    }
    // Lets the other operations take a non-empty s.person for granted. logout is held back too, as
    // there is nobody to sign out.
    if (session->person.isEmpty() && name != QLatin1String("login") && name != QLatin1String("ping")) {
        reply(Answer::refused(kNotSignedIn, QStringLiteral("未登录")));
        return;
    }
    // Has to be worked out before the operation runs, because login fills in the person and the
    // test would then be false.
    const bool signingIn = session->person.isEmpty() && name == QLatin1String("login");
    // The whole request is passed as the arguments, so "id" and "op" are taken and an operation
    // needs other names for its own fields, such as "notice" in noticesProcess.
    const Answer answer = (this->*(op.value()))(*session, request);
    reply(answer);
    if (signingIn && answer.code == 0) {
        // What waited for the account arrives after the answer, oldest first.
        sendUndelivered(*session);
        // Coming online is announced at each sign-in, even if the person has another connection
        // already. Going offline is announced just for the last one.
        for (const QString &other : friendAccounts(db(*session), session->person))
            notify(other,
                   event(QStringLiteral("presence"),
                         {{QStringLiteral("person"), session->person}, {QStringLiteral("online"), true}}));
    }
}

// Reading the store

Database &MessagingService::db(Session &s) const {
    return s.state->db;
}

// Describes a person as clients see them, looking among the users first and the service persons
// second. For someone in neither table the result holds the id alone, so callers need no special
// case.
QJsonObject MessagingService::personJson(Session &s, const QString &person) const {
    QJsonObject out{{QStringLiteral("id"), person}};
    // The condition on the empty text keeps an empty id from matching users who have no account
    // id.
    if (const auto user = db(s).selectOne(
            QStringLiteral("SELECT nick_name, img_path FROM users WHERE account_id = ? AND account_id <> ''"), {person})) {
        out.insert(QStringLiteral("nick"), user->value(QStringLiteral("nick_name")).toString());
        const QString path = user->value(QStringLiteral("img_path")).toString();
        // The avatar is left out when there is none, so a client tests for the key and not for an
        // empty text.
        if (!path.isEmpty())
            out.insert(QStringLiteral("avatar"), path);
    } else if (const auto desk = db(s).selectOne(
                   QStringLiteral("SELECT nick_name, avatar, kind FROM im_service_persons WHERE person = ?"), {person})) {
        out.insert(QStringLiteral("nick"), desk->value(QStringLiteral("nick_name")).toString());
        const QString path = desk->value(QStringLiteral("avatar")).toString();
        if (!path.isEmpty())
            out.insert(QStringLiteral("avatar"), path);
        // Just service persons carry this field, which is how a client can tell them from ordinary
        // users.
        out.insert(QStringLiteral("desk"), desk->value(QStringLiteral("kind")).toString());
    }
    return out;
}

bool MessagingService::personExists(Session &s, const QString &person) const {
    // Returned early because users may be stored with an empty account id, which an empty name
    // would otherwise match.
    if (person.isEmpty())
        return false;
    return db(s).selectOne(QStringLiteral("SELECT 1 AS x FROM users WHERE account_id = ?"), {person}) ||
           db(s).selectOne(QStringLiteral("SELECT 1 AS x FROM im_service_persons WHERE person = ?"), {person});
}

bool MessagingService::areFriends(Session &s, const QString &a, const QString &b) const {
    // The qualifier picks the free function. Without it the name would resolve to this member,
    // which takes a Session and not a Database.
    return server::areFriends(db(s), a, b);
}

// The direction matters: this asks whether person has blocked the other one. blocks(a, b) can be
// true while blocks(b, a) is false.
bool MessagingService::blocks(Session &s, const QString &person, const QString &blocked) const {
    return bool(
        db(s).selectOne(QStringLiteral("SELECT 1 AS x FROM im_blacklist WHERE person = ? AND blocked = ?"), {person, blocked}));
}

// Serves as membership test and rank in one: no value means not a member. It does not look at
// whether the tribe is dissolved, so callers run liveTribe first.
std::optional<int> MessagingService::roleIn(Session &s, qint64 tribe, const QString &person) const {
    const auto row = db(s).selectOne(QStringLiteral("SELECT role FROM im_tribe_members WHERE tribe_id = ? AND person = ?"),
                                     {tribe, person});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("role")).toInt();
}

// Sorted by rank, then by time of joining, with the person's id settling ties, so the order is the
// same at each call.
QStringList MessagingService::membersOf(Session &s, qint64 tribe) const {
    QStringList out;
    const auto rows = db(s).select(
        QStringLiteral("SELECT person FROM im_tribe_members WHERE tribe_id = ? ORDER BY role, joined, person"), {tribe});
    for (const auto &row : rows)
        out << row.value(QStringLiteral("person")).toString();
    return out;
}

// The member count is taken at the moment of the call, so an event built after addMember already
// includes the newcomer. For an unknown tribe the object is empty, and its type then reads as 0.
QJsonObject MessagingService::tribeJson(Session &s, qint64 tribe) const {
    const auto row = db(s).selectOne(QStringLiteral("SELECT id, name, notice, type FROM im_tribes WHERE id = ?"), {tribe});
    if (!row)
        return {};
    return {{QStringLiteral("id"), QString::number(tribe)},
            {QStringLiteral("name"), row->value(QStringLiteral("name")).toString()},
            {QStringLiteral("notice"), row->value(QStringLiteral("notice")).toString()},
            {QStringLiteral("type"), row->value(QStringLiteral("type")).toInt()},
            {QStringLiteral("memberCount"), int(membersOf(s, tribe).size())}};
}

// Turns the "tribe" argument into an id that can be used: "12" gives 12 if that tribe exists and
// is not dissolved, while "", "abc", "0" and "-3" give nothing without asking the database.
std::optional<qint64> MessagingService::liveTribe(Session &s, const QJsonObject &args) const {
    bool ok = false;
    const qint64 id = str(args, "tribe").toLongLong(&ok);
    if (!ok || id <= 0)
        return std::nullopt;
    if (!db(s).selectOne(QStringLiteral("SELECT 1 AS x FROM im_tribes WHERE id = ? AND dissolved = 0"), {id}))
        return std::nullopt;
    return id;
}

// Gives the message from one person's point of view, which decides the conversation it belongs to.
// An unknown id gives an empty object.
QJsonObject MessagingService::messageJson(Session &s, qint64 messageId, const QString &forPerson) const {
    const auto row = db(s).selectOne(QStringLiteral("SELECT id, kind, sender, target, body, created FROM im_messages WHERE id = ?"),
                                     {messageId});
    if (!row)
        return {};
    const QString kind = row->value(QStringLiteral("kind")).toString();
    const QString sender = row->value(QStringLiteral("sender")).toString();
    QString target = row->value(QStringLiteral("target")).toString();
    // When ann writes to bob, the stored target is bob. For ann the conversation is with bob, as
    // stored; for bob it is turned into ann. Tribe messages keep the tribe as their target for
    // everyone.
    if (kind == kP2P && target == forPerson)
        target = sender; // the receiver's conversation is with the sender
    return {{QStringLiteral("id"), QString::number(messageId)},
            {QStringLiteral("conversation"), QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("target"), target}}},
            {QStringLiteral("sender"), sender},
            {QStringLiteral("time"), row->value(QStringLiteral("created")).toLongLong()},
            {QStringLiteral("body"), QJsonDocument::fromJson(row->value(QStringLiteral("body")).toString().toUtf8()).object()}};
}

QJsonObject MessagingService::noticeJson(Session &s, qint64 noticeId) const {
    // The left join keeps a notice whose tribe row is missing; its tribe name is then empty.
    const auto row = db(s).selectOne(
        QStringLiteral("SELECT n.id, n.tribe_id, n.sender, n.status, n.description, n.created, t.name"
                       " FROM im_tribe_notices n LEFT JOIN im_tribes t ON t.id = n.tribe_id WHERE n.id = ?"),
        {noticeId});
    if (!row)
        return {};
    return {{QStringLiteral("id"), QString::number(noticeId)},
            {QStringLiteral("tribeId"), row->value(QStringLiteral("tribe_id")).toString()},
            {QStringLiteral("tribeName"), row->value(QStringLiteral("name")).toString()},
            {QStringLiteral("sender"), row->value(QStringLiteral("sender")).toString()},
            {QStringLiteral("status"), row->value(QStringLiteral("status")).toInt()},
            {QStringLiteral("description"), row->value(QStringLiteral("description")).toString()},
            {QStringLiteral("time"), row->value(QStringLiteral("created")).toLongLong()}};
}

// The asker is included as a full person object, so the receiver can show name and picture without
// another request. The receiver is not part of the result.
QJsonObject MessagingService::requestJson(Session &s, qint64 requestId) const {
    const auto row = db(s).selectOne(
        QStringLiteral("SELECT id, from_person, intro, status, created FROM im_requests WHERE id = ?"), {requestId});
    if (!row)
        return {};
    return {{QStringLiteral("id"), QString::number(requestId)},
            {QStringLiteral("from"), personJson(s, row->value(QStringLiteral("from_person")).toString())},
            {QStringLiteral("intro"), row->value(QStringLiteral("intro")).toString()},
            {QStringLiteral("status"), row->value(QStringLiteral("status")).toInt()},
            {QStringLiteral("time"), row->value(QStringLiteral("created")).toLongLong()}};
}

// Builds the list by going through this person's messages once, oldest first, and gathering them
// per conversation. The work grows with the number of messages, not of conversations.
QJsonArray MessagingService::conversationsOf(Session &s) const {
    const QString me = s.person;
    // Tribe messages count if the person sent them or has a delivery row. What was said in a tribe
    // while they silenced it therefore does not appear here, though the history shows it.
    const auto rows = db(s).select(
        QStringLiteral("SELECT m.id, m.kind, m.sender, m.target FROM im_messages m"
                       " WHERE (m.kind = 'p2p' AND (m.sender = ? OR m.target = ?))"
                       "    OR (m.kind = 'tribe' AND (m.sender = ? OR EXISTS (SELECT 1 FROM im_deliveries d"
                       "        WHERE d.message_id = m.id AND d.person = ?)))"
                       " ORDER BY m.id"),
        {me, me, me, me});
    QHash<qint64, int> unreadOf; // message id -> 1 when unread
    // The unread ids are loaded in one query up front, so the loop below needs no query per
    // message.
    for (const auto &row : db(s).select(
             QStringLiteral("SELECT message_id FROM im_deliveries WHERE person = ? AND read = 0"), {me}))
        unreadOf.insert(row.value(QStringLiteral("message_id")).toLongLong(), 1);
    struct Entry {
        QString kind, target;
        qint64 latest = 0;
        int unread = 0;
    };
    // A hash has no fixed order, so the keys are kept here as well, in the order of each
    // conversation's first message.
    QList<QString> order;
    QHash<QString, Entry> byKey;
    for (const auto &row : rows) {
        const QString kind = row.value(QStringLiteral("kind")).toString();
        const QString sender = row.value(QStringLiteral("sender")).toString();
        QString target = row.value(QStringLiteral("target")).toString();
        // Messages in both directions must land in one entry, so for incoming ones the other side
        // is the sender.
        if (kind == kP2P && target == me)
            target = sender;
        // The kind is part of the key, which keeps a person called "7" apart from tribe 7: "p2p:7"
        // and "tribe:7".
        const QString key = kind + QLatin1Char(':') + target;
        if (!byKey.contains(key)) {
            order << key;
            byKey.insert(key, Entry{kind, target});
        }
        // The reference is used up before the next pass can insert into the hash, which could move
        // the entries.
        Entry &e = byKey[key];
        const qint64 id = row.value(QStringLiteral("id")).toLongLong();
        // Rows come in rising id order, so the last assignment is the newest message. For ids 4, 7
        // and 9 with 7 and 9 unread, the entry ends with latest 9 and unread 2.
        e.latest = id;
        e.unread += unreadOf.value(id, 0);
    }
    QJsonArray out;
    for (const QString &key : order) {
        const Entry &e = byKey[key];
        // The newest message is turned into JSON once per conversation, after the counting, and
        // not for each message passed on the way.
        out.append(QJsonObject{{QStringLiteral("kind"), e.kind},
                               {QStringLiteral("target"), e.target},
                               {QStringLiteral("unread"), e.unread},
                               {QStringLiteral("latest"), messageJson(s, e.latest, me)}});
    }
    return out;
}

// Writing it

void MessagingService::makeFriends(Session &s, const QString &a, const QString &b) {
    // The time is passed in, so it comes from the same clock and in the same unit as the times
    // written here.
    makeFriendship(db(s), a, b, nowMs());
}

// Returns true just when a new row was added. Someone who is a member already keeps their role and
// joining time and gives false, which callers use to leave out the joined event.
bool MessagingService::addMember(Session &s, qint64 tribe, const QString &person, int role) {
    // Whoever brings them in lifts an earlier removal.
    db(s).exec(QStringLiteral("DELETE FROM im_tribe_expelled WHERE tribe_id = ? AND person = ?"), {tribe, person});
    // The joining time written here also limits the history: messagesHistory shows nothing created
    // before it. Someone who leaves and is brought in again starts from the new time.
    return db(s).exec(QStringLiteral("INSERT OR IGNORE INTO im_tribe_members (tribe_id, person, role, joined) VALUES (?, ?, ?, ?)"),
                      {tribe, person, role, nowMs()}) == 1;
}

// Writes the message and one delivery row per recipient. Those rows are what later drives the
// unread counts, the repeat at sign-in and the acks, so they have to exist before deliver pushes
// anything.
qint64 MessagingService::storeMessage(Session &s, const QString &kind, const QString &sender, const QString &target,
                                      const QJsonObject &body, const QStringList &recipients) {
    Database &d = db(s);
    qint64 id = -1;
    // The lambda returns false at the first row that fails, so a message is not committed with
    // part of its deliveries.
    d.transaction([&] {
        // The body is kept as compact JSON text, which messageJson parses again when the message
        // is read.
        id = d.insert(QStringLiteral("INSERT INTO im_messages (kind, sender, target, body, created) VALUES (?, ?, ?, ?, ?)"),
                      {kind, sender, target, QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)), nowMs()});
        if (id <= 0)
            return false;
        // A delivery row names message and person alone; the later queries look for read = 0 and
        // delivered = 0. With no recipients the message stands without any such row.
        for (const QString &r : recipients)
            if (d.exec(QStringLiteral("INSERT INTO im_deliveries (message_id, person) VALUES (?, ?)"), {id, r}) != 1)
                return false;
        return true;
    });
    return id;
}

// Each recipient needs their own version, since messageJson turns the conversation round for the
// receiver of a p2p message. A push alone does not count as delivered; the client has to ack it.
void MessagingService::deliver(Session &s, qint64 messageId, const QStringList &recipients) {
    for (const QString &r : recipients)
        notify(r, event(QStringLiteral("message"), {{QStringLiteral("message"), messageJson(s, messageId, r)}}));
}

// Writes to the given session alone and not through notify: the person's other connections may
// have these messages already. The rows stay undelivered until ack or conversationRead, so a
// client may see a message twice and can tell by its id.
void MessagingService::sendUndelivered(Session &s) {
    const auto rows = db(s).select(
        QStringLiteral("SELECT message_id FROM im_deliveries WHERE person = ? AND delivered = 0 ORDER BY message_id"),
        {s.person});
    for (const auto &row : rows)
        send(s, event(QStringLiteral("message"),
                      {{QStringLiteral("message"), messageJson(s, row.value(QStringLiteral("message_id")).toLongLong(), s.person)}}));
}

// Runs from a timer some time after the customer wrote, which is why it takes the state and not a
// session. The reply is looked up now, so a text changed in the meantime is the one sent.
void MessagingService::deskAnswer(ServerState &state, const QString &desk, const QString &person) {
    const auto row = state.db.selectOne(QStringLiteral("SELECT reply FROM im_service_persons WHERE person = ?"), {desk});
    const QString text = row ? row->value(QStringLiteral("reply")).toString() : QString();
    if (text.isEmpty())
        return;
    // A session object stands in for the desk, which has no connection of its own.
    Session deskSession{nullptr, desk, &state};
    const QJsonObject body{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), text}};
    // Sent as an ordinary p2p message, so it is counted as unread, kept in the history and
    // repeated at sign-in like any other.
    const qint64 id = storeMessage(deskSession, kP2P, desk, person, body, {person});
    if (id > 0)
        deliver(deskSession, id, {person});
}

// Adds nobody to the tribe: membership follows when the person accepts in noticesProcess. The
// notice is stored before it is pushed, so someone offline finds it through noticesList.
void MessagingService::inviteToTribe(Session &s, qint64 tribe, const QString &person) {
    const QJsonObject t = tribeJson(s, tribe);
    // The text is fixed at this moment and keeps the tribe's name as it is now, whereas noticeJson
    // reads the current name each time.
    const QString description = QStringLiteral("%1邀请你加入群“%2”").arg(s.person, t.value(QStringLiteral("name")).toString());
    const qint64 id = db(s).insert(
        QStringLiteral("INSERT INTO im_tribe_notices (person, tribe_id, sender, status, description, created)"
                       " VALUES (?, ?, ?, ?, ?, ?)"),
        {person, tribe, s.person, kInvitation, description, nowMs()});
    if (id > 0)
        notify(person, event(QStringLiteral("notice"), {{QStringLiteral("notice"), noticeJson(s, id)}}));
}

// Operations: the session

MessagingService::Answer MessagingService::login(Session &s, const QJsonObject &args) {
    // A connection changes accounts only by way of logout; a second login on top of the first is
    // refused before the password is looked at.
    if (!s.person.isEmpty())
        return Answer::refused(kConflict, QStringLiteral("已登录"));
    const QString account = str(args, "account");
    const QString password = str(args, "password");
    // The join demands a messaging account, so a user without one is treated like an unknown name.
    // The password compared is the one kept for messaging.
    const auto row = db(s).selectOne(
        QStringLiteral("SELECT m.password, u.id FROM users u JOIN messaging_accounts m ON m.user_id = u.id"
                       " WHERE u.account_id = ? AND u.account_id <> ''"),
        {account});
    // An unknown account and a wrong password answer alike.
    if (!row || !sameSecret(password, row->value(QStringLiteral("password")).toString()))
        return Answer::refused(kWrongPassword, QStringLiteral("帐号或密码错误"));
    // The sessions it came with all ended unused: so did this password.
    const qint64 userId = row->value(QStringLiteral("id")).toLongLong();
    // Checked after the password, so endRelayAccess runs just for a caller who knew it.
    if (accountSessions(*s.state, userId).kind == AccountSessions::Ended) {
        endRelayAccess(*s.state, userId);
        return Answer::refused(kWrongPassword, QStringLiteral("帐号或密码错误"));
    }
    // Set after the last refusal, because a non-empty person is what the rest of the service takes
    // as signed in.
    s.person = account;
    s.userId = userId;
    qCDebug(lcMessaging) << "signed in";
    // The conversation list shows unread counts and latest messages at once; frame sends the
    // waiting messages themselves after this answer.
    return Answer::ok({{QStringLiteral("person"), personJson(s, account)},
                       {QStringLiteral("conversations"), conversationsOf(s)}});
}

// The exchange empties the person before wentAway runs. Otherwise isOnline would find this same
// connection and the friends would not be told. Afterwards login is possible on it again.
MessagingService::Answer MessagingService::logout(Session &s, const QJsonObject &) {
    // The connection may stay open: its friends hear now that the person left.
    wentAway(*s.state, std::exchange(s.person, QString()));
    return Answer::ok();
}

// Allowed before signing in. For a signed-in connection it still passes the account check in
// frame, so a client that does nothing but ping is closed when its sessions end.
MessagingService::Answer MessagingService::ping(Session &, const QJsonObject &) {
    return Answer::ok();
}

// Confirms that messages arrived, which keeps sendUndelivered from repeating them; they stay
// unread. Several can be confirmed at once.
MessagingService::Answer MessagingService::ack(Session &s, const QJsonObject &args) {
    // The person is part of the condition, so an id of someone else's delivery changes nothing.
    // Unknown or unreadable ids also match no row, and the answer is ok all the same.
    for (const QString &id : textList(args.value(QStringLiteral("ids"))))
        db(s).exec(QStringLiteral("UPDATE im_deliveries SET delivered = 1 WHERE person = ? AND message_id = ?"),
                   {s.person, id.toLongLong()});
    return Answer::ok();
}

MessagingService::Answer MessagingService::profile(Session &s, const QJsonObject &args) {
    const QString person = str(args, "person");
    // Existence is all that is required: people can be looked up without being friends.
    if (!personExists(s, person))
        return Answer::refused(kNotFound, QStringLiteral("用户不存在"));
    return Answer::ok({{QStringLiteral("person"), personJson(s, person)}});
}

// Operations: contacts

MessagingService::Answer MessagingService::contactsList(Session &s, const QJsonObject &) {
    QJsonArray friends;
    for (const QString &other : friendAccounts(db(s), s.person)) {
        // Remarks are kept per owner: this is the name the signed-in person gave the friend, not
        // one the friend chose.
        const auto remark =
            db(s).selectOne(QStringLiteral("SELECT remark FROM im_remarks WHERE person = ? AND friend = ?"), {s.person, other});
        QJsonObject p = personJson(s, other);
        // Put in even when empty, so each friend has the field, unlike the avatar, which may be
        // missing.
        p.insert(QStringLiteral("remark"), remark ? remark->value(QStringLiteral("remark")).toString() : QString());
        p.insert(QStringLiteral("online"), isOnline(other));
        friends.append(p);
    }
    return Answer::ok({{QStringLiteral("friends"), friends}});
}

// Ends in one of three results carried by an ok answer: friends now, request sent, or failed. A
// black list is the exception and gives a refusal with its own text.
MessagingService::Answer MessagingService::contactsAdd(Session &s, const QJsonObject &args) {
    enum { Added = 0, Sent = 1, Failed = 2 };
    const QString person = str(args, "person");
    auto result = [](int r) { return Answer::ok({{QStringLiteral("result"), r}}); };
    // Asking oneself or an unknown person is answered ok with the result Failed, so the client
    // must look at the result and not just at "ok".
    if (person == s.person || !personExists(s, person))
        return result(Failed);
    if (areFriends(s, s.person, person))
        return result(Added);
    // The sender is told, so the page does not say "sent" for what never arrives.
    if (blocks(s, person, s.person))
        return Answer::refused(kRejected, QStringLiteral("对方拒绝了你的好友申请"));
    // A desk needs no consent, so adding one skips the request altogether.
    const bool desk = bool(db(s).selectOne(QStringLiteral("SELECT 1 AS x FROM im_service_persons WHERE person = ?"), {person}));
    // An open request in the other direction means both want it. If bob asked ann and ann now adds
    // bob, they become friends and no second request is created.
    const auto theirs = db(s).selectOne(
        QStringLiteral("SELECT id FROM im_requests WHERE from_person = ? AND to_person = ? AND status = ? ORDER BY id DESC"),
        {person, s.person, kRequestOpen});
    if (desk || theirs) {
        // The other side asked already (or is a desk, which takes everyone): friends now.
        if (theirs)
            db(s).exec(QStringLiteral("UPDATE im_requests SET status = ? WHERE id = ?"),
                       {kRequestAccepted, theirs->value(QStringLiteral("id"))});
        makeFriends(s, s.person, person);
        // Both sides are told, on all their connections, and fetch their lists again; the event
        // carries no details.
        notifyAll({s.person, person}, event(QStringLiteral("contacts.changed")));
        return result(Added);
    }
    QString intro = str(args, "intro").left(200);
    if (intro.isNull())
        intro = QStringLiteral(""); // a request without one has an empty introduction, never NULL
    // A request still waiting is renewed, not doubled: its introduction and time are replaced and
    // the id stays the same. One that was answered does not count, so asking again after a refusal
    // creates a new row.
    const auto mine = db(s).selectOne(
        QStringLiteral("SELECT id FROM im_requests WHERE from_person = ? AND to_person = ? AND status = ?"),
        {s.person, person, kRequestOpen});
    qint64 id = 0;
    if (mine) {
        id = mine->value(QStringLiteral("id")).toLongLong();
        db(s).exec(QStringLiteral("UPDATE im_requests SET intro = ?, created = ? WHERE id = ?"), {intro, nowMs(), id});
    } else {
        id = db(s).insert(QStringLiteral("INSERT INTO im_requests (from_person, to_person, intro, status, created)"
                                         " VALUES (?, ?, ?, ?, ?)"),
                          {s.person, person, intro, kRequestOpen, nowMs()});
    }
    // Reached with an id that is not positive when the insert failed; nobody is notified then.
    if (id <= 0)
        return result(Failed);
    // Also sent for a renewed request. Someone offline finds it later through contactsRequests.
    notify(person, event(QStringLiteral("contacts.request"), {{QStringLiteral("request"), requestJson(s, id)}}));
    return result(Sent);
}

// Ends the friendship for both sides, whoever asks for it, and tells both. People who are not
// friends are refused, so a repeated removal does not succeed twice.
MessagingService::Answer MessagingService::contactsRemove(Session &s, const QJsonObject &args) {
    const QString person = str(args, "person");
    if (!areFriends(s, s.person, person))
        return Answer::refused(kNotFound, QStringLiteral("对方不是你的好友"));
    endFriendship(db(s), s.person, person);
    notifyAll({s.person, person}, event(QStringLiteral("contacts.changed")));
    return Answer::ok();
}

// Lets server code add a contact on someone's behalf without a connection. The temporary session
// has no socket, so nothing is sent to it, while notify still reaches the real connections of both
// people.
int MessagingService::addContact(ServerState &state, const QString &person, const QString &other, QString *refusal) {
    Session as{nullptr, person, &state};
    const Answer answer = contactsAdd(as, {{QStringLiteral("person"), other}});
    // The caller may pass null if the reason does not matter.
    if (refusal)
        *refusal = answer.message;
    // A refused answer carries no result, so the default 2, the value of Failed in contactsAdd, is
    // returned for it.
    return answer.result.value(QStringLiteral("result")).toInt(2);
}

// Works on a session without a socket in the same way as addContact. False means the two were not
// friends.
bool MessagingService::removeContact(ServerState &state, const QString &person, const QString &other) {
    Session as{nullptr, person, &state};
    return contactsRemove(as, {{QStringLiteral("person"), other}}).code == 0;
}

// Lists requests of any status addressed to the person, newest first, so answered ones remain
// visible with their outcome. Requests the person sent are not included.
MessagingService::Answer MessagingService::contactsRequests(Session &s, const QJsonObject &) {
    QJsonArray out;
    const auto rows = db(s).select(QStringLiteral("SELECT id FROM im_requests WHERE to_person = ? ORDER BY id DESC"), {s.person});
    for (const auto &row : rows)
        out.append(requestJson(s, row.value(QStringLiteral("id")).toLongLong()));
    return Answer::ok({{QStringLiteral("requests"), out}});
}

// Works by the asker's id, not by a request number. Just an open request can be answered, so a
// second answer finds nothing and is refused.
MessagingService::Answer MessagingService::contactsAnswer(Session &s, const QJsonObject &args) {
    const QString person = str(args, "person");
    const auto open = db(s).selectOne(
        QStringLiteral("SELECT id FROM im_requests WHERE from_person = ? AND to_person = ? AND status = ? ORDER BY id DESC"),
        {person, s.person, kRequestOpen});
    if (!open)
        return Answer::refused(kNotFound, QStringLiteral("请求不存在"));
    const qint64 id = open->value(QStringLiteral("id")).toLongLong();
    // A missing "accept", or one that is not a boolean, counts as no and refuses the request.
    const bool accept = args.value(QStringLiteral("accept")).toBool();
    db(s).exec(QStringLiteral("UPDATE im_requests SET status = ? WHERE id = ?"), {accept ? kRequestAccepted : kRequestRefused, id});
    // The asker hears of an acceptance through contacts.changed. A refusal is not pushed to them.
    if (accept) {
        makeFriends(s, s.person, person);
        notifyAll({s.person, person}, event(QStringLiteral("contacts.changed")));
    }
    // Goes to the answering person, so their other devices show the new status as well. The
    // request is read again after the update and carries it.
    notify(s.person, event(QStringLiteral("contacts.request"), {{QStringLiteral("request"), requestJson(s, id)}}));
    return Answer::ok({{QStringLiteral("request"), requestJson(s, id)}});
}

MessagingService::Answer MessagingService::remarkSet(Session &s, const QJsonObject &args) {
    const QString person = str(args, "person");
    // Remarks can be set for friends alone, which fits contactsList, the place where they are
    // read.
    if (!areFriends(s, s.person, person))
        return Answer::refused(kNotFound, QStringLiteral("对方不是你的好友"));
    db(s).exec(QStringLiteral("INSERT OR REPLACE INTO im_remarks (person, friend, remark) VALUES (?, ?, ?)"),
               {s.person, person, str(args, "remark").left(64)});
    return Answer::ok();
}

// Sorted by the time of blocking, oldest first, with the id settling ties.
MessagingService::Answer MessagingService::blacklistList(Session &s, const QJsonObject &) {
    QJsonArray out;
    const auto rows = db(s).select(QStringLiteral("SELECT blocked FROM im_blacklist WHERE person = ? ORDER BY created, blocked"),
                                   {s.person});
    for (const auto &row : rows)
        out.append(personJson(s, row.value(QStringLiteral("blocked")).toString()));
    return Answer::ok({{QStringLiteral("persons"), out}});
}

// Blocking needs no friendship and does not end one. From then on messages and friend requests
// from that person are refused by messageSend and contactsAdd.
MessagingService::Answer MessagingService::blacklistAdd(Session &s, const QJsonObject &args) {
    const QString person = str(args, "person");
    if (person == s.person || !personExists(s, person))
        return Answer::refused(kNotFound, QStringLiteral("用户不存在"));
    // Blocking someone again is ignored and answered ok; the first time stays, so their place in
    // the list does not move.
    db(s).exec(QStringLiteral("INSERT OR IGNORE INTO im_blacklist (person, blocked, created) VALUES (?, ?, ?)"),
               {s.person, person, nowMs()});
    return Answer::ok();
}

MessagingService::Answer MessagingService::blacklistRemove(Session &s, const QJsonObject &args) {
    // Zero rows deleted means the person was not on the list, which is reported as a refusal.
    if (db(s).exec(QStringLiteral("DELETE FROM im_blacklist WHERE person = ? AND blocked = ?"), {s.person, str(args, "person")}) != 1)
        return Answer::refused(kNotFound, QStringLiteral("不在黑名单中"));
    return Answer::ok();
}

// Operations: settings

MessagingService::Answer MessagingService::settingsGet(Session &s, const QJsonObject &) {
    // Both objects are keyed by id and hold just what has been set. A person or tribe missing here
    // has no stored choice.
    QJsonObject push, tribes;
    for (const auto &row : db(s).select(QStringLiteral("SELECT other, push FROM im_person_push WHERE person = ?"), {s.person}))
        push.insert(row.value(QStringLiteral("other")).toString(), row.value(QStringLiteral("push")).toInt() != 0);
    for (const auto &row : db(s).select(
             QStringLiteral("SELECT tribe_id, receive, at_flag FROM im_tribe_settings WHERE person = ?"), {s.person}))
        tribes.insert(row.value(QStringLiteral("tribe_id")).toString(),
                      QJsonObject{{QStringLiteral("receive"), row.value(QStringLiteral("receive")).toInt()},
                                  {QStringLiteral("at"), row.value(QStringLiteral("at_flag")).toInt() != 0}});
    return Answer::ok({{QStringLiteral("personPush"), push}, {QStringLiteral("tribes"), tribes}});
}

// Any existing person can be named, friend or not. The setting is stored and returned by
// settingsGet; messageSend does not consult it.
MessagingService::Answer MessagingService::settingsPersonPush(Session &s, const QJsonObject &args) {
    const QString person = str(args, "person");
    if (!personExists(s, person))
        return Answer::refused(kNotFound, QStringLiteral("用户不存在"));
    // A missing "on" reads as false and is stored as 0.
    db(s).exec(QStringLiteral("INSERT OR REPLACE INTO im_person_push (person, other, push) VALUES (?, ?, ?)"),
               {s.person, person, args.value(QStringLiteral("on")).toBool() ? 1 : 0});
    return Answer::ok();
}

// Changes what the request names and leaves the other setting alone, so a client can send
// "receive", "at" or both.
MessagingService::Answer MessagingService::settingsTribe(Session &s, const QJsonObject &args) {
    const auto tribe = liveTribe(s, args);
    if (!tribe || !roleIn(s, *tribe, s.person))
        return Answer::refused(kForbidden, QStringLiteral("你不是该群成员"));
    // Makes sure a row exists, since the updates below would change nothing without one. An
    // existing row keeps its values.
    db(s).exec(QStringLiteral("INSERT OR IGNORE INTO im_tribe_settings (person, tribe_id) VALUES (?, ?)"), {s.person, *tribe});
    if (args.contains(QStringLiteral("receive"))) {
        // A value that is no number becomes -1 and is refused, as is anything outside 0 to 2. The
        // refusal returns before "at" is written.
        const int receive = args.value(QStringLiteral("receive")).toInt(-1);
        if (receive < 0 || receive > 2)
            return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
        // The value 0 makes messageSend leave this member out of the recipients.
        db(s).exec(QStringLiteral("UPDATE im_tribe_settings SET receive = ? WHERE person = ? AND tribe_id = ?"),
                   {receive, s.person, *tribe});
    }
    if (args.contains(QStringLiteral("at")))
        db(s).exec(QStringLiteral("UPDATE im_tribe_settings SET at_flag = ? WHERE person = ? AND tribe_id = ?"),
                   {args.value(QStringLiteral("at")).toBool() ? 1 : 0, s.person, *tribe});
    return Answer::ok();
}

// Operations: messages

MessagingService::Answer MessagingService::messageSend(Session &s, const QJsonObject &args) {
    // A send the client makes again (its answer came late or not at all) names the same
    // client id: it gets the message already taken, delivered once.
    const QString clientId = str(args, "clientId").left(64);
    // The lookup is per sender, so two people may use the same client id without getting each
    // other's message.
    if (!clientId.isEmpty()) {
        const auto taken = db(s).selectOne(
            QStringLiteral("SELECT id FROM im_messages WHERE sender = ? AND client_id = ?"), {s.person, clientId});
        if (taken) {
            const qint64 id = taken->value(QStringLiteral("id")).toLongLong();
            // Answers in the same form as a first send, so the client needs no separate handling.
            // Nothing is stored or pushed on this path.
            return Answer::ok({{QStringLiteral("id"), QString::number(id)},
                               {QStringLiteral("time"), messageJson(s, id, s.person).value(QStringLiteral("time"))},
                               {QStringLiteral("clientId"), clientId}});
        }
    }
    const QJsonObject conversation = args.value(QStringLiteral("conversation")).toObject();
    const QJsonObject body = args.value(QStringLiteral("body")).toObject();
    if (!sendableBody(body))
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    // The kind decides how the target is read: as a person's id for p2p and as a tribe's number in
    // text form for a tribe. Any other kind is refused.
    const QString kind = str(conversation, "kind");
    QStringList recipients;
    QString target = str(conversation, "target");
    bool toDesk = false;
    if (kind == kP2P) {
        // Writing to oneself is refused with the same answer as an unknown person.
        if (target == s.person || !personExists(s, target))
            return Answer::refused(kNotFound, QStringLiteral("用户不存在"));
        // The sender is told of the rejection and the message is not stored, so it appears in
        // neither side's history.
        if (blocks(s, target, s.person))
            return Answer::refused(kRejected, QStringLiteral("消息已发出，但被对方拒收了"));
        recipients << target;
        // Remembered for after the delivery: a desk may answer by itself, an ordinary user does
        // not.
        toDesk = bool(db(s).selectOne(QStringLiteral("SELECT 1 AS x FROM im_service_persons WHERE person = ?"), {target}));
    } else if (kind == kTribe) {
        const auto tribe = liveTribe(s, {{QStringLiteral("tribe"), target}});
        // The sender must be a member right now; having been one earlier is not enough.
        if (!tribe || !roleIn(s, *tribe, s.person))
            return Answer::refused(kForbidden, QStringLiteral("你不是该群成员"));
        // Normalises the number: "007" and "7" name the same tribe, and both are stored as "7",
        // the text the history searches for.
        target = QString::number(*tribe);
        for (const QString &member : membersOf(s, *tribe)) {
            // A member who blocked the sender is passed over without a word. Unlike in a p2p
            // conversation the send goes on for the others.
            if (member == s.person || blocks(s, member, s.person))
                continue;
            const auto setting = db(s).selectOne(
                QStringLiteral("SELECT receive FROM im_tribe_settings WHERE person = ? AND tribe_id = ?"), {member, *tribe});
            // No settings row means the member receives the tribe's messages; a stored 0 leaves
            // them out.
            if (setting && setting->value(QStringLiteral("receive")).toInt() == 0)
                continue; // "屏蔽"
            recipients << member;
        }
    } else {
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    }
    // For a tribe of three where one silenced it, the list holds one name: the message is stored
    // once with one delivery row, and the sender gets none.
    const qint64 id = storeMessage(s, kind, s.person, target, body, recipients);
    if (id <= 0)
        return Answer::refused(kBadRequest, QStringLiteral("发送失败"));
    // Links the stored message to the client's id, which is what the lookup at the top finds when
    // the send is made again.
    if (!clientId.isEmpty())
        db(s).exec(QStringLiteral("UPDATE im_messages SET client_id = ? WHERE id = ?"), {clientId, id});
    deliver(s, id, recipients);
    if (toDesk) {
        ServerState *state = s.state;
        const QString person = s.person;
        // Everything the timer needs is copied, as the session may close before the desk answers.
        // The service is reached through this, so m_life is tested first.
        platform::Clock::current().after(kDeskReplyMs, [this, state, target, person, life = std::weak_ptr<int>(m_life)] {
            if (!life.expired())
                deskAnswer(*state, target, person);
        });
    }
    // Taken from the store, so the time given here matches the one the recipients received.
    const QJsonObject stored = messageJson(s, id, s.person);
    QJsonObject result{{QStringLiteral("id"), QString::number(id)}, {QStringLiteral("time"), stored.value(QStringLiteral("time"))}};
    if (!clientId.isEmpty())
        result.insert(QStringLiteral("clientId"), clientId);
    return Answer::ok(result);
}

// Affects the caller's own delivery rows and nobody else's. The delivered flag goes up together
// with the read flag, so what was read is not sent again at the next sign-in.
MessagingService::Answer MessagingService::conversationRead(Session &s, const QJsonObject &args) {
    const QJsonObject conversation = args.value(QStringLiteral("conversation")).toObject();
    const QString kind = str(conversation, "kind");
    const QString target = str(conversation, "target");
    // A mark sent late (made offline) reads only up to the newest message its reader saw.
    const qint64 given = str(args, "upTo").toLongLong();
    // Text that is missing or no positive number removes the limit and marks everything. With upTo
    // "40", messages 41 and later keep their unread state.
    const qint64 upTo = given > 0 ? given : std::numeric_limits<qint64>::max();
    // For p2p just the incoming direction matters, sender being the other side and target the
    // reader; one's own messages have no delivery row for oneself.
    if (kind == kP2P)
        db(s).exec(QStringLiteral("UPDATE im_deliveries SET read = 1, delivered = 1 WHERE person = ? AND message_id IN"
                                  " (SELECT id FROM im_messages WHERE kind = 'p2p' AND sender = ? AND target = ? AND id <= ?)"),
                   {s.person, target, s.person, upTo});
    else if (kind == kTribe)
        db(s).exec(QStringLiteral("UPDATE im_deliveries SET read = 1, delivered = 1 WHERE person = ? AND message_id IN"
                                  " (SELECT id FROM im_messages WHERE kind = 'tribe' AND target = ? AND id <= ?)"),
                   {s.person, target, upTo});
    else
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    return Answer::ok();
}

MessagingService::Answer MessagingService::conversationsSummary(Session &s, const QJsonObject &) {
    return Answer::ok({{QStringLiteral("conversations"), conversationsOf(s)}});
}

// Pages backwards through one conversation. A client that got messages 81 to 100 asks next with
// before "81" and gets older ones, until more is false.
MessagingService::Answer MessagingService::messagesHistory(Session &s, const QJsonObject &args) {
    const QJsonObject conversation = args.value(QStringLiteral("conversation")).toObject();
    const QString kind = str(conversation, "kind");
    const QString target = str(conversation, "target");
    // The bound is exclusive. Without a positive one it is set so high that the page begins at the
    // newest message.
    const qint64 before = str(args, "before").toLongLong() > 0 ? str(args, "before").toLongLong() : (qint64(1) << 62);
    // Keeps the page between 1 and 100: no count gives 20, 0 gives 1, 500 gives 100.
    const int count = qBound(1, args.value(QStringLiteral("count")).toInt(20), kHistoryMax);
    QList<Database::Row> rows;
    if (kind == kP2P) {
        // A p2p message is stored once with its sender and target, so both orders of the two names
        // have to be matched. The extra row in the limit tells whether there is more.
        rows = db(s).select(QStringLiteral("SELECT id FROM im_messages WHERE kind = 'p2p' AND id < ? AND"
                                           " ((sender = ? AND target = ?) OR (sender = ? AND target = ?))"
                                           " ORDER BY id DESC LIMIT ?"),
                            {before, s.person, target, target, s.person, count + 1});
    } else if (kind == kTribe) {
        // A dissolved tribe counts as gone here, so its messages can no longer be read through
        // this operation.
        const auto tribe = liveTribe(s, {{QStringLiteral("tribe"), target}});
        if (!tribe || !roleIn(s, *tribe, s.person))
            return Answer::refused(kForbidden, QStringLiteral("你不是该群成员"));
        // A member reads what was said since they joined, nothing before.
        rows = db(s).select(QStringLiteral("SELECT m.id FROM im_messages m JOIN im_tribe_members t"
                                           " ON t.tribe_id = ? AND t.person = ?"
                                           " WHERE m.kind = 'tribe' AND m.target = ? AND m.id < ? AND m.created >= t.joined"
                                           " ORDER BY m.id DESC LIMIT ?"),
                            {*tribe, s.person, QString::number(*tribe), before, count + 1});
    } else {
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    }
    // The surplus row is the oldest one fetched and is taken off again, so a page never exceeds
    // count.
    const bool more = rows.size() > count;
    if (more)
        rows.removeLast();
    QJsonArray out;
    // Fetched newest first for the limit's sake, handed out oldest first for reading.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        out.append(messageJson(s, it->value(QStringLiteral("id")).toLongLong(), s.person));
    return Answer::ok({{QStringLiteral("messages"), out}, {QStringLiteral("more"), more}});
}

// Operations: tribes

MessagingService::Answer MessagingService::tribesList(Session &s, const QJsonObject &) {
    QJsonArray out;
    // Dissolved tribes are filtered out in the query itself, since a tribe may be marked dissolved
    // without going through this list's member rows.
    const auto rows = db(s).select(QStringLiteral("SELECT t.id FROM im_tribes t JOIN im_tribe_members m ON m.tribe_id = t.id"
                                                  " WHERE m.person = ? AND t.dissolved = 0 ORDER BY t.id"),
                                   {s.person});
    for (const auto &row : rows)
        out.append(tribeJson(s, row.value(QStringLiteral("id")).toLongLong()));
    return Answer::ok({{QStringLiteral("tribes"), out}});
}

// Does not ask for membership, so someone can look at a tribe before joining it. The list of its
// members is a different matter, see tribeMembers.
MessagingService::Answer MessagingService::tribeGet(Session &s, const QJsonObject &args) {
    const auto tribe = liveTribe(s, args);
    if (!tribe)
        return Answer::refused(kNotFound, QStringLiteral("群不存在"));
    return Answer::ok({{QStringLiteral("tribe"), tribeJson(s, *tribe)}});
}

MessagingService::Answer MessagingService::tribeMembers(Session &s, const QJsonObject &args) {
    const auto tribe = liveTribe(s, args);
    if (!tribe)
        return Answer::refused(kNotFound, QStringLiteral("群不存在"));
    // A tribe that does not exist and one the caller is not in give different codes here, not
    // found and forbidden.
    if (!roleIn(s, *tribe, s.person))
        return Answer::refused(kForbidden, QStringLiteral("你不是该群成员"));
    QJsonArray out;
    const auto rows = db(s).select(QStringLiteral("SELECT person, role, nickname FROM im_tribe_members WHERE tribe_id = ?"
                                                  " ORDER BY role, joined, person"),
                                   {*tribe});
    for (const auto &row : rows) {
        // Each entry is the usual person object with two fields added that hold for this tribe
        // alone.
        QJsonObject p = personJson(s, row.value(QStringLiteral("person")).toString());
        p.insert(QStringLiteral("role"), row.value(QStringLiteral("role")).toInt());
        p.insert(QStringLiteral("nickname"), row.value(QStringLiteral("nickname")).toString());
        out.append(p);
    }
    return Answer::ok({{QStringLiteral("members"), out}});
}

// Type 1 is the multi-chat kind, whose members are brought in directly; type 0 is the ordinary
// kind, which people are invited to or join themselves.
MessagingService::Answer MessagingService::tribeCreate(Session &s, const QJsonObject &args) {
    // The type has to be given: a missing one reads as -1 and is refused instead of falling back
    // to 0.
    const int type = args.value(QStringLiteral("type")).toInt(-1);
    if (type != 0 && type != 1)
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    const qint64 tribe = db(s).insert(QStringLiteral("INSERT INTO im_tribes (name, notice, type, created) VALUES (?, ?, ?, ?)"),
                                      {str(args, "name").left(64), str(args, "notice").left(500), type, nowMs()});
    // The creator becomes owner before anybody else is added, so the tribe has an owner by the
    // time others hear of it.
    if (tribe <= 0 || !addMember(s, tribe, s.person, kOwner))
        return Answer::refused(kBadRequest, QStringLiteral("创建失败"));
    for (const QString &person : textList(args.value(QStringLiteral("members")))) {
        // The creator, unknown people and those who blocked the creator are passed over silently,
        // where tribeInvite refuses the whole request over a black list.
        if (person == s.person || !personExists(s, person) || blocks(s, person, s.person))
            continue;
        if (type == 1) {
            // The event goes to the new member alone, and the tribe is described after they were
            // added. With an owner and two others, the first is told of 2 members and the second
            // of 3.
            if (addMember(s, tribe, person, kMember))
                notify(person, event(QStringLiteral("tribe.joined"), {{QStringLiteral("tribeId"), QString::number(tribe)},
                                                                      {QStringLiteral("person"), person},
                                                                      {QStringLiteral("tribe"), tribeJson(s, tribe)}}));
        } else {
            inviteToTribe(s, tribe, person);
        }
    }
    // Built last, so for type 1 the creator's answer counts those just added. For type 0 the
    // invited are not members yet, and the count is 1.
    return Answer::ok({{QStringLiteral("tribe"), tribeJson(s, tribe)}});
}

// The checks run from the harmless to the final: existing, already in, private, removed. addMember
// comes after them, since it lifts an earlier removal.
MessagingService::Answer MessagingService::tribeJoin(Session &s, const QJsonObject &args) {
    const auto tribe = liveTribe(s, args);
    if (!tribe)
        return Answer::refused(kNotFound, QStringLiteral("群不存在"));
    // Joining twice is answered like a success, without an event to the others.
    if (roleIn(s, *tribe, s.person))
        return Answer::ok({{QStringLiteral("tribe"), tribeJson(s, *tribe)}});
    // A multi-chat tribe is private: its members bring others in; nobody joins by number.
    if (tribeJson(s, *tribe).value(QStringLiteral("type")).toInt() == 1)
        return Answer::refused(kForbidden, QStringLiteral("该群只能通过邀请加入"));
    // Must be asked before addMember, which deletes this very row. Otherwise somebody removed
    // could come back by joining.
    if (db(s).selectOne(QStringLiteral("SELECT 1 AS x FROM im_tribe_expelled WHERE tribe_id = ? AND person = ?"), {*tribe, s.person}))
        return Answer::refused(kForbidden, QStringLiteral("你已被移出该群，只能通过邀请加入"));
    addMember(s, *tribe, s.person, kMember);
    // The members are read after the addition, so the newcomer gets the event too, on all their
    // connections.
    notifyAll(membersOf(s, *tribe), event(QStringLiteral("tribe.joined"), {{QStringLiteral("tribeId"), QString::number(*tribe)},
                                                                          {QStringLiteral("person"), s.person},
                                                                          {QStringLiteral("tribe"), tribeJson(s, *tribe)}}));
    return Answer::ok({{QStringLiteral("tribe"), tribeJson(s, *tribe)}});
}

// Takes the member out and then settles what becomes of the tribe: it is closed when empty, or
// gets a new owner if the owner of a multi-chat tribe left.
MessagingService::Answer MessagingService::tribeQuit(Session &s, const QJsonObject &args) {
    const auto tribe = liveTribe(s, args);
    // For a tribe that is gone the role stays empty, so the single test below covers both that and
    // not being a member.
    const auto role = tribe ? roleIn(s, *tribe, s.person) : std::nullopt;
    if (!role)
        return Answer::refused(kForbidden, QStringLiteral("你不是该群成员"));
    const int type = tribeJson(s, *tribe).value(QStringLiteral("type")).toInt();
    if (*role == kOwner && type == 0)
        return Answer::refused(kForbidden, QStringLiteral("群主不能退出群，请解散该群"));
    // Read before the deletion, so the one who leaves is told as well and their other devices can
    // drop the tribe.
    const QStringList before = membersOf(s, *tribe);
    db(s).exec(QStringLiteral("DELETE FROM im_tribe_members WHERE tribe_id = ? AND person = ?"), {*tribe, s.person});
    const QJsonObject left = event(QStringLiteral("tribe.left"),
                                   {{QStringLiteral("tribeId"), QString::number(*tribe)}, {QStringLiteral("person"), s.person}});
    notifyAll(before, left);
    const QStringList rest = membersOf(s, *tribe);
    if (rest.isEmpty()) {
        // A tribe without members is marked dissolved, and liveTribe no longer accepts it.
        db(s).exec(QStringLiteral("UPDATE im_tribes SET dissolved = 1 WHERE id = ?"), {*tribe});
    } else if (*role == kOwner) {
        // A multi-chat tribe goes on under the member who joined first.
        const auto next = db(s).selectOne(QStringLiteral("SELECT person FROM im_tribe_members WHERE tribe_id = ?"
                                                         " ORDER BY joined, person LIMIT 1"),
                                          {*tribe});
        // There is a row to read, because this branch runs just when members are left. The joining
        // time alone decides: if bob joined before carol, bob takes over.
        const QString heir = next->value(QStringLiteral("person")).toString();
        db(s).exec(QStringLiteral("UPDATE im_tribe_members SET role = ? WHERE tribe_id = ? AND person = ?"), {kOwner, *tribe, heir});
        // Goes to the remaining members, the new owner among them; the one who left has no need of
        // it.
        notifyAll(rest, event(QStringLiteral("tribe.role"), {{QStringLiteral("tribeId"), QString::number(*tribe)},
                                                             {QStringLiteral("person"), heir},
                                                             {QStringLiteral("role"), kOwner}}));
    }
    return Answer::ok();
}

MessagingService::Answer MessagingService::tribeDissolve(Session &s, const QJsonObject &args) {
    const auto tribe = liveTribe(s, args);
    // A non-member has no role, and an empty optional is unequal to kOwner, so they are refused by
    // the same comparison.
    if (!tribe || roleIn(s, *tribe, s.person) != kOwner)
        return Answer::refused(kForbidden, QStringLiteral("只有群主可以解散群"));
    // Collected before the member rows are deleted; afterwards there would be nobody left to tell.
    const QStringList members = membersOf(s, *tribe);
    db(s).transaction([&] {
        // Marking the tribe must change exactly one row, while deleting the members may affect any
        // number. A negative count means failure and makes the whole step fail.
        return db(s).exec(QStringLiteral("UPDATE im_tribes SET dissolved = 1 WHERE id = ?"), {*tribe}) == 1 &&
               db(s).exec(QStringLiteral("DELETE FROM im_tribe_members WHERE tribe_id = ?"), {*tribe}) >= 0;
    });
    notifyAll(members, event(QStringLiteral("tribe.dissolved"), {{QStringLiteral("tribeId"), QString::number(*tribe)}}));
    return Answer::ok();
}

MessagingService::Answer MessagingService::tribeModify(Session &s, const QJsonObject &args) {
    const auto tribe = liveTribe(s, args);
    const auto role = tribe ? roleIn(s, *tribe, s.person) : std::nullopt;
    // An empty role is unequal to both constants, so this also stops a missing tribe. That is why
    // *tribe may be read below.
    if (role != kOwner && role != kManager)
        return Answer::refused(kForbidden, QStringLiteral("只有群主和管理员可以修改群信息"));
    // Collects just the fields that were changed, so the receivers can tell a new name from a new
    // notice.
    QJsonObject changed{{QStringLiteral("tribeId"), QString::number(*tribe)}};
    // A missing name leaves the old one in place, while an empty text is a value and replaces it.
    if (args.value(QStringLiteral("name")).isString()) {
        db(s).exec(QStringLiteral("UPDATE im_tribes SET name = ? WHERE id = ?"), {str(args, "name").left(64), *tribe});
        // Cut to the same length as in the update, so the event shows what was stored.
        changed.insert(QStringLiteral("name"), str(args, "name").left(64));
    }
    if (args.value(QStringLiteral("notice")).isString()) {
        db(s).exec(QStringLiteral("UPDATE im_tribes SET notice = ? WHERE id = ?"), {str(args, "notice").left(500), *tribe});
        changed.insert(QStringLiteral("notice"), str(args, "notice").left(500));
    }
    // Sent even if neither field was given; the event then names the tribe and nothing else. The
    // person who made the change gets it too.
    notifyAll(membersOf(s, *tribe), event(QStringLiteral("tribe.updated"), changed));
    return Answer::ok({{QStringLiteral("tribe"), tribeJson(s, *tribe)}});
}

// The name holds in this tribe alone and is changed by its bearer. No event is sent, so others see
// it when they next load the members.
MessagingService::Answer MessagingService::tribeNickname(Session &s, const QJsonObject &args) {
    const auto tribe = liveTribe(s, args);
    const auto role = tribe ? roleIn(s, *tribe, s.person) : std::nullopt;
    if (!role)
        return Answer::refused(kForbidden, QStringLiteral("你不是该群成员"));
    const QString nickname = str(args, "nickname").left(32);
    db(s).exec(QStringLiteral("UPDATE im_tribe_members SET nickname = ? WHERE tribe_id = ? AND person = ?"),
               {nickname, *tribe, s.person});
    // Has the shape of an entry in tribeMembers, so the client can replace that entry with it.
    QJsonObject member = personJson(s, s.person);
    member.insert(QStringLiteral("role"), *role);
    member.insert(QStringLiteral("nickname"), nickname);
    return Answer::ok({{QStringLiteral("member"), member}});
}

// Managers cannot remove members; this is left to the owner, who cannot remove themselves here.
MessagingService::Answer MessagingService::tribeExpel(Session &s, const QJsonObject &args) {
    const auto tribe = liveTribe(s, args);
    if (!tribe || roleIn(s, *tribe, s.person) != kOwner)
        return Answer::refused(kForbidden, QStringLiteral("只有群主可以移除成员"));
    const QString person = str(args, "person");
    if (person == s.person || !roleIn(s, *tribe, person))
        return Answer::refused(kNotFound, QStringLiteral("该用户不是群成员"));
    // Includes the person being removed, so they learn of it together with the rest.
    const QStringList before = membersOf(s, *tribe);
    db(s).exec(QStringLiteral("DELETE FROM im_tribe_members WHERE tribe_id = ? AND person = ?"), {*tribe, person});
    // This row bars the way back through tribeJoin. addMember deletes it when a member brings the
    // person in again or they accept an invitation.
    db(s).exec(QStringLiteral("INSERT OR IGNORE INTO im_tribe_expelled (tribe_id, person) VALUES (?, ?)"), {*tribe, person});
    notifyAll(before, event(QStringLiteral("tribe.expelled"),
                            {{QStringLiteral("tribeId"), QString::number(*tribe)}, {QStringLiteral("person"), person}}));
    return Answer::ok({{QStringLiteral("person"), person}});
}

MessagingService::Answer MessagingService::tribeRole(Session &s, const QJsonObject &args) {
    const auto tribe = liveTribe(s, args);
    if (!tribe || roleIn(s, *tribe, s.person) != kOwner)
        return Answer::refused(kForbidden, QStringLiteral("只有群主可以设置管理员"));
    // Multi-chat tribes know just owner and members, so there is no role to give.
    if (tribeJson(s, *tribe).value(QStringLiteral("type")).toInt() == 1)
        return Answer::refused(kForbidden, QStringLiteral("讨论组没有管理员"));
    const QString person = str(args, "person");
    const int role = args.value(QStringLiteral("role")).toInt();
    // The owner's role cannot be handed over this way. A missing role reads as 0 and is refused
    // here too.
    if (role != kManager && role != kMember)
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    // With themselves excluded, the owner cannot lower their own role and leave the tribe without
    // one.
    if (person == s.person || !roleIn(s, *tribe, person))
        return Answer::refused(kNotFound, QStringLiteral("该用户不是群成员"));
    db(s).exec(QStringLiteral("UPDATE im_tribe_members SET role = ? WHERE tribe_id = ? AND person = ?"), {role, *tribe, person});
    notifyAll(membersOf(s, *tribe), event(QStringLiteral("tribe.role"), {{QStringLiteral("tribeId"), QString::number(*tribe)},
                                                                        {QStringLiteral("person"), person},
                                                                        {QStringLiteral("role"), role}}));
    return Answer::ok({{QStringLiteral("person"), person}, {QStringLiteral("role"), role}});
}

// Works in two rounds: the first sorts out who can be invited and who refuses, the second acts.
// Nothing is written in the first, so a refusal leaves no half-finished invitation.
MessagingService::Answer MessagingService::tribeInvite(Session &s, const QJsonObject &args) {
    const auto tribe = liveTribe(s, args);
    const auto role = tribe ? roleIn(s, *tribe, s.person) : std::nullopt;
    if (!role)
        return Answer::refused(kForbidden, QStringLiteral("你不是该群成员"));
    const int type = tribeJson(s, *tribe).value(QStringLiteral("type")).toInt();
    // In a multi-chat tribe every member may bring in others; elsewhere it takes an owner or
    // manager.
    if (type != 1 && *role != kOwner && *role != kManager)
        return Answer::refused(kForbidden, QStringLiteral("只有群主和管理员可以邀请"));
    QStringList persons;
    QStringList refusing;
    for (const QString &person : textList(args.value(QStringLiteral("persons")))) {
        // Unknown people and existing members are passed over without an error, so the answer may
        // name fewer persons than were asked for.
        if (!personExists(s, person) || roleIn(s, *tribe, person) || persons.contains(person))
            continue;
        persons << person;
        // The nickname is used for the message, and the account id stands in when there is no
        // nickname field.
        if (blocks(s, person, s.person))
            refusing << personJson(s, person).value(QStringLiteral("nick")).toString(person);
    }
    // An inviter on someone's black list never reaches them: the whole invitation is
    // refused, naming who refuses, before anyone is invited.
    if (!refusing.isEmpty())
        return Answer::refused(kRejected, QStringLiteral("%1拒绝了你的群邀请").arg(refusing.join(QStringLiteral("、"))));
    QJsonArray invited;
    for (const QString &person : persons) {
        if (type == 1) {
            addMember(s, *tribe, person, kMember);
            // Sent once per newcomer to the membership as it stands then. With bob and carol added
            // in turn, bob hears of himself and of carol, carol just of herself.
            notifyAll(membersOf(s, *tribe), event(QStringLiteral("tribe.joined"),
                                                  {{QStringLiteral("tribeId"), QString::number(*tribe)},
                                                   {QStringLiteral("person"), person},
                                                   {QStringLiteral("tribe"), tribeJson(s, *tribe)}}));
        } else {
            inviteToTribe(s, *tribe, person);
        }
        // In an ordinary tribe these people have been invited but are not members yet; the answer
        // does not tell the two cases apart.
        invited.append(personJson(s, person));
    }
    return Answer::ok({{QStringLiteral("persons"), invited}});
}

// Oldest first, the opposite of contactsRequests. Answered invitations stay in the list with their
// new status until they are cleared.
MessagingService::Answer MessagingService::noticesList(Session &s, const QJsonObject &) {
    QJsonArray out;
    const auto rows = db(s).select(QStringLiteral("SELECT id FROM im_tribe_notices WHERE person = ? ORDER BY id"), {s.person});
    for (const auto &row : rows)
        out.append(noticeJson(s, row.value(QStringLiteral("id")).toLongLong()));
    return Answer::ok({{QStringLiteral("notices"), out}});
}

// Answers an invitation once. Accepting adds the person to the tribe before the notice is marked,
// so a notice marked accepted follows an attempt to join.
MessagingService::Answer MessagingService::noticesProcess(Session &s, const QJsonObject &args) {
    const qint64 id = str(args, "notice").toLongLong();
    const int status = args.value(QStringLiteral("status")).toInt();
    // kInvitation is not accepted as an answer, so a notice cannot be put back to waiting.
    if (status != kAccepted && status != kIgnored)
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    // The person is part of the condition: someone else's notice number is answered as if it did
    // not exist.
    const auto row = db(s).selectOne(
        QStringLiteral("SELECT tribe_id, status FROM im_tribe_notices WHERE id = ? AND person = ?"), {id, s.person});
    // Just a waiting invitation can be answered, which keeps an old one from being used again to
    // return to a tribe.
    if (!row || row->value(QStringLiteral("status")).toInt() != kInvitation)
        return Answer::refused(kNotFound, QStringLiteral("邀请不存在"));
    if (status == kAccepted) {
        const auto tribe = liveTribe(s, {{QStringLiteral("tribe"), row->value(QStringLiteral("tribe_id")).toString()}});
        // If the tribe was dissolved meanwhile, this returns before the status is changed. The
        // notice stays waiting and can still be ignored.
        if (!tribe)
            return Answer::refused(kNotFound, QStringLiteral("群不存在"));
        // Someone who became a member by another way gives false here. No event is sent then, but
        // the notice is marked accepted all the same.
        if (addMember(s, *tribe, s.person, kMember))
            notifyAll(membersOf(s, *tribe), event(QStringLiteral("tribe.joined"),
                                                  {{QStringLiteral("tribeId"), QString::number(*tribe)},
                                                   {QStringLiteral("person"), s.person},
                                                   {QStringLiteral("tribe"), tribeJson(s, *tribe)}}));
    }
    db(s).exec(QStringLiteral("UPDATE im_tribe_notices SET status = ? WHERE id = ?"), {status, id});
    const QJsonObject notice = noticeJson(s, id);
    // Lets the person's other devices update the notice. The inviter is not told; on acceptance
    // they hear through tribe.joined if they are a member.
    notify(s.person, event(QStringLiteral("notice"), {{QStringLiteral("notice"), notice}}));
    return Answer::ok({{QStringLiteral("notice"), notice}});
}

// Removes waiting invitations along with the answered ones. A cleared invitation can no longer be
// accepted; a new one has to be sent.
MessagingService::Answer MessagingService::noticesClear(Session &s, const QJsonObject &) {
    db(s).exec(QStringLiteral("DELETE FROM im_tribe_notices WHERE person = ?"), {s.person});
    return Answer::ok();
}

} // namespace server
