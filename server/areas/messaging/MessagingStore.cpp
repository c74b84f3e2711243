// What the messaging service reads from the store and writes to it, over the store
// alone: no connection is told here.
#include "server/areas/messaging/MessagingStore.h"

#include "server/Database.h"
#include "server/areas/messaging/MessagingCommon.h"

#include <QHash>
#include <QJsonDocument>

namespace server::im {

// Turns store rows into the JSON objects the frames carry, and answers the questions the
// operations ask before they act. The builders that take a row id return an empty object when the
// row is missing, while personJson still gives the id it was asked for. Row ids leave as text,
// since a JSON number is a double and loses digits above 2^53. messageJson and conversationsOf
// name the other side of a person-to-person message by the same rule, so a message and its
// conversation carry the same target.
QJsonObject personJson(const Database &db, const QString &person) {
    QJsonObject out{{QStringLiteral("id"), person}};
    // Accounts are tried before desks, so an id found in both tables shows as the account, without
    // "desk". The test for '' keeps an empty id from picking an account row that has none.
    if (const auto user = db.selectOne(
            QStringLiteral("SELECT nick_name, img_path FROM users WHERE account_id = ? AND account_id <> ''"),
            {person})) {
        out.insert(QStringLiteral("nick"), user->value(QStringLiteral("nick_name")).toString());
        const QString path = user->value(QStringLiteral("img_path")).toString();
        if (!path.isEmpty())
            out.insert(QStringLiteral("avatar"), path);
    } else if (const auto desk = db.selectOne(
                   QStringLiteral("SELECT nick_name, avatar, kind FROM im_service_persons WHERE person = ?"),
                   {person})) {
        out.insert(QStringLiteral("nick"), desk->value(QStringLiteral("nick_name")).toString());
        const QString path = desk->value(QStringLiteral("avatar")).toString();
        if (!path.isEmpty())
            out.insert(QStringLiteral("avatar"), path);
        out.insert(QStringLiteral("desk"), desk->value(QStringLiteral("kind")).toString());
    }
    return out;
}

bool personExists(const Database &db, const QString &person) {
    // The account query below does not exclude empty ids, so an empty argument could match an
    // account without one.
    if (person.isEmpty())
        return false;
    return db.selectOne(QStringLiteral("SELECT 1 AS x FROM users WHERE account_id = ?"), {person}) ||
           db.selectOne(QStringLiteral("SELECT 1 AS x FROM im_service_persons WHERE person = ?"), {person});
}

// One direction only: blocks(A, B) says nothing about whether B has A on its list.
bool blocks(const Database &db, const QString &person, const QString &blocked) {
    return bool(db.selectOne(QStringLiteral("SELECT 1 AS x FROM im_blacklist WHERE person = ? AND blocked = ?"),
                             {person, blocked}));
}

// No value means not a member. Callers must test for presence, because 0 would read as false if
// the role itself were tested.
std::optional<int> roleIn(const Database &db, qint64 tribe, const QString &person) {
    const auto row = db.selectOne(QStringLiteral("SELECT role FROM im_tribe_members WHERE tribe_id = ? AND person = ?"),
                                  {tribe, person});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("role")).toInt();
}

// The lowest role number comes first, then the earliest to join; the person id settles equal
// times, so the order stays the same between calls.
QStringList membersOf(const Database &db, qint64 tribe) {
    QStringList out;
    const auto rows = db.select(
        QStringLiteral("SELECT person FROM im_tribe_members WHERE tribe_id = ? ORDER BY role, joined, person"),
        {tribe});
    for (const auto &row : rows)
        out << row.value(QStringLiteral("person")).toString();
    return out;
}

// Does not look at the dissolved flag, so a dissolved tribe is still described. The member count
// reads the whole member list.
QJsonObject tribeJson(const Database &db, qint64 tribe) {
    const auto row = db.selectOne(QStringLiteral("SELECT id, name, notice, type FROM im_tribes WHERE id = ?"), {tribe});
    if (!row)
        return {};
    return {{QStringLiteral("id"), QString::number(tribe)},
            {QStringLiteral("name"), row->value(QStringLiteral("name")).toString()},
            {QStringLiteral("notice"), row->value(QStringLiteral("notice")).toString()},
            {QStringLiteral("type"), row->value(QStringLiteral("type")).toInt()},
            {QStringLiteral("memberCount"), int(membersOf(db, tribe).size())}};
}

std::optional<qint64> liveTribe(const Database &db, const QJsonObject &args) {
    bool ok = false;
    // The id has to arrive as text that is a whole number: "12" passes, while "", "12a" and "-3"
    // give no value before the store is asked.
    const qint64 id = im::str(args, "tribe").toLongLong(&ok);
    if (!ok || id <= 0)
        return std::nullopt;
    if (!db.selectOne(QStringLiteral("SELECT 1 AS x FROM im_tribes WHERE id = ? AND dissolved = 0"), {id}))
        return std::nullopt;
    return id;
}

QJsonObject messageJson(const Database &db, qint64 messageId, const QString &forPerson) {
    const auto row = db.selectOne(
        QStringLiteral("SELECT id, kind, sender, target, body, created FROM im_messages WHERE id = ?"), {messageId});
    if (!row)
        return {};
    const QString kind = row->value(QStringLiteral("kind")).toString();
    const QString sender = row->value(QStringLiteral("sender")).toString();
    QString target = row->value(QStringLiteral("target")).toString();
    // When A writes to B the row holds target B. B gets target A, A keeps target B. A tribe
    // message keeps the tribe as its target for everyone.
    if (kind == im::kP2P && target == forPerson)
        target = sender; // the receiver's conversation is with the sender
    return {{QStringLiteral("id"), QString::number(messageId)},
            {QStringLiteral("conversation"),
             QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("target"), target}}},
            {QStringLiteral("sender"), sender},
            {QStringLiteral("time"), row->value(QStringLiteral("created")).toLongLong()},
            {QStringLiteral("body"),
             QJsonDocument::fromJson(row->value(QStringLiteral("body")).toString().toUtf8()).object()}};
}

QJsonObject noticeJson(const Database &db, qint64 noticeId) {
    // The LEFT JOIN keeps a notice whose tribe row is gone; its "tribeName" is then empty.
    const auto row = db.selectOne(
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

// The sender goes out as a whole personJson object, not a bare id. The status is passed on as
// stored, so answered requests can be read as well.
QJsonObject requestJson(const Database &db, qint64 requestId) {
    const auto row = db.selectOne(
        QStringLiteral("SELECT id, from_person, intro, status, created FROM im_requests WHERE id = ?"), {requestId});
    if (!row)
        return {};
    return {{QStringLiteral("id"), QString::number(requestId)},
            {QStringLiteral("from"), personJson(db, row->value(QStringLiteral("from_person")).toString())},
            {QStringLiteral("intro"), row->value(QStringLiteral("intro")).toString()},
            {QStringLiteral("status"), row->value(QStringLiteral("status")).toInt()},
            {QStringLiteral("time"), row->value(QStringLiteral("created")).toLongLong()}};
}

QJsonArray conversationsOf(const Database &db, const QString &me) {
    // A tribe message counts only if the person sent it or has a delivery row for it, so being a
    // member does not bring in messages sent before joining. ORDER BY m.id matters: the grouping
    // below relies on ascending ids.
    const auto rows =
        db.select(QStringLiteral("SELECT m.id, m.kind, m.sender, m.target FROM im_messages m"
                                 " WHERE (m.kind = 'p2p' AND (m.sender = ? OR m.target = ?))"
                                 "    OR (m.kind = 'tribe' AND (m.sender = ? OR EXISTS (SELECT 1 FROM im_deliveries d"
                                 "        WHERE d.message_id = m.id AND d.person = ?)))"
                                 " ORDER BY m.id"),
                  {me, me, me, me});
    // Loaded once so that the loop needs no query per message. It goes by "read", not by
    // "delivered": a message can have reached the client and still be unread.
    QHash<qint64, int> unreadOf; // message id -> 1 when unread
    for (const auto &row :
         db.select(QStringLiteral("SELECT message_id FROM im_deliveries WHERE person = ? AND read = 0"), {me}))
        unreadOf.insert(row.value(QStringLiteral("message_id")).toLongLong(), 1);
    struct Entry {
        QString kind, target;
        qint64 latest = 0;
        int unread = 0;
    };
    // QHash has no fixed iteration order, so this list remembers the order in which conversations
    // first appear.
    QList<QString> order;
    QHash<QString, Entry> byKey;
    for (const auto &row : rows) {
        const QString kind = row.value(QStringLiteral("kind")).toString();
        const QString sender = row.value(QStringLiteral("sender")).toString();
        QString target = row.value(QStringLiteral("target")).toString();
        if (kind == im::kP2P && target == me)
            target = sender;
        // The kind is part of the key so that a person and a tribe with the same id stay two
        // conversations.
        const QString key = kind + QLatin1Char(':') + target;
        if (!byKey.contains(key)) {
            order << key;
            byKey.insert(key, Entry{kind, target});
        }
        Entry &e = byKey[key];
        const qint64 id = row.value(QStringLiteral("id")).toLongLong();
        // Ids ascend, so the last assignment wins. With 5 from A (unread), 6 to A and 9 from A
        // (unread), the entry for A ends with latest 9 and unread 2.
        e.latest = id;
        e.unread += unreadOf.value(id, 0);
    }
    QJsonArray out;
    for (const QString &key : order) {
        const Entry &e = byKey[key];
        // The order is by each conversation's first message, not its latest. Only the latest
        // message is read in full, one lookup per conversation.
        out.append(QJsonObject{{QStringLiteral("kind"), e.kind},
                               {QStringLiteral("target"), e.target},
                               {QStringLiteral("unread"), e.unread},
                               {QStringLiteral("latest"), messageJson(db, e.latest, me)}});
    }
    return out;
}

// True only when exactly one member row was inserted. An existing member makes OR IGNORE insert
// nothing, which gives false and leaves the old role and join time as they were.
bool addMember(Database &db, qint64 tribe, const QString &person, int role) {
    // Whoever brings them in lifts an earlier removal.
    return db.exec(QStringLiteral("DELETE FROM im_tribe_expelled WHERE tribe_id = ? AND person = ?"),
                   {tribe, person}) >= 0 &&
           db.exec(QStringLiteral(
                       "INSERT OR IGNORE INTO im_tribe_members (tribe_id, person, role, joined) VALUES (?, ?, ?, ?)"),
                   {tribe, person, role, im::nowMs()}) == 1;
}

// The recipients are exactly those the caller passes; the sender gets no delivery row unless
// listed. An empty list stores the message alone.
qint64 storeMessage(Database &d, const QString &kind, const QString &sender, const QString &target,
                    const QJsonObject &body, const QStringList &recipients) {
    qint64 id = -1;
    d.transaction([&] {
        id = d.insert(
            QStringLiteral("INSERT INTO im_messages (kind, sender, target, body, created) VALUES (?, ?, ?, ?, ?)"),
            {kind, sender, target, QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)), im::nowMs()});
        // The delivery rows refer to the message by this id, so nothing more is written without a
        // valid one.
        if (id <= 0)
            return false;
        // Only the message and the person are given, so the delivered and read marks start at the
        // table's defaults.
        for (const QString &r : recipients)
            if (d.exec(QStringLiteral("INSERT INTO im_deliveries (message_id, person) VALUES (?, ?)"), {id, r}) != 1)
                return false;
        return true;
    });
    return id;
}

} // namespace server::im
