// The friend circle and the personal space on the stand-in: the circle of the caller
// and friends, a person's posts and figures, friend-circle posts and the nickname search.
#include "ServerHttp.h"

#include <QJsonArray>

namespace servertest {
namespace {

// Seed: the demo account (10001) is friends with 10002 to 10005; 10002 (蓉城阿妹) wrote
// 8 community and 4 friend-circle posts, with pictures and places; 10006 and 10007 are
// nobody's friends. 10031 and 10032 are found by "云朵", 10032's account is "cd88".
class Circle : public StandInTest {
protected:
    // The extra parameters go ahead of the three fixed ones. Page and size are text, not numbers,
    // so that a test can also send malformed values such as "0" or "x".
    Answer circle(const QString &token, const QString &page = "1", const QString &size = "10", Params more = {}) {
        more.append({{"token", token}, {"pageNumber", page}, {"pageSize", size}});
        return get("community/topic/friendTopics", more);
    }
    // Keeps the order and the duplicates of the list. A key that is absent or holds a number reads
    // as "", because toString() falls back to an empty string, so ids and uids must arrive as JSON
    // strings here.
    static QStringList field(const QJsonArray &list, const char *key) {
        QStringList out;
        for (const QJsonValue &v : list)
            out << v.toObject().value(QLatin1String(key)).toString();
        return out;
    }
    // Gets the whole circle in one answer, as long as it holds no more than 100 posts.
    QJsonArray allOfCircle(const QString &token) { return circle(token, "1", "100").array(); }
};

TEST_F(Circle, TheCircleIsTheCallersAndFriendsPostsNewestFirstInPages) {
    const QJsonArray first = circle(m_token).array();
    // An assertion, not an expectation, because the next line indexes into the list.
    ASSERT_EQ(first.size(), 10);
    EXPECT_EQ(first[0].toObject().value("id").toString(), "212") << "the newest friend-circle post";
    const QJsonArray all = allOfCircle(m_token);
    EXPECT_GT(all.size(), 20) << "more than two pages";
    QList<qint64> ids;
    // Compared as numbers: as text "99" would sort after "212".
    for (const QString &id : field(all, "id"))
        ids << id.toLongLong();
    // With greater<> the check fails where an id is larger than the one before it. Equal
    // neighbours pass, so it proves the order but not that ids are unique.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end(), std::greater<>()));
    // The caller's own uid belongs in the list too. A post by 10006 or 10007, who are nobody's
    // friends, would fail here.
    for (const QString &uid : field(all, "uid"))
        EXPECT_TRUE(QStringList({"10001", "10002", "10003", "10004", "10005"}).contains(uid)) << uid.toStdString();
    // Both kinds must be in one list. field() also gives "" for an absent key, so this line
    // accepts a post without any community_id.
    EXPECT_TRUE(field(all, "community_id").contains("")) << "friend-circle posts";
    EXPECT_TRUE(field(all, "community_id").contains("2")) << "community posts";
    // Page 2 of size 10 starts at index (2 - 1) * 10 = 10 of the full list, so pages neither
    // overlap nor skip a post.
    EXPECT_EQ(circle(m_token, "2").array()[0].toObject().value("id"), all[10].toObject().value("id"));

    // Another "accountId" changes nothing: the list is the token's.
    EXPECT_EQ(field(circle(m_token, "1", "10", {{"accountId", "yunduo10002"}}).array(), "id"), field(first, "id"));
    // 10004 is a friend of 10001 but not of 10002, so friends of friends stay out of the circle.
    const QJsonArray others = allOfCircle(token(kOtherPhone));
    EXPECT_FALSE(field(others, "uid").contains("10004")) << "10002's friends are 10001 and 10003";
}

// An empty token and an unknown one are both refused, and a valid token does not excuse a page of
// 0 or a size that is no number.
TEST_F(Circle, TheCircleRefusesWithoutAUserAndBadPages) {
    EXPECT_EQ(circle("").message(), QStringLiteral("请先登录"));
    EXPECT_EQ(circle("unknown").code(), 40000);
    EXPECT_EQ(circle(m_token, "0").message(), QStringLiteral("参数错误"));
    EXPECT_EQ(circle(m_token, "1", "x").message(), QStringLiteral("参数错误"));
}

TEST_F(Circle, APersonsPostsAndFigures) {
    // Sent without a token: reading a person's posts needs no session. A page size of 20 leaves
    // room for all 12 seeded posts, 8 community and 4 friend-circle ones.
    const QJsonArray posts =
        get("community/community/usercommunity", {{"uid", "10002"}, {"pageNumber", "1"}, {"pageSize", "20"}}).array();
    ASSERT_EQ(posts.size(), 12);
    // The count equals the list size, so no post of anybody else is mixed in.
    EXPECT_EQ(field(posts, "uid").count("10002"), 12);
    EXPECT_EQ(posts[0].toObject().value("location").toString(), QStringLiteral("成都武侯区"));
    EXPECT_EQ(posts[1].toObject().value("pics").toArray().size(), 9);
    EXPECT_EQ(getAs("community/community/usercommunity", {{"uid", "10002"}, {"type", "2"}}).array().size(), 10);
    // Leaving the token out is accepted, but a token that is sent must be a known one.
    EXPECT_EQ(get("community/community/usercommunity", {{"uid", "10002"}, {"token", "unknown"}}).code(), 40000);
    EXPECT_EQ(get("community/community/usercommunity", {{"uid", "424242"}}).message(), QStringLiteral("用户不存在"));
    EXPECT_EQ(get("community/community/usercommunity", {{"uid", "x"}}).message(), QStringLiteral("参数错误"));

    const Answer figures = get("community/community/usercommunityinfo", {{"uid", "10002"}});
    ASSERT_EQ(figures.code(), 10000);
    const QJsonObject f = figures.object();
    // keys() comes back sorted, so the expected names are in alphabetical order. Comparing the
    // whole list makes an added field fail as well as a lost one.
    EXPECT_EQ(f.keys(), QStringList({"accountId", "attentionCount", "giveFlowersCount", "level", "receivedFlowersCount",
                                     "score", "topicCount"}));
    EXPECT_EQ(f.value("accountId").toString(), "yunduo10002");
    // The figure is the text "12", the sum of both kinds of posts; a JSON number would read as ""
    // here.
    EXPECT_EQ(f.value("topicCount").toString(), "12");
    EXPECT_EQ(get("community/community/usercommunityinfo", {{"uid", "424242"}}).message(),
              QStringLiteral("用户不存在"));
}

TEST_F(Circle, AFriendCirclePostBelongsToNoCommunityAndReachesFriends) {
    // The count arrives as text and is converted. An answer without it yields 0, so the
    // comparisons below rest on a real count coming back.
    const auto postCount = [this] {
        return get("community/topic/usertopicpics", {{"uid", "10001"}, {"token", m_token}})
            .object()
            .value("topicCount")
            .toString()
            .toInt();
    };
    // Taken before publishing, so the test checks the difference and does not depend on how many
    // posts the seed holds.
    const int before = postCount();
    const Answer added = postAs("community/friends/publishtopic", {{"content", "今天很开心"}, {"type", "1"}});
    ASSERT_EQ(added.code(), 10000) << added.message().toStdString();
    EXPECT_EQ(postCount(), before + 1) << "the author's post count";
    const QString id = added.object().value("id").toString();
    EXPECT_FALSE(id.isEmpty());
    // 10002 is a friend of the author, so the new post must be first on page 1 of that circle,
    // ahead of the seeded 212.
    const QJsonObject top = circle(token(kOtherPhone)).array()[0].toObject();
    EXPECT_EQ(top.value("id").toString(), id) << "at the top of a friend's circle";
    EXPECT_EQ(top.value("community_id").toString(), "");
    EXPECT_EQ(top.value("content").toString(), QStringLiteral("今天很开心"));

    EXPECT_EQ(postAs("community/friends/publishtopic", {{"content", ""}}).message(), QStringLiteral("内容不能为空"));
    EXPECT_EQ(
        postAs("community/friends/publishtopic", {{"content", "x"}, {"urls", "http://elsewhere/a.jpg"}}).message(),
        QStringLiteral("图片地址无效"));
    // Plain post() sends no token, so valid content is still refused for want of a session.
    EXPECT_EQ(post("community/friends/publishtopic", {{"content", "x"}}).code(), 40000);
    // Still one more than before, after three refusals: empty content, a foreign picture address
    // and no session.
    EXPECT_EQ(postCount(), before + 1) << "a refused post counts for nothing";
}

struct Search {
    // Becomes the last part of the test's name, so it must be unique among the rows and made of
    // letters, digits or underscores.
    const char *name;
    const char *keyword;
    // The expected ids in answer order. An empty list means a successful search that finds nobody,
    // not a refusal.
    QStringList ids;
};

class NicknameSearch : public Circle, public ::testing::WithParamInterface<Search> {};

TEST_P(NicknameSearch, FindsNicknamesContainingTheKeywordAsPlainText) {
    const Answer a = get("community/search/searchnickname", {{"keyword", QString::fromUtf8(GetParam().keyword)}});
    // No match is a success too, so this holds for the rows with no ids.
    ASSERT_EQ(a.code(), 10000);
    EXPECT_EQ(field(a.array(), "id"), GetParam().ids);
}

// In an SQL LIKE pattern "%" matches any text and "_" any single character, so a keyword used
// unescaped would find people in those two rows. The quote row would alter a query built by
// joining strings.
INSTANTIATE_TEST_SUITE_P(Circle, NicknameSearch,
                         ::testing::Values(Search{"Part", "云朵", {"10004", "10031", "10032"}},
                                           Search{"Whole", "山城小桃", {"10001"}},
                                           Search{"PercentIsNoWildcard", "%", {}},
                                           Search{"UnderscoreIsNoWildcard", "_", {}},
                                           Search{"QuoteIsText", "' OR 1=1 --", {}}, Search{"Nobody", "无此人", {}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Circle, SearchAnswersOnlyTheFourFieldsAndRefusesAnEmptyKeyword) {
    const QJsonArray found = get("community/search/searchnickname", {{"keyword", "云朵"}}).array();
    // Guards the two indexed reads below; the order is 10004, 10031, 10032, so they reach the last
    // two.
    ASSERT_EQ(found.size(), 3);
    for (const QJsonValue &v : found)
        EXPECT_EQ(v.toObject().keys(), QStringList({"accountId", "id", "nickname", "pic"}));
    EXPECT_EQ(found[1].toObject().value("pic").toString(), "https://avatars.yunduoli.example/10031.png");
    EXPECT_EQ(found[2].toObject().value("accountId").toString(), "cd88");
    // Two spaces count as no keyword at all.
    EXPECT_EQ(get("community/search/searchnickname", {{"keyword", "  "}}).message(), QStringLiteral("请输入昵称"));
}

// A keyword no person types is bad input, never an empty success.
TEST_F(Circle, AnOverlongKeywordIsRefused) {
    // 65 is the first length refused, one past the limit of 64 checked at the end; a mebibyte
    // shows that a huge body gets the same orderly answer.
    for (const int length : {65, 1024 * 1024}) {
        const Answer a = post("community/search/searchnickname", {{"keyword", QString(length, QLatin1Char('a'))}});
        EXPECT_EQ(a.code(), 20001) << length;
        EXPECT_EQ(a.message(), QStringLiteral("参数错误"));
    }
    // The longest keyword allowed. It need not find anybody: the code is success either way.
    EXPECT_EQ(get("community/search/searchnickname", {{"keyword", QString(64, QLatin1Char('a'))}}).code(), 10000);
}

} // namespace
} // namespace servertest
