#pragma once

// The group-buy rules, the one place every road that touches a group goes through:
// taking a place (order/add with "buyType" "0"), paying it (the balance and the kits'
// notices), cancelling an unpaid one, and settling groups whose time ran out.
#include "server/Database.h"

#include <QString>

#include <optional>

namespace server {

struct ServerState;

namespace groupbuy {

// Place states: 0 taken and unpaid, 1 paid, -1 released (cancelled or left unpaid when
// the group ended), -2 paid and refunded. Group states: 1 open, 2 formed, -2 failed.
inline constexpr const char *kGroupEnded = "该拼团已结束";
inline constexpr const char *kPaidCannotCancel = "已支付的拼团不能取消";
inline constexpr const char *kNoSuchGroup = "拼团不存在";

struct Place {
    qint64 groupId = 0;
    qint64 placeId = 0;
};

// Takes a place for the user in the oldest open group of the product with a free
// place the user is not in and the goods' present size and price, else opens a new
// group with the user as leader. Runs in
// the caller's transaction; nullopt when the product has no group offer or the store
// refused. The place is taken by one conditional update, so a group never holds more
// places than its size.
std::optional<Place> takePlace(Database &db, qint64 productId, qint64 userId, const QString &orderNo);

// The order number that will pay for the place, once the order has one.
[[nodiscard]] bool attachOrder(Database &db, qint64 placeId, const QString &orderNo);

// Marks the user's place in the group paid with `cents`, inside the payment's own
// transaction; the payment filling the last place forms the group, once. Answers the
// refusal text when the group has ended or the place is not the user's unpaid one: the
// caller then rolls back and takes nothing.
std::optional<QString> payPlace(Database &db, qint64 groupId, qint64 userId, qint64 cents);

// Whether the user holds an unpaid place in that group while it is open: a payment
// handed to a payment service is only started then.
bool mayPay(Database &db, qint64 groupId, qint64 userId);

// Whether the group ended without forming.
bool hasFailed(Database &db, qint64 groupId);

// Releases the user's unpaid place in the group and closes its unpaid order, the
// pieces going back to the stock. Answers the refusal text otherwise.
std::optional<QString> cancelPlace(Database &db, qint64 groupId, qint64 userId);
// The unpaid place an order holds goes with the order (inside its transaction).
[[nodiscard]] bool releaseOrderPlace(Database &db, const QString &orderNo, qint64 userId);

// Gives the pieces of closed order rows ("product_id", "quantity") back to the stock,
// inside the caller's transaction.
[[nodiscard]] bool restock(Database &db, const QList<Database::Row> &lines);

// Every open group whose end has passed with places missing fails, once: each paid
// member gets back exactly what was paid, to the balance, unpaid places are released
// and the group's orders close (a refunded order is never shipped). Runs before every call, so a clock moved past an
// end shows at once; it remembers when the next open group ends and does nothing before then. Answers how many groups
// failed now.
int settle(ServerState &state);
// Makes settle look again: a group was opened, or the store changed behind the routes.
void groupsChanged(ServerState &state);

} // namespace groupbuy
} // namespace server
