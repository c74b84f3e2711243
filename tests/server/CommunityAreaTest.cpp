// The communities area: lists, following, a community's posts and what may be done
// to them, the carousel and the introductions.
#include "ServerHttp.h"

#include "server/Database.h"

#include <QJsonArray>

namespace servertest {
namespace {

// Seed: the demo account (13800138000, user 10001) follows communities 1, 2 and 5 and
// manages community 1 with the rights "1,2,3"; 13900139000 (user 10002) manages
// community 6 with "2" only. Post 4 is the demo account's own, post 1 is 10002's, post
// 21 a forward; community 1 holds 28 live posts.
class Communities : public StandInTest {
protected:
    QStringList ids(const QJsonArray &list) {
        QStringList out;
        for (const QJsonValue &v : list)
            out << v.toObject().value("id").toString();
        return out;
    }
    // Looks through the communities of every region, asking without a token: with one, the
    // communities the caller follows would be left out, and tests could not read the counts of 1
    // or, once followed, 4. An unknown id gives an empty object, whose numbers then read as 0.
    QJsonObject community(const QString &id) {
        for (const QJsonValue &region : get("community/community/regioncommunity").array())
            for (const QJsonValue &c : region.toObject().value("communityList").toArray())
                if (c.toObject().value("id").toString() == id)
                    return c.toObject();
        return {};
    }
    // Asks for community 1 as the demo account, with the given paging parameters after the id.
    // Other communities or callers need a request of their own.
    QJsonObject page(Params params = {}) {
        params.prepend({"id", "1"});
        return getAs("community/community/detail", params).object();
    }
    QString otherToken() { return token(kOtherPhone); }
};

TEST_F(Communities, FollowedPopularAndRegionsLeaveOutWhatTheCallerFollows) {
    EXPECT_EQ(ids(getAs("community/community/myattentions", {{"pageSize", "1000"}, {"pageNumber", "1"}}).array()),
              (QStringList{"5", "2", "1"}));
    const QJsonArray popular = getAs("community/community/getcommunities", {{"pageSize", "10"}}).array();
    EXPECT_EQ(popular.size(), 10);
    for (const char *followed : {"1", "2", "5"})
        EXPECT_FALSE(ids(popular).contains(followed));
    EXPECT_EQ(ids(popular).first(), "6") << "the most followed first";

    // Sending no token at all is accepted on this route, while a token the server does not know is
    // answered 40000, as a row of the refusals below shows.
    const QJsonArray visitor = get("community/community/getcommunities", {{"pageSize", "10"}}).array();
    EXPECT_TRUE(ids(visitor).contains("1")) << "a visitor follows nothing";

    const QJsonArray regions = getAs("community/community/regioncommunity").array();
    // The regions are indexed next, so a wrong number of them has to stop the test here.
    ASSERT_EQ(regions.size(), 4);
    EXPECT_EQ(regions[0].toObject().value("region_name").toString(), QStringLiteral("川渝"));
    EXPECT_EQ(ids(regions[0].toObject().value("communityList").toArray()), (QStringList{"3", "13"}));
}

TEST_F(Communities, FollowAndLeaveMoveTheCountOnceEach) {
    // The count arrives as text. It is kept that way for the last comparison, and turned into a
    // number only where one is added to it.
    const QString before = community("4").value("attention_num").toString();
    // The same route follows and leaves: isattention "1" follows, "2" leaves. Community 4 suits
    // both steps because the seeded account does not follow it.
    Answer follow = postAs("community/attention/add", {{"communityId", "4"}, {"isattention", "1"}});
    EXPECT_EQ(follow.code(), 10000);
    EXPECT_EQ(follow.message(), QStringLiteral("关注成功"));
    EXPECT_TRUE(ids(getAs("community/community/myattentions").array()).contains("4"));
    EXPECT_FALSE(ids(getAs("community/community/getcommunities").array()).contains("4"));
    EXPECT_EQ(community("4").value("attention_num").toString().toInt(), before.toInt() + 1);

    Answer leave = postAs("community/attention/add", {{"communityId", "4"}, {"isattention", "2"}});
    EXPECT_EQ(leave.message(), QStringLiteral("取消成功"));
    EXPECT_EQ(community("4").value("attention_num").toString(), before);
}

TEST_F(Communities, ACommunityPageListsTopPostsFirstThenTheNewestAndNamesTheRights) {
    const QJsonObject first = page({{"pageSize", "10"}, {"pageNumber", "1"}, {"lastTopicId", "0"}});
    EXPECT_EQ(first.value("memberType").toString(), "1");
    EXPECT_EQ(first.value("authStr").toString(), "1,2,3");
    EXPECT_EQ(first.value("communityId").toString(), "1");
    const QJsonArray topics = first.value("topics").toArray();
    ASSERT_EQ(topics.size(), 10);
    EXPECT_EQ(topics[0].toObject().value("id").toString(), "28") << "newest first";

    const QJsonObject post = topics[0].toObject();
    EXPECT_TRUE(post.value("headpic").toString().startsWith("http://")) << "avatars are whole addresses";
    const QJsonArray pics = post.value("pics").toArray();
    ASSERT_EQ(pics.size(), 1);
    EXPECT_FALSE(pics[0].toObject().value("pic").toString().startsWith("http")) << "post pictures are paths";

    // Two full pages of ten leave 28 - 20 = 8 posts for the third. lastTopicId names the last post
    // of the page before, and is "0" when there is none.
    const QJsonObject third = page({{"pageSize", "10"}, {"pageNumber", "3"}, {"lastTopicId", "9"}});
    EXPECT_EQ(third.value("topics").toArray().size(), 8);

    // Post 1 was not on top before, so its place ahead of 28 can only come from being topped.
    EXPECT_EQ(postAs("community/op/topic/tobeTop", {{"topicid", "1"}}).code(), 10000);
    EXPECT_EQ(page({{"pageSize", "10"}}).value("topics").toArray()[0].toObject().value("id").toString(), "1");

    // The caller here is user 10002, who manages community 6, so the rights are that account's
    // "2". The demo account asks for the same page next and gets memberType "0".
    const QJsonObject visitorOfSix = get("community/community/detail", {{"id", "6"}, {"token", otherToken()}}).object();
    EXPECT_EQ(visitorOfSix.value("authStr").toString(), "2");
    EXPECT_EQ(getAs("community/community/detail", {{"id", "6"}}).object().value("memberType").toString(), "0");
}

// Reads the whole list three rows at a time while it changes, and compares what was shown with the
// order taken before the first change. Pages cut by position alone would fail: with two topped
// posts and 28 on the first page, one new post moves 28 to fourth place, and the second page would
// show it again.
TEST_F(Communities, TheNextPageFollowsTheLastPostShownWhilePostsComeAndGo) {
    // Past every seeded post, so what is published now is the newest.
    advance(400LL * 24 * 3600 * 1000);
    // Replaces the token from before the jump with one fetched on the moved clock, ahead of the
    // posts and pages below.
    m_token = token(kPhone);
    // Topped posts lead the order, so the pages cross from them into the rest.
    ASSERT_EQ(postAs("community/op/topic/tobeTop", {{"topicid", "1"}}).code(), 10000);
    ASSERT_EQ(postAs("community/op/topic/tobeTop", {{"topicid", "3"}}).code(), 10000);
    // Taken after the topping and before anything is published, in one page large enough for all
    // 28 posts. This is the order the small pages have to add up to.
    const QStringList everything = ids(page({{"pageSize", "100"}}).value("topics").toArray());
    ASSERT_EQ(everything.size(), 28);

    QStringList shown;
    QString last = "0";
    // 28 posts in threes make nine full pages and one of a single row, so the eleventh comes back
    // empty and ends the loop. The bound of 30 only stops a list that would never run out.
    for (int number = 1; number <= 30; ++number) {
        const QStringList rows =
            ids(page({{"pageSize", "3"}, {"pageNumber", QString::number(number)}, {"lastTopicId", last}})
                    .value("topics")
                    .toArray());
        if (rows.isEmpty())
            break;
        shown << rows;
        // The next request continues after this post. It has to be taken from the rows before they
        // change below.
        last = rows.last();
        // While the user reads, others publish, and the author of a row shown deletes it.
        ASSERT_EQ(
            postAs("community/topic/add", {{"communityId", "1"}, {"content", QStringLiteral("新帖%1").arg(number)}})
                .code(),
            10000);
        // Post 4 is the demo account's own, so the plain delete route accepts it. It goes only
        // after it was shown, and so still counts in the comparison at the end. If the posts that
        // are not topped run from 28 downwards, it is row 27, the last of the ninth page: the next
        // page must then start after a post that no longer exists.
        if (rows.contains("4")) {
            ASSERT_EQ(postAs("community/topic/deltopic", {{"topicid", "4"}}).code(), 10000);
        }
    }
    // The posts published meanwhile are in neither list: they are newer than every seeded post and
    // so belong before the place already reached.
    EXPECT_EQ(shown, everything) << "no row repeated, none skipped";
}

TEST_F(Communities, AForwardShowsItsSourcesTextAndPictures) {
    QJsonObject forward;
    for (const QJsonValue &t : page({{"pageSize", "100"}}).value("topics").toArray())
        if (t.toObject().value("id").toString() == "22")
            forward = t.toObject();
    // The loop leaves the object empty when post 22 is not on the page; without this stop each
    // check below would fail for that one reason.
    ASSERT_FALSE(forward.isEmpty());
    EXPECT_EQ(forward.value("isshare").toString(), "1");
    EXPECT_EQ(forward.value("source_topic_id").toString(), "102");
    EXPECT_EQ(forward.value("source_nickname").toString(), QStringLiteral("西湖边的风"));
    // The text and the four pictures are read from the forward itself, with no second request for
    // post 102. What the forwarding user adds would be in share_content, which is empty for this
    // post.
    EXPECT_EQ(forward.value("content").toString(), QStringLiteral("西湖断桥边拍的日落，分享给老乡们。"));
    EXPECT_EQ(forward.value("pics").toArray().size(), 4);
    EXPECT_TRUE(forward.value("share_content").toString().isEmpty());
}

TEST_F(Communities, PraiseAndReportOncePerUserAndPost) {
    Answer praised = postAs("community/topic/praise", {{"id", "28"}, {"type", "1"}});
    ASSERT_EQ(praised.code(), 10000);
    // The number includes the praise just given, so the seed holds three for this post.
    EXPECT_EQ(praised.object().value("num").toString(), "4");
    // The names come as one comma-separated string. Splitting it first matches the caller's whole
    // name and not a part of a longer one. The second praise and the second report are tried in
    // the refusals below.
    EXPECT_TRUE(praised.object().value("nikenames").toString().split(",").contains(QStringLiteral("山城小桃")));
    Answer reported = postAs("community/report/add", {{"topicId", "28"}});
    EXPECT_EQ(reported.message(), QStringLiteral("举报成功"));
}

// A community's count of posts is kept as they come, go and move, by any writer: it is
// read with the community instead of counting its posts on every page.
TEST_F(Communities, TheCountOfPostsIsKeptAsPostsComeAndGo) {
    // The statements below go straight to the database and past every route, so the count has to
    // be kept beneath the routes for this test to pass.
    server::Database &db = server().databaseForTesting();
    // Counts the communities whose stored blog_num differs from the number of their live posts. It
    // looks at all of them, so one call sees both sides of a move. A query that yields no row
    // gives -1, which cannot pass for the expected 0.
    const auto wrongCounts = [&] {
        const auto row = db.selectOne(
            QStringLiteral("SELECT COUNT(*) AS n FROM communities c WHERE c.blog_num <>"
                           " (SELECT COUNT(*) FROM topics t WHERE t.community_id = c.id AND t.deleted = 0)"));
        return row ? row->value(QStringLiteral("n")).toLongLong() : -1;
    };
    EXPECT_EQ(wrongCounts(), 0) << "seeded";
    const qint64 id = db.insert(QStringLiteral("INSERT INTO topics (community_id, user_id, content, create_time)"
                                               " VALUES (1, 10001, '新帖', '2026-01-01 09:00:00')"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(wrongCounts(), 0) << "published";
    // A move has to lower the count of community 1 and raise that of community 2.
    ASSERT_EQ(db.exec(QStringLiteral("UPDATE topics SET community_id = 2 WHERE id = ?"), {id}), 1);
    EXPECT_EQ(wrongCounts(), 0) << "moved";
    ASSERT_EQ(db.exec(QStringLiteral("UPDATE topics SET deleted = 1 WHERE id = ?"), {id}), 1);
    EXPECT_EQ(wrongCounts(), 0) << "deleted";
    // The post left the count when it was marked deleted. Removing its row must not take it off a
    // second time.
    ASSERT_EQ(db.exec(QStringLiteral("DELETE FROM topics WHERE id = ?"), {id}), 1);
    EXPECT_EQ(wrongCounts(), 0) << "removed";
}

TEST_F(Communities, ADeletedPostLeavesTheListsAndTheCounts) {
    // Read from the regions list, while the community's own page is checked separately below, so
    // both places have to show the lower count.
    const int posts = community("1").value("blog_num").toString().toInt();
    EXPECT_EQ(postAs("community/topic/deltopic", {{"topicid", "4"}}).code(), 10000);
    EXPECT_EQ(community("1").value("blog_num").toString().toInt(), posts - 1);
    EXPECT_EQ(page({}).value("blog_num").toString().toInt(), posts - 1) << "the community's page counts alike";
    EXPECT_FALSE(ids(page({{"pageSize", "100"}}).value("topics").toArray()).contains("4"));
    // A deleted post is refused like one that never existed, even to its author.
    EXPECT_EQ(postAs("community/topic/praise", {{"id", "4"}, {"type", "1"}}).message(), QStringLiteral("帖子不存在"));

    // A manager with the right deletes another's post too.
    EXPECT_EQ(postAs("community/op/topic/deltopic", {{"topicid", "1"}}).code(), 10000);
    EXPECT_EQ(postAs("community/op/topic/tobeLabel", {{"topicid", "5"}, {"label", "1"}}).code(), 10000);
}

TEST_F(Communities, CarouselAndIntroductionsNeedNoToken) {
    // A showNum of 0 sets no limit and gives all three pictures, where 2 cuts the list to two.
    EXPECT_EQ(get("community/community/getcarouselfigurepics", {{"showNum", "0"}}).array().size(), 3);
    EXPECT_EQ(get("community/community/getcarouselfigurepics", {{"showNum", "2"}}).array().size(), 2);
    const QJsonArray items = get("community/community/getcommunityintroduce", {{"communityId", "1"}}).array();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[2].toObject().value("pic").toArray().size(), 12);
    EXPECT_EQ(items[3].toObject().value("pic").toArray().size(), 4);
    EXPECT_TRUE(items[0].toObject().value("pic").toArray().isEmpty());
    EXPECT_EQ(items[0].toObject().value("typename").toString(), QStringLiteral("社区简介"));
    const Answer credit = get("community/public/getcredit");
    // This route answers with a web page and not with JSON, so the type and the raw body are
    // checked in place of a code.
    EXPECT_TRUE(credit.contentType.startsWith("text/html"));
    EXPECT_TRUE(QString::fromUtf8(credit.body).contains(QStringLiteral("人品值")));
}

// --- refusals ---------------------------------------------------------------------------

struct CommunityAreaRefusalRow {
    const char *name;
    // "GET" is sent as a GET, anything else as a POST.
    const char *method;
    QString route;
    Params params;
    // Demo sends the fixture's token and Other that of user 10002. Stranger sends a token the
    // server does not know, and Nobody sends none.
    enum class Who { Demo, Other, Stranger, Nobody } who;
    int code;
    // Left empty, the wording is not checked, only the code.
    QString message;
    // Something the demo account did first.
    std::optional<std::pair<QString, Params>> before = std::nullopt;
};

class CommunityRefusals : public Communities, public ::testing::WithParamInterface<CommunityAreaRefusalRow> {};

TEST_P(CommunityRefusals, AreRefusedWithTheirWords) {
    const CommunityAreaRefusalRow &row = GetParam();
    // The preparing request is always a POST by the demo account, whoever makes the refused one.
    // It must succeed, or a later refusal could have another cause than the one meant.
    if (row.before) {
        ASSERT_EQ(postAs(row.before->first, row.before->second).code(), 10000);
    }
    // A copy, because the row is const and the token is added to the parameters.
    Params params = row.params;
    switch (row.who) {
    case CommunityAreaRefusalRow::Who::Demo:
        params = withToken(params);
        break;
    case CommunityAreaRefusalRow::Who::Other:
        params.prepend({"token", otherToken()});
        break;
    case CommunityAreaRefusalRow::Who::Stranger:
        params.prepend({"token", "not-a-token"});
        break;
    case CommunityAreaRefusalRow::Who::Nobody:
        break;
    }
    const Answer a =
        QLatin1String(row.method) == QLatin1String("GET") ? get(row.route, params) : post(row.route, params);
    EXPECT_EQ(a.code(), row.code) << a.body.toStdString();
    if (!row.message.isEmpty()) {
        EXPECT_EQ(a.message(), row.message);
    }
}

using Who = CommunityAreaRefusalRow::Who;
// 40000 answers a missing or unknown token; 20001 answers a malformed parameter or a broken rule,
// each with its own words. followTwice needs no preparing request, as the seed already follows
// community 1, while praiseTwice and reportTwice first do the same thing once. In
// managerOfAnotherCommunity post 1 is the caller's own and is still refused, since the op route
// goes by the rights in the post's community. essenceOfAForward is sent by a manager with the
// rights "1,2,3", so only the forward itself stands in the way.
INSTANTIATE_TEST_SUITE_P(
    Rules, CommunityRefusals,
    ::testing::Values(
        CommunityAreaRefusalRow{
            "unknownTokenOnFollowedList", "GET", "community/community/myattentions", {}, Who::Stranger, 40000, ""},
        CommunityAreaRefusalRow{
            "noTokenOnAPage", "GET", "community/community/detail", {{"id", "1"}}, Who::Nobody, 40000, ""},
        CommunityAreaRefusalRow{
            "unknownTokenOnThePopularList", "GET", "community/community/getcommunities", {}, Who::Stranger, 40000, ""},
        CommunityAreaRefusalRow{"unknownTokenOnPraise",
                                "POST",
                                "community/topic/praise",
                                {{"id", "1"}, {"type", "1"}},
                                Who::Stranger,
                                40000,
                                ""},
        CommunityAreaRefusalRow{"followTwice",
                                "POST",
                                "community/attention/add",
                                {{"communityId", "1"}, {"isattention", "1"}},
                                Who::Demo,
                                20001,
                                QStringLiteral("您已关注过该社区")},
        CommunityAreaRefusalRow{"leaveWhatIsNotFollowed",
                                "POST",
                                "community/attention/add",
                                {{"communityId", "4"}, {"isattention", "2"}},
                                Who::Demo,
                                20001,
                                QStringLiteral("您还没有关注该社区")},
        CommunityAreaRefusalRow{"followAnUnknownCommunity",
                                "POST",
                                "community/attention/add",
                                {{"communityId", "999"}, {"isattention", "1"}},
                                Who::Demo,
                                20001,
                                QStringLiteral("社区不存在")},
        CommunityAreaRefusalRow{
            "praiseTwice",
            "POST",
            "community/topic/praise",
            {{"id", "3"}, {"type", "1"}},
            Who::Demo,
            20001,
            QStringLiteral("您已点过赞"),
            std::make_pair(QStringLiteral("community/topic/praise"), Params{{"id", "3"}, {"type", "1"}})},
        CommunityAreaRefusalRow{"reportTwice",
                                "POST",
                                "community/report/add",
                                {{"topicId", "3"}},
                                Who::Demo,
                                20001,
                                QStringLiteral("您已举报过该帖子"),
                                std::make_pair(QStringLiteral("community/report/add"), Params{{"topicId", "3"}})},
        CommunityAreaRefusalRow{"deleteAnothersPost",
                                "POST",
                                "community/topic/deltopic",
                                {{"topicid", "4"}},
                                Who::Other,
                                20001,
                                QStringLiteral("无权删除该帖子")},
        CommunityAreaRefusalRow{"managerOfAnotherCommunity",
                                "POST",
                                "community/op/topic/deltopic",
                                {{"topicid", "1"}},
                                Who::Other,
                                20001,
                                QStringLiteral("无权操作")},
        CommunityAreaRefusalRow{"nonManagerTop",
                                "POST",
                                "community/op/topic/tobeTop",
                                {{"topicid", "1"}},
                                Who::Other,
                                20001,
                                QStringLiteral("无权操作")},
        CommunityAreaRefusalRow{"essenceOfAForward",
                                "POST",
                                "community/op/topic/tobeLabel",
                                {{"topicid", "21"}, {"label", "1"}},
                                Who::Demo,
                                20001,
                                QStringLiteral("转发帖子不可加精")},
        CommunityAreaRefusalRow{"idNotWhole",
                                "GET",
                                "community/community/detail",
                                {{"id", "1.5"}},
                                Who::Demo,
                                20001,
                                QStringLiteral("参数错误")},
        CommunityAreaRefusalRow{"idNegative",
                                "POST",
                                "community/report/add",
                                {{"topicId", "-3"}},
                                Who::Demo,
                                20001,
                                QStringLiteral("参数错误")},
        CommunityAreaRefusalRow{"lastTopicIdNotANumber",
                                "GET",
                                "community/community/detail",
                                {{"id", "1"}, {"lastTopicId", "x"}},
                                Who::Demo,
                                20001,
                                QStringLiteral("参数错误")},
        CommunityAreaRefusalRow{"introductionOfNoCommunity",
                                "GET",
                                "community/community/getcommunityintroduce",
                                {{"communityId", "0"}},
                                Who::Nobody,
                                20001,
                                QStringLiteral("参数错误")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace servertest
