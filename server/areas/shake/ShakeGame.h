#pragma once

#include "server/Reply.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <variant>

namespace server {

class Call;
class Database;
class RouteTable;
struct ServerState;

// The shake game's tables, after the boxes (packets) they place: which boxes lie in
// which district and kind, each user's finds and misses, what a miss gives per
// district, and the peaches credited per day for the ranking.
inline constexpr const char *kShakeRegionsColumns =
    "region_id INTEGER PRIMARY KEY REFERENCES regions (id), is_ok INTEGER NOT NULL DEFAULT 0,"
    " flag INTEGER NOT NULL DEFAULT 0, url TEXT NOT NULL DEFAULT '', reward INTEGER NOT NULL DEFAULT 0";
inline constexpr const char *kShakeBoxesColumns =
    "id INTEGER PRIMARY KEY, packet_id INTEGER NOT NULL REFERENCES packets (id),"
    " region_id INTEGER NOT NULL REFERENCES regions (id), type INTEGER NOT NULL CHECK (type IN (1, 2))";
inline constexpr const char *kShakeFindsColumns =
    "user_id INTEGER NOT NULL REFERENCES users (id), box_id INTEGER NOT NULL REFERENCES shake_boxes (id),"
    " found_at TEXT NOT NULL, claimed_at TEXT, PRIMARY KEY (user_id, box_id)";
inline constexpr const char *kShakeMissesColumns =
    "id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users (id), region_id INTEGER NOT NULL,"
    " reward INTEGER NOT NULL CHECK (reward >= 0), missed_at TEXT NOT NULL, paid_at TEXT";
// "day" is "yyyy-MM-dd"; a seeded "-N" means N days before the store was seeded.
inline constexpr const char *kShakeCreditsColumns =
    "user_id INTEGER NOT NULL REFERENCES users (id), day TEXT NOT NULL,"
    " count INTEGER NOT NULL DEFAULT 0 CHECK (count >= 0), PRIMARY KEY (user_id, day)";
// The place each user last reported ("user/location"): its district and city.
inline constexpr const char *kShakePlacesColumns =
    "user_id INTEGER PRIMARY KEY REFERENCES users (id), region_id INTEGER NOT NULL REFERENCES regions (id),"
    " city_id INTEGER NOT NULL REFERENCES regions (id), reported_at TEXT NOT NULL";
inline constexpr const char *kShakeBoxesIndex =
    "CREATE INDEX IF NOT EXISTS shake_boxes_region ON shake_boxes (region_id, type)";

void addShakeGameRoutes(RouteTable &routes);
// The boxes themselves: the nearby list, a box's detail, its timed claim and the
// coupon sign-up (BoxRoutes.cpp).
void addBoxRoutes(RouteTable &routes);

// The calls whose token rides inside the sign: the signed fields and the caller, the
// nonce (handed out to the caller's account) spent; otherwise the refusal to answer.
struct SignedCall {
    QJsonObject fields;
    qint64 userId = 0;
};
std::variant<SignedCall, Reply> openSigned(Call &call);
// A signed member as text; the clients may write a number where a text is meant.
QString member(const QJsonObject &fields, const QString &name);
// Adds peaches to the user's wallet and to the day's ranking; inside the caller's
// transaction.
bool creditPeaches(Database &db, qint64 userId, qint64 count, const QDateTime &at);
QString dayText(const QDate &day);
// How shake_finds.found_at is written, to the millisecond.
QString findTimeText(const QDateTime &time);
// Turns the account's seeded "-N" days into dates, so yesterday's ranking is filled
// on the day the store is made.
bool dateShakeCredits(ServerState &state, qint64 userId);

} // namespace server
