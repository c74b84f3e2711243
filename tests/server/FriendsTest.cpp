// Friends: the partner list, roar friends, deleting and requesting a friend.
#include "ServerHttp.h"

#include "server/Database.h"

#include <QJsonArray>

namespace servertest {
namespace {

class Friends : public StandInTest {
protected:
    // Keeps the order of the answer, so comparing with a list checks the sorting as well as the
    // members.
    QStringList accounts(const Answer &a) {
        QStringList out;
        for (const QJsonValue &v : a.array())
            out << v.toObject().value("accountId").toString();
        return out;
    }
    // Page and size are text so that tests can send values a route must refuse. Pages count from
    // 1.
    Answer partners(const QString &tokenValue, const QString &number = "1", const QString &size = "10") {
        return get("community/im/user/partner", {{"token", tokenValue}, {"pageNumber", number}, {"pageSize", size}});
    }
};

TEST_F(Friends, PartnersArePagedWithMaskedMobilesAndFullPictures) {
    const Answer a = partners(m_token);
    ASSERT_EQ(a.code(), 10000);
    // Ordered by pinyin, character by character: digits, capitals, then small letters.
    EXPECT_EQ(accounts(a), (QStringList{"yunduo10107", "yunduo10103", "yunduo10105", "yunduo10108", "yunduo10106",
                                        "yunduo10102", "yunduo10005", "yunduo10104", "yunduo10002", "yunduo10101"}));
    // Index 8 is yunduo10002, ninth in the order checked above.
    const QJsonObject amei = a.array().at(8).toObject();
    EXPECT_EQ(amei.value("nickName").toString(), "蓉城阿妹");
    EXPECT_EQ(amei.value("pinyin").toString(), "rongchengamei");
    EXPECT_EQ(amei.value("initial").toString(), "R");
    // The first three and last four digits stay, the four between are starred.
    EXPECT_EQ(amei.value("mobile").toString(), "139****9000");
    EXPECT_TRUE(amei.value("pic").toString().startsWith("http://"));
    EXPECT_TRUE(amei.value("pic").toString().endsWith("avatar/10002.jpg"));
    // Page 2 of three starts after the first three partners, so it holds the fourth to sixth of
    // the list above. With the default size of ten, page 2 holds the last two of twelve.
    EXPECT_EQ(accounts(partners(m_token, "2", "3")), (QStringList{"yunduo10108", "yunduo10106", "yunduo10102"}));
    EXPECT_EQ(accounts(partners(m_token, "2")), (QStringList{"yunduo10003", "yunduo10004"}));
}

// The name is changed in the table, past any route, so the new pinyin and initial must come from
// the name at the time of reading.
TEST_F(Friends, PinyinFollowsTheNicknameAsItIsNow) {
    EXPECT_GE(
        server().databaseForTesting().exec("UPDATE users SET nick_name = ? WHERE id = 10002", {QStringLiteral("张三")}),
        0);
    // A size of 50 puts all twelve partners on one page, so last() is the last of the whole order,
    // where "zhangsan" now sorts.
    const Answer a = partners(m_token, "1", "50");
    ASSERT_EQ(a.code(), 10000);
    const QJsonObject renamed = a.array().last().toObject();
    EXPECT_EQ(renamed.value("accountId").toString(), "yunduo10002");
    EXPECT_EQ(renamed.value("pinyin").toString(), "zhangsan");
    EXPECT_EQ(renamed.value("initial").toString(), "Z");
}

// Page 0 and a negative size are refused as bad parameters with 20001, an unknown token with
// 40000. The member named in the loop exists, so the token is the reason for the refusal.
TEST_F(Friends, RefusesBadPagesAndUnknownTokens) {
    EXPECT_EQ(partners(m_token, "0").code(), 20001);
    EXPECT_EQ(partners(m_token, "1", "-2").code(), 20001);
    EXPECT_EQ(partners("nope").code(), 40000);
    for (const char *route :
         {"community/im/user/roaringfriend", "community/im/user/delfriend", "community/im/user/addfriend"})
        EXPECT_EQ(get(route, {{"token", "nope"}, {"memberId", "yunduo10002"}}).code(), 40000) << route;
}

// Status "1" is a request still open, "2" a friendship: yunduo10002 is already a partner, and the
// last test turns yunduo10007 from 1 to 2 by adding it.
TEST_F(Friends, RoarFriendsCarryTheirStatus) {
    const Answer a = getAs("community/im/user/roaringfriend", {{"pageNumber", "1"}, {"pageSize", "10"}});
    ASSERT_EQ(a.code(), 10000);
    ASSERT_EQ(accounts(a), (QStringList{"yunduo10007", "yunduo10002"}));
    EXPECT_EQ(a.array().at(0).toObject().value("status").toString(), "1");
    EXPECT_EQ(a.array().at(1).toObject().value("status").toString(), "2");
}

TEST_F(Friends, DeletingEndsTheFriendshipOnBothSides) {
    // This is the token of yunduo10002, the other side of the friendship to be ended.
    const QString other = token(kOtherPhone);
    ASSERT_TRUE(accounts(partners(other)).contains("yunduo10001"));
    // An accountId that is not the caller's is refused, so a caller cannot end a friendship
    // between two others. The caller's own id, sent further down, is accepted, and so is leaving
    // it out.
    EXPECT_EQ(getAs("community/im/user/delfriend", {{"accountId", "yunduo10002"}, {"memberId", "yunduo10003"}}).code(),
              20001);
    // No member, an unknown one and the caller itself: all three must leave the friendships as
    // they are.
    for (const char *member : {"", "nobody", "yunduo10001"})
        EXPECT_EQ(getAs("community/im/user/delfriend", {{"memberId", member}}).code(), 20001) << member;
    EXPECT_EQ(getAs("community/im/user/delfriend", {{"accountId", "yunduo10001"}, {"memberId", "yunduo10002"}}).code(),
              10000);
    EXPECT_FALSE(accounts(partners(m_token)).contains("yunduo10002"));
    EXPECT_FALSE(accounts(partners(other)).contains("yunduo10001"));
    // The messaging contacts (the same store) may have ended it already: still done.
    EXPECT_EQ(getAs("community/im/user/delfriend", {{"memberId", "yunduo10002"}}).code(), 10000);
    // One friend remains, so the deletion, even repeated, took just this pair.
    EXPECT_EQ(accounts(partners(other)).size(), 1);
}

// A row is a member to ask and the code the answer must carry; the caller is yunduo10001 in every
// row.
struct AddRow {
    const char *name;
    QString memberId;
    int code;
};

// Builds on Friends and adds the parameter, so the rows run against the same seeded accounts.
class Adding : public Friends, public ::testing::WithParamInterface<AddRow> {};

TEST_P(Adding, AnswersByWhoIsAsked) {
    EXPECT_EQ(getAs("community/im/user/addfriend", {{"memberId", GetParam().memberId}}).code(), GetParam().code);
}

// The refusals share code 20001, so the row's name tells which rule failed. What an accepted
// request leads to is checked in the tests below.
INSTANTIATE_TEST_SUITE_P(Requests, Adding,
                         ::testing::Values(AddRow{"stranger", "yunduo10007", 10000},
                                           AddRow{"self", "yunduo10001", 20001}, AddRow{"unknown", "nobody", 20001},
                                           AddRow{"empty", "", 20001}, AddRow{"alreadyFriends", "yunduo10002", 20001}),
                         [](const auto &info) { return std::string(info.param.name); });

// `person` is the one who blocks and `blocked` the caller. The refusal must come before anything
// is stored, so no request row for ydl2024 may exist afterwards.
TEST_F(Friends, ARequestToSomeoneWhoBlackListedTheSenderIsRefusedWithItsReason) {
    ASSERT_EQ(server().databaseForTesting().exec(
                  "INSERT INTO im_blacklist (person, blocked, created) VALUES ('ydl2024', 'yunduo10001', 0)"),
              1);
    const Answer a = getAs("community/im/user/addfriend", {{"memberId", "ydl2024"}});
    EXPECT_EQ(a.code(), 20001);
    EXPECT_EQ(a.message(), QStringLiteral("对方拒绝了你的好友申请"));
    EXPECT_TRUE(
        server().databaseForTesting().select("SELECT id FROM im_requests WHERE to_person = 'ydl2024'").isEmpty());
}

// Counts the rows of the messaging table with status 0, which are the open requests, in one
// direction: from the first person to the second.
TEST_F(Friends, ARequestIsTheMessagingOnesAndARepeatWhileOpenIsRefused) {
    auto openRequests = [this](const char *from, const char *to) {
        return server()
            .databaseForTesting()
            .select("SELECT id FROM im_requests WHERE from_person = ? AND to_person = ? AND status = 0", {from, to})
            .size();
    };
    EXPECT_EQ(getAs("community/im/user/addfriend", {{"memberId", "ydl2024"}}).code(), 10000);
    EXPECT_EQ(openRequests("yunduo10001", "ydl2024"), 1);
    // The same request again is refused while the first is open, and the next call is refused for
    // naming another account as sender. The count of 1 at the end shows that neither added a row.
    EXPECT_EQ(getAs("community/im/user/addfriend", {{"memberId", "ydl2024"}}).code(), 20001);
    EXPECT_EQ(getAs("community/im/user/addfriend", {{"accountId", "yunduo10002"}, {"memberId", "yunduo10003"}}).code(),
              20001);
    EXPECT_EQ(openRequests("yunduo10001", "ydl2024"), 1);
}

TEST_F(Friends, ACallerWithoutAnAccountIdIsRefused) {
    // 匿名老乡 has no account id; a phone lets it sign in here.
    ASSERT_EQ(server().databaseForTesting().exec("UPDATE users SET mobile = '13000000006' WHERE id = 10006"), 1);
    // The token is fetched by phone number, so the number must be in the table first.
    const QString other = token("13000000006");
    for (const char *route : {"community/im/user/addfriend", "community/im/user/delfriend"})
        EXPECT_EQ(get(route, {{"token", other}, {"memberId", "yunduo10007"}}).code(), 20001) << route;
    // With no id of its own, the caller would be stored as an empty sender; no such row may
    // appear.
    EXPECT_EQ(server().databaseForTesting().select("SELECT id FROM im_requests WHERE from_person = ''").size(), 0);
}

TEST_F(Friends, AddingSomeoneWhoAskedAlreadyMakesFriendsAtOnce) {
    EXPECT_EQ(getAs("community/im/user/addfriend", {{"memberId", "yunduo10007"}}).code(), 10000);
    // Twelve partners and the new one make thirteen, more than the default page of ten, so a
    // larger page is asked for.
    EXPECT_TRUE(accounts(partners(m_token, "1", "50")).contains("yunduo10007"));
    const Answer roar = getAs("community/im/user/roaringfriend", {{"pageNumber", "1"}, {"pageSize", "10"}});
    // yunduo10007 is still first in the list, but its open request has become a friendship: "2"
    // where the seeded data gave "1".
    EXPECT_EQ(roar.array().at(0).toObject().value("status").toString(), "2");
}

} // namespace
} // namespace servertest
