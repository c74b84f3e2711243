// The posts' view models against a host that answers what each test queues: paging,
// refusals, late and superseded answers, answers that are no object.
#include "../community/CannedHost.h"
#include "core/net/Failure.h"

#include "AppTest.h"
#include "Recorder.h"

#include "core/net/NetworkCall.h"
#include "posts/JQXCommunityDetailViewModel.h"
#include "posts/JQXFlowerDetailViewModel.h"
#include "posts/JQXSendFlowerViewModel.h"
#include "posts/JQXSendPostViewModel.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

using community_test::CannedHost;

// Runs the posts' view models without a page: a test queues answers by route on the canned host,
// calls a request method, waits in settle() and then reads the view model's state and what its two
// streams said. Answers have to be queued before their request goes out, and record() has to run
// before the request whose signals are wanted. Answers come in three kinds: code 10000 for
// success, another code for a refusal, and a body that is no JSON object. The tests show which of
// these reach the update stream and which the error stream.
QJsonObject answer(const QJsonValue &result, int code = 10000, const QString &message = QStringLiteral("成功")) {
    return {{"code", code}, {"message", message}, {"resultCode", result}};
}

// Ids run on from first without a gap, so replies(11, 3) holds 11, 12 and 13, and rows from the
// wrong page show in their ids.
QJsonArray replies(int first, int count) {
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(
            QJsonObject{{"id", first + i}, {"to_uid", "0"}, {"content", QStringLiteral("回复%1").arg(first + i)}});
    return out;
}

// Lets a test compare content and order in a single check.
QStringList ids(const QList<JQXCommentModel> &list) {
    QStringList out;
    for (const auto &r : list)
        out << r.aid;
    return out;
}

class PostViewModels : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The host has to be in place before a test sends its first request.
        host.install();
    }
    // Waits until no request is in flight, then runs the events still queued, so that signals have
    // arrived before a test counts them. Answers the host is holding must be released first, or
    // the wait runs into its limit.
    void settle() {
        ASSERT_TRUE(test::waitUntil([] { return net::requestsInFlight() == 0; }));
        test::processEvents();
    }
    // A template, so that it serves any view model with these two signals. Called for two view
    // models, it feeds both into the same recorders and their counts add up.
    template <typename VM> void record(VM &vm) {
        updates.attach(vm.updatedContentSignal().asObservable());
        errors.attach(vm.errorSignal().asObservable());
    }
    // A derived fixture's own view model is destroyed before these members, so its host and
    // recorders outlive it.
    CannedHost host;
    test::Recorder<QVariant> updates;
    test::Recorder<rx::Error> errors;
};

// --- the detail page's view model ----------------------------------------------------------

class DetailViewModel : public PostViewModels {
protected:
    void SetUp() override {
        PostViewModels::SetUp();
        record(model);
    }
    // Ten replies make a full page, so there is more to ask for afterwards. The loadMore() calls
    // in the tests go on from the request made here.
    void firstPage(int count = 10) {
        host.answer("reply/getreplies", answer(replies(1, count)));
        model.requestCommentList({{"id", "28"}, {"pageNumber", 1}});
        settle();
    }
    JQXCommunityDetailViewModel model;
};

TEST_F(DetailViewModel, PageOneReplacesLaterPagesAppendAndAShortPageEnds) {
    firstPage();
    ASSERT_EQ(model.dataArray().size(), 10);
    EXPECT_FALSE(updates.last().isValid()) << "a page announces nil";
    host.answer("reply/getreplies", answer(replies(11, 3)));
    model.requestCommentList({{"id", "28"}, {"pageNumber", 2}});
    settle();
    EXPECT_EQ(model.dataArray().size(), 13);
    EXPECT_EQ(model.dataArray().last().aid, "13");
    EXPECT_TRUE(model.isNoMoreData());
    // The test gave no page size: the view model adds 10 itself. The second page, with 3 replies,
    // falls short of that and ends the list.
    EXPECT_EQ(host.requestsTo("reply/getreplies").last().value("pageSize"), "10");
    EXPECT_EQ(host.requestsTo("reply/getreplies").last().value("id"), "28");
}

TEST_F(DetailViewModel, ARefusedPageKeepsTheRepliesAndSaysWhy) {
    firstPage();
    host.answer("reply/getreplies", answer(QString(), 20001, QStringLiteral("帖子不存在")));
    model.loadMore();
    settle();
    EXPECT_EQ(model.dataArray().size(), 10);
    // The refused page does not count as read, so the number stays at 1.
    EXPECT_EQ(model.pageNO(), 1);
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_EQ(Failure::tipFor(errors.last()), QStringLiteral("帖子不存在"));
}

TEST_F(DetailViewModel, AnEmptyLaterPageKeepsItsNumber) {
    firstPage();
    // A success with nothing in it, unlike the refusal above: no reply is added and the page
    // number does not move on.
    host.answer("reply/getreplies", answer(QJsonArray()));
    model.loadMore();
    settle();
    EXPECT_EQ(model.pageNO(), 1);
    EXPECT_EQ(model.dataArray().size(), 10);
}

// Two requests for the same page are open at once and are answered in reverse. The newer one
// brings 50 and 51; the older one's ten replies come later and would replace them if they were let
// through.
TEST_F(DetailViewModel, ASupersededPageIsDropped) {
    host.setHolding(true);
    host.answer("reply/getreplies", answer(replies(1, 10)));
    host.answer("reply/getreplies", answer(replies(50, 2)));
    model.requestCommentList({{"id", "28"}, {"pageNumber", 1}});
    // Waiting for the first request to be held before the second is sent fixes which answer goes
    // to which: ids 1 to 10 to the first, 50 and 51 to the second.
    ASSERT_TRUE(test::waitUntil([&] { return host.heldCount() == 1; }));
    model.requestCommentList({{"id", "28"}, {"pageNumber", 1}});
    ASSERT_TRUE(test::waitUntil([&] { return host.heldCount() == 2; }));
    host.release(1);
    host.release(0);
    settle();
    EXPECT_EQ(ids(model.dataArray()), (QStringList{"50", "51"}));
}

TEST_F(DetailViewModel, AReplyTheServiceTookReplacesTheListARefusalChangesNothing) {
    firstPage();
    host.answer("reply/add", answer(QString(), 20001, QStringLiteral("评论内容过长")));
    model.requestComment({{"topicid", "28"}, {"content", "x"}, {"touid", "0"}});
    settle();
    // A refused reply is still announced as kComment on the update stream, so a page has to look
    // at accepted to tell the two outcomes apart.
    EXPECT_EQ(updates.last().toString(), JQXCommunityDetailViewModel::kComment);
    EXPECT_FALSE(model.commentAnswer().accepted);
    EXPECT_EQ(model.commentAnswer().message, QStringLiteral("评论内容过长"));
    EXPECT_EQ(model.dataArray().size(), 10);

    // Eleven replies in one answer are more than a page holds. They replace the ten from before,
    // giving 11 and not 21, and loadMore() then has nothing to fetch.
    host.answer("reply/add", answer(replies(100, 11)));
    model.requestComment({{"topicid", "28"}, {"content", "x"}, {"touid", "0"}});
    settle();
    EXPECT_TRUE(model.commentAnswer().accepted);
    EXPECT_EQ(model.dataArray().size(), 11) << "exactly the list the answer carried";
    EXPECT_FALSE(model.loadMore()) << "the whole list is there";
}

TEST_F(DetailViewModel, PraiseAnswersKeepTheirOwnSlotsAndTheReplyTheyAreAbout) {
    host.answer("topic/praise", answer(QJsonObject{{"num", "4"}, {"nikenames", "a,b"}}));
    // Praise for a reply and for the post share one route, so the method called decides which
    // model is filled: here praiseListModel(), with the id kept in praisedReplyId().
    model.requestListPraise({{"id", "7"}, {"type", "2"}});
    settle();
    EXPECT_EQ(updates.last().toString(), JQXCommunityDetailViewModel::kPraiseList);
    EXPECT_EQ(model.praiseListModel().num, "4");
    EXPECT_EQ(model.praisedReplyId(), "7");
    EXPECT_TRUE(model.praiseModel().num.isEmpty()) << "the post's praise stays as it was";

    // Valid JSON, but no object, so it does not tell whether the praise was taken. It is announced
    // as unsettled, not as an error, and praiseModel() stays empty.
    host.answerRaw("topic/praise", "[1,2]", "application/json");
    model.requestPraise({{"id", "28"}, {"type", "1"}});
    settle();
    ASSERT_EQ(updates.count(), 2u);
    EXPECT_EQ(updates.last().toString(), JQXCommunityDetailViewModel::kPraiseUnsettled)
        << "an answer that is no object leaves the praise to be looked up";
    EXPECT_TRUE(model.praiseModel().num.isEmpty());
    EXPECT_EQ(errors.count(), 0u);
}

TEST_F(DetailViewModel, ReportAndDeleteOfThePostAreKeptWhateverTheirCode) {
    // A code other than 10000 is kept and announced all the same, so that the page can show its
    // message.
    host.answer("report/add", answer(QString(), 20000, QStringLiteral("您已举报过该帖子")));
    model.requestReportPosts({{"topicId", "28"}});
    settle();
    EXPECT_EQ(updates.last().toString(), JQXCommunityDetailViewModel::kReport);
    EXPECT_EQ(model.successModel().code, 20000);
    EXPECT_EQ(model.successModel().message, QStringLiteral("您已举报过该帖子"));

    // The answer to a delete goes into a model of its own, deleteSuccessModel(), beside the
    // report's successModel().
    host.answer("topic/deltopic", answer(QString()));
    model.requestDeletePosts({{"topicid", "28"}});
    settle();
    EXPECT_EQ(updates.last().toString(), JQXCommunityDetailViewModel::kDelete);
    EXPECT_TRUE(model.deleteSuccessModel().isSuccess());
    EXPECT_EQ(host.requestsTo("topic/deltopic").last().method, "POST");
}

TEST_F(DetailViewModel, ATransportFailureOfADeleteGoesToTheErrorStreamOnly) {
    host.answerRaw("reply/delreply", "<html>", "text/html");
    model.requestDeleteComment({{"id", "3"}});
    settle();
    EXPECT_EQ(errors.count(), 1u);
    EXPECT_EQ(updates.count(), 0u);
    // The id of a deleted reply stays empty after a failure, so a page has no row to take away.
    EXPECT_TRUE(model.deletedReplyId().isEmpty());
}

TEST_F(DetailViewModel, AnAnswerAfterTheViewModelWentChangesNothing) {
    host.setHolding(true);
    host.answer("reply/getreplies", answer(replies(1, 10)));
    auto *gone = new JQXCommunityDetailViewModel;
    // Lives in the test and so outlasts the view model whose stream it records.
    test::Recorder<QVariant> late(gone->updatedContentSignal().asObservable());
    gone->requestCommentList({{"id", "28"}, {"pageNumber", 1}});
    // The view model is deleted only once its request is held, so that the answer is certain to
    // come after it has gone.
    ASSERT_TRUE(test::waitUntil([&] { return host.heldCount() == 1; }));
    delete gone;
    host.release(0);
    test::processEvents();
    EXPECT_EQ(late.count(), 0u);
}

// --- giving peaches and sending posts -------------------------------------------------------

struct OneAnswerRow {
    std::string name;
    // Raw bytes, so that a row can also send what is not JSON.
    QByteArray body;
    QByteArray type;
    bool kept;    // an answer model on updatedContentSignal
    bool failure; // on errorSignal
};

class OneAnswer : public PostViewModels, public ::testing::WithParamInterface<OneAnswerRow> {};

TEST_P(OneAnswer, EveryOutcomeReachesThePage) {
    const OneAnswerRow &row = GetParam();
    JQXSendFlowerViewModel flower;
    JQXSendPostViewModel post;
    record(flower);
    record(post);
    // Both routes get the same body, so the two view models must come to the same outcome.
    host.answerRaw("flowers/add", row.body, row.type);
    host.answerRaw("topic/add", row.body, row.type);
    flower.requestSendFlower({{"topicId", "28"}, {"flowersnum", "1"}});
    post.requestSendPosts({{"content", "x"}});
    settle();
    // Each view model announces once into the shared recorders, so the counts are 2 or 0; a 1
    // would mean that one of them stayed silent.
    EXPECT_EQ(updates.count(), row.kept ? 2u : 0u);
    EXPECT_EQ(errors.count(), row.failure ? 2u : 0u);
    if (row.kept) {
        EXPECT_EQ(flower.successModel().code, post.sendPostModel().code);
        EXPECT_FALSE(updates.last().isValid()) << "nil";
    }
}

// A refusal is kept like a success, and its code tells them apart. A JSON array fails just as HTML
// does: what matters is that the body is an object.
INSTANTIATE_TEST_SUITE_P(
    Answers, OneAnswer,
    ::testing::Values(OneAnswerRow{"success", R"({"code":10000,"message":"","resultCode":{"num":"9"}})",
                                   "application/json", true, false},
                      OneAnswerRow{"refusal", R"({"code":20001,"message":"您的桃子不足","resultCode":""})",
                                   "application/json", true, false},
                      OneAnswerRow{"no_object", "[]", "application/json", false, true},
                      OneAnswerRow{"not_json", "<html></html>", "text/html", false, true}),
    [](const auto &info) { return info.param.name; });

TEST_F(PostViewModels, TheCircleComposerSendsItsPostToTheFriendCircle) {
    JQXSendPostViewModel post;
    record(post);
    host.answer("friends/publishtopic", answer(QString()));
    // The picture addresses are handed over a second time as a list, with the key they belong to,
    // and must still go out as one value, "u1,u2".
    post.requestPosted({{"content", "x"}, {"urls", "u1,u2"}}, {"u1", "u2"}, "urls");
    settle();
    ASSERT_EQ(host.requestsTo("friends/publishtopic").size(), 1);
    EXPECT_EQ(host.requestsTo("friends/publishtopic").last().value("urls"), "u1,u2");
    EXPECT_TRUE(post.sendPostModel().isSuccess());
}

// --- the gift records ------------------------------------------------------------------------

TEST_F(PostViewModels, RecordsPageInEitherModeAndARefusalKeepsThem) {
    JQXFlowerDetailViewModel records;
    record(records);
    QJsonArray ten;
    // Ten records fill a page, so the loadMore() below has another one to ask for.
    for (int i = 0; i < 10; ++i)
        ten.append(QJsonObject{{"id", i}, {"num", "1"}});
    host.answer("flowers/flowerlist", answer(ten));
    records.requestUserFlowerDetailList({{"uid", "10001"}, {"type", 1}, {"pageNumber", 1}});
    settle();
    ASSERT_EQ(records.dataArray().size(), 10);
    EXPECT_EQ(host.requestsTo("flowers/flowerlist").last().value("type"), "1");

    // The refused second page leaves the ten records as they were and puts the service's words on
    // the error stream.
    host.answer("flowers/flowerlist", answer(QString(), 20001, QStringLiteral("用户不存在")));
    records.loadMore();
    settle();
    EXPECT_EQ(records.dataArray().size(), 10);
    EXPECT_EQ(Failure::tipFor(errors.last()), QStringLiteral("用户不存在"));

    // The same view model turns from a user's records to a post's: the list starts over with one
    // record instead of growing to 11, and the numeric id 99 is read as text.
    host.answer("flowers/getflowers", answer(QJsonArray{QJsonObject{{"id", 99}}}));
    records.requestFlowerDetailList({{"topicId", "4"}, {"pageNumber", 1}});
    settle();
    ASSERT_EQ(records.dataArray().size(), 1) << "another list starts again";
    EXPECT_EQ(records.dataArray().first().aid, "99");
    EXPECT_EQ(host.requestsTo("flowers/getflowers").last().value("topicId"), "4");
}

} // namespace
