// The friend circle and a person's space: the posts of the caller and the caller's
// friends (the friendships the messaging service keeps), the posts of one person, that
// person's figures, friend-circle posts (topics of no community, by the posts' rules)
// and the nickname search. The posts themselves are the community area's.
#include "server/Area.h"
#include "server/Helpers.h"
#include "server/Routes.h"
#include "server/areas/community/CommunityAccess.h"
#include "server/areas/community/CommunityTopics.h"
#include "server/areas/community/PostRoutes.h"

namespace server {

namespace {

constexpr int kMaxSearchResults = 50;

// Newest first by when the service took them: ids grow with every post, whatever
// clock wrote its time.
Reply postsPage(Call &call, const QString &where, const QVariantList &args) {
    const RowsOrRefusal rows = pagedSelect(call, topicSelect(where, QStringLiteral("t.id DESC")), args);
    if (const auto *refused = std::get_if<Reply>(&rows))
        return *refused;
    return success(topicsJson(call, std::get<QList<Database::Row>>(rows)));
}

// Always the caller's own circle, whatever "accountId" names.
Reply friendTopics(Call &call) {
    const auto caller = signedInCaller(call);
    if (const auto *refused = std::get_if<Reply>(&caller))
        return *refused;
    const qint64 user = std::get<qint64>(caller);
    return postsPage(call,
                     QStringLiteral("t.user_id IN (SELECT friend_id FROM friendships WHERE user_id = ?"
                                    " UNION ALL SELECT ?)"),
                     {user, user});
}

std::optional<qint64> knownUser(const Call &call, const QString &name) {
    const auto id = idParam(call, name);
    if (!id || !call.db().selectOne(QStringLiteral("SELECT id FROM users WHERE id = ?"), {*id}))
        return std::nullopt;
    return id;
}

// Anyone's live posts; a token, when sent, must still be good.
Reply userTopics(Call &call) {
    const auto caller = optionalCaller(call);
    if (const auto *refused = std::get_if<Reply>(&caller))
        return *refused;
    if (!idParam(call, QStringLiteral("uid")))
        return badParameter();
    const auto user = knownUser(call, QStringLiteral("uid"));
    if (!user)
        return refusal(QStringLiteral("用户不存在"));
    return postsPage(call, QStringLiteral("t.user_id = ?"), {*user});
}

Reply userFigures(Call &call) {
    if (!idParam(call, QStringLiteral("uid")))
        return badParameter();
    const auto user = knownUser(call, QStringLiteral("uid"));
    if (!user)
        return refusal(QStringLiteral("用户不存在"));
    const auto row = call.db().selectOne(
        QStringLiteral("SELECT u.account_id,"
                       " (SELECT COUNT(*) FROM community_follows WHERE user_id = u.id) AS attention_count,"
                       " (SELECT COALESCE(SUM(num), 0) FROM topic_flowers WHERE from_user_id = u.id) AS give_count,"
                       " COALESCE(p.received_flowers_count, 0) AS received_count,"
                       " (SELECT COUNT(*) FROM topics WHERE user_id = u.id AND deleted = 0) AS topic_count,"
                       " COALESCE(f.score, 0) AS score, COALESCE(f.grade, '1') AS grade"
                       " FROM users u LEFT JOIN community_profiles p ON p.user_id = u.id"
                       " LEFT JOIN user_profiles f ON f.user_id = u.id WHERE u.id = ?"),
        {*user});
    if (!row)
        return refusal(QStringLiteral("用户不存在"));
    static const Key kFigureKeys[] = {{"attentionCount", "attention_count"},
                                      {"giveFlowersCount", "give_count"},
                                      {"receivedFlowersCount", "received_count"},
                                      {"topicCount", "topic_count"},
                                      {"score", "score"},
                                      {"level", "grade"},
                                      {"accountId", "account_id"}};
    return success(rowJson(call, *row, kFigureKeys));
}

constexpr qsizetype kMaxKeywordLength = 64;

Reply publishCircleTopic(Call &call) {
    return publishTopic(call, std::nullopt);
}

// The keyword is plain text: LIKE's own marks in it match themselves. One longer than
// any keyword a person types is refused before the store sees it.
Reply searchNickname(Call &call) {
    const QString keyword = call.text(QStringLiteral("keyword")).trimmed();
    if (keyword.isEmpty())
        return refusal(QStringLiteral("请输入昵称"));
    if (keyword.size() > kMaxKeywordLength)
        return badParameter();
    QString pattern = keyword;
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const auto rows = call.db().select(QStringLiteral("SELECT id, nick_name, img_path, account_id FROM users"
                                                      " WHERE nick_name LIKE ? ESCAPE '\\' ORDER BY id LIMIT %1")
                                           .arg(kMaxSearchResults),
                                       {QLatin1Char('%') + pattern + QLatin1Char('%')});
    static const Key kUserKeys[] = {
        {"id", "id"}, {"nickname", "nick_name"}, {"pic", "img_path"}, {"accountId", "account_id"}};
    return success(rowsJson(call, rows, kUserKeys));
}

void addCircleRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("community/topic/friendTopics"), Get | Post, Access::Public, friendTopics);
    routes.add(QStringLiteral("community/community/usercommunity"), Get | Post, Access::Public, userTopics);
    routes.add(QStringLiteral("community/community/usercommunityinfo"), Get | Post, Access::Public, userFigures);
    routes.add(QStringLiteral("community/friends/publishtopic"), Post, Access::Token, publishCircleTopic);
    routes.add(QStringLiteral("community/search/searchnickname"), Get | Post, Access::Public, searchNickname);
}

} // namespace

Area circleArea() {
    return Area{"circle", {}, {}, addCircleRoutes, nullptr};
}

} // namespace server
