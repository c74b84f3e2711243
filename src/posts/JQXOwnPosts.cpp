/*
 * Builds the two sets of callbacks with which a LostWrite recognises a post or a forward among the
 * caller's newest posts. Each set holds a fetch of those posts, the post's id, a test of whether a
 * post is the result of a write, and a test of whether two writes are the same. The isshare flag
 * keeps the two kinds apart, so a forward is not taken for a new post with equal text.
 */
#include "posts/JQXOwnPosts.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "posts/JQXListPages.h"

namespace own_posts {

namespace {

// More than a user writes while one answer is lost.
const QString kNewestCount = QStringLiteral("10");

// Token and uid are read on each call, so a lookup uses the session of that moment and not the one
// in which the ways were made.
rx::Observable<QList<JQXCommunityInfoModel>> newest(JQXCommunitService &service) {
    const JQXUserInfoManagerShared &session = JQXUserInfoManagerShared::sharedInstance();
    return rowsOf(service.serviceRequestPersonalCommunitInfoList({{QStringLiteral("token"), session.readToken()},
                                                                  {QStringLiteral("uid"), session.readUid()},
                                                                  {QStringLiteral("pageSize"), kNewestCount},
                                                                  {QStringLiteral("pageNumber"), 1}}));
}

bool mine(const JQXCommunityInfoModel &post) {
    return post.uid == JQXUserInfoManagerShared::sharedInstance().readUid();
}

QString text(const QVariantMap &write, const char *key) {
    return write.value(QLatin1String(key)).toString();
}

// Empty parts are skipped: "a,b," counts 2, and a write without "urls" counts 0.
qsizetype pictureCount(const QVariantMap &write) {
    return text(write, "urls").split(QLatin1Char(','), Qt::SkipEmptyParts).size();
}

// A post in no community carries none, or the service's empty id.
QString communityOf(const QString &id) {
    return id == QLatin1String("0") ? QString() : id;
}

QString id(const JQXCommunityInfoModel &post) {
    return post.aid;
}

} // namespace

LostPost::Ways postWays(JQXCommunitService &service) {
    return LostPost::Ways{[&service](const QVariantMap &) { return newest(service); }, id,
                          [](const QVariantMap &write, const JQXCommunityInfoModel &post) {
                              // communityOf() is applied to both sides, so a write without
                              // "communityId" matches a post whose community_id is "0" or empty.
                              return mine(post) && post.isshare != QLatin1String("1") &&
                                     post.content == text(write, "content") &&
                                     communityOf(post.community_id) == communityOf(text(write, "communityId"));
                          },
                          [](const QVariantMap &a, const QVariantMap &b) {
                              // Two tries with "a.jpg,b.jpg" and "c.jpg,d.jpg" are the same write,
                              // as both count 2; a third picture makes it another one.
                              return sameWrite(a, b, {"content", "communityId"}) && pictureCount(a) == pictureCount(b);
                          }};
}

LostPost::Ways forwardWays(JQXCommunitService &service) {
    return LostPost::Ways{[&service](const QVariantMap &) { return newest(service); }, id,
                          [](const QVariantMap &write, const JQXCommunityInfoModel &post) {
                              // The community ids are compared as they stand here, without
                              // communityOf(), so "0" and an empty id differ.
                              return mine(post) && post.isshare == QLatin1String("1") &&
                                     post.source_topic_id == text(write, "topicId") &&
                                     post.community_id == text(write, "to_community_ids") &&
                                     post.share_content == text(write, "content");
                          },
                          [](const QVariantMap &a, const QVariantMap &b) {
                              return sameWrite(a, b, {"topicId", "to_community_ids", "content"});
                          }};
}

} // namespace own_posts
