// The client's calls, the ones no page of the communities sends included: each reaches
// its path with its method and the caller's parameters unchanged ("source" aside).
#include "community/JQXCommunitService.h"
#include "kits/im/LocalIMService.h"

#include "Recorder.h"
#include "ServerTest.h"
#include "tests/core/TableRows.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// One request of the client: how to make it, and the method and path it should arrive with. The
// path leaves out the leading "community/" of the route, which the test adds.
struct CallRow {
    std::string name;
    std::function<void(JQXCommunitService &, const QVariantMap &)> call;
    QString method;
    QString path;
    // The test library finds this by argument lookup and prints the row's name in its messages in
    // place of the raw bytes.
    friend void PrintTo(const CallRow &row, std::ostream *os) { *os << row.name; }
};

class ClientCalls : public test::ServerTest, public ::testing::WithParamInterface<CallRow> {};

// Subscribes and waits for the stream to finish. The element type is deduced, so calls that return
// different models can share it. It expects rather than asserts, so after a stream that does not
// finish the test still goes on to look at the request.
template <typename T> void await(const rx::Observable<T> &stream) {
    test::Recorder<T> rec(stream);
    EXPECT_TRUE(test::waitUntil([&] { return rec.finished(); }));
}

TEST_P(ClientCalls, ReachTheirPathWithTheCallersParameters) {
    JQXCommunitService service;
    // The topic id is 2^53 + 1, which a double cannot hold: passing through one would turn it into
    // 9007199254740992. The page number is an integer, to show that it arrives as the text "2".
    const QVariantMap params{{"token", "t-1"}, {"topicId", "9007199254740993"}, {"pageNumber", 2}, {"source", "ios"}};
    // Empties the log so that the count of one below is about this call alone.
    server().clearRequests();
    // Returns after the row's own wait, so the request is in the log by the next line.
    GetParam().call(service, params);
    const auto requests = server().requests();
    ASSERT_EQ(requests.size(), 1);
    const server::RecordedRequest &r = requests.first();
    EXPECT_EQ(r.method, GetParam().method);
    EXPECT_EQ(r.route(), QStringLiteral("community/") + GetParam().path);
    // A GET carries its parameters in the query, a POST in its form, and the checks below are the
    // same for both.
    const auto &sent = r.method == QLatin1String("GET") ? r.query : r.form;
    QVariantMap seen;
    for (const auto &[key, value] : sent)
        seen.insert(key, value);
    EXPECT_EQ(seen.value("token").toString(), "t-1");
    EXPECT_EQ(seen.value("topicId").toString(), "9007199254740993") << "ids travel as the caller gave them";
    EXPECT_EQ(seen.value("pageNumber").toString(), "2");
    EXPECT_EQ(seen.value("source").toString(), "IOS") << "the request layer's own source wins";
    // The four are token, topicId, pageNumber and source. For the rows that post pictures this
    // also shows that the pictures add no plain parameter.
    EXPECT_EQ(seen.size(), 4) << "nothing added, nothing sent of the pictures";
}

// A macro because the member functions differ in their return types: each use makes a lambda that
// awaits its own type, and all of them fit the one function type in CallRow.
#define CALL(fn) [](JQXCommunitService &s, const QVariantMap &p) { await(s.fn(p)); }
// The posting calls also take a list of pictures and a name for them, so one tiny picture is
// enough to send them down that road.
#define POSTING(fn)                                                                                                    \
    [](JQXCommunitService &s, const QVariantMap &p) { await(s.fn(p, {QImage(8, 8, QImage::Format_RGB32)}, "images")); }

INSTANTIATE_TEST_SUITE_P(
    Calls, ClientCalls,
    ::testing::Values(CallRow{"attention_list", CALL(serviceRequestAttentionList), "GET", "community/myattentions"},
                      CallRow{"regions", CALL(serviceRequestInterestList), "GET", "community/regioncommunity"},
                      CallRow{"popular", CALL(serviceRequestRecommendList), "GET", "community/getcommunities"},
                      CallRow{"follow", CALL(serviceRequestAttention), "POST", "attention/add"},
                      CallRow{"community_posts", CALL(serviceRequestCommunitInfoList), "GET", "community/detail"},
                      CallRow{"circle", CALL(serviceRequestCircleInfoList), "GET", "topic/friendTopics"},
                      CallRow{"space", CALL(serviceRequestPersonalCommunitInfoList), "GET", "community/usercommunity"},
                      CallRow{"figures", CALL(serviceRequestPersonalInfo), "GET", "community/usercommunityinfo"},
                      CallRow{"post", POSTING(serviceRequestSendPosts), "POST", "topic/add"},
                      CallRow{"circle_post", POSTING(serviceRequestPosted), "POST", "friends/publishtopic"},
                      CallRow{"praise", CALL(serviceRequestPraise), "POST", "topic/praise"},
                      CallRow{"report", CALL(serviceRequestReportPosts), "POST", "report/add"},
                      CallRow{"delete_post", CALL(serviceRequestDeletePosts), "POST", "topic/deltopic"},
                      CallRow{"replies", CALL(serviceRequestCommentList), "GET", "reply/getreplies"},
                      CallRow{"reply", CALL(serviceRequestComment), "POST", "reply/add"},
                      CallRow{"delete_reply", CALL(serviceRequestDeleteComment), "POST", "reply/delreply"},
                      CallRow{"give_peaches", CALL(serviceRequestSendFlower), "POST", "flowers/add"},
                      CallRow{"gifts_of_a_user", CALL(serviceRequestUserFlowerDetailList), "GET", "flowers/flowerlist"},
                      CallRow{"gifts_of_a_post", CALL(serviceRequestFlowerDetailList), "GET", "flowers/getflowers"},
                      CallRow{"forward", CALL(serviceOtherComment), "POST", "topic/saveshare"}),
    test::RowName());

#undef CALL
#undef POSTING

// The messaging kit knows friends by account; an add-contact request without a sign-in
// fails, later rather than at once.
TEST(ContactService, AddsAreAnsweredLaterAndFriendsAreKnownByAccount) {
    kits::LocalIMService im;
    // The service is started before its kit is used, and nothing below makes sense if the start
    // fails.
    ASSERT_EQ(im.syncInit(QStringLiteral("23245218")).code, kits::kIMStartOk);
    kits::IMContactService &contacts = im.kitForApp()->contactService();
    // One friend is set, so the checks cover a known account, an unknown one and an empty one,
    // which is nobody's friend.
    contacts.setFriends({QStringLiteral("yunduo10002")});
    EXPECT_TRUE(contacts.isFriend(QStringLiteral("yunduo10002")));
    EXPECT_FALSE(contacts.isFriend(QStringLiteral("yunduo10003")));
    EXPECT_FALSE(contacts.isFriend(QString()));
    // Empty means "not answered yet". The block writes to it by reference, so the test must see
    // the answer before this local goes away.
    std::optional<int> result;
    contacts.addContact(QStringLiteral("yunduo10003"), QString(), [&](int r) { result = r; });
    EXPECT_FALSE(result) << "answers come later";
    EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, kits::IMContactService::kAddContactFailed) << "nobody is signed in";
}

} // namespace
