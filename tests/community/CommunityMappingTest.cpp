/*
 * Feeds literal JSON texts to the community models and compares the fields that come out. A text
 * passes through parse() into a model's fromJson or get...Withdictionary function, and the object
 * returned is checked at once, so the cases do not depend on each other's order. Suites with a row
 * table cover the list answers, the post page, a post's pictures and the picture addresses; plain
 * TEST cases cover single models. The address suite also sets a shared setting, which is why it
 * stands on the application fixture.
 */
#include "community/JQXCarouselModel.h"
#include "community/JQXCityCommuntyModel.h"
#include "community/JQXCityModel.h"
#include "community/JQXCommunitClient.h"
#include "community/JQXIntroduceModel.h"
#include "community/JQXPictureUrl.h"
#include "community/JQXPraiser.h"

#include "AppTest.h"
#include "tests/core/TableRows.h"

#include "platform/foundation/Settings.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Gives the models the same kind of value an answer would. QJsonDocument takes an object or an
// array at the top, so `null` or broken text leaves an empty document and falls through to the
// last return, a QJsonValue of type Null.
QJsonValue parse(const char *text) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text));
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue(); // "null", a bare text: no object
}

// --- list answers -----------------------------------------------------------------

struct ListRow {
    std::string name;
    const char *answer;
    // Kept apart from the code: a row may carry code 10000 and still expect false, when its
    // resultCode is no list.
    bool accepted;
    int items;
    qint64 code;
    QString message;
    // GoogleTest finds this through argument-dependent lookup, so a failing case prints the row's
    // name instead of the raw bytes of the struct.
    friend void PrintTo(const ListRow &row, std::ostream *os) { *os << row.name; }
};

// Holds nothing itself; it binds the suite's name to the row type that GetParam() returns.
class ListMapping : public ::testing::TestWithParam<ListRow> {};

// Compares flag, size, code and message together, because a refusal and an unreadable answer both
// have no items. With refused_with_list the list is dropped but code 20001 and the message stay;
// with not_an_object the code is 0 and the message empty.
TEST_P(ListMapping, OnlyCode10000WithAListIsAPage) {
    const ListRow &row = GetParam();
    const auto answer = JQXCommunitClient::Communities::fromJson(parse(row.answer));
    EXPECT_EQ(answer.accepted, row.accepted);
    EXPECT_EQ(answer.items.size(), row.items);
    EXPECT_EQ(answer.code, row.code);
    EXPECT_EQ(answer.message, row.message);
}

// The code counts as a number or as the text "10000". An empty list is an accepted page of no
// items, whereas null, an object or a text in resultCode is not accepted even with code 10000. A
// list sent beside another code, as in refused_with_list, must not leak into the items.
INSTANTIATE_TEST_SUITE_P(
    Answers, ListMapping,
    ::testing::Values(
        ListRow{"two_communities", R"({"code":10000,"message":"成功","resultCode":[{"id":1},{"id":2}]})", true, 2,
                10000, "成功"},
        ListRow{"code_as_text", R"({"code":"10000","message":"","resultCode":[{"id":1}]})", true, 1, 10000, ""},
        ListRow{"empty_page", R"({"code":10000,"message":"","resultCode":[]})", true, 0, 10000, ""},
        ListRow{"result_null", R"({"code":10000,"message":"","resultCode":null})", false, 0, 10000, ""},
        ListRow{"result_object", R"({"code":10000,"message":"","resultCode":{"id":1}})", false, 0, 10000, ""},
        ListRow{"result_text", R"({"code":10000,"message":"","resultCode":""})", false, 0, 10000, ""},
        ListRow{"refused_with_list", R"({"code":20001,"message":"社区不存在","resultCode":[{"id":1}]})", false, 0,
                20001, "社区不存在"},
        ListRow{"logged_out", R"({"code":40000,"message":"请重新登录","resultCode":""})", false, 0, 40000,
                "请重新登录"},
        ListRow{"not_an_object", R"([{"id":1}])", false, 0, 0, ""}),
    test::RowName());

// --- the post page ----------------------------------------------------------------

struct PostPageRow {
    std::string name;
    const char *answer;
    bool accepted;
    // True when the page has a header value at all; what the header contains is checked in the
    // ToppicsModel case.
    bool header;
    int posts;
    friend void PrintTo(const PostPageRow &row, std::ostream *os) { *os << row.name; }
};

class PostPageMapping : public ::testing::TestWithParam<PostPageRow> {};

TEST_P(PostPageMapping, HeaderFirstThenPosts) {
    const PostPageRow &row = GetParam();
    const JQXPostPage page = JQXPostPage::fromJson(parse(row.answer));
    EXPECT_EQ(page.accepted, row.accepted);
    EXPECT_EQ(page.header.has_value(), row.header);
    EXPECT_EQ(page.posts.size(), row.posts);
}

// The page is accepted when the code is 10000, resultCode is an object and topics is either a list
// or absent. So topics_missing still gives a header and no posts, while topics_null loses the
// header too, although its memberType could be read.
INSTANTIATE_TEST_SUITE_P(
    Answers, PostPageMapping,
    ::testing::Values(
        PostPageRow{"posts", R"({"code":10000,"resultCode":{"memberType":"1","topics":[{"id":5},{"id":4}]}})", true,
                    true, 2},
        PostPageRow{"topics_null", R"({"code":10000,"resultCode":{"memberType":"0","topics":null}})", false, false, 0},
        PostPageRow{"topics_an_object", R"({"code":10000,"resultCode":{"topics":{"id":5}}})", false, false, 0},
        PostPageRow{"topics_missing", R"({"code":"10000","resultCode":{"authStr":""}})", true, true, 0},
        PostPageRow{"refused", R"({"code":20001,"message":"社区不存在","resultCode":""})", false, false, 0},
        PostPageRow{"result_a_list", R"({"code":10000,"resultCode":[{"id":5}]})", false, false, 0},
        PostPageRow{"not_json_object", R"(null)", false, false, 0}),
    test::RowName());

// Shares the suite name but not the fixture: TEST builds on plain ::testing::Test, and the rows
// above are registered under Answers/PostPageMapping, so the two kinds do not clash.
TEST(PostPageMapping, ARefusalCarriesTheServicesWords) {
    const JQXPostPage page = JQXPostPage::fromJson(parse(R"({"code":20001,"message":"社区不存在","resultCode":""})"));
    EXPECT_EQ(page.code, 20001);
    EXPECT_EQ(page.message, QStringLiteral("社区不存在"));
}

// --- a post and its pictures ------------------------------------------------------

struct PicsRow {
    std::string name;
    const char *post;
    int pictures;
    friend void PrintTo(const PicsRow &row, std::ostream *os) { *os << row.name; }
};

class PostPictures : public ::testing::TestWithParam<PicsRow> {};

// Reads the whole post in each row, so a pics value of the wrong type must cost the pictures alone
// and not stop the reading.
TEST_P(PostPictures, OnlyAListGivesPictures) {
    const auto post = JQXCommunityInfoModel::fromJson(parse(GetParam().post));
    EXPECT_EQ(post.pics.size(), GetParam().pictures);
}

// Null, a missing key, an empty list and a plain text come out alike as no pictures. In two_pics
// the second entry lacks small_pic and still counts.
INSTANTIATE_TEST_SUITE_P(
    Posts, PostPictures,
    ::testing::Values(PicsRow{"pics_null", R"({"id":1,"pics":null})", 0}, PicsRow{"pics_missing", R"({"id":1})", 0},
                      PicsRow{"pics_empty", R"({"id":1,"pics":[]})", 0},
                      PicsRow{"pics_text", R"({"id":1,"pics":"a.jpg"})", 0},
                      PicsRow{"two_pics", R"({"id":1,"pics":[{"pic":"a.jpg","small_pic":"a_s.jpg"},{"pic":"b.jpg"}]})",
                              2}),
    test::RowName());

// The service's `id` is what lands in aid; the JSON's own `aid` key loses, hence the value
// "ignored". The texts "1" in isshare and label turn into isForward() and isEssence(), while
// isOpen and isAdd have no key in this text and start false.
TEST(PostModel, NumbersBecomeTextAndIdBecomesAid) {
    const auto post = JQXCommunityInfoModel::fromJson(parse(
        R"({"id":123,"aid":"ignored","praise_num":12,"isshare":"1","label":"1","pics":[{"pic":"p/1.jpg","small_pic":"p/1_s.jpg"}]})"));
    EXPECT_EQ(post.aid, QStringLiteral("123"));
    EXPECT_EQ(post.praise_num, QStringLiteral("12"));
    EXPECT_TRUE(post.isForward());
    EXPECT_TRUE(post.isEssence());
    EXPECT_FALSE(post.isOpen);
    EXPECT_FALSE(post.isAdd);
    EXPECT_EQ(post.pics.at(0).small_pic, QStringLiteral("p/1_s.jpg"));

    // A double is exact for whole numbers only up to 9007199254740992. This id is above that, and
    // a detour through double would turn it into 900719925474099328.
    const auto text = JQXCommunityInfoModel::fromJson(parse(R"({"id":"900719925474099312"})"));
    EXPECT_EQ(text.aid, QStringLiteral("900719925474099312")) << "ids sent as text keep every digit";
}

// Splitting "3, 1,3,,9" gives five parts: the blank before 1 is trimmed, the second 3 is dropped
// as a repeat and the empty part is skipped, which leaves 3, 1, 9 in order of first appearance. An
// empty authStr gives no rights rather than one empty right.
TEST(ToppicsModel, RightsComeInTheirOrderOnce) {
    const auto header = JQXToppicsModel::fromJson(parse(R"({"memberType":"1","communityId":7,"authStr":"3, 1,3,,9"})"));
    EXPECT_EQ(header.rights(), (QStringList{"3", "1", "9"}));
    EXPECT_TRUE(header.hasRight(JQXToppicsModel::kRightEssence));
    EXPECT_FALSE(header.hasRight(JQXToppicsModel::kRightDelete));
    // communityId arrives as the number 7 and is compared with a text. The same header answers no
    // for 8, so membership alone is not enough.
    EXPECT_TRUE(header.managesCommunity(QStringLiteral("7")));
    EXPECT_FALSE(header.managesCommunity(QStringLiteral("8")));
    EXPECT_TRUE(JQXToppicsModel::fromJson(parse(R"({"authStr":""})")).rights().isEmpty());
}

// --- object answers ---------------------------------------------------------------

TEST(ObjectAnswers, ARefusalIsStillAModelAndNonObjectsAreNone) {
    // mapped tells that the answer was an object, not that the call succeeded; success has to be
    // read from the code. Here resultCode is a text, so num has nothing to come from and stays
    // empty.
    const auto refused = JQXPraiseModel::fromJson(parse(R"({"code":20001,"message":"您已点过赞","resultCode":""})"));
    EXPECT_TRUE(refused.mapped);
    EXPECT_EQ(refused.code, 20001);
    EXPECT_EQ(refused.message, QStringLiteral("您已点过赞"));
    EXPECT_TRUE(refused.num.isEmpty());

    const auto praised = JQXPraiseModel::fromJson(
        parse(R"({"code":10000,"message":"","resultCode":{"num":4,"nikenames":"桃花,老乡"}})"));
    EXPECT_EQ(praised.num, QStringLiteral("4"));
    EXPECT_EQ(praised.nikenames, QStringLiteral("桃花,老乡"));

    // Null and a list are the two shapes parse() can return that are no object, and both leave
    // mapped false.
    EXPECT_FALSE(JQXAttentionSuccessModel::fromJson(parse("null")).mapped);
    EXPECT_FALSE(JQXSendCommunity::fromJson(parse(R"([1])")).mapped);
    const auto gift = JQXSendFlowerSuccessModel::fromJson(parse(R"({"code":10000,"resultCode":{"num":"15"}})"));
    EXPECT_EQ(gift.num, QStringLiteral("15"));
    // topicCount is sent as a number and level as a text; both are held as text, so callers need
    // not know which form the service chose.
    const auto figures =
        JQXPersonalModel::fromJson(parse(R"({"code":10000,"resultCode":{"topicCount":3,"level":"2"}})"));
    EXPECT_EQ(figures.topicCount, QStringLiteral("3"));
    EXPECT_EQ(figures.level, QStringLiteral("2"));
}

TEST(RegionMapping, CommunitiesOnlyFromAList) {
    // Three regions with a list, a null and a missing communityList: the last two must stay in the
    // answer as regions without communities. The inner community follows the same rule as a post,
    // its id 3 replacing the aid "x".
    const auto answer = JQXCommunitClient::Regions::fromJson(parse(
        R"({"code":10000,"resultCode":[{"region_id":1,"region_name":"华东","communityList":[{"id":3,"aid":"x","name":"苏州老乡"}]},
                                        {"region_id":2,"communityList":null},{"region_id":3}]})"));
    // ASSERT and not EXPECT, because QList::at() may not be called past the end and the checks
    // below index into both lists.
    ASSERT_EQ(answer.items.size(), 3);
    ASSERT_EQ(answer.items.at(0).communityList.size(), 1);
    EXPECT_EQ(answer.items.at(0).communityList.at(0).aid, QStringLiteral("3"));
    EXPECT_EQ(answer.items.at(0).region_name, QStringLiteral("华东"));
    EXPECT_TRUE(answer.items.at(1).communityList.isEmpty());
    EXPECT_TRUE(answer.items.at(2).communityList.isEmpty());
}

// These functions take a QJsonObject, hence toObject() on the parsed value; JQXPraiser is given
// the QJsonValue itself and has to cope with one that is no object.
TEST(PlainModels, FilledByHand) {
    const auto target = JQXCityCommuntyModel::getCityCommuntyWithdictionary(
        parse(R"({"id":4,"name":"杭州","isClick":true,"attention_num":"12","blog_num":"56"})").toObject());
    EXPECT_FALSE(target.isClick) << "a new target is never chosen";
    EXPECT_EQ(target.aid, QStringLiteral("4"));
    const auto region = JQXCityModel::getCityModelWithdictionary(
        parse(R"({"region_id":1,"communityList":[{"id":1},{"id":2}]})").toObject());
    EXPECT_EQ(region.communityList.size(), 2);

    const auto carousel =
        JQXCarouselModel::getCarouselmodelWithdictionary(parse(R"({"id":3,"picUrl":"c/1.jpg"})").toObject());
    // Compared as a number, unlike the aid of communities and posts, which is text.
    EXPECT_EQ(carousel.aid, 3);
    EXPECT_TRUE(carousel.pageDesp.isEmpty());

    // A pic that is a text, such as "none", counts as no pictures. The key `typename` is read into
    // typenamed, since typename is a C++ keyword and cannot name a field.
    const auto item = JQXIntroduceModel::getIntroducemodelWithdictionary(
        parse(R"({"id":1,"typename":"简介","content":"欢迎","pic":"none"})").toObject());
    EXPECT_TRUE(item.pic.isEmpty());
    EXPECT_EQ(item.typenamed, QStringLiteral("简介"));
    EXPECT_FALSE(item.isOpen);
    const auto pictured = JQXIntroduceModel::getIntroducemodelWithdictionary(
        parse(R"({"pic":[{"pic":"i/1.jpg","width":640,"height":480}]})").toObject());
    EXPECT_EQ(pictured.pic.at(0).url, QStringLiteral("i/1.jpg"));

    EXPECT_EQ(JQXPraiser::getPraisermodelWithdictionary(parse(R"({"nikenames":"甲,乙"})")).nikenames,
              QStringLiteral("甲,乙"));
    // A string value holds no object to read from, so the names come out empty.
    EXPECT_TRUE(JQXPraiser::getPraisermodelWithdictionary(QJsonValue(QString())).nikenames.isEmpty());
}

// --- picture addresses --------------------------------------------------------------

struct UrlRow {
    std::string name;
    QString host;
    QString value;
    QString url;
    friend void PrintTo(const UrlRow &row, std::ostream *os) { *os << row.name; }
};

// WithParamInterface adds the row without a second ::testing::Test base; deriving from
// TestWithParam beside AppTest would bring in two.
class PictureUrls : public test::AppTest, public ::testing::WithParamInterface<UrlRow> {};

TEST_P(PictureUrls, WholeAddressesStayPathsJoinTheImageHost) {
    // urlFor() takes no host argument, so the row's host has to be in the settings before the
    // call.
    platform::Settings::instance().setOverride(QStringLiteral("hosts/image"), GetParam().host);
    EXPECT_EQ(JQXPictureUrl::urlFor(GetParam().value), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, PictureUrls,
    ::testing::Values(
        UrlRow{"path", "http://img/images/", "community/1.jpg", "http://img/images/community/1.jpg"},
        UrlRow{"leading_slash", "http://img/images/", "/community/1.jpg", "http://img/images/community/1.jpg"},
        UrlRow{"host_without_slash", "http://img/images", "a.jpg", "http://img/images/a.jpg"},
        UrlRow{"http_kept", "http://img/images/", "http://cdn.example/a.jpg", "http://cdn.example/a.jpg"},
        UrlRow{"https_kept", "http://img/images/", "HTTPS://cdn.example/a.jpg", "HTTPS://cdn.example/a.jpg"},
        UrlRow{"empty", "http://img/images/", "", ""}),
    test::RowName());

} // namespace
