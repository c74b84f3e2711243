// Shake and treasure boxes: the merchants' boxes (packets), how many are new to the
// user, the offers the user saved (collections), paged, saving and removing them; the
// shake game is in ShakeRoutes.cpp, the boxes' own calls in BoxRoutes.cpp.
#include "server/Area.h"
#include "server/Helpers.h"
#include "server/OneTimeValues.h"
#include "server/Routes.h"
#include "server/areas/shake/ShakeGame.h"

#include <QJsonObject>

namespace server {

namespace {

// "id" is the row in collections and the number deleteOffers expects; "packetId" is the box
// itself. The second names are those the SELECT in savedOffers yields, so the two must change
// together.
const Key kOfferKeys[] = {
    {"id", "id"},
    {"uid", "user_id"},
    {"addTime", "add_time"},
    {"packetId", "packet_id"},
    {"title", "title"},
    {"content", "content"},
    {"pic", "pic"},
    {"latitude", "latitude"},
    {"longitude", "longitude"},
    {"address", "address"},
    {"mobile", "mobile"},
    {"musicUrl", "music_url"},
    {"url", "url"},
    {"advertisingId", "advertising_id"},
};

// Boxes the user has not saved yet count as new.
Reply newPacketCount(Call &call) {
    // NOT IN is usable because collections.packet_id is NOT NULL: a single NULL in the inner list
    // would leave the test unknown for the unsaved boxes and the count at 0. With five boxes and
    // two of them saved, the count is 3.
    const auto row = call.db().selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM packets WHERE id NOT IN "
                                                        "(SELECT packet_id FROM collections WHERE user_id = ?)"),
                                         {call.userId});
    const qint64 count = row ? row->value(QStringLiteral("n")).toLongLong() : 0;
    return success(QJsonObject{{QStringLiteral("count"), QString::number(count)}});
}

Reply savedOffers(Call &call) {
    // Title, picture and place are read from the box at the time of the call, so a saved offer
    // follows later changes to it. The order uses c.add_time, the full stored time and not the
    // shortened alias, so offers saved on one day still sort by the hour; c.id settles equal
    // times.
    return pagedList(
        call,
        // The day of collecting: the row's date column has room for no more.
        QStringLiteral("SELECT c.id, c.user_id, substr(c.add_time, 1, 10) AS add_time, p.id AS packet_id,"
                       " p.title, p.content, p.pic,"
                       " p.latitude, p.longitude, p.address, p.mobile, p.music_url, p.url, p.advertising_id"
                       " FROM collections c JOIN packets p ON p.id = c.packet_id"
                       " WHERE c.user_id = ? ORDER BY c.add_time DESC, c.id DESC"),
        {call.userId}, kOfferKeys);
}

// Only the caller's own offers go; ids of other people's offers are passed over.
Reply deleteOffers(Call &call) {
    // Empty pieces are dropped, so "3,,5," means 3 and 5, and a text of commas alone is refused
    // like an empty one.
    const QStringList pieces = call.text(QStringLiteral("ids")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return refusal(QStringLiteral("请选择要删除的收藏"));
    QVariantList ids;
    // The whole list is parsed before the first delete, so with "3,x" the bad piece refuses the
    // call while offer 3 is still there.
    for (const QString &piece : pieces) {
        const auto id = positiveId(piece.trimmed());
        if (!id)
            return badParameter();
        ids.append(*id);
    }
    Database &db = call.db();
    const bool done = db.transaction([&] {
        // Only a negative result, the sign of a failed statement, ends the loop. An id that is
        // already gone, stands twice in the list or belongs to someone else deletes 0 rows and is
        // passed over. The user_id in the WHERE is what protects other people's rows, so it must
        // stay.
        for (const QVariant &id : ids) {
            if (db.exec(QStringLiteral("DELETE FROM collections WHERE id = ? AND user_id = ?"), {id, call.userId}) < 0)
                return false;
        }
        return true;
    });
    if (!done)
        return refusal(QStringLiteral("删除失败，请稍后再试"));
    // Sent even if none of the ids matched a row, so a repeated delete succeeds as well.
    return success(QString(), QStringLiteral("删除成功"));
}

// Saves a box with its own advert id; once per caller and box.
Reply saveOffer(Call &call) {
    const auto packetId = positiveId(call.text(QStringLiteral("packetId")));
    const QString advertisingId = call.text(QStringLiteral("advertisingId"));
    // The packet and its advert id must belong together. Boxes without an advert cannot be saved:
    // their advertising_id is empty, and the last condition rules that out even when the caller
    // sends an empty one.
    const auto box = packetId ? call.db().selectOne(QStringLiteral("SELECT id FROM packets WHERE id = ? AND"
                                                                   " advertising_id = ? AND advertising_id <> ''"),
                                                    {*packetId, advertisingId})
                              : std::nullopt;
    if (!box)
        return refusal(QStringLiteral("宝箱不存在"));
    // As in signUp, the look-up exists for its message. UNIQUE (user_id, packet_id) is what
    // finally holds the rule, and an insert it rejects ends in the general refusal.
    if (call.db().selectOne(QStringLiteral("SELECT 1 FROM collections WHERE user_id = ? AND packet_id = ?"),
                            {call.userId, *packetId}))
        return refusal(QStringLiteral("您已收藏过该优惠"));
    if (call.db().insert(QStringLiteral("INSERT INTO collections (user_id, packet_id, add_time) VALUES (?, ?, ?)"),
                         {call.userId, *packetId, timeText(now())}) < 0)
        return refusal(QStringLiteral("操作失败，请稍后再试"));
    return success(QString(), QStringLiteral("收藏成功"));
}

// shakeArea hands over this one function for all the area's routes, so the game's and the boxes'
// groups are registered from here; a new group needs its call here too.
void addShakeRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("main/packet/newpacket"), Get | Post, Access::Token, newPacketCount);
    routes.add(QStringLiteral("main/collection/list"), Get | Post, Access::Token, savedOffers);
    // The client deletes with GET.
    routes.add(QStringLiteral("main/collection/del"), Get | Post, Access::Token, deleteOffers);
    routes.add(QStringLiteral("main/collection/add"), Get | Post, Access::Token, saveOffer);
    addShakeGameRoutes(routes);
    addBoxRoutes(routes);
}

} // namespace

// Describes the area as data: its name, its tables, the index statements, the function that adds
// the routes and the one that dates seeded credits. Tables stand after those of this list they
// refer to, such as shake_finds after shake_boxes. Queries and key tables name the columns as
// plain text, so a renamed column must be followed there by hand; a mismatch shows only when a
// query runs.
Area shakeArea() {
    // Of the packets columns only city_id may be NULL, which means a box without a city. The two
    // UNIQUE pairs back the once-only rules of saveOffer and signUp. For nearbyBoxes,
    // packets_city_added serves the list of one city and packets_added the list without one. The
    // index statements can run again on an existing store because of IF NOT EXISTS.
    return Area{
        "shake",
        {
            {"packets", "id INTEGER PRIMARY KEY, title TEXT NOT NULL, content TEXT NOT NULL DEFAULT '',"
                        " pic TEXT NOT NULL DEFAULT '', latitude TEXT NOT NULL DEFAULT '',"
                        " longitude TEXT NOT NULL DEFAULT '', address TEXT NOT NULL DEFAULT '',"
                        " mobile TEXT NOT NULL DEFAULT '', music_url TEXT NOT NULL DEFAULT '',"
                        " url TEXT NOT NULL DEFAULT '', advertising_id TEXT NOT NULL DEFAULT '',"
                        " add_time TEXT NOT NULL, city_id INTEGER REFERENCES regions (id),"
                        " mid TEXT NOT NULL DEFAULT '', store_id TEXT NOT NULL DEFAULT '',"
                        " store_pic TEXT NOT NULL DEFAULT '', link TEXT NOT NULL DEFAULT '',"
                        " money INTEGER NOT NULL DEFAULT 0 CHECK (money >= 0), coupon_content TEXT NOT NULL DEFAULT '',"
                        " name TEXT NOT NULL DEFAULT '', logo TEXT NOT NULL DEFAULT '', num TEXT NOT NULL DEFAULT '0'"},
            {"collections", "id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users (id),"
                            " packet_id INTEGER NOT NULL REFERENCES packets (id), add_time TEXT NOT NULL,"
                            " UNIQUE (user_id, packet_id)"},
            // A box's advert pictures (kind 1) and coupon pictures (kind 2), in id order.
            {"packet_pictures", "id INTEGER PRIMARY KEY, packet_id INTEGER NOT NULL REFERENCES packets (id),"
                                " kind INTEGER NOT NULL CHECK (kind IN (1, 2)), pic TEXT NOT NULL,"
                                " content TEXT NOT NULL DEFAULT ''"},
            {"coupon_signups", "id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users (id),"
                               " advertising_id TEXT NOT NULL, packet_id INTEGER NOT NULL REFERENCES packets (id),"
                               " name TEXT NOT NULL, mobile TEXT NOT NULL, add_time TEXT NOT NULL,"
                               " UNIQUE (user_id, advertising_id)"},
            {"shake_regions", kShakeRegionsColumns},
            {"shake_boxes", kShakeBoxesColumns},
            {"shake_finds", kShakeFindsColumns},
            {"shake_misses", kShakeMissesColumns},
            {"shake_credits", kShakeCreditsColumns},
            {"shake_places", kShakePlacesColumns},
        },
        {kShakeBoxesIndex,
         // The lists, newest first, read along these.
         "CREATE INDEX IF NOT EXISTS packets_added ON packets (add_time)",
         "CREATE INDEX IF NOT EXISTS packets_city_added ON packets (city_id, add_time)",
         "CREATE INDEX IF NOT EXISTS collections_user_added ON collections (user_id, add_time)"},
        addShakeRoutes,
        dateShakeCredits,
    };
}

} // namespace server
