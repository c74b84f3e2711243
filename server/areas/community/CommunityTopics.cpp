// A community's posts and what the community page does to them: praise, report,
// delete one's own, and the managers' top, delete and essence.
#include "server/areas/community/CommunityTopics.h"

#include "server/Helpers.h"
#include "server/OneTimeValues.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/community/CommunityAccess.h"
#include "server/areas/community/CommunityTables.h"
#include "server/areas/community/PostRoutes.h"

#include <QRegularExpression>

namespace server {

namespace {

// Each value names both the right a manager must hold and the action managerCall then performs, so
// a new right needs its own branch there.
const QString kRightTop = QStringLiteral("1");
const QString kRightDelete = QStringLiteral("2");
const QString kRightEssence = QStringLiteral("3");

// Pairs of the JSON name and the topicSelect column it is filled from, such as "type" from
// user_type. A column renamed in that query has to be renamed here too. pictures_of is left out on
// purpose of this list: topicsJson uses it only to find the pictures.
const Key kTopicKeys[] = {
    {"id", "id"},
    {"uid", "user_id"},
    {"accountId", "account_id"},
    {"nickname", "nick_name"},
    {"headpic", "img_path", As::Picture},
    {"community_id", "community_id"},
    {"title", "title"},
    {"content", "content"},
    {"create_time", "create_time"},
    {"praise_num", "praise_num"},
    {"flowers_num", "flowers_num"},
    {"report_num", "report_num"},
    {"replies_num", "replies_num"},
    {"forward_num", "forward_num"},
    {"share_content", "share_content"},
    {"isshare", "isshare"},
    {"source_uid", "source_uid"},
    {"source_community_id", "source_community_id"},
    {"source_topic_id", "source_topic_id"},
    {"source_nickname", "source_nickname"},
    {"source_headpic", "source_img_path", As::Picture},
    {"source_create_time", "source_create_time"},
    {"source_accountId", "source_account_id"},
    {"location", "location"},
    {"credit", "credit"},
    {"credit_label_name", "credit_label"},
    {"label", "label"},
    {"type", "user_type"},
    {"source_type", "source_type"},
};

// Without As::Picture, unlike the avatars above, so these go out as the stored paths.
const Key kTopicPictureKeys[] = {
    {"pic", "pic"},
    {"small_pic", "small_pic"},
};

// A non-negative whole number, as "lastTopicId" may be "0".
bool isCount(const QString &text) {
    // At most 18 digits, so the largest accepted value, 999999999999999999, still fits a qint64
    // and the later conversion cannot overflow. An empty text, a sign or a leading zero as in "07"
    // does not match.
    static const QRegularExpression digits(QStringLiteral("^(0|[1-9][0-9]{0,17})$"));
    return digits.match(text).hasMatch();
}

// Posts put on top come first, the latest topped first; then the newest. The same
// order as a row value, so that the page after a post is the posts whose key is smaller.
const QString kTopicOrder = QStringLiteral("t.top_flag DESC, t.top_key DESC, t.create_time DESC, t.id DESC");
// The columns and their sequence must match kTopicOrder, and all of that order must run DESC, or
// "smaller key" would no longer mean "further down the list". An untopped post has the key (0, '',
// time, id), which is below that of any topped post; the id separates posts made at the same time.
const QString kTopicOrderKey = QStringLiteral("(t.top_flag, t.top_key, t.create_time, t.id)");

// The page after the post the client showed last, when it names one of this community:
// a post published while the user scrolls must not push a row already shown onto the
// next page, as an offset would. Without one (a first page), the page by number.
RowsOrRefusal communityPostsPage(const Call &call, qint64 community, qint64 lastTopic) {
    // Read even when lastTopic decides the position, because the page size is still needed for the
    // LIMIT.
    const auto page = readPage(call);
    if (!page)
        return badParameter();
    // A post deleted since still has its place in the order.
    const auto last = lastTopic > 0
                          ? call.db().selectOne(QStringLiteral("SELECT t.top_flag AS k_top,"
                                                               " t.top_key AS k_time, t.create_time, t.id"
                                                               " FROM topics t WHERE t.id = ? AND t.community_id = ?"),
                                                {lastTopic, community})
                          : std::nullopt;
    // Reached when lastTopic is 0 and also when it names no post of this community, so an unknown
    // id gives the numbered page instead of an error.
    if (!last)
        return pagedSelect(call, topicSelect(QStringLiteral("t.community_id = ?"), kTopicOrder), {community});
    // The values are bound in the order of the question marks: the community, the four parts of
    // the key, then the page size. top_key is '' and not NULL for an untopped post, which matters
    // here: a comparison that meets a NULL is not true, and the rows would drop out of the page.
    return call.db().select(
        topicSelect(QStringLiteral("t.community_id = ? AND %1 < (?, ?, ?, ?)").arg(kTopicOrderKey), kTopicOrder) +
            QStringLiteral(" LIMIT ?"),
        {community, last->value(QStringLiteral("k_top")), last->value(QStringLiteral("k_time")),
         last->value(QStringLiteral("create_time")), last->value(QStringLiteral("id")), page->size});
}

// Checks the parameters and the community first, then gathers the page of posts and the caller's
// standing in the community into one answer.
Reply communityPosts(Call &call) {
    const auto community = idParam(call, QStringLiteral("id"));
    if (!community)
        return badParameter();
    // 0 stands for no last post, which is what a missing "lastTopicId" means too; one that is
    // present but malformed is refused.
    qint64 lastTopic = 0;
    if (const auto last = call.param(QStringLiteral("lastTopicId"))) {
        if (!isCount(last->trimmed()))
            return badParameter();
        lastTopic = last->trimmed().toLongLong();
    }
    // The community's counts as they stand, so a page that shows them keeps up with posts
    // and follows made since it opened.
    const auto counts = call.db().selectOne(
        QStringLiteral("SELECT c.attention_num,"
                       " (SELECT COUNT(*) FROM topics t WHERE t.community_id = c.id AND t.deleted = 0) AS blog_num"
                       " FROM communities c WHERE c.id = ?"),
        {*community});
    // The row comes from communities, so a community without posts still has one, with blog_num 0.
    // No row means the id is unknown.
    if (!counts)
        return refusal(QStringLiteral("社区不存在"));
    const RowsOrRefusal rows = communityPostsPage(call, *community, lastTopic);
    if (const auto *refused = std::get_if<Reply>(&rows))
        return *refused;
    const QString rights = managerRights(call, call.userId, *community);
    // Asked separately from the rights, since a manager's row may hold the default empty auth_str
    // and would then not show as a manager by its rights.
    const bool manager =
        call.db()
            .selectOne(QStringLiteral("SELECT 1 FROM community_managers WHERE user_id = ? AND community_id = ?"),
                       {call.userId, *community})
            .has_value();
    return success(QJsonObject{
        {QStringLiteral("memberType"), manager ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("communityId"), QString::number(*community)},
        {QStringLiteral("authStr"), rights},
        {QStringLiteral("attention_num"), counts->value(QStringLiteral("attention_num")).toString()},
        {QStringLiteral("blog_num"), counts->value(QStringLiteral("blog_num")).toString()},
        {QStringLiteral("topics"), topicsJson(call, std::get<QList<Database::Row>>(rows))},
    });
}

// Marks the caller's praise or report of a live post and counts it, in one
// transaction; nullopt when done, else the refusal (`twice` when it was marked before).
std::optional<Reply> markOnce(Call &call, qint64 topic, const char *table, const char *counter, const QString &twice) {
    // The table and counter names are pasted into the SQL, as names cannot be bound, so they must
    // be literals from the code and never client text.
    if (!liveTopic(call, topic))
        return refusal(QStringLiteral("帖子不存在"));
    Database &db = call.db();
    bool again = false;
    const bool done = db.transaction([&] {
        // The primary key on post and user turns a second mark into an ignored insert that adds 0
        // rows. The insert comes before the count so that the counter rises only for a new mark:
        // with praise_num 4, a first praise gives 5 and a repeat leaves 5.
        const int added = db.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (topic_id, user_id, create_time)"
                                                 " VALUES (?, ?, ?)")
                                      .arg(QLatin1String(table)),
                                  {topic, call.userId, timeText(now())});
        // Kept outside the lambda because the transaction returns false both for a repeat and for
        // a failure, and the two get different refusals.
        again = added == 0;
        return added == 1 &&
               db.exec(QStringLiteral("UPDATE topics SET %1 = %1 + 1 WHERE id = ?").arg(QLatin1String(counter)),
                       {topic}) == 1;
    });
    if (again)
        return refusal(twice);
    if (!done)
        return refusal(QStringLiteral("操作失败"));
    return std::nullopt;
}

// Type "1" praises a post; once per user and post.
Reply praise(Call &call) {
    // Type "2" is handed over before "id" is read, so praiseReply does its own checking of the
    // call.
    if (call.text(QStringLiteral("type")) == QLatin1String("2"))
        return praiseReply(call);
    const auto topic = idParam(call, QStringLiteral("id"));
    if (!topic || call.text(QStringLiteral("type")) != QLatin1String("1"))
        return badParameter();
    if (auto refused = markOnce(call, *topic, "topic_praises", "praise_num", QStringLiteral("您已点过赞")))
        return *refused;
    Database &db = call.db();
    // Read back after the transaction, so the number includes this praise and those other users
    // made up to now.
    const auto count = db.selectOne(QStringLiteral("SELECT praise_num FROM topics WHERE id = ?"), {*topic});
    QStringList names;
    // Earliest praise first, with the user id deciding between equal times so that the order stays
    // the same from call to call.
    for (const auto &row : db.select(QStringLiteral("SELECT u.nick_name FROM topic_praises p JOIN users u"
                                                    " ON u.id = p.user_id WHERE p.topic_id = ?"
                                                    " ORDER BY p.create_time, p.user_id"),
                                     {*topic}))
        names << row.value(QStringLiteral("nick_name")).toString();
    return success(QJsonObject{{QStringLiteral("num"),
                                count ? count->value(QStringLiteral("praise_num")).toString() : QStringLiteral("0")},
                               {QStringLiteral("nikenames"), names.join(QLatin1Char(','))}},
                   QStringLiteral("点赞成功"));
}

// Reporting only records the caller and raises report_num; the post stays live and listed.
Reply report(Call &call) {
    const auto topic = idParam(call, QStringLiteral("topicId"));
    if (!topic)
        return badParameter();
    if (auto refused = markOnce(call, *topic, "topic_reports", "report_num", QStringLiteral("您已举报过该帖子")))
        return *refused;
    return success(QString(), QStringLiteral("举报成功"));
}

// The row is kept, so forwards can still reach their source and a reader's last post still has its
// place in the order. The condition on deleted makes this true only for the call that really
// changed the post; the topics_recounted trigger then lowers the community's blog_num.
bool markDeleted(Call &call, qint64 topic) {
    return call.db().exec(QStringLiteral("UPDATE topics SET deleted = 1 WHERE id = ? AND deleted = 0"), {topic}) == 1;
}

// The live post "topicid" names, or the refusal.
std::variant<TopicFacts, Reply> namedTopic(const Call &call) {
    const auto topic = idParam(call, QStringLiteral("topicid"));
    if (!topic)
        return badParameter();
    // A malformed id and a post that is missing or deleted get different refusals.
    const auto facts = liveTopic(call, *topic);
    if (!facts)
        return refusal(QStringLiteral("帖子不存在"));
    return *facts;
}

// The author, or a manager of the post's community who may delete.
Reply deleteTopic(Call &call) {
    const auto named = namedTopic(call);
    if (const auto *refused = std::get_if<Reply>(&named))
        return *refused;
    const TopicFacts &facts = std::get<TopicFacts>(named);
    const qint64 topic = facts.id;
    const bool author = facts.userId == call.userId;
    // The author passes without a look at the manager rights; anyone else needs the delete right
    // in the post's own community, taken from the post and not from the request.
    if (!author && !holdsRight(managerRights(call, call.userId, facts.communityId), kRightDelete))
        return refusal(QStringLiteral("无权删除该帖子"));
    // Fails as well when another call deleted the post after namedTopic found it live.
    if (!markDeleted(call, topic))
        return refusal(QStringLiteral("操作失败"));
    return success(QString(), QStringLiteral("删除成功"));
}

// The managers' calls: only a manager of the post's own community holding the right.
Reply managerCall(Call &call, const QString &right) {
    // The right is checked against the community stored with the post, so a manager of one
    // community cannot act on another's posts by sending a different id.
    const auto named = namedTopic(call);
    if (const auto *refused = std::get_if<Reply>(&named))
        return *refused;
    const TopicFacts &facts = std::get<TopicFacts>(named);
    const qint64 topic = facts.id;
    if (!holdsRight(managerRights(call, call.userId, facts.communityId), right))
        return refusal(QStringLiteral("无权操作"));
    Database &db = call.db();
    if (right == kRightDelete) {
        if (!markDeleted(call, topic))
            return refusal(QStringLiteral("操作失败"));
        return success(QString(), QStringLiteral("删除成功"));
    }
    if (right == kRightTop) {
        // Topping a post again renews top_time, which moves it ahead of the other topped posts.
        if (db.exec(QStringLiteral("UPDATE topics SET top_time = ? WHERE id = ?"), {timeText(now()), topic}) != 1)
            return refusal(QStringLiteral("操作失败"));
        return success(QString(), QStringLiteral("置顶成功"));
    }
    // Only the essence right is left at this point. The label parameter may be missing or "1" and
    // is merely checked; the value written is always 1.
    const QString label = call.text(QStringLiteral("label"));
    if (!label.isEmpty() && label != QLatin1String("1"))
        return badParameter();
    // A forward shows its source's text and has none of its own to be marked.
    if (facts.forward)
        return refusal(QStringLiteral("转发帖子不可加精"));
    // SQLite counts a matched row even if its value stays the same, so marking a post twice
    // succeeds both times.
    if (db.exec(QStringLiteral("UPDATE topics SET label = 1 WHERE id = ?"), {topic}) != 1)
        return refusal(QStringLiteral("操作失败"));
    return success(QString(), QStringLiteral("加精成功"));
}

} // namespace

// The author must exist, while profiles and the source are outer joins: a post by a user without a
// profile, or one that is no forward, still appears with NULL in those columns. For post 90
// forwarding post 57, content is the text of 57 and pictures_of is 57. The source's deleted flag
// is not tested, so a forward keeps showing a source deleted later. The parentheses around the
// filter keep an OR inside it from bypassing the test for live posts.
QString topicSelect(const QString &where, const QString &orderBy) {
    return QStringLiteral(
               "SELECT t.id, t.user_id, t.community_id, t.title, t.create_time, t.location, t.label, "
               "t.isshare,"
               " t.share_content, t.praise_num, t.flowers_num, t.report_num, t.replies_num, t.forward_num,"
               " CASE WHEN t.isshare = 1 THEN s.content ELSE t.content END AS content,"
               " CASE WHEN t.isshare = 1 THEN s.id ELSE t.id END AS pictures_of,"
               " u.account_id, u.nick_name, u.img_path, p.user_type, p.credit, p.credit_label,"
               " s.id AS source_topic_id, s.community_id AS source_community_id, s.user_id AS source_uid,"
               " s.create_time AS source_create_time, su.account_id AS source_account_id,"
               " su.nick_name AS source_nickname, su.img_path AS source_img_path, sp.user_type AS source_type"
               " FROM topics t JOIN users u ON u.id = t.user_id"
               " LEFT JOIN community_profiles p ON p.user_id = t.user_id"
               " LEFT JOIN topics s ON s.id = t.source_topic_id"
               " LEFT JOIN users su ON su.id = s.user_id"
               " LEFT JOIN community_profiles sp ON sp.user_id = s.user_id"
               " WHERE t.deleted = 0 AND (%1) ORDER BY %2")
        .arg(where, orderBy);
}

// The rows must come from topicSelect, as both id and pictures_of are needed. Pictures take one
// more query per post, so a list of 20 posts runs 20 of them.
QJsonArray topicsJson(const Call &call, const QList<Database::Row> &rows) {
    QJsonArray out;
    for (const Database::Row &row : rows) {
        QJsonObject topic = rowJson(call, row, kTopicKeys);
        // The link carries the row's own id, so a forward links to itself and not to its source.
        const QString link = call.origin() + QStringLiteral("community/public/gettopic?id=") +
                             row.value(QStringLiteral("id")).toString();
        topic.insert(QStringLiteral("url"), link);
        topic.insert(QStringLiteral("outurl"), link);
        const auto pics = call.db().select(
            QStringLiteral("SELECT pic, small_pic FROM topic_pics WHERE topic_id = ? ORDER BY sort, id"),
            {row.value(QStringLiteral("pictures_of"))});
        topic.insert(QStringLiteral("pics"), rowsJson(call, pics, kTopicPictureKeys));
        out.append(topic);
    }
    return out;
}

std::optional<TopicFacts> liveTopic(const Call &call, qint64 topicId) {
    const auto row = call.db().selectOne(
        QStringLiteral("SELECT id, community_id, user_id, isshare FROM topics WHERE id = ? AND deleted = 0"),
        {topicId});
    if (!row)
        return std::nullopt;
    // A post outside any community has a NULL community_id, which reads as 0 here; callers see 0
    // as "no community".
    return TopicFacts{
        row->value(QStringLiteral("id")).toLongLong(), row->value(QStringLiteral("community_id")).toLongLong(),
        row->value(QStringLiteral("user_id")).toLongLong(), row->value(QStringLiteral("isshare")).toInt() == 1};
}

// These handlers use call.userId without checking it themselves, hence Access::Token on each. Only
// the detail page, which writes nothing, also answers Get.
void addTopicRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("community/community/detail"), Get | Post, Access::Token, communityPosts);
    routes.add(QStringLiteral("community/topic/praise"), Post, Access::Token, praise);
    routes.add(QStringLiteral("community/report/add"), Post, Access::Token, report);
    routes.add(QStringLiteral("community/topic/deltopic"), Post, Access::Token, deleteTopic);
    routes.add(QStringLiteral("community/op/topic/deltopic"), Post, Access::Token,
               [](Call &call) { return managerCall(call, kRightDelete); });
    routes.add(QStringLiteral("community/op/topic/tobeTop"), Post, Access::Token,
               [](Call &call) { return managerCall(call, kRightTop); });
    routes.add(QStringLiteral("community/op/topic/tobeLabel"), Post, Access::Token,
               [](Call &call) { return managerCall(call, kRightEssence); });
}

} // namespace server
