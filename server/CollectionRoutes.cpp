// Saved offers: the treasure boxes a user kept, paged, and their removal.
#include "server/Routes.h"

#include "server/ServerState.h"

#include <QJsonArray>
#include <QJsonObject>

namespace server {

namespace {

// The page is read before the store is touched, so a malformed page costs no query. Page 3 of size
// 10 binds LIMIT 10 OFFSET 20, and the id breaks ties between equal add_time values, so rows saved
// at the same moment keep one order from page to page.
Reply savedOffers(Call &call) {
    const auto page = readPage(call);
    if (!page)
        return badParameter();
    const auto rows = call.db().select(
        QStringLiteral("SELECT c.id, c.user_id, c.add_time, p.id AS packet_id, p.title, p.content, p.pic,"
                       " p.latitude, p.longitude, p.address, p.mobile, p.music_url, p.url, p.advertising_id"
                       " FROM collections c JOIN packets p ON p.id = c.packet_id"
                       " WHERE c.user_id = ? ORDER BY c.add_time DESC, c.id DESC LIMIT ? OFFSET ?"),
        {call.userId, page->size, page->offset()});
    QJsonArray offers;
    for (const auto &row : rows) {
        // Every value goes out as text, ids and coordinates included; a NULL column comes out as
        // "".
        const auto v = [&row](const char *column) { return row.value(QString::fromLatin1(column)).toString(); };
        offers.append(QJsonObject{
            {QStringLiteral("id"), v("id")},
            {QStringLiteral("uid"), v("user_id")},
            {QStringLiteral("addTime"), v("add_time")},
            {QStringLiteral("packetId"), v("packet_id")},
            {QStringLiteral("title"), v("title")},
            {QStringLiteral("content"), v("content")},
            {QStringLiteral("pic"), v("pic")},
            {QStringLiteral("latitude"), v("latitude")},
            {QStringLiteral("longitude"), v("longitude")},
            {QStringLiteral("address"), v("address")},
            {QStringLiteral("mobile"), v("mobile")},
            {QStringLiteral("musicUrl"), v("music_url")},
            {QStringLiteral("url"), v("url")},
            {QStringLiteral("advertisingId"), v("advertising_id")},
        });
    }
    // A page past the last row is still a success, with an empty array.
    return success(offers);
}

// Only the caller's own offers go; ids of other people's offers are passed over.
Reply deleteOffers(Call &call) {
    // Empty pieces are dropped, so "3,,5," gives 3 and 5, while "," alone leaves nothing and is
    // refused.
    const QStringList pieces = call.text(QStringLiteral("ids")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return refusal(QStringLiteral("请选择要删除的收藏"));
    QVariantList ids;
    // All ids are parsed before the transaction begins: "12, 7" passes thanks to the trimming, but
    // "12,x" is refused with nothing deleted.
    for (const QString &piece : pieces) {
        const auto id = positiveId(piece.trimmed());
        if (!id)
            return badParameter();
        ids.append(*id);
    }
    Database &db = call.db();
    const bool done = db.transaction([&] {
        for (const QVariant &id : ids) {
            // Only a negative result is a failure and undoes the earlier deletes. An id given
            // twice changes one row and then none, and that 0 must not stop the loop.
            if (db.exec(QStringLiteral("DELETE FROM collections WHERE id = ? AND user_id = ?"), {id, call.userId}) < 0)
                return false;
        }
        return true;
    });
    if (!done)
        return refusal(QStringLiteral("删除失败，请稍后再试"));
    return success(QString(), QStringLiteral("删除成功"));
}

} // namespace

void addCollectionRoutes(RouteTable &routes) {
    // Both handlers filter by call.userId and make no session check themselves, so they depend on
    // the access level given here.
    routes.add(QStringLiteral("main/collection/list"), Get | Post, Access::Token, savedOffers);
    // The client deletes with GET.
    routes.add(QStringLiteral("main/collection/del"), Get | Post, Access::Token, deleteOffers);
}

} // namespace server
