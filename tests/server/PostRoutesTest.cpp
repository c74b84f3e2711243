// What a post gathers on the stand-in: replies, praise of replies and praise names,
// peaches given to posts and their records, forwards, new posts and the rules page.
#include "ServerHttp.h"

#include <QBuffer>
#include <QHttpPart>
#include <QImage>
#include <QJsonArray>

namespace servertest {
namespace {

// Seed: post 28 (by 10002, 蓉城阿妹, in 山城老乡会) has 25 replies, some answering
// replies; the demo account (10001, 山城小桃, 8650 peaches) wrote replies 76 and 79
// there, 10003 wrote reply 77. Post 4 is the demo account's own; 13900139000 (10002)
// has no peaches. The demo account gave 13 gifts and received 13.
class Posts : public StandInTest {
protected:
    // A session of the second account, 10002, which wrote post 28 and owns no peaches.
    QString otherToken() { return token(kOtherPhone); }
    // `post` adds no token of its own, so the other account's goes in here. `params` is a copy,
    // which leaves the caller's list as it was.
    Answer postAsOther(const QString &route, Params params) {
        params.append(qMakePair(QStringLiteral("token"), otherToken()));
        return post(route, params);
    }
    // Reads one page without a token, which this route allows. The defaults give the ten oldest
    // replies.
    QJsonArray replies(const QString &topic, int page = 1, int size = 10) {
        return get("community/reply/getreplies",
                   {{"id", topic}, {"pageNumber", QString::number(page)}, {"pageSize", QString::number(size)}})
            .array();
    }
    // Finds a post as its community's list shows it, so that the tests check the counts a reader
    // would see. It walks pages of ten and gives up after page 9, so a post behind the first 90
    // isn't found.
    QJsonObject topicOf(const QString &id, const QString &community = "1") {
        for (int page = 1; page < 10; ++page) {
            const QJsonArray topics =
                getAs("community/community/detail",
                      {{"id", community}, {"pageNumber", QString::number(page)}, {"pageSize", "10"}})
                    .object()
                    .value("topics")
                    .toArray();
            for (const QJsonValue &t : topics)
                if (t.toObject().value("id").toString() == id)
                    return t.toObject();
            // An empty page lies past the end of the list, so later pages can't hold the post
            // either.
            if (topics.isEmpty())
                break;
        }
        // A post that isn't found reads as an object whose fields are all empty texts. Comparing a
        // count with "25" then fails, but comparing two such reads with each other would pass.
        return {};
    }
    // The demo account's forward in that community.
    QJsonObject forwardIn(const QString &community) {
        // Reads a single page of 100 and answers the first match, so it can't tell two forwards by
        // the demo account in one community apart. Tests forward into a given community once only.
        const QJsonArray topics = getAs("community/community/detail", {{"id", community}, {"pageSize", "100"}})
                                      .object()
                                      .value("topics")
                                      .toArray();
        for (const QJsonValue &t : topics)
            if (t.toObject().value("isshare").toString() == "1" && t.toObject().value("uid").toString() == "10001")
                return t.toObject();
        return {};
    }
    // The service sends the number as text, hence the detour through a string.
    qint64 peaches() { return getAs("main/user/mypeach").object().value("peachNum").toString().toLongLong(); }
    // Collects one field of each entry in list order. An entry without the key adds an empty text,
    // so the result is as long as the list.
    static QStringList field(const QJsonArray &list, const char *key) {
        QStringList out;
        for (const QJsonValue &v : list)
            out << v.toObject().value(QLatin1String(key)).toString();
        return out;
    }
    // Stores a picture in the public space the way the media store kit does; answers
    // the address the store gave.
    QString storedPicture(const QString &name) {
        // The picture is drawn and encoded in memory, so the upload carries real JPEG bytes
        // without a file in the test data.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        // `dir` and `name` together give the path the picture is kept under; the new post test
        // expects exactly that path back, so changing `dir` here changes what it must compare
        // with.
        const QList<QPair<QString, QByteArray>> parts{{"token", m_token.toUtf8()},
                                                      {"space", "vezede"},
                                                      {"dir", "resource/community/topic/pic/2026-05-01"},
                                                      {"name", name.toUtf8()}};
        for (const auto &[key, value] : parts) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(key));
            part.setBody(value);
            form->append(part);
        }
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(name));
        file.setBody(jpeg);
        form->append(file);
        // If the upload is refused, the missing `url` reads as an empty text, so callers check the
        // address before relying on it.
        return http.postMultipart(baseUrl() + "images/upload", form).object().value("url").toString();
    }
};

// The 25 replies split into pages of 10, 10 and 5. Of all 25, 17 have `to_uid` 0 and answer the
// post itself, while the other 8 answer a replier, whose nickname comes along. Without a page size
// the route gives ten. A missing token is accepted, but an unknown one is refused with 40000.
TEST_F(Posts, RepliesComeOldestFirstPageByPageWithOrWithoutAToken) {
    const QJsonArray first = replies("28");
    ASSERT_EQ(first.size(), 10);
    EXPECT_EQ(first[0].toObject().value("content").toString(), QStringLiteral("说得太好了！（1楼）"));
    EXPECT_EQ(replies("28", 3).size(), 5);
    EXPECT_EQ(field(replies("28", 1, 25), "to_uid").count("0"), 17) << "both kinds";
    const QJsonObject answering = replies("28")[2].toObject();
    EXPECT_EQ(answering.value("to_uid").toString(), "10002");
    EXPECT_EQ(answering.value("to_nickname").toString(), QStringLiteral("蓉城阿妹"));
    EXPECT_TRUE(answering.value("headpic").toString().startsWith("http://")) << "avatars are whole addresses";

    EXPECT_EQ(getAs("community/reply/getreplies", {{"id", "28"}}).array().size(), 10);
    EXPECT_EQ(get("community/reply/getreplies", {{"id", "28"}, {"token", "unknown"}}).code(), 40000);
    EXPECT_EQ(get("community/reply/getreplies", {{"id", "9999"}}).message(), QStringLiteral("帖子不存在"));
}

// One refused call: what is sent and the service's words.
struct Refusal {
    const char *name;
    // Holds only what makes the call fail; the test adds what all rows of its table share.
    Params params;
    // UTF-8 bytes, compared in full after `fromUtf8`, so any change to the service's wording shows
    // up here.
    const char *message;
};

class ReplyRefusals : public Posts, public ::testing::WithParamInterface<Refusal> {};

// The count is read again from the community's list after the refusal, because a reply could be
// stored even though the answer was an error. The 25 is the seeded number, so this also relies on
// no other test's replies being left in the store.
TEST_P(ReplyRefusals, AreToldAndChangeNothing) {
    Params params = GetParam().params;
    const Answer a = postAs("community/reply/add", params);
    EXPECT_EQ(a.code(), 20001);
    EXPECT_EQ(a.message(), QString::fromUtf8(GetParam().message));
    EXPECT_EQ(topicOf("28").value("replies_num").toString(), "25");
}

// The 501 characters are one over the limit; the next test sends 500 and succeeds. The two rows
// with a `touid` get the same words, whether the user has no reply under the post, like 10006, or
// doesn't exist at all. 10003, who did reply there, is accepted as a target below.
INSTANTIATE_TEST_SUITE_P(
    Posts, ReplyRefusals,
    ::testing::Values(
        Refusal{"EmptyText", {{"topicid", "28"}, {"content", ""}, {"touid", "0"}}, "评论内容不能为空"},
        Refusal{"OverFiveHundred",
                {{"topicid", "28"}, {"content", QString(501, QChar(0x8bf4))}, {"touid", "0"}},
                "评论内容过长"},
        Refusal{"ToSomeoneNeverThere", {{"topicid", "28"}, {"content", "hi"}, {"touid", "10006"}}, "回复对象不存在"},
        Refusal{"ToNoUser", {{"topicid", "28"}, {"content", "hi"}, {"touid", "424242"}}, "回复对象不存在"},
        Refusal{"GonePost", {{"topicid", "9999"}, {"content", "hi"}, {"touid", "0"}}, "帖子不存在"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Posts, AReplyAnswersTheWholeListAndCountsOnce) {
    // `%41` would turn into `A` if the text were decoded once more after the form was read, and
    // the lone `%` at the end isn't a valid escape. Both must come back unchanged.
    const QString text = QStringLiteral("500字以内 %41 100%");
    Answer a = postAs("community/reply/add", {{"topicid", "28"}, {"content", text}, {"touid", "0"}});
    ASSERT_EQ(a.code(), 10000) << a.message().toStdString();
    EXPECT_EQ(a.message(), QStringLiteral("评论成功"));
    ASSERT_EQ(a.array().size(), 26) << "every reply, not a page";
    const QJsonObject mine = a.array().last().toObject();
    EXPECT_EQ(mine.value("content").toString(), text) << "kept as sent";
    EXPECT_EQ(mine.value("uid").toString(), "10001");
    EXPECT_EQ(mine.value("to_uid").toString(), "0");

    // A `touid` other than 0 changes the success message and fills in `to_nickname`, which the
    // client needs to show who is answered.
    a = postAs("community/reply/add", {{"topicid", "28"}, {"content", "对"}, {"touid", "10003"}});
    ASSERT_EQ(a.code(), 10000) << "10003 wrote a reply there";
    EXPECT_EQ(a.message(), QStringLiteral("回复成功"));
    EXPECT_EQ(a.array().last().toObject().value("to_nickname").toString(), QStringLiteral("西湖边的风"));
    // 25 seeded replies and the two above. The count has to be read before the next call, which
    // adds another one.
    EXPECT_EQ(topicOf("28").value("replies_num").toString(), "27");
    // The limit counts characters, not bytes: each of these takes three bytes in UTF-8, so 500 of
    // them are 1500 bytes and still pass.
    EXPECT_EQ(postAs("community/reply/add", {{"topicid", "28"}, {"content", QString(500, QChar(0x8bf4))}}).code(),
              10000)
        << "500 characters, and no touid answers the post";
}

// Reply 77 was written by 10003 under a post of 10002, so the demo account is neither its writer
// nor the post's author and is refused. It may delete 76, its own.
TEST_F(Posts, OnlyTheRepliersOrThePostsAuthorDeleteAReply) {
    Answer a = postAs("community/reply/delreply", {{"id", "77"}});
    EXPECT_EQ(a.message(), QStringLiteral("无权删除该评论"));
    a = postAs("community/reply/delreply", {{"id", "76"}});
    EXPECT_EQ(a.code(), 10000);
    EXPECT_EQ(topicOf("28").value("replies_num").toString(), "24");
    // The page size of 30 puts all 24 remaining replies on one page; with the default of ten, a
    // reply further down would seem deleted without being so.
    EXPECT_FALSE(field(replies("28", 1, 30), "id").contains("76"));
    EXPECT_EQ(postAsOther("community/reply/delreply", {{"id", "77"}}).code(), 10000) << "10002 wrote post 28";
    // Deleting the same reply again is answered as if it had never existed. The count checked
    // afterwards is 23, from the two real deletions, so the repeat didn't lower it again.
    EXPECT_EQ(postAs("community/reply/delreply", {{"id", "76"}}).message(), QStringLiteral("评论不存在"));
    EXPECT_EQ(topicOf("28").value("replies_num").toString(), "23");
}

// The `type` says what `id` refers to: 2 is a reply, 1 a post. The two kinds are looked up
// separately, which is why the missing id 9999 is answered with words about a reply in one call
// and about a post in the other.
TEST_F(Posts, ARepliesPraiseCountsOncePerUserBesideThePosts) {
    // Reply 76 is the second oldest under post 28, so it's the entry at index 1. If the seed's
    // order changes, this reads another reply's praise and the comparison below goes wrong.
    const QString before = replies("28")[1].toObject().value("praise_num").toString();
    Answer a = postAs("community/topic/praise", {{"id", "76"}, {"type", "2"}});
    ASSERT_EQ(a.code(), 10000);
    EXPECT_EQ(a.object().value("num").toString(), QString::number(before.toInt() + 1));
    EXPECT_EQ(a.object().value("nikenames").toString(), QStringLiteral("山城小桃"));
    // A second praise is refused with a message; it neither counts again nor takes the first one
    // back.
    EXPECT_EQ(postAs("community/topic/praise", {{"id", "76"}, {"type", "2"}}).message(), QStringLiteral("您已点过赞"));
    EXPECT_EQ(postAs("community/topic/praise", {{"id", "9999"}, {"type", "2"}}).message(),
              QStringLiteral("评论不存在"));

    a = postAs("community/topic/praise", {{"id", "28"}, {"type", "1"}});
    ASSERT_EQ(a.code(), 10000) << "a post's praise stands beside it";
    // The names come as one text joined by commas. Three users had praised the post in the seed,
    // and the caller makes four.
    const QStringList praisers = a.object().value("nikenames").toString().split(',');
    EXPECT_EQ(praisers.size(), 4);
    EXPECT_TRUE(praisers.contains(QStringLiteral("山城小桃")));
    // The public list, read without a token, must give the same names in the same order as the
    // answer to the praise itself.
    const Answer names = get("community/praise/praisenicknames", {{"id", "28"}});
    EXPECT_EQ(names.object().value("nikenames").toString(), a.object().value("nikenames").toString());
    EXPECT_EQ(get("community/praise/praisenicknames", {{"id", "9999"}}).message(), QStringLiteral("帖子不存在"));
}

class GiftRefusals : public Posts, public ::testing::WithParamInterface<Refusal> {};

// Both the giver's peaches and the post's total are read before and after, since a gift changes
// the two together and a refusal halfway could leave one of them moved.
TEST_P(GiftRefusals, LeaveEveryCountAlone) {
    const qint64 before = peaches();
    const QString flowers = topicOf("28").value("flowers_num").toString();
    Params params = GetParam().params;
    // Every row needs a valid `type`; it's added here so that a row fails for the reason it names
    // and not for a missing field.
    params.append(qMakePair(QStringLiteral("type"), QStringLiteral("1")));
    const Answer a = postAs("community/flowers/add", params);
    EXPECT_EQ(a.code(), 20001);
    EXPECT_EQ(a.message(), QString::fromUtf8(GetParam().message));
    EXPECT_EQ(peaches(), before);
    EXPECT_EQ(topicOf("28").value("flowers_num").toString(), flowers);
}

// 8651 is one more than the 8650 the demo account owns. `5枚` must be refused as a whole, not read
// as 5. The message of 31 characters is one over the limit, and the rows for the own and the
// missing post carry a valid number, so only the post is at fault.
INSTANTIATE_TEST_SUITE_P(
    Posts, GiftRefusals,
    ::testing::Values(Refusal{"Zero", {{"topicId", "28"}, {"flowersnum", "0"}}, "请输入正确的送桃数量"},
                      Refusal{"Negative", {{"topicId", "28"}, {"flowersnum", "-3"}}, "请输入正确的送桃数量"},
                      Refusal{"NotANumber", {{"topicId", "28"}, {"flowersnum", "5枚"}}, "请输入正确的送桃数量"},
                      Refusal{"MoreThanOwned", {{"topicId", "28"}, {"flowersnum", "8651"}}, "您的桃子不足"},
                      Refusal{"LongMessage",
                              {{"topicId", "28"}, {"flowersnum", "1"}, {"content", QString(31, QChar(0x6843))}},
                              "留言最多只能输入30字"},
                      Refusal{"OwnPost", {{"topicId", "4"}, {"flowersnum", "1"}}, "不能给自己的帖子送桃"},
                      Refusal{"GonePost", {{"topicId", "9999"}, {"flowersnum", "1"}}, "帖子不存在"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Posts, PeachesGoFromTheGiverToThePostAndItsAuthorWithARecord) {
    // Two kinds of caller are kept apart: without a token the answer is 20001 with a request to
    // log in, while an unknown token gives 40000, which stands for a session that isn't valid.
    const Answer visitor = post("community/flowers/add", {{"topicId", "28"}, {"flowersnum", "1"}, {"type", "1"}});
    EXPECT_EQ(visitor.code(), 20001);
    EXPECT_EQ(visitor.message(), QStringLiteral("请先登录")) << "reachable logged out";
    EXPECT_EQ(
        post("community/flowers/add", {{"topicId", "28"}, {"flowersnum", "1"}, {"type", "1"}, {"token", "x"}}).code(),
        40000);
    // 10002 owns nothing, and post 4 belongs to somebody else, so the lack of peaches is the only
    // thing left to refuse.
    EXPECT_EQ(postAsOther("community/flowers/add", {{"topicId", "4"}, {"flowersnum", "1"}, {"type", "1"}}).message(),
              QStringLiteral("您的桃子不足"));

    // Read before the gift, because the author's total is checked by its growth of 30 and not by a
    // fixed number.
    const QString received = get("community/topic/usertopicpics", {{"uid", "10002"}, {"token", m_token}})
                                 .object()
                                 .value("receivedFlowersCount")
                                 .toString();
    const Answer a =
        postAs("community/flowers/add",
               {{"topicId", "28"}, {"flowersnum", "30"}, {"content", QString(30, QChar(0x6843))}, {"type", "1"}});
    ASSERT_EQ(a.code(), 10000) << a.message().toStdString();
    // `num` is the post's new total, not the size of the gift: 20 from the seed and 30 now. The
    // giver goes from 8650 to 8620. The message of exactly 30 characters is still accepted.
    EXPECT_EQ(a.object().value("num").toString(), "50");
    EXPECT_EQ(peaches(), 8620);
    EXPECT_EQ(topicOf("28").value("flowers_num").toString(), "50");
    EXPECT_EQ(get("community/topic/usertopicpics", {{"uid", "10002"}, {"token", m_token}})
                  .object()
                  .value("receivedFlowersCount")
                  .toString(),
              QString::number(received.toInt() + 30));
    // Type 2 lists what 10002 received, newest first, so the gift is entry 0. This has to run
    // before the gift of one peach below, which would take that place.
    const QJsonObject record =
        get("community/flowers/flowerlist", {{"uid", "10002"}, {"type", "2"}}).array()[0].toObject();
    EXPECT_EQ(record.value("num").toString(), "30");
    EXPECT_EQ(record.value("nickname").toString(), QStringLiteral("山城小桃")) << "the giver";
    EXPECT_EQ(record.value("topic_id").toString(), "28");
    EXPECT_EQ(postAs("community/flowers/add", {{"topicId", "28"}, {"flowersnum", "1"}, {"type", "1"}}).code(), 10000)
        << "no message";
    // Only the `type` differs from the call just above, so an unknown type alone is enough for a
    // refusal.
    EXPECT_EQ(postAs("community/flowers/add", {{"topicId", "28"}, {"flowersnum", "1"}, {"type", "3"}}).code(), 20001);
}

// Type 1 lists what the user gave and shows the receiver; type 2 lists what the user received and
// shows the giver. Both lists hold 13 records: a page of 20 takes them all, while the default
// splits them into 10 and 3.
TEST_F(Posts, RecordsComeNewestFirstWithTheOtherPartyEachWay) {
    const QJsonArray sent =
        get("community/flowers/flowerlist", {{"uid", "10001"}, {"type", "1"}, {"pageSize", "20"}}).array();
    ASSERT_EQ(sent.size(), 13);
    EXPECT_EQ(sent[0].toObject().value("content").toString(), QStringLiteral("三周年快乐"));
    EXPECT_EQ(sent[0].toObject().value("nickname").toString(), QStringLiteral("蓉城阿妹")) << "the receiver";
    const QJsonArray received = get("community/flowers/flowerlist", {{"uid", "10001"}, {"type", "2"}}).array();
    ASSERT_EQ(received.size(), 10);
    EXPECT_EQ(received[0].toObject().value("content").toString(), QStringLiteral("谢谢楼主"));
    EXPECT_EQ(
        get("community/flowers/flowerlist", {{"uid", "10001"}, {"type", "2"}, {"pageNumber", "2"}}).array().size(), 3);
    EXPECT_EQ(get("community/flowers/flowerlist", {{"uid", "777"}, {"type", "2"}}).message(),
              QStringLiteral("用户不存在"));

    const QJsonArray toPost = getAs("community/flowers/getflowers", {{"topicId", "4"}}).array();
    EXPECT_EQ(toPost.size(), 4);
    // Unlike the list of a user's records, which is read without a token above, the list of a
    // post's gifts needs a session.
    EXPECT_EQ(get("community/flowers/getflowers", {{"topicId", "4"}}).code(), 40000);
}

// The targets come grouped by region, so the ids of all four groups are put into one list first.
// That list must hold 12 ids, without community 1, where post 28 stands. A community listed under
// two regions would raise the number.
TEST_F(Posts, ForwardTargetsAreEveryOtherCommunityByRegion) {
    EXPECT_EQ(get("community/topic/sharetopic", {{"topicId", "28"}}).message(), QStringLiteral("请先登录"));
    EXPECT_EQ(get("community/topic/sharetopic", {{"topicId", "28"}, {"token", "x"}}).code(), 40000);
    const QJsonArray regions =
        getAs("community/topic/sharetopic", {{"topicId", "28"}}).object().value("areacommunities").toArray();
    ASSERT_EQ(regions.size(), 4);
    QStringList all;
    for (const QJsonValue &r : regions) {
        EXPECT_FALSE(r.toObject().value("region_name").toString().isEmpty());
        all << field(r.toObject().value("communityList").toArray(), "id");
    }
    EXPECT_EQ(all.size(), 12);
    EXPECT_FALSE(all.contains("1")) << "the post's own";
    EXPECT_EQ(getAs("community/topic/sharetopic", {{"topicId", "9999"}}).message(), QStringLiteral("帖子不存在"));
}

TEST_F(Posts, AForwardIsANewPostThereQuotingTheOriginal) {
    // The content is one character over the limit of 30. Each refusal that follows changes one
    // thing only: the post, the target, or a target equal to the post's own community.
    EXPECT_EQ(postAs("community/topic/saveshare",
                     {{"topicId", "28"}, {"to_community_ids", "2"}, {"content", QString(31, 'x')}})
                  .message(),
              QStringLiteral("帖子内容最多只能输入30字"));
    EXPECT_EQ(postAs("community/topic/saveshare", {{"topicId", "9999"}, {"to_community_ids", "2"}}).message(),
              QStringLiteral("帖子不存在"));
    EXPECT_EQ(postAs("community/topic/saveshare", {{"topicId", "28"}, {"to_community_ids", "99"}}).message(),
              QStringLiteral("社区不存在"));
    const Answer home =
        postAs("community/topic/saveshare", {{"topicId", "28"}, {"from_community_id", "1"}, {"to_community_ids", "1"}});
    EXPECT_EQ(home.code(), 20001);
    EXPECT_EQ(home.message(), QStringLiteral("不能转发到帖子所在的社区")) << "the targets never offer it";
    // Read after all the refusals, so none of them may have counted as a forward.
    EXPECT_EQ(topicOf("28").value("forward_num").toString(), "0");

    Answer a = postAs("community/topic/saveshare",
                      {{"topicId", "28"}, {"from_community_id", "1"}, {"to_community_ids", "2"}, {"content", "看看"}});
    ASSERT_EQ(a.code(), 10000);
    // The forward keeps two texts apart: `share_content` is what the forwarder wrote, `content`
    // the text of the original, and `source_topic_id` leads back to it. The original's own count
    // goes from 0 to 1.
    QJsonObject forward = forwardIn("2");
    EXPECT_EQ(forward.value("isshare").toString(), "1");
    EXPECT_EQ(forward.value("share_content").toString(), QStringLiteral("看看"));
    EXPECT_EQ(forward.value("source_topic_id").toString(), "28");
    EXPECT_EQ(forward.value("content").toString(), QStringLiteral("山城老乡会三周年快乐！"));
    EXPECT_EQ(topicOf("28").value("forward_num").toString(), "1");

    // Post 21 forwards post 101: forwarding it names 101.
    a = postAs("community/topic/saveshare", {{"topicId", "21"}, {"to_community_ids", "6"}});
    ASSERT_EQ(a.code(), 10000);
    forward = forwardIn("6");
    // A forward of a forward points to the first post and not to the one in between, so a reader
    // never has to follow a chain.
    EXPECT_EQ(forward.value("source_topic_id").toString(), "101");
}

// Text or pictures are enough for a post: the empty content is refused here, where no pictures
// come with it, and accepted further down with two.
TEST_F(Posts, ANewPostTakesOnlyThePicturesTheStoreKeptInTheWritersOrder) {
    const Answer empty = postAs("community/topic/add", {{"communityId", "1"}, {"content", ""}, {"type", "1"}});
    EXPECT_EQ(empty.message(), QStringLiteral("内容不能为空"));
    EXPECT_EQ(postAs("community/topic/add", {{"communityId", "99"}, {"content", "x"}}).message(),
              QStringLiteral("社区不存在"));

    // `b.jpg` is listed before `a.jpg` in the post below, so a service that sorted pictures by
    // name would fail the check of the first one.
    const QString b = storedPicture("b.jpg");
    const QString a = storedPicture("a.jpg");
    ASSERT_TRUE(b.startsWith(baseUrl() + "images/"));
    // The same valid address ten times: the limit of nine counts entries, not different pictures,
    // and the addresses themselves can't be the reason for the refusal.
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << a;
    EXPECT_EQ(postAs("community/topic/add", {{"communityId", "1"}, {"urls", ten.join(',')}}).message(),
              QStringLiteral("最多只能上传9张图片"));
    // Four ways to miss the store: another host, a name under `images/` that was never uploaded, a
    // path outside `images/` even though `a.jpg` itself is stored, and an address that isn't on
    // the web at all.
    for (const QString &foreign : {QStringLiteral("http://example.com/images/x.jpg"), baseUrl() + "images/none.jpg",
                                   baseUrl() + "main/images/a.jpg", QStringLiteral("file:///etc/passwd")})
        EXPECT_EQ(postAs("community/topic/add", {{"communityId", "1"}, {"urls", foreign}}).message(),
                  QStringLiteral("图片地址无效"))
            << foreign.toStdString();

    const Answer added = postAs("community/topic/add", {{"communityId", "1"},
                                                        {"content", ""},
                                                        {"type", "1"},
                                                        {"location", QStringLiteral("重庆渝中区")},
                                                        {"urls", b + "," + a}});
    ASSERT_EQ(added.code(), 10000) << added.message().toStdString();
    const QString id = added.object().value("id").toString();
    // The post is looked up in its community's list by the id from the answer, which proves that
    // it was stored and is shown there.
    const QJsonObject topic = topicOf(id);
    ASSERT_FALSE(topic.isEmpty());
    EXPECT_EQ(topic.value("location").toString(), QStringLiteral("重庆渝中区"));
    const QJsonArray pics = topic.value("pics").toArray();
    ASSERT_EQ(pics.size(), 2);
    EXPECT_EQ(pics[0].toObject().value("pic").toString(), "resource/community/topic/pic/2026-05-01/b.jpg")
        << "kept as a path on the image host, in the writer's order";
}

// This route answers a web page instead of the usual JSON, so the test looks at the status, the
// content type and the raw body. It's open without a token.
TEST_F(Posts, TheRulesPageIsOurOwn) {
    const Answer a = get("community/public/getpostnotice");
    EXPECT_EQ(a.status, 200);
    EXPECT_TRUE(a.contentType.startsWith("text/html"));
    EXPECT_TRUE(QString::fromUtf8(a.body).contains(QStringLiteral("发帖规则")));
}

} // namespace
} // namespace servertest
