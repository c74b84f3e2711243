// A post's replies: the list, replying to the post or to someone who wrote in it,
// deleting, praising a reply, and the names of the post's praisers.
#include "server/Helpers.h"
#include "server/OneTimeValues.h"
#include "server/Routes.h"
#include "server/areas/community/CommunityAccess.h"
#include "server/areas/community/CommunityTopics.h"
#include "server/areas/community/PostRoutes.h"

namespace server {

namespace {

// Compared against characterCount and inclusive: 500 characters pass, 501 are refused.
constexpr qsizetype kMaxReplyLength = 500;

// Each pair is the name in the answer, then the column it is read from. The right-hand names must
// match the columns and aliases of kRepliesSql (to_uid, to_nick_name, to_img_path), so a rename
// there has to be made here too. Both the paged list and the answer to a new reply go through this
// table.
const Key kReplyKeys[] = {
    {"id", "id"},
    {"uid", "user_id"},
    {"topic_id", "topic_id"},
    {"content", "content"},
    {"praise_num", "praise_num"},
    {"create_time", "create_time"},
    {"nickname", "nick_name"},
    {"headpic", "img_path", As::Picture},
    {"to_uid", "to_uid"},
    {"to_nickname", "to_nick_name"},
    {"to_headpic", "to_img_path", As::Picture},
};

// A post's replies, oldest first (ids grow with time).
const QString kRepliesSql = QStringLiteral(
    "SELECT r.id, r.user_id, r.topic_id, r.content, r.praise_num, r.create_time, u.nick_name, u.img_path,"
    " COALESCE(r.to_user_id, 0) AS to_uid, COALESCE(tu.nick_name, '') AS to_nick_name,"
    " COALESCE(tu.img_path, '') AS to_img_path"
    " FROM topic_replies r JOIN users u ON u.id = r.user_id LEFT JOIN users tu ON tu.id = r.to_user_id"
    " WHERE r.topic_id = ? ORDER BY r.id");

// The nicknames joined by ",", in the order the praises came.
QString joinedNames(const Call &call, const QString &sql, qint64 id) {
    // The query must take one placeholder, the id, and select nick_name; its ORDER BY decides the
    // order of the names. With no rows the result is an empty string.
    QStringList names;
    for (const auto &row : call.db().select(sql, {id}))
        names << row.value(QStringLiteral("nick_name")).toString();
    return names.join(QLatin1Char(','));
}

// Two praises with the same create_time fall back to user_id, so the order stays the same from
// call to call.
QString postPraisers(const Call &call, qint64 topic) {
    return joinedNames(call,
                       QStringLiteral("SELECT u.nick_name FROM topic_praises p JOIN users u ON u.id = p.user_id"
                                      " WHERE p.topic_id = ? ORDER BY p.create_time, p.user_id"),
                       topic);
}

// The route is public, but optionalCaller can still answer with a refusal, which is passed on. A
// caller it accepts is not used further: the list does not depend on who asks.
Reply replies(Call &call) {
    const auto caller = optionalCaller(call);
    if (const auto *refused = std::get_if<Reply>(&caller))
        return *refused;
    // This settles both a malformed id and a missing post, so the list query runs just for a live
    // one.
    const auto topic = topicParam(call, QStringLiteral("id"));
    if (const auto *refused = std::get_if<Reply>(&topic))
        return *refused;
    return pagedList(call, kRepliesSql, {std::get<TopicFacts>(topic).id}, kReplyKeys);
}

// Whom a reply may answer: the post itself ("0"), its author, or someone who replied
// under it.
bool mayAnswer(const Call &call, const TopicFacts &topic, qint64 user) {
    // The author may be answered without having replied. Zero does not reach this point from
    // addReply, which treats it as the post itself.
    if (user == topic.userId)
        return true;
    return call.db()
        .selectOne(QStringLiteral("SELECT 1 FROM topic_replies WHERE topic_id = ? AND user_id = ? LIMIT 1"),
                   {topic.id, user})
        .has_value();
}

Reply addReply(Call &call) {
    // An empty touid and "0" both mean the post and become an optional holding 0, so `to` is empty
    // just when positiveId rejected the text. With touid "12", toPost is false and `to` holds 12.
    const auto topicId = idParam(call, QStringLiteral("topicid"));
    const QString toText = call.text(QStringLiteral("touid")).trimmed();
    const bool toPost = toText.isEmpty() || toText == QLatin1String("0");
    const auto to = toPost ? std::optional<qint64>(0) : positiveId(toText);
    if (!topicId || !to)
        return badParameter();
    const QString content = call.text(QStringLiteral("content"));
    if (content.isEmpty())
        return refusal(QStringLiteral("评论内容不能为空"));
    if (characterCount(content) > kMaxReplyLength)
        return refusal(QStringLiteral("评论内容过长"));
    // The post is loaded before the addressee is checked, because mayAnswer needs the author's id
    // from it.
    const auto topic = liveTopic(call, *topicId);
    if (!topic)
        return refusal(QStringLiteral("帖子不存在"));
    if (!toPost && !mayAnswer(call, *topic, *to))
        return refusal(QStringLiteral("回复对象不存在"));
    Database &db = call.db();
    // The row and the post's replies_num have to change together, or the stored count drifts from
    // the list. The insert must yield a positive value and the update must touch exactly one row;
    // && skips the update when the insert fails.
    const bool done = db.transaction([&] {
        // A reply to the post is bound as NULL, not 0: to_user_id references users, and
        // kRepliesSql turns the NULL back into 0 for the reader.
        return db.insert(
                   QStringLiteral("INSERT INTO topic_replies (topic_id, user_id, to_user_id, content, create_time)"
                                  " VALUES (?, ?, ?, ?, ?)"),
                   {*topicId, call.userId, toPost ? QVariant() : QVariant(*to), content, timeText(now())}) > 0 &&
               db.exec(QStringLiteral("UPDATE topics SET replies_num = replies_num + 1 WHERE id = ?"), {*topicId}) == 1;
    });
    if (!done)
        return refusal(QStringLiteral("操作失败"));
    // The answer is the post's whole reply list, which the page shows in place of its own.
    return success(rowsJson(call, db.select(kRepliesSql, {*topicId}), kReplyKeys),
                   toPost ? QStringLiteral("评论成功") : QStringLiteral("回复成功"));
}

// The reply's author, or the author of the post it is under.
Reply deleteReply(Call &call) {
    const auto id = idParam(call, QStringLiteral("id"));
    if (!id)
        return badParameter();
    Database &db = call.db();
    // One read brings the reply's author, its post and the post's author. The join does not look
    // at the post's deleted flag, so a reply under a deleted post can still be removed.
    const auto reply =
        db.selectOne(QStringLiteral("SELECT r.user_id, r.topic_id, t.user_id AS author FROM topic_replies r"
                                    " JOIN topics t ON t.id = r.topic_id WHERE r.id = ?"),
                     {*id});
    if (!reply)
        return refusal(QStringLiteral("评论不存在"));
    const qint64 topic = reply->value(QStringLiteral("topic_id")).toLongLong();
    // Refused only when both ids differ from the caller. For a reply by user 7 under a post by
    // user 3, users 7 and 3 may delete it and user 9 may not.
    if (reply->value(QStringLiteral("user_id")).toLongLong() != call.userId &&
        reply->value(QStringLiteral("author")).toLongLong() != call.userId)
        return refusal(QStringLiteral("无权删除该评论"));
    // Praises go first because reply_praises references topic_replies. Zero deleted praises is
    // fine, hence >= 0, but the reply itself must be exactly one row, so a second deletion racing
    // this one fails and does not lower the count twice. The last update leaves a count of 0
    // alone, which would otherwise turn negative, and accepts that no row changed.
    const bool done = db.transaction([&] {
        return db.exec(QStringLiteral("DELETE FROM reply_praises WHERE reply_id = ?"), {*id}) >= 0 &&
               db.exec(QStringLiteral("DELETE FROM topic_replies WHERE id = ?"), {*id}) == 1 &&
               db.exec(QStringLiteral("UPDATE topics SET replies_num = replies_num - 1"
                                      " WHERE id = ? AND replies_num > 0"),
                       {topic}) >= 0;
    });
    if (!done)
        return refusal(QStringLiteral("操作失败"));
    return success(QString(), QStringLiteral("删除成功"));
}

Reply praiseNames(Call &call) {
    const auto topic = idParam(call, QStringLiteral("id"));
    if (!topic)
        return badParameter();
    // Read directly instead of through topicParam because the stored praise_num is needed; the
    // same condition also tells a deleted post from a live one.
    const auto row =
        call.db().selectOne(QStringLiteral("SELECT praise_num FROM topics WHERE id = ? AND deleted = 0"), {*topic});
    if (!row)
        return refusal(QStringLiteral("帖子不存在"));
    // The number is the counter kept on the post, sent as text, while the names are read from the
    // praise rows.
    return success(QJsonObject{{QStringLiteral("num"), row->value(QStringLiteral("praise_num")).toString()},
                               {QStringLiteral("nikenames"), postPraisers(call, *topic)}});
}

} // namespace

// Callers look for a Reply in the variant first and take the TopicFacts only when there is none,
// as replies does.
std::variant<TopicFacts, Reply> topicParam(const Call &call, const QString &name) {
    const auto id = idParam(call, name);
    if (!id)
        return badParameter();
    const auto topic = liveTopic(call, *id);
    if (!topic)
        return refusal(QStringLiteral("帖子不存在"));
    return *topic;
}

std::optional<Reply> praiseOnce(Call &call, const char *praises, const char *key, const char *counted, qint64 id) {
    Database &db = call.db();
    // The transaction yields false both for a repeated praise and for a failed statement. This
    // flag carries the difference out of the lambda.
    bool twice = false;
    const bool done = db.transaction([&] {
        // Table and column names cannot be bound as SQL parameters, so they are put into the text,
        // while the values stay bound. The table's key on the praised id and user_id makes a
        // repeat insert 0 rows instead of failing: 1 goes on to the counter, 0 sets `twice`, and a
        // negative result leads to the general failure.
        const int added = db.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, user_id, create_time) VALUES (?, ?, ?)")
                                      .arg(QLatin1String(praises), QLatin1String(key)),
                                  {id, call.userId, timeText(now())});
        twice = added == 0;
        return added == 1 &&
               db.exec(
                   QStringLiteral("UPDATE %1 SET praise_num = praise_num + 1 WHERE id = ?").arg(QLatin1String(counted)),
                   {id}) == 1;
    });
    // This has to come before the check of `done`, since a repeat leaves `done` false as well and
    // would be reported as a failed operation.
    if (twice)
        return refusal(QStringLiteral("您已点过赞"));
    if (!done)
        return refusal(QStringLiteral("操作失败"));
    return std::nullopt;
}

// Each code point counts once, so the letter a followed by an emoji stored as a surrogate pair
// gives 2 here, where QString::size() gives 3. A symbol composed of several code points counts
// each of them.
qsizetype characterCount(const QString &text) {
    return text.toUcs4().size();
}

Reply praiseReply(Call &call) {
    const auto id = idParam(call, QStringLiteral("id"));
    if (!id)
        return badParameter();
    Database &db = call.db();
    // A reply has no deleted flag of its own; it is open to praise as long as its post is live.
    if (!db.selectOne(QStringLiteral("SELECT r.id FROM topic_replies r JOIN topics t ON t.id = r.topic_id"
                                     " WHERE r.id = ? AND t.deleted = 0"),
                      {*id}))
        return refusal(QStringLiteral("评论不存在"));
    if (const auto refused = praiseOnce(call, "reply_praises", "reply_id", "topic_replies", *id))
        return *refused;
    // Read after praiseOnce so the number includes the new praise. If the reply vanished in
    // between, an empty string is sent.
    const auto count = db.selectOne(QStringLiteral("SELECT praise_num FROM topic_replies WHERE id = ?"), {*id});
    // The names are ordered by SQLite's implicit rowid, which follows insertion. reply_praises has
    // it because its key is a composite one; making that table WITHOUT ROWID would break this
    // query.
    return success(
        QJsonObject{{QStringLiteral("num"), count ? count->value(QStringLiteral("praise_num")).toString() : QString()},
                    {QStringLiteral("nikenames"),
                     joinedNames(call,
                                 QStringLiteral("SELECT u.nick_name FROM reply_praises p JOIN users u"
                                                " ON u.id = p.user_id WHERE p.reply_id = ?"
                                                " ORDER BY p.rowid"),
                                 *id)}},
        QStringLiteral("点赞成功"));
}

// The two reading routes are public and take GET or POST. The two that write take POST alone and
// need a token, because they record or compare call.userId.
void addPostReplyRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("community/reply/getreplies"), Get | Post, Access::Public, replies);
    routes.add(QStringLiteral("community/reply/add"), Post, Access::Token, addReply);
    routes.add(QStringLiteral("community/reply/delreply"), Post, Access::Token, deleteReply);
    routes.add(QStringLiteral("community/praise/praisenicknames"), Get | Post, Access::Public, praiseNames);
}

} // namespace server
