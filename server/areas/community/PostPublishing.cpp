// New posts: writing one with pictures from the picture store, forwarding one into
// another community, and the posting rules.
#include "server/Helpers.h"
#include "server/OneTimeValues.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/community/CommunityAccess.h"
#include "server/areas/community/CommunityTopics.h"
#include "server/areas/community/PostRoutes.h"
#include "server/areas/media/MediaStore.h"

#include <QUrl>

namespace server {

namespace {

// These limits are repeated as text: nine pictures and thirty characters appear in the refusals
// below and on the page of postingRules. A change here has to reach those too.
constexpr int kMaxPictures = 9;
constexpr qsizetype kMaxPostLength = 5000;
constexpr qsizetype kMaxForwardComment = 30;
constexpr qsizetype kMaxLocationLength = 100;

// Gives nullopt both for a malformed id and for an unknown community. addTopic and saveShare
// therefore call idParam first, to answer a malformed id with a different refusal.
std::optional<qint64> liveCommunity(const Call &call, const QString &name) {
    const auto id = idParam(call, name);
    if (!id || !call.db().selectOne(QStringLiteral("SELECT id FROM communities WHERE id = ?"), {*id}))
        return std::nullopt;
    return id;
}

// Meant to run inside the caller's transaction, so that the count and the post are kept or dropped
// together. The insert adds 0 rows for a user who already has a profile, which is fine; the UPDATE
// must then hit exactly one.
bool countPost(Database &db, qint64 user) {
    return db.exec(QStringLiteral("INSERT OR IGNORE INTO community_profiles (user_id) VALUES (?)"), {user}) >= 0 &&
           db.exec(QStringLiteral("UPDATE community_profiles SET topic_count = topic_count + 1 WHERE user_id = ?"),
                   {user}) == 1;
}

// The path under the image host of a picture the store keeps, from the address the
// store answered for it ("http://<this host>/images/<dir>/<name>"); nullopt for any
// other address.
std::optional<QString> storedPicture(Call &call, const QString &address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QUrl origin(call.origin());
    // The address must have this server's host and port; a missing port counts as 80 on both
    // sides, so an address with ":80" equals one without. A query or fragment is refused, since
    // only the path is kept.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        url.host() != origin.host() || url.port(80) != origin.port(80) || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    static const QString prefix = QStringLiteral("/images/");
    // Decoded before the checks, so that isPlainPath sees the real characters: "%2e%2e" is judged
    // as "..".
    const QString urlPath = url.path(QUrl::FullyDecoded);
    if (!urlPath.startsWith(prefix))
        return std::nullopt;
    const QString path = urlPath.mid(prefix.size());
    // The path has to be plain before it is used to look for a file, and the store must really
    // have that file. For the path "/images/a/b.jpg" the result is "a/b.jpg", without the host.
    if (!media::isPlainPath(path) || media::publicFile(call.state, path).isEmpty())
        return std::nullopt;
    return path;
}

Reply addTopic(Call &call) {
    if (!idParam(call, QStringLiteral("communityId")))
        return badParameter();
    const auto community = liveCommunity(call, QStringLiteral("communityId"));
    if (!community)
        return refusal(QStringLiteral("社区不存在"));
    return publishTopic(call, community);
}

} // namespace

// Without a community the post is stored with a NULL community_id and enters no community's count.
// An id passed in is not looked up here, so the caller has to check it first, as addTopic does.
Reply publishTopic(Call &call, std::optional<qint64> community) {
    const QString content = call.text(QStringLiteral("content"));
    const QString location = call.text(QStringLiteral("location")).trimmed();
    // Empty parts are skipped, so "a,,b," is two addresses and a stray comma neither counts
    // towards the limit nor fails as a bad address.
    const QStringList urls = call.text(QStringLiteral("urls")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Either text or pictures will do; a post of pictures alone has empty content.
    if (content.isEmpty() && urls.isEmpty())
        return refusal(QStringLiteral("内容不能为空"));
    if (characterCount(content) > kMaxPostLength)
        return refusal(QStringLiteral("内容过长"));
    if (characterCount(location) > kMaxLocationLength)
        return badParameter();
    if (urls.size() > kMaxPictures)
        return refusal(QStringLiteral("最多只能上传9张图片"));
    QStringList paths;
    // All addresses are resolved before anything is written, so one bad address refuses the whole
    // post and leaves no rows behind.
    for (const QString &address : urls) {
        const auto path = storedPicture(call, address);
        if (!path)
            return refusal(QStringLiteral("图片地址无效"));
        paths << *path;
    }

    Database &db = call.db();
    qint64 id = -1;
    const bool done = db.transaction([&] {
        // A null QString binds as NULL, which the NOT NULL columns refuse despite their default;
        // COALESCE turns it into ''. If the post has a community, the topics_counted trigger
        // raises that community's blog_num in this same transaction.
        id =
            db.insert(QStringLiteral("INSERT INTO topics (community_id, user_id, content, create_time, location)"
                                     " VALUES (?, ?, COALESCE(?, ''), ?, COALESCE(?, ''))"),
                      {community ? QVariant(*community) : QVariant(), call.userId, content, timeText(now()), location});
        if (id <= 0)
            return false;
        // In the order the writer chose them.
        for (int i = 0; i < paths.size(); ++i) {
            // The index becomes the sort value, counted from 0, and topicsJson reads the pictures
            // back by it. Both columns get the same path.
            if (db.insert(QStringLiteral("INSERT INTO topic_pics (topic_id, sort, pic, small_pic) VALUES (?, ?, ?, ?)"),
                          {id, i, paths.at(i), paths.at(i)}) <= 0)
                return false;
        }
        return countPost(db, call.userId);
    });
    if (!done)
        return refusal(QStringLiteral("操作失败"));
    return success(QJsonObject{{QStringLiteral("id"), QString::number(id)}}, QStringLiteral("发布成功"));
}

namespace {

// Every community but the post's own, by region.
Reply shareTargets(Call &call) {
    // The route is public, so the handler has to ask for a signed-in caller itself.
    const auto caller = signedInCaller(call);
    if (const auto *refused = std::get_if<Reply>(&caller))
        return *refused;
    const auto topic = topicParam(call, QStringLiteral("topicId"));
    if (const auto *refused = std::get_if<Reply>(&topic))
        return *refused;
    // The loop below relies on a region's rows being adjacent. Ordering by sort_order alone would
    // mix regions that share a value, so the region id follows it. For a post outside any
    // community the excluded id is 0, which leaves out none of the communities unless one has that
    // id.
    const auto rows = call.db().select(
        QStringLiteral("SELECT c.id, c.name, c.pic, c.attention_num, c.region_id, r.region_name, c.blog_num"
                       " FROM communities c JOIN community_regions r ON r.id = c.region_id"
                       " WHERE c.id <> ? ORDER BY r.sort_order, r.id, c.id"),
        {std::get<TopicFacts>(topic).communityId});
    static const Key kCommunityKeys[] = {
        {"id", "id"}, {"name", "name"}, {"pic", "pic"}, {"attention_num", "attention_num"}, {"blog_num", "blog_num"}};
    QJsonArray regions;
    QJsonArray communities;
    QString regionId;
    QString regionName;
    // Adds the region gathered so far and starts an empty list. On the first row regionId is still
    // empty, so nothing is added. For rows of regions 3, 3 and 5, the change to 5 adds region 3
    // with two communities.
    auto closeRegion = [&] {
        if (!regionId.isEmpty())
            regions.append(QJsonObject{{QStringLiteral("region_id"), regionId},
                                       {QStringLiteral("region_name"), regionName},
                                       {QStringLiteral("communityList"), communities}});
        communities = QJsonArray();
    };
    for (const auto &row : rows) {
        const QString region = row.value(QStringLiteral("region_id")).toString();
        if (region != regionId) {
            closeRegion();
            regionId = region;
            regionName = row.value(QStringLiteral("region_name")).toString();
        }
        communities.append(rowJson(call, row, kCommunityKeys));
    }
    // The last region has no following row to close it, so it is added here. Without rows this
    // adds nothing and the answer holds an empty list.
    closeRegion();
    return success(QJsonObject{{QStringLiteral("areacommunities"), regions}});
}

// A new post in the chosen community that quotes the original: a forward of a forward
// names the post it forwarded.
Reply saveShare(Call &call) {
    // One target id is read per call, although the parameter's name is a plural.
    const auto topicId = idParam(call, QStringLiteral("topicId"));
    const auto target = idParam(call, QStringLiteral("to_community_ids"));
    if (!topicId || !target)
        return badParameter();
    const QString comment = call.text(QStringLiteral("content"));
    if (characterCount(comment) > kMaxForwardComment)
        return refusal(QStringLiteral("帖子内容最多只能输入30字"));
    const auto topic = liveTopic(call, *topicId);
    if (!topic)
        return refusal(QStringLiteral("帖子不存在"));
    if (!liveCommunity(call, QStringLiteral("to_community_ids")))
        return refusal(QStringLiteral("社区不存在"));
    // The targets offered are every community but the post's own (see shareTargets).
    if (*target == topic->communityId)
        return refusal(QStringLiteral("不能转发到帖子所在的社区"));
    Database &db = call.db();
    qint64 original = topic->id;
    // Keeps every forward one step from its source, which is why topicSelect joins the source only
    // once. If post 90 forwards 57, forwarding 90 stores 57 as the source and raises the
    // forward_num of 57, not of 90.
    if (topic->forward) {
        const auto source =
            db.selectOne(QStringLiteral("SELECT source_topic_id FROM topics WHERE id = ?"), {topic->id});
        original = source ? source->value(QStringLiteral("source_topic_id")).toLongLong() : 0;
        // The original may have been deleted while its forward stayed live, and such a forward
        // cannot be passed on.
        if (original <= 0 || !liveTopic(call, original))
            return refusal(QStringLiteral("帖子不存在"));
    }
    const bool done = db.transaction([&] {
        // Only the comment is stored, in share_content; content keeps its empty default because
        // topicSelect takes the text from the source when isshare is 1.
        const qint64 id =
            db.insert(QStringLiteral("INSERT INTO topics (community_id, user_id, create_time, isshare,"
                                     " share_content, source_topic_id) VALUES (?, ?, ?, 1, COALESCE(?, ''), ?)"),
                      {*target, call.userId, timeText(now()), comment, original});
        // The original's count rises in the same transaction as the new row, so a failed update
        // does not leave a forward uncounted.
        if (id <= 0 ||
            db.exec(QStringLiteral("UPDATE topics SET forward_num = forward_num + 1 WHERE id = ?"), {original}) != 1)
            return false;
        // A forward counts towards the forwarder's topic_count just as a post of their own does.
        return countPost(db, call.userId);
    });
    if (!done)
        return refusal(QStringLiteral("操作失败"));
    return success(QString(), QStringLiteral("转发成功"));
}

Reply postingRules(Call &) {
    // Static, so the page is built and encoded once and then shared by later calls; it must not
    // depend on the call.
    static const QByteArray page =
        QStringLiteral(
            "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>发帖规则</title>"
            "<style>body{font-family:sans-serif;margin:16px;color:#353535;line-height:1.6;background:#f8f8f8}"
            "h1{font-size:18px;color:#09ba07}li{margin-bottom:8px}</style></head><body>"
            "<h1>发帖规则</h1><ol>"
            "<li>文明发帖，尊重每一位老乡；不发布违法、色情、暴力和广告内容。</li>"
            "<li>一帖最多九张图片，请只发自己拍摄或有权分享的图片。</li>"
            "<li>转发帖子时可附上三十字以内的留言，原帖的作者和内容会随转发一起展示。</li>"
            "<li>被老乡举报并经核实的帖子会被删除，并扣减发帖人的人品值。</li>"
            "<li>社区管理员可将好帖置顶或加精，也可删除违规帖子。</li>"
            "</ol></body></html>")
            .toUtf8();
    return Reply{200, QByteArrayLiteral("text/html; charset=utf-8"), page};
}

} // namespace

// sharetopic is public because shareTargets checks the caller itself. addTopic and saveShare read
// call.userId directly and need the token.
void addPostPublishRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("community/topic/add"), Post, Access::Token, addTopic);
    routes.add(QStringLiteral("community/topic/sharetopic"), Get | Post, Access::Public, shareTargets);
    routes.add(QStringLiteral("community/topic/saveshare"), Post, Access::Token, saveShare);
    routes.add(QStringLiteral("community/public/getpostnotice"), Get, Access::Public, postingRules);
}

// The single entry for replies, gifts and publishing, so that registering the post routes takes
// one call.
void addPostRoutes(RouteTable &routes) {
    addPostReplyRoutes(routes);
    addPostGiftRoutes(routes);
    addPostPublishRoutes(routes);
}

} // namespace server
