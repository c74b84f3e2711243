// The community lists of the home-feeling pages, following and leaving, the carousel
// and the introductions.
#include "server/Helpers.h"
#include "server/OneTimeValues.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/community/CommunityAccess.h"
#include "server/areas/community/CommunityTables.h"

#include <QJsonArray>
#include <QJsonObject>

namespace server {

namespace {

// A community with the number of its live posts.
const QString kCommunitySelect =
    QStringLiteral("SELECT c.id, c.name, c.pic, c.url, c.type, c.attention_num, c.blog_num FROM communities c");

// Shared by every list built on kCommunitySelect; a new field needs its column there too.
const Key kCommunityKeys[] = {
    {"id", "id"},
    {"name", "name"},
    {"pic", "pic"},
    {"blog_num", "blog_num"},
    {"attention_num", "attention_num"},
    {"url", "url"},
    {"type", "type", As::Number},
};

// The region's own id column is sent as "region_id". The communities of a region are no column and
// are added by the regions handler.
const Key kListRegionKeys[] = {
    {"region_id", "id"},
    {"region_name", "region_name"},
    {"parent_id", "parent_id"},
    {"sort_order", "sort_order"},
};

const Key kCarouselKeys[] = {
    {"id", "id", As::Number},
    {"picUrl", "pic_url"},
    {"pageDesp", "page_desp"},
    {"create_time", "create_time"},
};

// The pictures live in a table of their own, so introduce adds the "pic" array to each entry after
// this mapping.
const Key kIntroduceKeys[] = {
    {"id", "id"},
    {"community_id", "community_id", As::Number},
    {"type", "type", As::Number},
    {"typename", "typename"},
    {"content", "content"},
    {"create_time", "create_time"},
};

// A condition to follow WHERE or AND, with one placeholder for the user. For a visitor the user is
// 0, which matches no follow, so nothing is left out. The selected community_id must not be NULL:
// in SQL a NULL in the set keeps NOT IN from being true for any row.
const QString kNotFollowed =
    QStringLiteral(" c.id NOT IN (SELECT community_id FROM community_follows WHERE user_id = ?)");

// The latest follow comes first. Follows of the same moment are ordered by community id, so that
// their order does not vary between pages.
Reply myAttentions(Call &call) {
    return pagedList(call,
                     kCommunitySelect + QStringLiteral(" JOIN community_follows f ON f.community_id = c.id"
                                                       " WHERE f.user_id = ? ORDER BY f.create_time DESC,"
                                                       " f.community_id"),
                     {call.userId}, kCommunityKeys);
}

// The day's popular communities, but none the caller follows already.
Reply popular(Call &call) {
    // The route is public, so the account comes from the optional token and not from call.userId.
    const auto caller = optionalCaller(call);
    if (const auto *refused = std::get_if<Reply>(&caller))
        return *refused;
    // Many communities can share a follower count; the id as second key keeps one from appearing
    // on two pages or on none.
    return pagedList(call,
                     kCommunitySelect + QStringLiteral(" WHERE") + kNotFollowed +
                         QStringLiteral(" ORDER BY c.attention_num DESC, c.id"),
                     {std::get<qint64>(caller)}, kCommunityKeys);
}

// Runs one query for the regions and one more per region. A region whose communities are all
// followed, or which has none, still appears, with an empty "communityList".
Reply regions(Call &call) {
    const auto caller = optionalCaller(call);
    if (const auto *refused = std::get_if<Reply>(&caller))
        return *refused;
    QJsonArray out;
    const auto regionRows =
        call.db().select(QStringLiteral("SELECT id, region_name, parent_id, sort_order FROM community_regions"
                                        " ORDER BY sort_order, id"));
    for (const Database::Row &region : regionRows) {
        QJsonObject entry = rowJson(call, region, kListRegionKeys);
        // Placeholders are bound by position: the region first, then the user inside kNotFollowed.
        // Swapping the two values would still run but filter by the wrong ids.
        const auto communities =
            call.db().select(kCommunitySelect + QStringLiteral(" WHERE c.region_id = ? AND") + kNotFollowed +
                                 QStringLiteral(" ORDER BY c.attention_num DESC, c.id"),
                             {region.value(QStringLiteral("id")), std::get<qint64>(caller)});
        entry.insert(QStringLiteral("communityList"), rowsJson(call, communities, kCommunityKeys));
        out.append(entry);
    }
    return success(out);
}

// "isattention" "1" follows, "2" leaves; the follower count changes with the follow
// in one transaction, and neither may happen twice.
Reply attention(Call &call) {
    const auto community = idParam(call, QStringLiteral("communityId"));
    const QString kind = call.text(QStringLiteral("isattention"));
    // Any other kind, a missing one included, is refused here, so below this check "not follow"
    // can only mean leaving.
    if (!community || (kind != QLatin1String("1") && kind != QLatin1String("2")))
        return badParameter();
    Database &db = call.db();
    if (!db.selectOne(QStringLiteral("SELECT id FROM communities WHERE id = ?"), {*community}))
        return refusal(QStringLiteral("社区不存在"));
    const bool follow = kind == QLatin1String("1");
    // Set inside the transaction to tell a repeated request from a failed one, as both make the
    // transaction return false.
    bool twice = false;
    const bool done = db.transaction([&] {
        // The number of changed rows tells what happened: 1 is a new or removed follow, 0 means
        // the follow was already there or already gone, and a negative number is a failed
        // statement. For the insert this rests on the table holding a user and community pair
        // once.
        const int changed =
            follow ? db.exec(QStringLiteral("INSERT OR IGNORE INTO community_follows (user_id, community_id,"
                                            " create_time) VALUES (?, ?, ?)"),
                             {call.userId, *community, timeText(now())})
                   : db.exec(QStringLiteral("DELETE FROM community_follows WHERE user_id = ? AND community_id = ?"),
                             {call.userId, *community});
        // Returning false here keeps the counter untouched, so a second "1" from the same user
        // cannot raise attention_num again.
        if (changed != 1) {
            twice = changed == 0;
            return false;
        }
        // Leaving never takes the counter below zero. At 0 the UPDATE changes no row, yet exec
        // gives 0, which passes the test, so the leave itself still counts as done.
        return db.exec(follow ? QStringLiteral("UPDATE communities SET attention_num = attention_num + 1 WHERE id = ?")
                              : QStringLiteral("UPDATE communities SET attention_num = attention_num - 1"
                                               " WHERE id = ? AND attention_num > 0"),
                       {*community}) >= 0;
    });
    // Has to come before the check of done, which is false here as well and would answer with the
    // general failure.
    if (twice)
        return refusal(follow ? QStringLiteral("您已关注过该社区") : QStringLiteral("您还没有关注该社区"));
    if (!done)
        return refusal(QStringLiteral("操作失败"));
    return success(QString(), follow ? QStringLiteral("关注成功") : QStringLiteral("取消成功"));
}

Reply carousel(Call &call) {
    // The pictures are the same for everyone; the caller is looked up only so that an unknown
    // token gets the session refusal, as on the other lists.
    const auto caller = optionalCaller(call);
    if (const auto *refused = std::get_if<Reply>(&caller))
        return *refused;
    const QString shown = call.text(QStringLiteral("showNum")).trimmed();
    qint64 limit = -1; // "0" or none: every picture
    // "3" shows the first three pictures by sort, while "-2" or "abc" is a bad parameter. The
    // limit otherwise stays at -1, and SQLite reads a negative LIMIT as no limit.
    if (!shown.isEmpty() && shown != QLatin1String("0")) {
        const auto n = positiveId(shown);
        if (!n)
            return badParameter();
        limit = *n;
    }
    const auto rows = call.db().select(
        QStringLiteral("SELECT id, pic_url, page_desp, create_time FROM carousel_pics ORDER BY sort, id LIMIT ?"),
        {limit});
    return success(rowsJson(call, rows, kCarouselKeys));
}

Reply introduce(Call &call) {
    const auto caller = optionalCaller(call);
    if (const auto *refused = std::get_if<Reply>(&caller))
        return *refused;
    const auto community = idParam(call, QStringLiteral("communityId"));
    if (!community)
        return badParameter();
    Database &db = call.db();
    // Tells an unknown community, which is refused, from one without introductions, which gets an
    // empty array.
    if (!db.selectOne(QStringLiteral("SELECT id FROM communities WHERE id = ?"), {*community}))
        return refusal(QStringLiteral("社区不存在"));
    QJsonArray out;
    const auto items = db.select(QStringLiteral("SELECT id, community_id, type, typename, content, create_time"
                                                " FROM community_introduces WHERE community_id = ? ORDER BY id"),
                                 {*community});
    for (const Database::Row &item : items) {
        QJsonObject entry = rowJson(call, item, kIntroduceKeys);
        QJsonArray pics;
        // Fetched per introduction, in the order of sort and then id. An introduction without
        // pictures gets an empty array, so the field is always there.
        for (const Database::Row &pic :
             db.select(QStringLiteral("SELECT pic, width, height FROM community_introduce_pics"
                                      " WHERE introduce_id = ? ORDER BY sort, id"),
                       {item.value(QStringLiteral("id"))})) {
            // Sizes go out as JSON numbers; a value that cannot be read as a number becomes 0.
            pics.append(QJsonObject{{QStringLiteral("pic"), pic.value(QStringLiteral("pic")).toString()},
                                    {QStringLiteral("width"), pic.value(QStringLiteral("width")).toLongLong()},
                                    {QStringLiteral("height"), pic.value(QStringLiteral("height")).toLongLong()}});
        }
        entry.insert(QStringLiteral("pic"), pics);
        out.append(entry);
    }
    return success(out);
}

} // namespace

// Handlers that use call.userId are registered with a token. The public ones still refuse an
// unknown token, through optionalCaller.
void addCommunityListRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("community/community/myattentions"), Get | Post, Access::Token, myAttentions);
    routes.add(QStringLiteral("community/community/getcommunities"), Get | Post, Access::Public, popular);
    routes.add(QStringLiteral("community/community/regioncommunity"), Get | Post, Access::Public, regions);
    routes.add(QStringLiteral("community/attention/add"), Post, Access::Token, attention);
    routes.add(QStringLiteral("community/community/getcarouselfigurepics"), Get | Post, Access::Public, carousel);
    routes.add(QStringLiteral("community/community/getcommunityintroduce"), Get | Post, Access::Public, introduce);
}

} // namespace server
