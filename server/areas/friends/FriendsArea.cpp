// Friends: the friendships the messaging service keeps (one row per side) and who came
// through whose invitation link (roar friends); friend requests are the messaging
// service's own.
#include "server/Area.h"
#include "server/Helpers.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/messaging/MessagingAccounts.h"
#include "server/areas/messaging/MessagingService.h"

#include "platform/foundation/Pinyin.h"

#include <QJsonArray>
#include <QJsonObject>

#include <variant>

namespace server {

namespace {

const Key kPersonKeys[] = {
    {"nickName", "nick_name"}, {"pic", "img_path", As::Picture}, {"pinyin", "pinyin"}, {"initial", "initial"},
    {"mobile", "mobile"},      {"accountId", "account_id"},      {"status", "status"},
};

// A number shown to others keeps all but its fourth to seventh characters.
QString maskedMobile(QString mobile) {
    for (qsizetype i = 3; i < 7 && i < mobile.size(); ++i)
        mobile[i] = QLatin1Char('*');
    return mobile;
}

// The person columns of `u` (users) with its pinyin; `status` is supplied by the caller.
QString personColumns() {
    return QStringLiteral("u.nick_name, u.img_path, u.mobile, u.account_id,"
                          " COALESCE(p.pinyin, LOWER(u.nick_name)) AS pinyin,"
                          " UPPER(SUBSTR(COALESCE(p.pinyin, u.nick_name), 1, 1)) AS initial");
}

// The pinyin of the people a list is about, spelt from their nicknames as they are now
// (a renamed account sorts by its new name), in the program's own spelling.
void spellPinyin(Call &call, const QString &peopleSql, qint64 userId) {
    for (const Database::Row &row : call.db().select(peopleSql, {userId}))
        // A cache of the names: one not written is spelled again on the next list.
        (void)call.db().exec(
            QStringLiteral("INSERT OR REPLACE INTO friend_pinyin (user_id, pinyin) VALUES (?, ?)"),
            {row.value(QStringLiteral("id")), platform::pinyin(row.value(QStringLiteral("nick_name")).toString())});
}

Reply maskedPage(Call &call, const QString &sql, const QVariantList &args) {
    const RowsOrRefusal rows = pagedSelect(call, sql, args);
    if (const Reply *refused = std::get_if<Reply>(&rows))
        return *refused;
    QList<Database::Row> list = std::get<QList<Database::Row>>(rows);
    for (Database::Row &row : list)
        row.insert(QStringLiteral("mobile"), maskedMobile(row.value(QStringLiteral("mobile")).toString()));
    return success(rowsJson(call, list, kPersonKeys));
}

Reply partners(Call &call) {
    spellPinyin(call,
                QStringLiteral("SELECT u.id, u.nick_name FROM friendships f JOIN users u ON u.id = f.friend_id"
                               " WHERE f.user_id = ?"),
                call.userId);
    return maskedPage(call,
                      QStringLiteral("SELECT ") + personColumns() +
                          QStringLiteral(", 2 AS status FROM friendships f JOIN users u ON u.id = f.friend_id"
                                         " LEFT JOIN friend_pinyin p ON p.user_id = u.id"
                                         " WHERE f.user_id = ? ORDER BY pinyin, u.id"),
                      {call.userId});
}

// 2 once friends, 1 while a friend request between the two is open (the messaging
// service's requests, which both kits see), else 0.
Reply roaringFriends(Call &call) {
    spellPinyin(call,
                QStringLiteral("SELECT u.id, u.nick_name FROM invitations i JOIN users u ON u.id = i.invitee_id"
                               " WHERE i.inviter_id = ?"),
                call.userId);
    return maskedPage(
        call,
        QStringLiteral("SELECT ") + personColumns() +
            QStringLiteral(
                ", CASE WHEN EXISTS (SELECT 1 FROM friendships f WHERE f.user_id = i.inviter_id"
                " AND f.friend_id = u.id) THEN 2 WHEN EXISTS (SELECT 1 FROM im_requests r, users me"
                " WHERE me.id = i.inviter_id AND r.status = 0 AND r.from_person IN (me.account_id, u.account_id)"
                " AND r.to_person IN (me.account_id, u.account_id)) THEN 1 ELSE 0 END AS status"
                " FROM invitations i JOIN users u ON u.id = i.invitee_id"
                " LEFT JOIN friend_pinyin p ON p.user_id = u.id"
                " WHERE i.inviter_id = ? ORDER BY i.add_time DESC, u.id"),
        {call.userId});
}

QString accountOf(Call &call, qint64 userId) {
    const auto row = call.db().selectOne(QStringLiteral("SELECT account_id FROM users WHERE id = ?"), {userId});
    return row ? row->value(QStringLiteral("account_id")).toString() : QString();
}

// Another account named by "memberId", or the refusal.
std::variant<QString, Reply> otherMember(Call &call, const QString &selfRefusal) {
    const QString named = call.text(QStringLiteral("memberId"));
    const auto row = named.isEmpty()
                         ? std::nullopt
                         : call.db().selectOne(QStringLiteral("SELECT id FROM users WHERE account_id = ?"), {named});
    if (!row)
        return refusal(QStringLiteral("用户不存在"));
    if (row->value(QStringLiteral("id")).toLongLong() == call.userId)
        return refusal(selfRefusal);
    return named;
}

// The caller comes from the token alone: an "accountId" naming someone else is refused,
// and so is a caller without an account id of its own (no messaging person).
std::optional<Reply> foreignAccount(Call &call, const QString &own) {
    const QString named = call.text(QStringLiteral("accountId"));
    if (!own.isEmpty() && (named.isEmpty() || named == own))
        return std::nullopt;
    return refusal(QStringLiteral("无权操作"));
}

MessagingService &messaging(Call &call) {
    return call.state.area<MessagingService>();
}

// Ends the friendship on both sides. A friendship already gone counts as ended: the
// address book removes the friend from the messaging contacts (the same store) first
// and tells this call afterwards.
Reply deleteFriend(Call &call) {
    const QString own = accountOf(call, call.userId);
    if (auto refused = foreignAccount(call, own))
        return *refused;
    const auto other = otherMember(call, QStringLiteral("不能删除自己"));
    if (const Reply *refused = std::get_if<Reply>(&other))
        return *refused;
    messaging(call).removeContact(call.state, own, std::get<QString>(other));
    return success(QString(), QStringLiteral("删除成功"));
}

// The same friend request as the messaging kit's add: the other side hears of it, and
// an open request of theirs makes the two friends at once.
Reply addFriend(Call &call) {
    const QString own = accountOf(call, call.userId);
    if (auto refused = foreignAccount(call, own))
        return *refused;
    const auto other = otherMember(call, QStringLiteral("不能添加自己为好友"));
    if (const Reply *refused = std::get_if<Reply>(&other))
        return *refused;
    const QString person = std::get<QString>(other);
    if (areFriends(call.db(), own, person))
        return refusal(QStringLiteral("你们已经是好友"));
    const bool open =
        call.db()
            .selectOne(QStringLiteral("SELECT 1 AS x FROM im_requests WHERE from_person = ? AND to_person = ?"
                                      " AND status = 0"),
                       {own, person})
            .has_value();
    if (open)
        return refusal(QStringLiteral("好友请求已发送，请等待对方验证"));
    QString refused;
    switch (messaging(call).addContact(call.state, own, person, &refused)) {
    case 0:
        return success(QString(), QStringLiteral("添加好友成功"));
    case 1:
        return success(QString(), QStringLiteral("请求发送成功"));
    default:
        return refusal(refused.isEmpty() ? QStringLiteral("添加失败") : refused);
    }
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
