// Group buys: each product's window, the groups and their places. The rules every
// road follows are in GroupRules.cpp; here are the tables and the calls that read them.
#include "server/Area.h"
#include "server/Helpers.h"
#include "server/OneTimeValues.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/groupbuy/GroupRules.h"

#include <QJsonArray>
#include <QJsonObject>

namespace server {

namespace {

// start_at is sent twice, as add_time and as starttime. The columns missing, leader_place and
// leader_order exist only in groupDetail's query, and "hour" is added to the JSON afterwards.
const Key kGroupKeys[] = {
    {"id", "id"},
    {"add_time", "start_at"},
    {"starttime", "start_at"},
    {"endtime", "end_at"},
    {"groupRecordId", "leader_place"},
    {"group_num", "group_num"},
    {"group_price", "group_price_cents", As::Yuan},
    {"num", "missing"},
    {"pic", "pic"},
    {"productId", "product_id"},
    {"root_order_id", "leader_order"},
    {"state", "state"},
    {"title", "title"},
    {"uid", "leader_id"},
};

// The id here is that of the place, so the leader's record can be matched with the group's
// groupRecordId.
const Key kRecordKeys[] = {
    {"id", "id"},
    {"group_id", "group_id"},
    {"uid", "user_id"},
    {"uname", "nick_name"},
    {"headpic", "img_path"},
    {"state", "state"},
    {"orderId", "order_no"},
    {"add_time", "add_time"},
};

// Here the id is the group's, not the place's. shown_state and hour are not columns of the query:
// myGroups inserts them into each row before this table is applied.
const Key kMyGroupKeys[] = {
    {"id", "group_id"},
    {"productId", "product_id"},
    {"uid", "user_id"},
    {"title", "title"},
    {"pic", "pic"},
    {"num", "missing"},
    {"group_price", "group_price_cents", As::Yuan},
    {"group_num", "group_num"},
    {"state", "shown_state"},
    {"hour", "hour"},
    {"url", "url"},
    {"orderId", "order_no"},
};

// Whole hours left, rounded up; 0 once the end has passed.
QString hoursLeft(const QString &endAt) {
    // The format has to match the stored text. An empty or unreadable end gives an invalid
    // QDateTime, for which secsTo returns 0, so the answer is "0".
    const QDateTime end = QDateTime::fromString(endAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const qint64 secs = now().secsTo(end);
    // Adding 3599 before the integer division rounds up: 1 second and 3600 seconds both give 1,
    // 3601 gives 2.
    return QString::number(secs > 0 ? (secs + 3599) / 3600 : 0);
}

Reply groupDetail(Call &call) {
    const auto id = positiveId(call.text(QStringLiteral("groupId")));
    // One answer for an unknown group and another's: nobody learns which ids exist.
    const auto member =
        id ? call.db().selectOne(QStringLiteral("SELECT 1 FROM group_places WHERE group_id = ? AND user_id = ?"),
                                 {*id, call.userId})
           : std::nullopt;
    // Any place of the caller in the group is enough, whatever its state, so someone who has not
    // paid or was refunded can open the detail too.
    if (!member)
        return refusal(QString::fromUtf8(groupbuy::kNoSuchGroup));
    // The places still missing are counted against paid ones, not held ones: a group of 5 with 3
    // paid and 1 held unpaid shows 2. The leader is the place with the lowest seq, and both
    // subqueries use the same order so that the place and the order number belong together.
    const auto group = call.db().selectOne(
        QStringLiteral("SELECT b.*, b.group_num - b.paid AS missing, g.title, g.pic,"
                       " (SELECT id FROM group_places WHERE group_id = b.id ORDER BY seq LIMIT 1) AS leader_place,"
                       " (SELECT order_no FROM group_places WHERE group_id = b.id ORDER BY seq LIMIT 1) AS leader_order"
                       " FROM group_buys b JOIN goods g ON g.id = b.product_id WHERE b.id = ?"),
        {*id});
    // Membership is already proven, but the join with goods also yields no row when the product is
    // gone.
    if (!group)
        return refusal(QString::fromUtf8(groupbuy::kNoSuchGroup));
    QJsonObject groupJson = rowJson(call, *group, kGroupKeys);
    // Hours are worked out for states 1 and 2; a group in another state shows "0" even if its end
    // still lies ahead.
    groupJson.insert("hour", group->value("state").toInt() == 1 || group->value("state").toInt() == 2
                                 ? hoursLeft(group->value("end_at").toString())
                                 : QStringLiteral("0"));
    // The members who paid, in the order they joined: the leader first.
    const QList<Database::Row> records = call.db().select(
        QStringLiteral("SELECT p.id, p.group_id, p.user_id, u.nick_name, u.img_path, p.state, p.order_no,"
                       " p.add_time FROM group_places p JOIN users u ON u.id = p.user_id"
                       " WHERE p.group_id = ? AND p.state IN (1, -2) ORDER BY p.seq, p.id"),
        {*id});
    const QString productId = group->value("product_id").toString();
    return success(QJsonObject{
        {"group", groupJson},
        {"groupRecordList", rowsJson(call, records, kRecordKeys)},
        {"url", call.origin() + QStringLiteral("shop/taste/goods?id=") + productId},
        {"playUrl", call.origin() + QStringLiteral("shop/taste/rules")},
    });
}

// The caller's places, newest first: "0" unpaid, "1" open, "2" formed, "-2" failed and
// refunded; released places are gone.
Reply myGroups(Call &call) {
    const auto page = readPage(call);
    if (!page)
        return refusal(QStringLiteral("参数错误"));
    // The first placeholder sits in the SELECT list, so call.origin() must stay the first
    // argument, ahead of the user and the page. Ordering by id after add_time keeps places of the
    // same second in a fixed order, so that pages do not repeat or skip one.
    const QList<Database::Row> rows = call.db().select(
        QStringLiteral("SELECT p.group_id, p.user_id, p.order_no, b.product_id, b.group_num, b.group_price_cents,"
                       " b.group_num - b.paid AS missing, b.end_at, b.state AS group_state, p.state AS place_state,"
                       " g.title, g.pic, ? || 'shop/taste/goods?id=' || b.product_id AS url"
                       " FROM group_places p JOIN group_buys b ON b.id = p.group_id JOIN goods g ON g.id = b.product_id"
                       " WHERE p.user_id = ? AND p.state IN (0, 1, -2) ORDER BY p.add_time DESC, p.id DESC"
                       " LIMIT ? OFFSET ?"),
        {call.origin(), call.userId, page->size, page->offset()});
    QJsonArray list;
    // Each row is copied because the list is const and two values are added to it.
    for (Database::Row row : rows) {
        const int place = row.value("place_state").toInt();
        const int group = row.value("group_state").toInt();
        // The caller's own place decides first and the group second. A refunded place is "-2"
        // whatever the group says, an unpaid one stays "0" even in a formed group, and a paid one
        // is "2" once the group state is 2 and "1" before that.
        QString shown = QStringLiteral("0");
        if (place == -2)
            shown = QStringLiteral("-2");
        else if (place == 1)
            shown = group == 2 ? QStringLiteral("2") : QStringLiteral("1");
        row.insert("shown_state", shown);
        // Only an open group counts down here, so a formed one shows "0".
        row.insert("hour", group == 1 ? hoursLeft(row.value("end_at").toString()) : QStringLiteral("0"));
        list.append(rowJson(call, row, kMyGroupKeys));
    }
    return success(list);
}

Reply cancelGroup(Call &call) {
    const auto id = positiveId(call.text(QStringLiteral("groupId")));
    if (!id)
        return refusal(QString::fromUtf8(groupbuy::kNoSuchGroup));
    // cancelPlace receives the caller's id along with the group's, and hands back the refusal
    // text, or nothing when the place was cancelled.
    if (const auto refused = groupbuy::cancelPlace(call.db(), *id, call.userId))
        return refusal(*refused);
    return success(QString(), QStringLiteral("取消成功"));
}

// All three need a token because each handler works with the places of call.userId.
void addGroupBuyRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("main/group/detail"), Get | Post, Access::Token, groupDetail);
    routes.add(QStringLiteral("main/group/groups"), Get | Post, Access::Token, myGroups);
    routes.add(QStringLiteral("main/group/cancelgroups"), Get | Post, Access::Token, cancelGroup);
}

// Seeded times are minutes before the store was made ("-90"); they become times once.
bool dateSeededGroups(ServerState &state, qint64) {
    Database &db = state.db;
    // Taken once, so that groups and places are dated from the same instant and keep their
    // distances from each other.
    const QDateTime made = now();
    bool ok = true;
    // Only an offset starts with "-"; a written time starts with its year. Rows already dated are
    // therefore passed over when this runs again.
    const QList<Database::Row> groups =
        db.select(QStringLiteral("SELECT id, start_at, hour FROM group_buys WHERE start_at LIKE '-%'"));
    for (const Database::Row &row : groups) {
        // The offset is in minutes: "-90" becomes -5400 seconds, an hour and a half before `made`.
        // With an hour value of 24 the end then falls 22.5 hours after `made`.
        const QDateTime start = made.addSecs(row.value("start_at").toString().toLongLong() * 60);
        // The statement stands to the left of `&& ok` so that it runs even after an earlier
        // failure. With the two swapped, the first failure would leave the remaining rows undated.
        ok = db.exec(QStringLiteral("UPDATE group_buys SET start_at = ?, end_at = ? WHERE id = ?"),
                     {timeText(start), timeText(start.addSecs(row.value("hour").toLongLong() * 3600)),
                      row.value("id")}) >= 0 &&
             ok;
    }
    const QList<Database::Row> places =
        db.select(QStringLiteral("SELECT id, add_time FROM group_places WHERE add_time LIKE '-%'"));
    for (const Database::Row &row : places) {
        const QString at = timeText(made.addSecs(row.value("add_time").toString().toLongLong() * 60));
        // An unpaid place keeps paid_at NULL; any other state is taken as paid at the moment it
        // was added, which is why the same time is bound twice.
        ok = db.exec(QStringLiteral("UPDATE group_places SET add_time = ?, paid_at = CASE WHEN state = 0 THEN NULL"
                                    " ELSE ? END WHERE id = ?"),
                     {at, at, row.value("id")}) >= 0 &&
             ok;
    }
    return ok;
}

} // namespace

Area groupBuyArea() {
    // The checks hold 0 <= paid <= taken <= group_num, so the missing count cannot turn negative.
    // SQLite tests them on each statement: a place must be counted in `taken` before or together
    // with `paid`, and when one is given up `paid` must not fall after `taken`. AUTOINCREMENT
    // keeps the id of a deleted group or place from being given out again.
    Area area{
        "groupbuy",
        {
            // How long a product's groups stay open, in hours from opening.
            {"group_windows", "product_id INTEGER PRIMARY KEY REFERENCES goods (id),"
                              " hour INTEGER NOT NULL CHECK (hour > 0)"},
            // A group keeps its size, price and window from when it opened; `taken`
            // counts places held (paid or not), `paid` the paid ones.
            {"group_buys", "id INTEGER PRIMARY KEY AUTOINCREMENT, product_id INTEGER NOT NULL REFERENCES goods (id),"
                           " leader_id INTEGER NOT NULL REFERENCES users (id), group_num INTEGER NOT NULL,"
                           " group_price_cents INTEGER NOT NULL, hour INTEGER NOT NULL, start_at TEXT NOT NULL,"
                           " end_at TEXT NOT NULL DEFAULT '', state INTEGER NOT NULL DEFAULT 1,"
                           " taken INTEGER NOT NULL DEFAULT 0 CHECK (taken >= 0 AND taken <= group_num),"
                           " paid INTEGER NOT NULL DEFAULT 0 CHECK (paid >= 0 AND paid <= taken),"
                           " formed_at TEXT, failed_at TEXT"},
            {"group_places", "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                             " group_id INTEGER NOT NULL REFERENCES group_buys (id),"
                             " user_id INTEGER NOT NULL REFERENCES users (id), order_no TEXT NOT NULL DEFAULT '',"
                             " seq INTEGER NOT NULL, state INTEGER NOT NULL DEFAULT 0,"
                             " paid_cents INTEGER NOT NULL DEFAULT 0 CHECK (paid_cents >= 0),"
                             " add_time TEXT NOT NULL, paid_at TEXT, refunded_at TEXT"},
        },
        {"CREATE INDEX IF NOT EXISTS group_buys_open ON group_buys (state, end_at)",
         "CREATE INDEX IF NOT EXISTS group_buys_product ON group_buys (product_id, state, start_at)",
         "CREATE INDEX IF NOT EXISTS group_places_group ON group_places (group_id, seq)",
         "CREATE INDEX IF NOT EXISTS group_places_user ON group_places (user_id, add_time)"},
        addGroupBuyRoutes,
        dateSeededGroups,
    };
    // Groups whose time ran out settle before any call reads groups, orders or balances.
    area.beforeCall = [](ServerState &state) { groupbuy::settle(state); };
    area.storeChanged = groupbuy::groupsChanged;
    return area;
}

} // namespace server
