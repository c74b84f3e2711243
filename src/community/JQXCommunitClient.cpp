/*
 * Turns each method into one request: urlFor joins host and path, get or post passes the caller's
 * parameters to Httphelper, and mapping::object converts the answer to the type the method
 * promises. Methods that read use get, and methods that add, delete, praise, report or share use
 * post. The class holds no state, so its calls need no order among themselves.
 */
#include "community/JQXCommunitClient.h"

#include "core/net/ClientMapping.h"
#include "core/net/Httphelper.h"
#include "platform/foundation/Settings.h"

namespace {

rx::Observable<QJsonValue> get(const char *path, const QVariantMap &params) {
    return Httphelper::AFGET(JQXCommunitClient::urlFor(path), params);
}

rx::Observable<QJsonValue> post(const char *path, const QVariantMap &params) {
    return Httphelper::AFPOST(JQXCommunitClient::urlFor(path), params);
}

// The same step as calling mapping::object directly, so the two spellings below do not differ in
// behaviour. Answer has to be named at each call, because the argument is plain JSON and gives
// nothing to deduce it from.
template <typename Answer> rx::Observable<Answer> mapped(const rx::Observable<QJsonValue> &answers) {
    return mapping::object<Answer>(answers);
}

} // namespace

// Nothing is put between the two parts, and the paths here start without a slash, so the host has
// to end in one: "h/" with "topic/add" gives "h/topic/add", but "h" gives "htopic/add". The
// setting is read at each call, so a changed host applies from the next request.
QString JQXCommunitClient::urlFor(const char *path) {
    return platform::Settings::instance().communityHost() + QLatin1String(path);
}

rx::Observable<JQXCommunitClient::Communities>
JQXCommunitClient::clientRequestAttentionList(const QVariantMap &params) {
    return mapped<Communities>(get("community/myattentions", params));
}

rx::Observable<JQXCommunitClient::Regions> JQXCommunitClient::clientRequestInterestList(const QVariantMap &params) {
    return mapped<Regions>(get("community/regioncommunity", params));
}

rx::Observable<JQXCommunitClient::Communities>
JQXCommunitClient::clientRequestRecommendList(const QVariantMap &params) {
    return mapped<Communities>(get("community/getcommunities", params));
}

// Following and leaving share this path; nothing is added here, so the caller's parameters have to
// tell them apart.
rx::Observable<JQXAttentionSuccessModel> JQXCommunitClient::clientRequestAttention(const QVariantMap &params) {
    return mapping::object<JQXAttentionSuccessModel>(post("attention/add", params));
}

// Answers with a JQXPostPage, unlike the circle and personal lists, which answer with Posts; a
// handler for one does not fit the other.
rx::Observable<JQXPostPage> JQXCommunitClient::clientRequestCommunitInfoList(const QVariantMap &params) {
    return mapped<JQXPostPage>(get("community/detail", params));
}

rx::Observable<JQXCommunitClient::Posts> JQXCommunitClient::clientRequestCircleInfoList(const QVariantMap &params) {
    return mapped<Posts>(get("topic/friendTopics", params));
}

rx::Observable<JQXCommunitClient::Posts>
JQXCommunitClient::clientRequestPersonalCommunitInfoList(const QVariantMap &params) {
    return mapped<Posts>(get("community/usercommunity", params));
}

rx::Observable<JQXPersonalModel> JQXCommunitClient::clientRequestPersonalInfo(const QVariantMap &params) {
    return mapping::object<JQXPersonalModel>(get("community/usercommunityinfo", params));
}

// Gives the same model as clientRequestPosted but goes to another path, so a caller can share the
// handling of the answer and has to choose the right call.
rx::Observable<JQXSendPostModel> JQXCommunitClient::clientRequestSendPosts(const QVariantMap &params,
                                                                           const QList<QImage> &, const QString &) {
    return mapping::object<JQXSendPostModel>(post("topic/add", params));
}

rx::Observable<JQXSendPostModel> JQXCommunitClient::clientRequestPosted(const QVariantMap &params,
                                                                        const QList<QImage> &, const QString &) {
    return mapping::object<JQXSendPostModel>(post("friends/publishtopic", params));
}

rx::Observable<JQXPraiseModel> JQXCommunitClient::clientRequestPraise(const QVariantMap &params) {
    return mapping::object<JQXPraiseModel>(post("topic/praise", params));
}

// The one request that builds its own parameters: postId "7" goes out as {"id": "7"}, and an empty
// id is not stopped here. The answer has the same type as that of clientRequestPraise, so one
// handler can take both.
rx::Observable<JQXPraiseModel> JQXCommunitClient::clientRequestPraisers(const QString &postId) {
    return mapping::object<JQXPraiseModel>(get("praise/praisenicknames", {{QStringLiteral("id"), postId}}));
}

rx::Observable<JQXReportSuccessModel> JQXCommunitClient::clientRequestReportPosts(const QVariantMap &params) {
    return mapping::object<JQXReportSuccessModel>(post("report/add", params));
}

rx::Observable<JQXDeletePostSuccessModel> JQXCommunitClient::clientRequestDeletePosts(const QVariantMap &params) {
    return mapping::object<JQXDeletePostSuccessModel>(post("topic/deltopic", params));
}

rx::Observable<JQXCommunitClient::Comments> JQXCommunitClient::clientRequestCommentList(const QVariantMap &params) {
    return mapped<Comments>(get("reply/getreplies", params));
}

// Adding a reply answers with a list, not with a success model like deleting one, so its answer
// can be handled like that of clientRequestCommentList.
rx::Observable<JQXCommunitClient::Comments> JQXCommunitClient::clientRequestComment(const QVariantMap &params) {
    return mapped<Comments>(post("reply/add", params));
}

rx::Observable<JQXDeleteCommentSuccessModel> JQXCommunitClient::clientRequestDeleteComment(const QVariantMap &params) {
    return mapping::object<JQXDeleteCommentSuccessModel>(post("reply/delreply", params));
}

rx::Observable<JQXSendFlowerSuccessModel> JQXCommunitClient::clientRequestSendFlower(const QVariantMap &params) {
    return mapping::object<JQXSendFlowerSuccessModel>(post("flowers/add", params));
}

// Shares its answer type with clientRequestFlowerDetailList; only the path differs, so mixing up
// the two would still compile.
rx::Observable<JQXCommunitClient::Gifts>
JQXCommunitClient::clientRequestUserFlowerDetailList(const QVariantMap &params) {
    return mapped<Gifts>(get("flowers/flowerlist", params));
}

rx::Observable<JQXCommunitClient::Gifts> JQXCommunitClient::clientRequestFlowerDetailList(const QVariantMap &params) {
    return mapped<Gifts>(get("flowers/getflowers", params));
}

rx::Observable<JQXSendCommunity> JQXCommunitClient::clientRequestToCommunity(const QVariantMap &params) {
    return mapping::object<JQXSendCommunity>(post("topic/saveshare", params));
}
