/*
 * Moves group buys and their places from state to state with SQL updates that name the state they
 * expect, so a row that has already moved on is left alone. takePlace claims a place, payPlace
 * pays it, cancelPlace or releaseOrderPlace gives it up, and settle ends groups whose time ran
 * out. The counters taken and paid on the group must keep step with the place rows, so both have
 * to change in one transaction.
 */
#include "server/areas/groupbuy/GroupRules.h"

#include "server/Database.h"
#include "server/OneTimeValues.h"
#include "server/ServerState.h"

namespace server::groupbuy {

namespace {

// A product without a window of its own gives its groups a day.
constexpr int kDefaultWindowHours = 24;

// Copies size and price into the group, so later changes to the goods leave it as it was. taken
// starts at 0: the leader has no place until the caller claims one.
std::optional<qint64> openGroup(Database &db, qint64 productId, qint64 userId) {
    const auto goods = db.selectOne(
        QStringLiteral("SELECT g.group_num, g.group_price_cents, COALESCE(w.hour, ?) AS hour FROM goods g"
                       " LEFT JOIN group_windows w ON w.product_id = g.id WHERE g.id = ? AND g.group_num > 0"),
        {kDefaultWindowHours, productId});
    if (!goods)
        return std::nullopt;
    const QDateTime start = now();
    // An hour of 0 or less becomes 1, so a new group does not start out ended; 24 hours give 86400
    // seconds.
    const int hours = std::max(1, goods->value("hour").toInt());
    const qint64 id =
        db.insert(QStringLiteral("INSERT INTO group_buys (product_id, leader_id, group_num, group_price_cents, hour,"
                                 " start_at, end_at, state, taken, paid) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 0, 0)"),
                  {productId, userId, goods->value("group_num"), goods->value("group_price_cents"), hours,
                   timeText(start), timeText(start.addSecs(qint64(hours) * 3600))});
    if (id <= 0)
        return std::nullopt;
    return id;
}

// The conditional update that holds a group to its size.
bool claim(Database &db, qint64 groupId) {
    // Test and increment are one statement, so two buyers cannot both get the last place: with
    // group_num 3 and taken 2, the first makes it 3 and the second changes no row.
    return db.exec(QStringLiteral("UPDATE group_buys SET taken = taken + 1"
                                  " WHERE id = ? AND state = 1 AND taken < group_num AND end_at > ?"),
                   {groupId, timeText(now())}) == 1;
}

} // namespace

// Lists the candidates, then claims them in turn, because another buyer may fill one between the
// read and the claim.
std::optional<Place> takePlace(Database &db, qint64 productId, qint64 userId, const QString &orderNo) {
    // Only a group of the offer the goods show now (its size and price): the buyer gets
    // the group the goods page offered, never an older one of another size.
    const QList<Database::Row> open =
        db.select(QStringLiteral("SELECT b.id FROM group_buys b JOIN goods g ON g.id = b.product_id"
                                 " AND g.group_num = b.group_num AND g.group_price_cents = b.group_price_cents"
                                 " WHERE b.product_id = ? AND b.state = 1 AND b.taken < b.group_num AND b.end_at > ?"
                                 " AND NOT EXISTS (SELECT 1 FROM group_places p WHERE p.group_id = b.id"
                                 " AND p.user_id = ? AND p.state IN (0, 1)) ORDER BY b.start_at, b.id"),
                  {productId, timeText(now()), userId});
    qint64 groupId = 0;
    for (const Database::Row &row : open) {
        if (claim(db, row.value("id").toLongLong())) {
            groupId = row.value("id").toLongLong();
            break;
        }
    }
    // Still 0 means no listed group could be claimed. A new group goes through the same claim,
    // which brings its taken to 1.
    if (groupId == 0) {
        const auto opened = openGroup(db, productId, userId);
        if (!opened || !claim(db, *opened))
            return std::nullopt;
        groupId = *opened;
    }
    // Rows in any state count, so a released place keeps its seq: after 1 and 2, with 2 released,
    // comes 3.
    const auto seq = db.selectOne(
        QStringLiteral("SELECT COALESCE(MAX(seq), 0) + 1 AS next FROM group_places WHERE group_id = ?"), {groupId});
    const qint64 placeId = db.insert(
        QStringLiteral("INSERT INTO group_places (group_id, user_id, order_no, seq, state, paid_cents, add_time)"
                       " VALUES (?, ?, ?, ?, 0, 0, ?)"),
        {groupId, userId, orderNo.isNull() ? QStringLiteral("") : orderNo, seq ? seq->value("next").toLongLong() : 1,
         timeText(now())});
    // The claim has already raised taken, so the caller must roll back, or the group would count a
    // place that has no row.
    if (placeId <= 0)
        return std::nullopt;
    return Place{groupId, placeId};
}

bool attachOrder(Database &db, qint64 placeId, const QString &orderNo) {
    return db.exec(QStringLiteral("UPDATE group_places SET order_no = ? WHERE id = ?"), {orderNo, placeId}) == 1;
}

std::optional<QString> payPlace(Database &db, qint64 groupId, qint64 userId, qint64 cents) {
    const QString at = timeText(now());
    // An open group past its end is treated as ended even before settlement reaches it.
    if (db.exec(QStringLiteral("UPDATE group_buys SET paid = paid + 1"
                               " WHERE id = ? AND state = 1 AND paid < group_num AND end_at > ?"),
                {groupId, at}) != 1)
        return QString::fromUtf8(kGroupEnded);
    // The group's paid count is already raised here, so a refusal relies on the caller's rollback
    // to lower it again.
    if (db.exec(QStringLiteral("UPDATE group_places SET state = 1, paid_cents = ?, paid_at = ?"
                               " WHERE group_id = ? AND user_id = ? AND state = 0"),
                {cents, at, groupId, userId}) != 1)
        return QString::fromUtf8(kGroupEnded);
    // With group_num 3, the payment taking paid from 1 to 2 matches no row here, and the one from
    // 2 to 3 forms the group. Zero rows is therefore normal; a negative result is a failure.
    if (db.exec(QStringLiteral("UPDATE group_buys SET state = 2, formed_at = ? WHERE id = ? AND state = 1"
                               " AND paid = group_num"),
                {at, groupId}) < 0)
        return QStringLiteral("支付失败，请稍后再试");
    return std::nullopt;
}

std::optional<QString> cancelPlace(Database &db, qint64 groupId, qint64 userId) {
    const auto place = db.selectOne(
        QStringLiteral("SELECT id, state FROM group_places WHERE group_id = ? AND user_id = ? AND state IN (0, 1)"),
        {groupId, userId});
    if (!place)
        return QString::fromUtf8(kNoSuchGroup);
    if (place->value("state").toInt() != 0)
        return QString::fromUtf8(kPaidCannotCancel);
    bool released = false;
    db.transaction([&] {
        // State 0 is tested again because a payment may have come in since the read above. Then no
        // row changes, taken is left alone and the cancellation is refused.
        released = db.exec(QStringLiteral("UPDATE group_places SET state = -1 WHERE id = ? AND state = 0"),
                           {place->value("id")}) == 1 &&
                   db.exec(QStringLiteral("UPDATE group_buys SET taken = taken - 1 WHERE id = ? AND taken > 0"),
                           {groupId}) == 1;
        if (!released)
            return false;
        // The order that was to pay for the place closes with it.
        const QList<Database::Row> lines = db.select(
            QStringLiteral("SELECT product_id, quantity FROM orders WHERE group_id = ? AND user_id = ? AND status = 1"),
            {groupId, userId});
        // The lines had to be read before this update, which moves the orders out of status 1. A
        // place without an order closes zero rows, which is accepted.
        return restock(db, lines) &&
               db.exec(QStringLiteral("UPDATE orders SET status = 5, listed = 0 WHERE group_id = ? AND user_id = ?"
                                      " AND status = 1"),
                       {groupId, userId}) >= 0;
    });
    if (!released)
        return QString::fromUtf8(kPaidCannotCancel);
    return std::nullopt;
}

// Reserves nothing: the group can still end before the money arrives, so payPlace checks again.
bool mayPay(Database &db, qint64 groupId, qint64 userId) {
    return db
        .selectOne(QStringLiteral("SELECT 1 FROM group_places p JOIN group_buys b ON b.id = p.group_id"
                                  " WHERE p.group_id = ? AND p.user_id = ? AND p.state = 0 AND b.state = 1"
                                  " AND b.end_at > ?"),
                   {groupId, userId, timeText(now())})
        .has_value();
}

// An open group past its end answers false until settle has turned it.
bool hasFailed(Database &db, qint64 groupId) {
    return db.selectOne(QStringLiteral("SELECT 1 FROM group_buys WHERE id = ? AND state = -2"), {groupId}).has_value();
}

bool releaseOrderPlace(Database &db, const QString &orderNo, qint64 userId) {
    const auto place = db.selectOne(
        QStringLiteral("SELECT id, group_id FROM group_places WHERE order_no = ? AND user_id = ? AND state = 0"),
        {orderNo, userId});
    if (!place)
        return true;
    const int released =
        db.exec(QStringLiteral("UPDATE group_places SET state = -1 WHERE id = ? AND state = 0"), {place->value("id")});
    // Zero rows means the place left state 0 after the read, so taken must not go down for it; a
    // negative result answers false.
    return released == 0 ||
           (released == 1 &&
            db.exec(QStringLiteral("UPDATE group_buys SET taken = taken - 1 WHERE id = ? AND taken > 0"),
                    {place->value("group_id")}) >= 0);
}

// Does not look at order status, so callers must close the same orders in the same transaction, or
// their pieces could come back twice. sale_num stops at 0: 2 sold and 3 returned gives 0.
bool restock(Database &db, const QList<Database::Row> &lines) {
    for (const Database::Row &line : lines) {
        if (db.exec(QStringLiteral("UPDATE goods SET stock = stock + ?, sale_num = MAX(0, sale_num - ?) WHERE id = ?"),
                    {line.value("quantity"), line.value("quantity"), line.value("product_id")}) < 0)
            return false;
    }
    return true;
}

namespace {
// When the next open group ends, as settle last found it; nothing while unknown.
struct SettleState {
    // Compared as text, like end_at in the queries, so times need a format that sorts in time
    // order.
    std::optional<QString> nextEnd;
};
} // namespace

// Needed after a group is opened that may end before the remembered time, which settle would
// otherwise sleep through.
void groupsChanged(ServerState &state) {
    state.area<SettleState>().nextEnd.reset();
}

int settle(ServerState &state) {
    Database &db = state.db;
    const QString at = nowText();
    // Most calls come before any group ends: they cost a comparison, not a query.
    std::optional<QString> &nextEnd = state.area<SettleState>().nextEnd;
    // At the exact end this falls through to the query, which takes end_at equal to now, while
    // claim and payPlace already refuse it.
    if (nextEnd && at < *nextEnd)
        return 0;
    const QList<Database::Row> due =
        db.select(QStringLiteral("SELECT id FROM group_buys WHERE state = 1 AND end_at <= ?"), {at});
    int failed = 0;
    for (const Database::Row &row : due) {
        const qint64 groupId = row.value("id").toLongLong();
        // Each group has its own transaction, so one that cannot be settled does not hold back the
        // rest.
        const bool done = db.transaction([&] {
            // The group turns once; a second settlement finds nothing open.
            if (db.exec(QStringLiteral("UPDATE group_buys SET state = -2, failed_at = ? WHERE id = ? AND state = 1"),
                        {at, groupId}) != 1)
                return false;
            const QList<Database::Row> paid = db.select(
                QStringLiteral("SELECT id, user_id, paid_cents FROM group_places WHERE group_id = ? AND state = 1"),
                {groupId});
            for (const Database::Row &place : paid) {
                if (db.exec(QStringLiteral("UPDATE group_places SET state = -2, refunded_at = ? WHERE id = ?"
                                           " AND state = 1"),
                            {at, place.value("id")}) != 1)
                    return false;
                // Exactly one wallet must change, or the group is not settled: no place may end up
                // refunded without its money moving.
                if (db.exec(QStringLiteral("UPDATE wallets SET money_cents = money_cents + ? WHERE user_id = ?"),
                            {place.value("paid_cents"), place.value("user_id")}) != 1)
                    return false;
            }
            if (db.exec(QStringLiteral("UPDATE group_places SET state = -1 WHERE group_id = ? AND state = 0"),
                        {groupId}) < 0)
                return false;
            // The group's orders end with it: a refunded one is never shipped, an unpaid
            // one can no longer be paid; their pieces go back to the stock.
            const QList<Database::Row> lines = db.select(
                QStringLiteral("SELECT product_id, quantity FROM orders WHERE group_id = ? AND status IN (1, 2)"),
                {groupId});
            return restock(db, lines) &&
                   db.exec(QStringLiteral("UPDATE orders SET status = 5 WHERE group_id = ? AND status IN (1, 2)"),
                           {groupId}) >= 0;
        });
        if (done)
            ++failed;
    }
    // A group whose transaction did not go through is still open, so its past end is the minimum
    // and the next call retries it.
    const auto next = db.selectOne(QStringLiteral("SELECT MIN(end_at) AS next FROM group_buys WHERE state = 1"));
    const QVariant end = next ? next->value("next") : QVariant();
    // With no open group the minimum is NULL; this text sorts after ordinary four-digit years and
    // keeps settle idle until groupsChanged.
    nextEnd = end.isNull() ? QStringLiteral("9999") : end.toString();
    return failed;
}

} // namespace server::groupbuy
