// Messaging: each account's sign-in to the messaging service (its password is made per
// account, when the account is made or seeded), and the service itself: friendships
// (the friends area's table), requests, remarks, black lists, settings, tribes with members and roles, and messages
// with per-recipient delivery and read marks, served over the WebSocket endpoint "/im/".
#include "server/Area.h"
#include "server/Helpers.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/messaging/MessagingAccounts.h"
#include "server/areas/messaging/MessagingService.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QWebSocket>

namespace server {

namespace {

constexpr int kMaxPhones = 500;

bool addMessagingAccount(ServerState &state, qint64 userId) {
    return state.db.exec(QStringLiteral("INSERT OR IGNORE INTO messaging_accounts (user_id, password) VALUES (?, ?)"),
                         {userId, state.random.hex(12)}) >= 0;
}

// "im/user/getfriends": which of the phone numbers belong to other accounts, and
// whether each is a friend already ("status" "2") or not ("1").
Reply phoneFriends(Call &call) {
    const auto me =
        call.db().selectOne(QStringLiteral("SELECT account_id, mobile FROM users WHERE id = ?"), {call.userId});
    if (!me)
        return sessionInvalid();
    const QString myAccount = me->value(QStringLiteral("account_id")).toString();
    QSet<QString> phones;
    static const QRegularExpression notDigit(QStringLiteral("[^0-9]"));
    for (const QString &phone : call.text(QStringLiteral("memberIds")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Address books write numbers their own way ("+86 (158) 0015 8000"): the digits decide.
        QString digits = QString(phone).remove(notDigit);
        if (digits.size() == 13 && digits.startsWith(QLatin1String("86")))
            digits = digits.mid(2);
        if (isMobile(digits))
            phones.insert(digits);
        if (phones.size() >= kMaxPhones)
            break;
    }
    QJsonArray out;
    QStringList sorted(phones.begin(), phones.end());
    sorted.sort();
    for (const QString &phone : sorted) {
        const auto row = call.db().selectOne(
            QStringLiteral(
                "SELECT account_id, nick_name, img_path FROM users WHERE mobile = ? AND id <> ? AND account_id <> ''"),
            {phone, call.userId});
        if (!row)
            continue;
        const QString account = row->value(QStringLiteral("account_id")).toString();
        const bool friends = areFriends(call.db(), myAccount, account);
        out.append(
            QJsonObject{{QStringLiteral("accountId"), account},
                        {QStringLiteral("mobile"), phone},
                        {QStringLiteral("nickName"), row->value(QStringLiteral("nick_name")).toString()},
                        {QStringLiteral("pic"), call.imageUrl(row->value(QStringLiteral("img_path")).toString())},
                        {QStringLiteral("status"), friends ? QStringLiteral("2") : QStringLiteral("1")}});
    }
    return success(out);
}

void addMessagingRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("community/im/user/getfriends"), Get | Post, Access::Token, phoneFriends);
    routes.addSocket(QStringLiteral("im/"), [](std::unique_ptr<QWebSocket> socket, ServerState &state) {
        state.area<MessagingService>().accept(std::move(socket), state);
    });
    routes.addSocket(QStringLiteral("im"), [](std::unique_ptr<QWebSocket> socket, ServerState &state) {
        state.area<MessagingService>().accept(std::move(socket), state);
    });
}

} // namespace

QString messagingPassword(const Database &db, qint64 userId) {
    const auto row =
        db.selectOne(QStringLiteral("SELECT password FROM messaging_accounts WHERE user_id = ?"), {userId});
    return row ? row->value(QStringLiteral("password")).toString() : QString();
}

void endRelayAccess(ServerState &state, qint64 userId) {
    // The connections close even when the new password cannot be written (a full disk).
    (void)state.db.exec(QStringLiteral("UPDATE messaging_accounts SET password = ? WHERE user_id = ?"),
                        {state.random.hex(12), userId});
    const auto row = state.db.selectOne(QStringLiteral("SELECT account_id FROM users WHERE id = ?"), {userId});
    const QString account = row ? row->value(QStringLiteral("account_id")).toString() : QString();
    if (!account.isEmpty())
        state.area<MessagingService>().dropConnections(account);
}

namespace {
const QString kPair =
    QStringLiteral(" FROM friendships f JOIN users u ON u.id = f.user_id JOIN users v ON v.id = f.friend_id");
} // namespace

bool areFriends(const Database &db, const QString &a, const QString &b) {
    return !a.isEmpty() && !b.isEmpty() &&
           db.selectOne(QStringLiteral("SELECT 1 AS x") + kPair +
                            QStringLiteral(" WHERE u.account_id = ? AND v.account_id = ?"),
                        {a, b});
}

QStringList friendAccounts(const Database &db, const QString &account) {
    QStringList out;
    if (account.isEmpty())
        return out;
    const auto rows = db.select(
        QStringLiteral("SELECT v.account_id AS friend") + kPair +
            QStringLiteral(" WHERE u.account_id = ? AND v.account_id <> '' ORDER BY f.add_time, v.account_id"),
        {account});
    for (const auto &row : rows)
        out << row.value(QStringLiteral("friend")).toString();
    return out;
}

bool makeFriendship(Database &db, const QString &a, const QString &b, qint64 sinceMs) {
    if (a.isEmpty() || b.isEmpty() || a == b)
        return false;
    const QString since = QDateTime::fromMSecsSinceEpoch(sinceMs, Qt::UTC).toString(Qt::ISODate);
    const QString insert =
        QStringLiteral("INSERT OR IGNORE INTO friendships (user_id, friend_id, add_time)"
                       " SELECT u.id, v.id, ? FROM users u, users v WHERE u.account_id = ? AND v.account_id = ?");
    return db.transaction([&] {
        return db.exec(insert, {since, a, b}) >= 0 && db.exec(insert, {since, b, a}) >= 0;
    }) && areFriends(db, a, b);
}

bool endFriendship(Database &db, const QString &a, const QString &b) {
    const QString id = QStringLiteral("(SELECT id FROM users WHERE account_id = ?)");
    return db.transaction([&] {
        return db.exec(QStringLiteral("DELETE FROM friendships WHERE (user_id = %1 AND friend_id = %1)"
                                      " OR (user_id = %1 AND friend_id = %1)")
                           .arg(id),
                       {a, b, b, a}) >= 0 &&
               db.exec(QStringLiteral(
                           "DELETE FROM im_remarks WHERE (person = ? AND friend = ?) OR (person = ? AND friend = ?)"),
                       {a, b, b, a}) >= 0;
    });
}

Area messagingArea() {
    // Persons are account ids ("yunduo10001") or the service's own desks.
    return Area{
        "messaging",
        {
            {"messaging_accounts", "user_id INTEGER PRIMARY KEY REFERENCES users (id), password TEXT NOT NULL"},
            // kind: "service" (customer service) or "feedback"; reply: what the desk answers.
            {"im_service_persons", "person TEXT PRIMARY KEY, nick_name TEXT NOT NULL, avatar TEXT NOT NULL DEFAULT '',"
                                   " kind TEXT NOT NULL, reply TEXT NOT NULL DEFAULT ''"},
            // The name a person gives a friend; the friendships themselves are the friends area's.
            {"im_remarks", "person TEXT NOT NULL, friend TEXT NOT NULL, remark TEXT NOT NULL DEFAULT '',"
                           " PRIMARY KEY (person, friend)"},
            // status: 0 open, 2 accepted, 3 refused.
            {"im_requests",
             "id INTEGER PRIMARY KEY, from_person TEXT NOT NULL, to_person TEXT NOT NULL,"
             " intro TEXT NOT NULL DEFAULT '', status INTEGER NOT NULL DEFAULT 0, created INTEGER NOT NULL"},
            {"im_blacklist", "person TEXT NOT NULL, blocked TEXT NOT NULL, created INTEGER NOT NULL DEFAULT 0,"
                             " PRIMARY KEY (person, blocked)"},
            {"im_person_push",
             "person TEXT NOT NULL, other TEXT NOT NULL, push INTEGER NOT NULL, PRIMARY KEY (person, other)"},
            // type: 0 ordinary, 1 multi-chat.
            {"im_tribes", "id INTEGER PRIMARY KEY, name TEXT NOT NULL DEFAULT '', notice TEXT NOT NULL DEFAULT '',"
                          " type INTEGER NOT NULL CHECK (type IN (0, 1)), dissolved INTEGER NOT NULL DEFAULT 0,"
                          " created INTEGER NOT NULL DEFAULT 0"},
            // role: 1 owner, 2 manager, 3 member.
            {"im_tribe_members", "tribe_id INTEGER NOT NULL REFERENCES im_tribes (id), person TEXT NOT NULL,"
                                 " role INTEGER NOT NULL DEFAULT 3 CHECK (role BETWEEN 1 AND 3),"
                                 " nickname TEXT NOT NULL DEFAULT '', joined INTEGER NOT NULL DEFAULT 0,"
                                 " PRIMARY KEY (tribe_id, person)"},
            // Members the owner removed from an ordinary tribe: they come back only by invitation.
            {"im_tribe_expelled", "tribe_id INTEGER NOT NULL REFERENCES im_tribes (id), person TEXT NOT NULL,"
                                  " PRIMARY KEY (tribe_id, person)"},
            // receive: 0 blocked, 1 received without push, 2 received and pushed.
            {"im_tribe_settings", "person TEXT NOT NULL, tribe_id INTEGER NOT NULL REFERENCES im_tribes (id),"
                                  " receive INTEGER NOT NULL DEFAULT 2, at_flag INTEGER NOT NULL DEFAULT 1,"
                                  " PRIMARY KEY (person, tribe_id)"},
            // kind "p2p" (target a person) or "tribe" (target a tribe id); body: the client's JSON;
            // client_id: the sender's own id of the message, so a send made again is taken once.
            {"im_messages", "id INTEGER PRIMARY KEY, kind TEXT NOT NULL, sender TEXT NOT NULL, target TEXT NOT NULL,"
                            " body TEXT NOT NULL, created INTEGER NOT NULL, client_id TEXT"},
            {"im_deliveries", "message_id INTEGER NOT NULL REFERENCES im_messages (id), person TEXT NOT NULL,"
                              " delivered INTEGER NOT NULL DEFAULT 0, read INTEGER NOT NULL DEFAULT 0,"
                              " PRIMARY KEY (message_id, person)"},
            // status: 0 a notice, 3 an invitation waiting, 1 accepted, 2 ignored.
            {"im_tribe_notices",
             "id INTEGER PRIMARY KEY, person TEXT NOT NULL, tribe_id INTEGER NOT NULL REFERENCES im_tribes (id),"
             " sender TEXT NOT NULL, status INTEGER NOT NULL DEFAULT 0,"
             " description TEXT NOT NULL DEFAULT '', created INTEGER NOT NULL DEFAULT 0"},
        },
        {"CREATE INDEX IF NOT EXISTS im_deliveries_person ON im_deliveries (person, delivered, message_id)",
         "CREATE INDEX IF NOT EXISTS im_messages_target ON im_messages (kind, target, id)",
         "CREATE INDEX IF NOT EXISTS im_messages_client ON im_messages (sender, client_id)",
         "CREATE INDEX IF NOT EXISTS im_tribe_members_person ON im_tribe_members (person)"},
        addMessagingRoutes,
        addMessagingAccount,
    };
}

} // namespace server
