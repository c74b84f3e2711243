// Friends: the friendships the messaging service keeps (one row per side), open friend
// requests, and who came through whose invitation link (roar friends).
#include "server/Area.h"
#include "server/Helpers.h"
#include "server/Routes.h"
#include "server/ServerState.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace server {

namespace {

const Key kPersonKeys[] = {
    {"nickName", "nick_name"},
    {"pic", "img_path", As::Picture},
    {"pinyin", "pinyin"},
    {"initial", "initial"},
    {"mobile", "mobile"},
    {"accountId", "account_id"},
    {"status", "status"},
};

// A number shown to others keeps all but its fourth to seventh characters.
QString masked(QString mobile) {
    for (qsizetype i = 3; i < 7 && i < mobile.size(); ++i)
        mobile[i] = QLatin1Char('*');
    return mobile;
}

QString now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

// The person columns of `u` (users) with its pinyin; `status` is supplied by the caller.
QString personColumns() {
    return QStringLiteral("u.nick_name, u.img_path, u.mobile, u.account_id,"
                          " COALESCE(p.pinyin, LOWER(u.nick_name)) AS pinyin,"
                          " UPPER(SUBSTR(COALESCE(p.pinyin, u.nick_name), 1, 1)) AS initial");
}

Reply maskedPage(Call &call, const QString &sql, const QVariantList &args) {
    const RowsOrRefusal rows = pagedSelect(call, sql, args);
    if (const Reply *refused = std::get_if<Reply>(&rows))
        return *refused;
    QList<Database::Row> list = std::get<QList<Database::Row>>(rows);
    for (Database::Row &row : list)
        row.insert(QStringLiteral("mobile"), masked(row.value(QStringLiteral("mobile")).toString()));
    return success(rowsJson(call, list, kPersonKeys));
}

Reply partners(Call &call) {
    return maskedPage(call,
                      QStringLiteral("SELECT ") + personColumns() +
                          QStringLiteral(", 2 AS status FROM friendships f JOIN users u ON u.id = f.friend_id"
                                         " LEFT JOIN friend_pinyin p ON p.user_id = u.id"
                                         " WHERE f.user_id = ? ORDER BY pinyin, u.id"),
                      {call.userId});
}

// 2 once friends, 1 while a request between the two is open, else 0.
Reply roaringFriends(Call &call) {
    return maskedPage(
        call,
        QStringLiteral("SELECT ") + personColumns() +
            QStringLiteral(", CASE WHEN EXISTS (SELECT 1 FROM friendships f WHERE f.user_id = i.inviter_id"
                           " AND f.friend_id = u.id) THEN 2 WHEN EXISTS (SELECT 1 FROM friend_requests r"
                           " WHERE r.from_id IN (i.inviter_id, u.id) AND r.to_id IN (i.inviter_id, u.id))"
                           " THEN 1 ELSE 0 END AS status FROM invitations i JOIN users u ON u.id = i.invitee_id"
                           " LEFT JOIN friend_pinyin p ON p.user_id = u.id"
                           " WHERE i.inviter_id = ? ORDER BY i.add_time DESC, u.id"),
        {call.userId});
}

std::optional<qint64> accountNamed(Call &call, const QString &accountId) {
    if (accountId.isEmpty())
        return std::nullopt;
    const auto row = call.db().selectOne(QStringLiteral("SELECT id FROM users WHERE account_id = ?"), {accountId});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("id")).toLongLong();
}

bool areFriends(Call &call, qint64 a, qint64 b) {
    return call.db()
        .selectOne(QStringLiteral("SELECT 1 AS x FROM friendships WHERE user_id = ? AND friend_id = ?"), {a, b})
        .has_value();
}

// The caller comes from the token alone: an "accountId" naming someone else is refused.
std::optional<Reply> foreignAccount(Call &call) {
    const QString named = call.text(QStringLiteral("accountId"));
    if (named.isEmpty())
        return std::nullopt;
    const auto id = accountNamed(call, named);
    if (id && *id == call.userId)
        return std::nullopt;
    return refusal(QStringLiteral("无权操作"));
}

Reply deleteFriend(Call &call) {
    if (auto refused = foreignAccount(call))
        return *refused;
    const auto other = accountNamed(call, call.text(QStringLiteral("memberId")));
    if (!other || !areFriends(call, call.userId, *other))
        return refusal(QStringLiteral("对方不是您的好友"));
    Database &db = call.db();
    const bool done = db.transaction([&] {
        return db.exec(QStringLiteral("DELETE FROM friendships WHERE (user_id = ? AND friend_id = ?)"
                                      " OR (user_id = ? AND friend_id = ?)"),
                       {call.userId, *other, *other, call.userId}) >= 0;
    });
    if (!done)
        return refusal(QStringLiteral("删除失败"));
    return success(QString(), QStringLiteral("删除成功"));
}

Reply addFriend(Call &call) {
    if (auto refused = foreignAccount(call))
        return *refused;
    const auto other = accountNamed(call, call.text(QStringLiteral("memberId")));
    if (!other)
        return refusal(QStringLiteral("用户不存在"));
    if (*other == call.userId)
        return refusal(QStringLiteral("不能添加自己为好友"));
    if (areFriends(call, call.userId, *other))
        return refusal(QStringLiteral("你们已经是好友"));
    const bool open = call.db()
                          .selectOne(QStringLiteral("SELECT 1 AS x FROM friend_requests WHERE from_id = ? AND to_id = ?"),
                                     {call.userId, *other})
                          .has_value();
    if (open)
        return refusal(QStringLiteral("好友请求已发送，请等待对方验证"));
    if (call.db().exec(QStringLiteral("INSERT INTO friend_requests (from_id, to_id, add_time) VALUES (?, ?, ?)"),
                       {call.userId, *other, now()}) < 0)
        return refusal(QStringLiteral("添加失败"));
    return success(QString(), QStringLiteral("请求发送成功"));
}

void addFriendsRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("community/im/user/partner"), Get | Post, Access::Token, partners);
    routes.add(QStringLiteral("community/im/user/roaringfriend"), Get | Post, Access::Token, roaringFriends);
    routes.add(QStringLiteral("community/im/user/delfriend"), Get | Post, Access::Token, deleteFriend);
    routes.add(QStringLiteral("community/im/user/addfriend"), Get | Post, Access::Token, addFriend);
}

} // namespace

Area friendsArea() {
    return Area{
        "friends",
        {
            {"friend_pinyin", "user_id INTEGER PRIMARY KEY REFERENCES users (id), pinyin TEXT NOT NULL"},
            {"friendships", "user_id INTEGER NOT NULL REFERENCES users (id),"
                            " friend_id INTEGER NOT NULL REFERENCES users (id), add_time TEXT NOT NULL DEFAULT '',"
                            " PRIMARY KEY (user_id, friend_id)"},
            {"friend_requests", "id INTEGER PRIMARY KEY, from_id INTEGER NOT NULL REFERENCES users (id),"
                                " to_id INTEGER NOT NULL REFERENCES users (id), add_time TEXT NOT NULL DEFAULT '',"
                                " UNIQUE (from_id, to_id)"},
            {"invitations", "inviter_id INTEGER NOT NULL REFERENCES users (id),"
                            " invitee_id INTEGER NOT NULL REFERENCES users (id), add_time TEXT NOT NULL DEFAULT '',"
                            " PRIMARY KEY (inviter_id, invitee_id)"},
        },
        {},
        addFriendsRoutes,
        nullptr,
    };
}

} // namespace server
