/*
 * Drives the two community view models against a canned host and checks what they keep and what
 * they announce. A test queues answers per path, sends a request, waits until it is settled, then
 * reads the model's lists and the recorded signals. Accepted answers arrive on the update signal,
 * whose value names the kind of request; refused list pages and transport failures arrive on the
 * error signal. Where order matters, the host holds its answers and the test releases them by
 * index, so a later request can be answered first. Recorders must be attached before the request
 * they are to witness.
 */
#include "community/JQXCommunityInfoViewModel.h"
#include "community/JQXHomeFeelViewModel.h"
#include "core/net/ClientMapping.h"
#include "core/net/Failure.h"

#include "AppTest.h"
#include "CannedHost.h"
#include "Recorder.h"
#include "tests/core/TableRows.h"

#include "core/net/NetworkCall.h"
#include "platform/foundation/Settings.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

using community_test::CannedHost;

// The envelope for answers whose resultCode is a plain list. Code 10000 is acceptance; another
// code makes the list answer a refusal, with message as the tip.
QJsonObject page(const QJsonArray &items, int code = 10000, const QString &message = QStringLiteral("成功")) {
    return {{"code", code}, {"message", message}, {"resultCode", items}};
}

// Ids are sent as JSON numbers although the models hold them as strings, so the tests compare 1
// with "1".
QJsonArray communities(std::initializer_list<int> ids) {
    QJsonArray out;
    for (int id : ids)
        out.append(QJsonObject{{"id", id}, {"name", QStringLiteral("社区%1").arg(id)}});
    return out;
}

// Ids count down from first: posts(100, 3) gives "100", "99", "98". A page after posts(100, 10)
// therefore starts at 90 to go on without an overlap.
QJsonArray posts(int first, int count) {
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject{{"id", QString::number(first - i)}, {"content", QStringLiteral("帖子")}});
    return out;
}

// Here resultCode is an object: the posts sit under topics, beside the member's rights that end up
// in topicmodel().
QJsonObject postPage(const QJsonArray &topics) {
    return {{"code", 10000},
            {"message", ""},
            {"resultCode",
             QJsonObject{{"memberType", "1"}, {"communityId", "7"}, {"authStr", "1,2,3"}, {"topics", topics}}}};
}

QStringList ids(const QList<JQXHomeFeelAttentionModel> &list) {
    QStringList out;
    for (const auto &m : list)
        out << m.aid;
    return out;
}

class ViewModels : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        host.install();
    }
    // Waits for every request in the process, not for a particular one. A test that is holding
    // answers waits on heldCount() instead until it has released them.
    void settleRequests() {
        ASSERT_TRUE(test::waitUntil([] { return net::requestsInFlight() == 0; }));
    }
    CannedHost host;
};

// --- the home-feeling lists -------------------------------------------------------

class HomeFeelLists : public ViewModels {
protected:
    // The recorders need the base set-up first and are attached before any test sends a request,
    // so their counts cover the whole test.
    void SetUp() override {
        ViewModels::SetUp();
        updates.attach(model.updatedContentSignal().asObservable());
        errors.attach(model.errorSignal().asObservable());
    }
    // Declared before the recorders so that it is destroyed after them; members are torn down in
    // reverse order.
    JQXHomeFeelViewModel model;
    test::Recorder<QVariant> updates;
    test::Recorder<rx::Error> errors;
};

TEST_F(HomeFeelLists, PageOneReplacesLaterPagesAppendRefusalsKeep) {
    host.answer("community/myattentions", page(communities({1, 2, 3})));
    model.requestAttentionList({});
    settleRequests();
    EXPECT_EQ(ids(model.attentionArray()), (QStringList{"1", "2", "3"}));

    // The caller sets the page number, and the answer is merged by it: page 2 appends 4 to 1, 2,
    // 3, while page 1 would replace them.
    model.setPageNO(2);
    host.answer("community/myattentions", page(communities({4})));
    model.requestAttentionList({});
    settleRequests();
    EXPECT_EQ(ids(model.attentionArray()), (QStringList{"1", "2", "3", "4"}));

    model.setPageNO(1);
    // Page 1 is asked for again, so an accepted answer would replace the list; a refusal must
    // leave the four entries alone and go to the error signal.
    host.answer("community/myattentions", page({}, 20001, QStringLiteral("社区服务维护中")));
    model.requestAttentionList({});
    settleRequests();
    EXPECT_EQ(model.attentionArray().size(), 4) << "a refusal keeps the list";
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_TRUE(mapping::isRefusal(errors.last()));
    EXPECT_EQ(Failure::tipFor(errors.last()), QStringLiteral("社区服务维护中"));

    host.answer("community/myattentions", page({}));
    model.requestAttentionList({});
    settleRequests();
    EXPECT_TRUE(model.attentionArray().isEmpty()) << "code 10000 with no entries is an empty page";
    // Four requests but three updates, because the refused one counts as an error.
    EXPECT_EQ(updates.count(), 3u);
}

// Regions and popular communities fill the same place on the page, so an answer of one kind must
// clear the other.
TEST_F(HomeFeelLists, RegionsAndPopularShareOneSlot) {
    host.answer("community/regioncommunity",
                page(QJsonArray{QJsonObject{{"region_id", 1}, {"communityList", communities({5, 6})}}}));
    // Page 3 would append in a paged list; it is set to show that regions ignore the number.
    model.setPageNO(3);
    model.requestInterestList({});
    settleRequests();
    ASSERT_EQ(model.interestRegions().size(), 1) << "regions replace whatever the page number";
    EXPECT_EQ(updates.last().toString(), JQXHomeFeelViewModel::kHomeFeelInterest);

    model.setPageNO(1);
    host.answer("community/getcommunities", page(communities({8, 9})));
    model.requestRecommendList({});
    settleRequests();
    EXPECT_TRUE(model.interestRegions().isEmpty());
    EXPECT_EQ(ids(model.interestArray()), (QStringList{"8", "9"}));
    EXPECT_EQ(updates.last().toString(), JQXHomeFeelViewModel::kHomeFeelRecommend);
}

// Two requests for the same list are under way and the newer is answered first. The older answer,
// 1, 2, 3, then arrives and must change nothing: the list stays at 2, 3 with a single update.
TEST_F(HomeFeelLists, AnOlderAnswerNeverLandsAfterANewerRequest) {
    host.setHolding(true);
    host.answer("community/myattentions", page(communities({1, 2, 3})));
    host.answer("community/myattentions", page(communities({2, 3})));
    model.requestAttentionList({});
    // The first request must have reached the host before the second is sent; otherwise the queued
    // answers and the held indexes could change places.
    ASSERT_TRUE(test::waitUntil([&] { return host.heldCount() == 1; }));
    model.requestAttentionList({});
    ASSERT_TRUE(test::waitUntil([&] { return host.heldCount() == 2; }));
    host.release(1);
    ASSERT_TRUE(test::waitUntil([&] { return updates.count() == 1; }));
    host.release(0);
    settleRequests();
    // Gives a wrongly accepted late answer the chance to show before the checks.
    test::processEvents();
    EXPECT_EQ(ids(model.attentionArray()), (QStringList{"2", "3"}));
    EXPECT_EQ(updates.count(), 1u);
}

// Follow and unfollow go to the same path and are answered in reverse order. Each answer must
// carry its own request's community and kind.
TEST_F(HomeFeelLists, FollowAnswersNameTheirOwnCommunity) {
    host.setHolding(true);
    host.answer("attention/add", {{"code", 10000}, {"message", "关注成功"}});
    host.answer("attention/add", {{"code", 20001}, {"message", "您已关注过该社区"}});
    model.requestAttention({{"communityId", "5"}, {"isattention", "1"}});
    ASSERT_TRUE(test::waitUntil([&] { return host.heldCount() == 1; }));
    model.requestCancleAttention({{"communityId", "6"}, {"isattention", "2"}});
    ASSERT_TRUE(test::waitUntil([&] { return host.heldCount() == 2; }));

    host.release(1);
    ASSERT_TRUE(test::waitUntil([&] { return updates.count() == 1; }));
    EXPECT_EQ(updates.last().toString(), JQXHomeFeelViewModel::kHomeFeelCancelAtention);
    EXPECT_EQ(model.successCommunityId(), "6");
    // Unlike a list page, a follow answer with another code still comes as an update; the code and
    // message are kept in successModel() for the page to read.
    EXPECT_EQ(model.successModel().code, 20001);
    EXPECT_EQ(model.successModel().message, QStringLiteral("您已关注过该社区"));

    host.release(0);
    ASSERT_TRUE(test::waitUntil([&] { return updates.count() == 2; }));
    EXPECT_EQ(updates.last().toString(), JQXHomeFeelViewModel::kHomeFeelAtention);
    // An id remembered from the latest request would still read 6 here; 5 shows that it travels
    // with the request.
    EXPECT_EQ(model.successCommunityId(), "5");
    EXPECT_TRUE(model.successModel().isSuccess());
}

// An answer that is no object says nothing of the follow: the followed communities do.
TEST_F(HomeFeelLists, AFollowAnswerThatIsNoObjectIsLookedUpInTheFollowedList) {
    // Valid JSON but an array, so there is no code to read. The followed list queued next contains
    // 5, which makes the follow count as done.
    host.answerRaw("attention/add", "[]", "application/json");
    host.answer("community/myattentions", page(communities({2, 5})));
    model.requestAttention({{"communityId", "5"}});
    settleRequests();
    test::processEvents();
    // The look-up stays internal: one update for the follow and none for the list.
    ASSERT_EQ(updates.count(), 1u);
    EXPECT_EQ(updates.last().toString(), JQXHomeFeelViewModel::kHomeFeelAtention);
    EXPECT_TRUE(model.successModel().isSuccess());
    EXPECT_EQ(errors.count(), 0u);
}

TEST_F(HomeFeelLists, TransportFailureReachesOnlyTheErrorStream) {
    // Points the community host at a local port where no server is expected, so the request fails
    // without an answer.
    platform::Settings::instance().setOverride(QStringLiteral("hosts/community"),
                                               QStringLiteral("http://127.0.0.1:1/"));
    model.requestRecommendList({});
    ASSERT_TRUE(test::waitUntil([&] { return errors.count() == 1; }));
    // A refusal is an answer from the server with its own message; a failed connection has none
    // and gets the general network tip.
    EXPECT_FALSE(mapping::isRefusal(errors.last()));
    EXPECT_EQ(Failure::tipFor(errors.last()), Failure::kNetworkTip);
    EXPECT_EQ(updates.count(), 0u);
}

TEST_F(HomeFeelLists, ClearingTheFollowedListDropsItsPendingAnswer) {
    host.setHolding(true);
    host.answer("community/myattentions", page(communities({1})));
    model.requestAttentionList({});
    ASSERT_TRUE(test::waitUntil([&] { return host.heldCount() == 1; }));
    // Clearing must also drop the request under way, or community 1 would reappear once its answer
    // is released.
    model.clearAttentionList();
    host.release(0);
    test::processEvents();
    settleRequests();
    EXPECT_TRUE(model.attentionArray().isEmpty());
}

// --- the post list ----------------------------------------------------------------

struct PagingRow {
    std::string name;
    int before;        // posts already shown (page 1)
    int askPage;       // the page asked for next
    QJsonObject reply; // its answer
    int after;         // posts shown afterwards
    int pageAfter;     // pageNO afterwards
    bool refusal;      // the page hears a refusal
    // isNoMoreData() afterwards; a page shorter than the requested 10 posts sets it.
    bool noMore;
    friend void PrintTo(const PagingRow &row, std::ostream *os) { *os << row.name; }
};

class PostPaging : public ViewModels, public ::testing::WithParamInterface<PagingRow> {
protected:
    JQXCommunityInfoViewModel model;
};

// Loads a first page, then asks for the row's page. The model's page number and list may change
// only when that second answer is accepted.
TEST_P(PostPaging, AdvanceOnlyOnAnAcceptedPage) {
    const PagingRow &row = GetParam();
    host.answer("community/detail", postPage(posts(100, row.before)));
    model.requestCommunitInfoList({{"pageNumber", 1}, {"pageSize", "10"}});
    settleRequests();
    ASSERT_EQ(model.dataArray().size(), row.before);

    // Attached after the first page has landed, so the counts cover the second answer alone.
    test::Recorder<QVariant> updates(model.updatedContentSignal());
    test::Recorder<rx::Error> errors(model.errorSignal());
    host.answer("community/detail", row.reply);
    model.requestCommunitInfoList({{"pageNumber", row.askPage}, {"pageSize", "10"}});
    settleRequests();
    test::processEvents();

    EXPECT_EQ(model.dataArray().size(), row.after);
    EXPECT_EQ(model.pageNO(), row.pageAfter);
    // Each answer is heard on exactly one of the two signals, once.
    EXPECT_EQ(errors.count(), row.refusal ? 1u : 0u);
    EXPECT_EQ(updates.count(), row.refusal ? 0u : 1u);
    EXPECT_EQ(model.isNoMoreData(), row.noMore);
    ASSERT_TRUE(model.topicmodel().has_value()) << "the rights stay through a refusal";
    EXPECT_EQ(model.topicmodel()->authStr, "1,2,3");
}

// The short page brings 4 posts: 10 + 4 makes 14, and 4 being under 10 ends the list. A refresh
// replaces, so 3 posts remain out of 10. After a refused page 2 the model stays at page 1 with its
// 10 posts and still expects more, so page 2 can be asked for again.
INSTANTIATE_TEST_SUITE_P(
    Pages, PostPaging,
    ::testing::Values(PagingRow{"next_page_appends", 10, 2, postPage(posts(90, 10)), 20, 2, false, false},
                      PagingRow{"short_page_ends_the_list", 10, 2, postPage(posts(90, 4)), 14, 2, false, true},
                      PagingRow{"refresh_replaces", 10, 1, postPage(posts(200, 3)), 3, 1, false, true},
                      PagingRow{"empty_first_page_empties", 10, 1, postPage({}), 0, 1, false, true},
                      PagingRow{"refusal_keeps_and_stays", 10, 2,
                                QJsonObject{{"code", 20001}, {"message", "社区不存在"}, {"resultCode", ""}}, 10, 1,
                                true, false},
                      PagingRow{"refused_first_page_keeps", 10, 1,
                                QJsonObject{{"code", 40000}, {"message", "请重新登录"}, {"resultCode", ""}}, 10, 1,
                                true, false}),
    test::RowName());

TEST_F(ViewModels, AFailedPageDoesNotAdvance) {
    JQXCommunityInfoViewModel model;
    host.answer("community/detail", postPage(posts(100, 10)));
    model.requestCommunitInfoList({{"pageNumber", 1}, {"pageSize", "10"}});
    settleRequests();
    test::Recorder<rx::Error> errors(model.errorSignal());
    // A body that is not JSON is a failure rather than a refusal, yet it keeps the list and the
    // page number in the same way.
    host.answerRaw("community/detail", "<html>busy</html>", "text/html");
    model.requestCommunitInfoList({{"pageNumber", 2}, {"pageSize", "10"}});
    ASSERT_TRUE(test::waitUntil([&] { return errors.count() == 1; }));
    EXPECT_FALSE(mapping::isRefusal(errors.last()));
    EXPECT_EQ(model.pageNO(), 1);
    EXPECT_EQ(model.dataArray().size(), 10);
}

// The refresh is answered first and the older page 2 after it. Were the late page accepted, its 10
// posts would join the 2 new ones and the page number would move to 2.
TEST_F(ViewModels, ARefreshDropsTheAnswerOfTheNextPageStillOnItsWay) {
    JQXCommunityInfoViewModel model;
    host.answer("community/detail", postPage(posts(100, 10)));
    model.requestCommunitInfoList({{"pageNumber", 1}, {"pageSize", "10"}});
    settleRequests();

    host.setHolding(true);
    host.answer("community/detail", postPage(posts(90, 10)));
    host.answer("community/detail", postPage(posts(300, 2)));
    model.requestCommunitInfoList({{"pageNumber", 2}, {"pageSize", "10"}});
    // Makes sure page 2 is the request held at index 0 before the refresh goes out.
    ASSERT_TRUE(test::waitUntil([&] { return host.heldCount() == 1; }));
    model.requestCommunitInfoList({{"pageNumber", 1}, {"pageSize", "10"}});
    ASSERT_TRUE(test::waitUntil([&] { return host.heldCount() == 2; }));
    host.release(1);
    host.release(0);
    settleRequests();
    test::processEvents();
    ASSERT_EQ(model.dataArray().size(), 2);
    EXPECT_EQ(model.dataArray().at(0).aid, "300");
    EXPECT_EQ(model.pageNO(), 1);
}

TEST_F(ViewModels, PostActionsKeepTheirAnswersAndNameThePraisedPost) {
    JQXCommunityInfoViewModel model;
    test::Recorder<QVariant> updates(model.updatedContentSignal());
    // A praise answer with another code is still an update, so the page can show the message. The
    // post's id comes from the request, since the answer does not contain one.
    host.answer("topic/praise", {{"code", 20001}, {"message", "您已点过赞"}, {"resultCode", ""}});
    model.requestPraise({{"id", "42"}, {"type", "1"}});
    settleRequests();
    ASSERT_EQ(updates.count(), 1u);
    EXPECT_EQ(updates.last().toString(), JQXCommunityInfoViewModel::kPraise);
    EXPECT_EQ(model.praisedPostId(), "42");
    EXPECT_EQ(model.praiseModel().message, QStringLiteral("您已点过赞"));

    host.answer("report/add", {{"code", 10000}, {"message", "举报成功"}});
    model.requestReportPosts({{"topicId", "42"}});
    host.answerRaw("topic/deltopic", "null", "application/json");
    model.requestDeletePosts({{"topicid", "42"}});
    settleRequests();
    test::processEvents();
    // Two requests were settled after the praise, but the null answer to the deletion brings no
    // update; the second one counted is the report's.
    ASSERT_EQ(updates.count(), 2u) << "an answer that is no object is dropped";
    EXPECT_EQ(updates.last().toString(), JQXCommunityInfoViewModel::kReport);
    EXPECT_TRUE(model.reportSuccessModel().isSuccess());

    host.answer("community/usercommunityinfo", {{"code", 10000}, {"resultCode", QJsonObject{{"topicCount", 3}}}});
    model.requestPersonalInfo({{"uid", "1"}});
    settleRequests();
    EXPECT_EQ(updates.last().toString(), JQXCommunityInfoViewModel::kPersonal);
    // The count is sent as the number 3 and kept as text.
    EXPECT_EQ(model.personalInfoModel().topicCount, "3");
}

// Both lists use the plain envelope and share the paging rule: 10 posts for a page size of 10
// leave more to ask for, 2 end the list.
TEST_F(ViewModels, CircleAndSpaceListsPageTheSameWay) {
    JQXCommunityInfoViewModel circle;
    JQXCommunityInfoViewModel space;
    host.answer("topic/friendTopics", page(posts(50, 10)));
    circle.requestCircleInfoList({{"pageNumber", 1}, {"pageSize", "10"}});
    host.answer("community/usercommunity", page(posts(70, 2)));
    space.requestPersonalCommunitInfoList({{"pageNumber", 1}, {"pageSize", "10"}});
    settleRequests();
    EXPECT_EQ(circle.dataArray().size(), 10);
    EXPECT_FALSE(circle.isNoMoreData());
    EXPECT_EQ(space.dataArray().size(), 2);
    EXPECT_TRUE(space.isNoMoreData());
    // posts(70, 2) holds "70" and "69", so 69 is at index 1. Post 50 was loaded into the other
    // model and must not be found here.
    EXPECT_EQ(space.indexOfPost("69"), 1);
    EXPECT_EQ(space.indexOfPost("50"), -1);
    // A plain list carries no rights, so topicmodel() stays empty.
    EXPECT_FALSE(circle.topicmodel().has_value());
}

} // namespace
