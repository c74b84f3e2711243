// Peaches given to a post ("flowers/add" of type 1, routed by the wallet with the gifts
// to a person) and the records of such gifts.
#include "server/Helpers.h"
#include "server/OneTimeValues.h"
#include "server/Routes.h"
#include "server/areas/community/CommunityAccess.h"
#include "server/areas/community/CommunityTopics.h"
#include "server/areas/community/PostRoutes.h"

namespace server {

namespace {

// The refusal in giveToPost spells out the same 30, so the two change together.
constexpr qsizetype kMaxMessageLength = 30;
const QString kSentRecords = QStringLiteral("1");

// The other party's nickname and avatar: the receiver in a giver's list, the giver
// otherwise.
const Key kGiftRecordKeys[] = {
    {"id", "id"},
    {"uid", "other_id"},
    {"topic_id", "topic_id"},
    {"content", "content"},
    {"num", "num"},
    {"create_time", "create_time"},
    {"nickname", "nick_name"},
    {"headpic", "img_path", As::Picture},
};

// Both arguments are column names from the code; the id to match is bound by the caller. With
// "to_user_id" and "from_user_id" it lists what a user gave, naming each receiver; swapped, what
// the user received, naming each giver. The highest id, and so normally the latest gift, comes
// first.
QString recordsSql(const char *other, const char *where) {
    return QStringLiteral("SELECT f.id, f.%1 AS other_id, f.topic_id, f.content, f.num, f.create_time,"
                          " u.nick_name, u.img_path FROM topic_flowers f JOIN users u ON u.id = f.%1"
                          " WHERE f.%2 = ? ORDER BY f.id DESC")
        .arg(QLatin1String(other), QLatin1String(where));
}

Reply userRecords(Call &call) {
    const auto user = idParam(call, QStringLiteral("uid"));
    if (!user)
        return badParameter();
    // Without this an unknown user would look the same as one with no gifts.
    if (!call.db().selectOne(QStringLiteral("SELECT id FROM users WHERE id = ?"), {*user}))
        return refusal(QStringLiteral("用户不存在"));
    // Any type but "1", a missing one included, lists the gifts received.
    const bool sent = call.text(QStringLiteral("type")) == kSentRecords;
    return pagedList(call, sent ? recordsSql("to_user_id", "from_user_id") : recordsSql("from_user_id", "to_user_id"),
                     {*user}, kGiftRecordKeys);
}

Reply postRecords(Call &call) {
    const auto topic = topicParam(call, QStringLiteral("topicId"));
    if (const auto *refused = std::get_if<Reply>(&topic))
        return *refused;
    // Matching on the post instead of a person gives everyone who gave to it.
    return pagedList(call, recordsSql("from_user_id", "topic_id"), {std::get<TopicFacts>(topic).id}, kGiftRecordKeys);
}

} // namespace

// An id of 0 from optionalCaller means nobody is signed in, and here that becomes a refusal. A
// refusal from optionalCaller itself passes through unchanged, so callers test for a Reply only.
std::variant<qint64, Reply> signedInCaller(const Call &call) {
    const auto caller = optionalCaller(call);
    if (const auto *user = std::get_if<qint64>(&caller); user && *user == 0)
        return refusal(QStringLiteral("请先登录"));
    return caller;
}

// The giver's peaches go down only where enough remain (the UPDATE's own condition),
// in the one transaction that raises the post's count and its author's received count
// and writes the record.
Reply giveToPost(Call &call) {
    const qint64 giver = call.userId;
    // The count has to be positive: subtracting a negative one in the UPDATE below would add
    // peaches.
    const auto count = positiveId(call.text(QStringLiteral("flowersnum")).trimmed());
    if (!count)
        return refusal(QStringLiteral("请输入正确的送桃数量"));
    const QString message = call.text(QStringLiteral("content"));
    if (characterCount(message) > kMaxMessageLength)
        return refusal(QStringLiteral("留言最多只能输入30字"));
    const auto found = topicParam(call, QStringLiteral("topicId"));
    if (const auto *refused = std::get_if<Reply>(&found))
        return *refused;
    const TopicFacts topic = std::get<TopicFacts>(found);
    // Giving to oneself would raise one's own received count.
    if (topic.userId == giver)
        return refusal(QStringLiteral("不能给自己的帖子送桃"));

    Database &db = call.db();
    bool enough = false;
    const bool done = db.transaction([&] {
        // With 5 peaches and a gift of 8 the condition matches no row, enough stays false and
        // nothing after it runs. With 12, 4 remain and the post, its author and the record each
        // get 8. A giver without a wallet row counts as having too few.
        enough =
            db.exec(QStringLiteral("UPDATE wallets SET peach_num = peach_num - ? WHERE user_id = ? AND peach_num >= ?"),
                    {*count, giver, *count}) == 1;
        // The chain stops at the first step that fails and makes the transaction return false. The
        // profile insert may add 0 rows, as the author often has a profile already; it is there so
        // that the UPDATE after it finds exactly one row to raise.
        return enough &&
               db.exec(QStringLiteral("UPDATE topics SET flowers_num = flowers_num + ? WHERE id = ?"),
                       {*count, topic.id}) == 1 &&
               db.exec(QStringLiteral("INSERT OR IGNORE INTO community_profiles (user_id) VALUES (?)"),
                       {topic.userId}) >= 0 &&
               db.exec(
                   QStringLiteral("UPDATE community_profiles SET received_flowers_count = received_flowers_count + ?"
                                  " WHERE user_id = ?"),
                   {*count, topic.userId}) == 1 &&
               db.insert(QStringLiteral("INSERT INTO topic_flowers (topic_id, from_user_id, to_user_id, num, content,"
                                        " create_time) VALUES (?, ?, ?, ?, COALESCE(?, ''), ?)"),
                         {topic.id, giver, topic.userId, *count, message, timeText(now())}) > 0;
    });
    // If enough is true, the peaches sufficed and a later step failed, so the giver is asked to
    // try again instead of being told the balance is short.
    if (!done)
        return refusal(enough ? QStringLiteral("送桃失败，请稍后再试") : QStringLiteral("您的桃子不足"));
    const auto row = db.selectOne(QStringLiteral("SELECT flowers_num FROM topics WHERE id = ?"), {topic.id});
    return success(
        QJsonObject{{QStringLiteral("num"), row ? row->value(QStringLiteral("flowers_num")).toString() : QString()}},
        QStringLiteral("送桃成功"));
}

// flowerlist takes its user from "uid" and never reads call.userId, so it can be public.
// giveToPost is not added here.
void addPostGiftRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("community/flowers/flowerlist"), Get | Post, Access::Public, userRecords);
    routes.add(QStringLiteral("community/flowers/getflowers"), Get | Post, Access::Token, postRecords);
}

} // namespace server
