// Messages: sending, reading, the conversation summaries and the history.
#include "server/areas/messaging/MessagingService.h"

#include "server/Database.h"
#include "server/ServerState.h"
#include "server/areas/messaging/MessagingCommon.h"
#include "server/areas/messaging/MessagingStore.h"

#include "platform/foundation/Clock.h"

#include <limits>

namespace server {

// Nothing is pushed until the recipients are known, the message is stored and its client id is
// kept: each refusal returns before deliver, so nobody is told of a message whose sender got an
// error.
MessagingService::Answer MessagingService::messageSend(Session &s, const QJsonObject &args) {
    // A send the client makes again (its answer came late or not at all) names the same
    // client id: it gets the message already taken, delivered once.
    const QString clientId = im::str(args, "clientId").left(64);
    // A send without a client id skips this lookup and is stored as a new message however often it
    // is made.
    if (!clientId.isEmpty()) {
        const auto taken = db(s).selectOne(
            QStringLiteral("SELECT id FROM im_messages WHERE sender = ? AND client_id = ?"), {s.person, clientId});
        if (taken) {
            const qint64 id = taken->value(QStringLiteral("id")).toLongLong();
            return Answer::ok(
                {{QStringLiteral("id"), QString::number(id)},
                 {QStringLiteral("time"), im::messageJson(db(s), id, s.person).value(QStringLiteral("time"))},
                 {QStringLiteral("clientId"), clientId}});
        }
    }
    const QJsonObject conversation = args.value(QStringLiteral("conversation")).toObject();
    const QJsonObject body = args.value(QStringLiteral("body")).toObject();
    // The body is checked before the conversation is looked at, so a type that may not be sent is
    // refused whatever the target.
    if (!im::sendableBody(body))
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    const QString kind = im::str(conversation, "kind");
    QStringList recipients;
    QString target = im::str(conversation, "target");
    bool toDesk = false;
    if (kind == im::kP2P) {
        if (target == s.person || !im::personExists(db(s), target))
            return Answer::refused(kNotFound, QStringLiteral("用户不存在"));
        // The question is whether the receiver blocked the sender. The sender's own black list
        // plays no part, so they can still write to someone they blocked.
        if (im::blocks(db(s), target, s.person))
            return Answer::refused(kRejected, QStringLiteral("消息已发出，但被对方拒收了"));
        recipients << target;
        toDesk =
            bool(db(s).selectOne(QStringLiteral("SELECT 1 AS x FROM im_service_persons WHERE person = ?"), {target}));
    } else if (kind == im::kTribe) {
        const auto tribe = im::liveTribe(db(s), {{QStringLiteral("tribe"), target}});
        if (!tribe || !im::roleIn(db(s), *tribe, s.person))
            return Answer::refused(kForbidden, QStringLiteral("你不是该群成员"));
        // The number liveTribe returned is written back as text, so the stored target has the same
        // spelling messagesHistory builds with QString::number when it searches.
        target = QString::number(*tribe);
        // A member skipped in this loop is missing from the recipients, so they get no push. They
        // still find the message in the history, which goes by membership and join time.
        for (const QString &member : im::membersOf(db(s), *tribe)) {
            if (member == s.person || im::blocks(db(s), member, s.person))
                continue;
            const auto setting = db(s).selectOne(
                QStringLiteral("SELECT receive FROM im_tribe_settings WHERE person = ? AND tribe_id = ?"),
                {member, *tribe});
            // Just a stored 0 silences the tribe. A member without a settings row counts as
            // receiving.
            if (setting && setting->value(QStringLiteral("receive")).toInt() == 0)
                continue; // "屏蔽"
            recipients << member;
        }
    } else {
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    }
    // An empty recipient list is accepted here: a tribe whose other members are all skipped still
    // gets its message stored.
    const qint64 id = im::storeMessage(db(s), kind, s.person, target, body, recipients);
    if (id <= 0)
        return Answer::refused(kBadRequest, QStringLiteral("发送失败"));
    // Without its client id a send made again would be stored twice: a send is only taken
    // with it.
    if (!clientId.isEmpty() &&
        db(s).exec(QStringLiteral("UPDATE im_messages SET client_id = ? WHERE id = ?"), {clientId, id}) != 1)
        return Answer::notStored();
    deliver(s, id, recipients);
    if (toDesk) {
        // The answer comes after a delay, when the session behind s may be gone. State, target and
        // person are therefore taken by value, and the weak pointer tells whether the service
        // itself still exists.
        ServerState *state = s.state;
        const QString person = s.person;
        platform::Clock::current().after(kDeskReplyMs,
                                         [this, state, target, person, life = std::weak_ptr<int>(m_life)] {
                                             if (!life.expired())
                                                 deskAnswer(*state, target, person);
                                         });
    }
    // The time is read back from the stored message, so a send made again later reports the same
    // time as this first answer.
    const QJsonObject stored = im::messageJson(db(s), id, s.person);
    QJsonObject result{{QStringLiteral("id"), QString::number(id)},
                       {QStringLiteral("time"), stored.value(QStringLiteral("time"))}};
    if (!clientId.isEmpty())
        result.insert(QStringLiteral("clientId"), clientId);
    return Answer::ok(result);
}

// Marks incoming messages of one conversation as read. The delivered flag is set along with it, so
// a message read before its ack is not sent again by sendUndelivered.
MessagingService::Answer MessagingService::conversationRead(Session &s, const QJsonObject &args) {
    const QJsonObject conversation = args.value(QStringLiteral("conversation")).toObject();
    const QString kind = im::str(conversation, "kind");
    const QString target = im::str(conversation, "target");
    // A mark sent late (made offline) reads only up to the newest message its reader saw.
    const qint64 given = im::str(args, "upTo").toLongLong();
    // A missing, unreadable, zero or negative upTo becomes the largest qint64, which marks the
    // whole conversation. With upTo 40, message 41 stays unread.
    const qint64 upTo = given > 0 ? given : std::numeric_limits<qint64>::max();
    // Starts as a failure value. Marking zero rows is a success, so reading a conversation with
    // nothing unread still answers ok.
    int marked = -1;
    if (kind == im::kP2P)
        marked = db(s).exec(
            QStringLiteral(
                "UPDATE im_deliveries SET read = 1, delivered = 1 WHERE person = ? AND message_id IN"
                " (SELECT id FROM im_messages WHERE kind = 'p2p' AND sender = ? AND target = ? AND id <= ?)"),
            {s.person, target, s.person, upTo});
    else if (kind == im::kTribe)
        marked = db(s).exec(
            QStringLiteral("UPDATE im_deliveries SET read = 1, delivered = 1 WHERE person = ? AND message_id IN"
                           " (SELECT id FROM im_messages WHERE kind = 'tribe' AND target = ? AND id <= ?)"),
            {s.person, target, upTo});
    else
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    return marked < 0 ? Answer::notStored() : Answer::ok();
}

MessagingService::Answer MessagingService::conversationsSummary(Session &s, const QJsonObject &) {
    return Answer::ok({{QStringLiteral("conversations"), im::conversationsOf(db(s), s.person)}});
}

// Returns one page, oldest message first. To go further back the client passes the id of the
// page's first message as before, which is itself excluded by the "id <" condition.
MessagingService::Answer MessagingService::messagesHistory(Session &s, const QJsonObject &args) {
    const QJsonObject conversation = args.value(QStringLiteral("conversation")).toObject();
    const QString kind = im::str(conversation, "kind");
    const QString target = im::str(conversation, "target");
    // Without a usable before the bound is 2 to the power 62, far above ids counted up from 1, so
    // the page starts at the newest message.
    const qint64 before =
        im::str(args, "before").toLongLong() > 0 ? im::str(args, "before").toLongLong() : (qint64(1) << 62);
    // A missing count gives 20, a count of 0 or less gives 1, and a large one is cut to
    // kHistoryMax.
    const int count = qBound(1, args.value(QStringLiteral("count")).toInt(20), im::kHistoryMax);
    QList<Database::Row> rows;
    if (kind == im::kP2P) {
        // Both directions of the conversation are matched. One row more than asked for is fetched,
        // which shows whether older messages exist without a second count query.
        rows = db(s).select(QStringLiteral("SELECT id FROM im_messages WHERE kind = 'p2p' AND id < ? AND"
                                           " ((sender = ? AND target = ?) OR (sender = ? AND target = ?))"
                                           " ORDER BY id DESC LIMIT ?"),
                            {before, s.person, target, target, s.person, count + 1});
    } else if (kind == im::kTribe) {
        // Membership is checked at the time of reading, so someone who left the tribe can no
        // longer page through it.
        const auto tribe = im::liveTribe(db(s), {{QStringLiteral("tribe"), target}});
        if (!tribe || !im::roleIn(db(s), *tribe, s.person))
            return Answer::refused(kForbidden, QStringLiteral("你不是该群成员"));
        // A member reads what was said since they joined, nothing before.
        rows = db(s).select(
            QStringLiteral("SELECT m.id FROM im_messages m JOIN im_tribe_members t"
                           " ON t.tribe_id = ? AND t.person = ?"
                           " WHERE m.kind = 'tribe' AND m.target = ? AND m.id < ? AND m.created >= t.joined"
                           " ORDER BY m.id DESC LIMIT ?"),
            {*tribe, s.person, QString::number(*tribe), before, count + 1});
    } else {
        return Answer::refused(kBadRequest, QStringLiteral("参数错误"));
    }
    // With count 20 and 21 rows found, more is true and the last row, the oldest because of the
    // descending order, is dropped again.
    const bool more = rows.size() > count;
    if (more)
        rows.removeLast();
    QJsonArray out;
    // The rows came newest first to make the limit keep the latest ones; walking them backwards
    // puts them in reading order.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        out.append(im::messageJson(db(s), it->value(QStringLiteral("id")).toLongLong(), s.person));
    return Answer::ok({{QStringLiteral("messages"), out}, {QStringLiteral("more"), more}});
}

// The message is built anew for each recipient, because messageJson takes the person it is meant
// for. Recipients without a connection are served later by sendUndelivered.
void MessagingService::deliver(Session &s, qint64 messageId, const QStringList &recipients) {
    for (const QString &r : recipients)
        notify(r, im::event(QStringLiteral("message"),
                            {{QStringLiteral("message"), im::messageJson(db(s), messageId, r)}}));
}

// Sending does not change the delivered flag; ack and conversationRead do that. A connection lost
// before the ack therefore gets the same messages at its next sign-in.
void MessagingService::sendUndelivered(Session &s) {
    const auto rows = db(s).select(
        QStringLiteral("SELECT message_id FROM im_deliveries WHERE person = ? AND delivered = 0 ORDER BY message_id"),
        {s.person});
    for (const auto &row : rows)
        send(s, im::event(QStringLiteral("message"),
                          {{QStringLiteral("message"),
                            im::messageJson(db(s), row.value(QStringLiteral("message_id")).toLongLong(), s.person)}}));
}

// Stores and delivers directly instead of going through messageSend, so the desk's reply passes no
// black list check and cannot set off another automatic reply.
void MessagingService::deskAnswer(ServerState &state, const QString &desk, const QString &person) {
    const auto row =
        state.db.selectOne(QStringLiteral("SELECT reply FROM im_service_persons WHERE person = ?"), {desk});
    // A desk that is gone by now and one with an empty reply are treated alike: nothing is sent.
    const QString text = row ? row->value(QStringLiteral("reply")).toString() : QString();
    if (text.isEmpty())
        return;
    // A session object stands in for the desk, which has no connection of its own.
    Session deskSession{nullptr, desk, &state};
    const QJsonObject body{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), text}};
    const qint64 id = im::storeMessage(state.db, im::kP2P, desk, person, body, {person});
    if (id > 0)
        deliver(deskSession, id, {person});
}

} // namespace server
