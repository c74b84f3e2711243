// The jobs' and second-hand goods' request pair over real HTTP: what goes out, how
// answers map, and that failures and refusals reach the caller.
#include "CannedHost.h"
#include "ServerTest.h"

#include "classifieds/JQXSeekWorkClient.h"
#include "classifieds/JQXSeekWorkService.h"
#include "core/Notifications.h"
#include "core/net/NetworkCall.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

using namespace classifieds_test;

namespace {

// What one call handed its caller.
template <typename T> struct Outcome {
    // Stays empty until the success block runs, so a test can tell "no answer came" from "an
    // answer came with an empty model".
    std::optional<T> value;
    SuccessBaseModel answer;
    std::optional<rx::Error> error;
    // Counts both blocks together. A count of 1 with just one of value and error set means the
    // caller heard back once, by one road.
    int calls = 0;

    // The returned block writes through this, so the Outcome must stay where it is and outlive the
    // call. The tests keep it as a local and settle the requests before they read it.
    JQXSeekWorkService::Success<T> success() {
        return [this](const T &v, const SuccessBaseModel &a) {
            value = v;
            answer = a;
            ++calls;
        };
    }
    JQXSeekWorkService::Failure failure() {
        return [this](const rx::Error &e) {
            error = e;
            ++calls;
        };
    }
};

class SeekWorkService : public test::ServerTest {
protected:
    // Takes no handle of a call but waits for the count of requests in flight to reach zero, so a
    // test may start several calls and settle them together.
    bool settled() {
        return test::waitUntil([] { return net::requestsInFlight() == 0; });
    }
    // Copies the matching requests in the order the server recorded them. Routes are written
    // without a leading slash here, unlike the paths given to CannedHost below. The cast lets a
    // const helper call server(), and the log is just read.
    QList<server::RecordedRequest> requestsTo(const QString &route) const {
        QList<server::RecordedRequest> out;
        for (const auto &r : const_cast<SeekWorkService *>(this)->server().requests()) {
            if (r.route() == route)
                out << r;
        }
        return out;
    }
    // Flattens the parameters to "name=value" texts so that a test compares the whole list at
    // once: an added or dropped parameter fails it as well as a wrong value.
    static QStringList names(const server::NameValues &values) {
        QStringList out;
        for (const auto &pair : values)
            out << pair.first + QLatin1Char('=') + pair.second;
        return out;
    }
};

TEST_F(SeekWorkService, TheJobListGoesOutAsGivenAndKeepsTheAnswersOrder) {
    Outcome<QList<JQXSeekWorkModel>> out;
    JQXSeekWorkService::seekworkpostWithparam({{"token", ""}, {"cityName", "西安"}}, out.success(), out.failure());
    ASSERT_TRUE(settled());
    // The value is dereferenced next, so the test has to stop here when the success block did not
    // run.
    ASSERT_TRUE(out.value);
    QStringList ids;
    for (const auto &job : *out.value)
        ids << job.aid;
    // The ids run downwards, so a client that sorted the rows by id would be caught.
    EXPECT_EQ(ids, QStringList({"4", "3", "2", "1"}));
    EXPECT_TRUE(out.answer.isSuccess());
    const auto sent = requestsTo("main/companyJob/list");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().method, "POST");
    // The caller listed token first, yet cityName is expected first: the parameters travel in key
    // order. The empty token is still sent, as "token=".
    EXPECT_EQ(names(sent.first().form), QStringList({"cityName=西安", "token="})) << "nothing added, no source";
}

TEST_F(SeekWorkService, DetailsAreAskedWithGetAndMapTheirPayload) {
    Outcome<JQXJobDetail> job;
    // Here the caller gives a source itself, and it goes out with the details request just as
    // written, in small letters.
    JQXSeekWorkService::seekworkdatelsWithparam({{"token", ""}, {"compId", "2"}, {"source", "ios"}}, job.success(),
                                                job.failure());
    Outcome<JQXSecondDetail> offer;
    JQXSeekWorkService::secondhanddatelsWithparam({{"token", ""}, {"suId", 3}, {"source", "ios"}}, offer.success(),
                                                  offer.failure());
    // Both calls are in flight at this point, and each fills its own Outcome, so it does not
    // matter which answer comes first.
    ASSERT_TRUE(settled());
    ASSERT_TRUE(job.value && offer.value);
    EXPECT_EQ(job.value->aid, "2");
    EXPECT_EQ(job.value->picUrls, QStringList({imageHost() + "classifieds/jobs/xa-2-1.jpg"}));
    EXPECT_EQ(offer.value->aid, "3");
    EXPECT_EQ(offer.value->picUrls.size(), 3);
    EXPECT_EQ(requestsTo("main/companyJob/findCompJobDetail").first().method, "GET");
    // suId was given as the integer 3 and arrives as the text "3".
    EXPECT_EQ(names(requestsTo("test/shopUsed/findShopUsedDetail").first().query),
              QStringList({"source=ios", "suId=3", "token="}));
}

TEST_F(SeekWorkService, ARefusalReachesTheCallerWithItsMessageAndLogsNobodyOut) {
    int logouts = 0;
    // Declared after the counter and so destroyed before it, which ends the observation while the
    // counter its block refers to still exists.
    rx::DisposeBag bag;
    bag << platform::NotificationCenter::defaultCenter().addObserver(
        notifications::kLogout, [&](const platform::Notification &) { ++logouts; });
    std::optional<SecondHandPublishModel> published;
    // The publish call hands over just the model, so the refusal's code is read from the model
    // itself. No failure block is given, and the refusal must arrive through the success block.
    JQXSeekWorkService::secondhandpublishWithpara(
        {{"token", "expired"}, {"title", "x"}}, [&](const SecondHandPublishModel &m) { published = m; }, nullptr);
    Outcome<JQXSecondDetail> missing;
    // No offer has the id 999. The refusal still counts as an answer: the success block gets code
    // 20001 and the message in the envelope, beside a model with mapped false.
    JQXSeekWorkService::secondhanddatelsWithparam({{"suId", 999}}, missing.success(), missing.failure());
    ASSERT_TRUE(settled());
    ASSERT_TRUE(published);
    EXPECT_EQ(published->code, 40000);
    EXPECT_EQ(logouts, 0);
    ASSERT_TRUE(missing.value);
    EXPECT_EQ(missing.answer.code, 20001);
    EXPECT_EQ(missing.answer.message, "商品不存在");
    EXPECT_FALSE(missing.value->mapped);
}

TEST_F(SeekWorkService, JsonServedAsPlainTextIsAnAnswer) {
    // The counterpart of the "jsonAsHtml" row below: JSON labelled text/plain is read, while the
    // label text/html makes the call fail.
    server().setFault("test/shopUsed/list", {server::FaultKind::JsonAsTextPlain});
    Outcome<QList<JQXSecondHandModel>> out;
    JQXSeekWorkService::secondhandpostWithparam({{"cityName", "西安"}}, out.success(), out.failure());
    ASSERT_TRUE(settled());
    ASSERT_TRUE(out.value);
    EXPECT_EQ(out.value->size(), 10);
}

// One answer the client must turn down, as the body and the content type it is served with.
struct FailureRow {
    const char *name;
    QByteArray body;
    QByteArray contentType;
};

class Failures : public SeekWorkService, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(Failures, ReachTheFailureBlockOnly) {
    CannedHost canned;
    canned.point();
    // Queued before the call goes out, so that the request finds this answer waiting.
    canned.answer("/main/companyJob/list", GetParam().body, GetParam().contentType);
    Outcome<QList<JQXSeekWorkModel>> out;
    JQXSeekWorkService::seekworkpostWithparam({}, out.success(), out.failure());
    ASSERT_TRUE(settled());
    // One call, no value and an error together prove that the failure block ran once and the
    // success block did not run.
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.value);
    EXPECT_TRUE(out.error);
}

// Each row fails for its own reason: a well-formed body under the wrong type, an accepted type
// around something that is not JSON, and the right type around JSON whose closing brackets are cut
// off. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Answers, Failures,
                         ::testing::Values(FailureRow{"jsonAsHtml", R"({"code":10000,"resultCode":[]})", "text/html"},
                                           FailureRow{"notJson", "<html>busy</html>", "text/plain"},
                                           FailureRow{"brokenJson", R"({"code":10000,"resultCode":[)",
                                                      "application/json"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SeekWorkService, AnUnreachableServerReachesTheFailureBlock) {
    // Nothing is expected to listen on port 1 of the loopback address, so the connection itself
    // fails and no HTTP answer exists to map.
    platform::Settings::instance().setOverride("hosts/test", "http://127.0.0.1:1/test/");
    Outcome<QList<JQXSecondHandModel>> out;
    JQXSeekWorkService::secondhandpostWithparam({}, out.success(), out.failure());
    ASSERT_TRUE(settled());
    EXPECT_EQ(out.calls, 1);
    EXPECT_TRUE(out.error);
}

// A silent server ends the call on the platform's clock, not the wall's.
TEST_F(SeekWorkService, ASilentServerTimesOutOnTheVirtualClock) {
    server().setFault(QStringLiteral("test/shopUsed/findShopUsedDetail"), {server::FaultKind::Slow});
    Outcome<JQXSecondDetail> out;
    JQXSeekWorkService::secondhanddatelsWithparam({{QStringLiteral("suId"), 1}}, out.success(), out.failure());
    // The request travels over a real socket, so the clock may move only once the server holds it.
    // Advancing earlier would test a request that had not arrived.
    ASSERT_TRUE(test::waitUntil([&] { return server().heldAnswerCount() == 1; }));
    // Stops one millisecond short of the limit and runs the events, so a timeout that fires too
    // early shows up as a call. The single millisecond after that must then end it.
    advance(JQXSeekWorkClient::kTimeoutMs - 1);
    test::processEvents();
    EXPECT_EQ(out.calls, 0);
    advance(1);
    // No events are run after the last step: the failure has to be delivered while the clock
    // advances.
    EXPECT_EQ(out.calls, 1);
    EXPECT_TRUE(out.error);
    EXPECT_FALSE(out.value);
    ASSERT_TRUE(settled());
    EXPECT_EQ(out.calls, 1) << "the held answer that follows is nobody's";
}

TEST_F(SeekWorkService, ADisposedCallHandsNothingBack) {
    Outcome<QList<JQXSeekWorkModel>> out;
    rx::Disposable call = JQXSeekWorkService::seekworkpostWithparam({}, out.success(), out.failure());
    // Disposed before the test waits for anything, so the answer comes to a caller that has
    // already left. Neither block may run, not even the failure one.
    call.dispose();
    ASSERT_TRUE(settled());
    test::processEvents();
    EXPECT_EQ(out.calls, 0);
}

// The result is pasted into the envelope as raw JSON, so a text needs its own quotes: the "number"
// row gives "resultCode":5 and the "emptyText" row gives "resultCode":"".
struct HostileRow {
    const char *name;
    QByteArray result; // the "resultCode" text
};

class HostilePayloads : public SeekWorkService, public ::testing::WithParamInterface<HostileRow> {};

// Whatever the payload, the caller gets empty models and the envelope, never a failure.
TEST_P(HostilePayloads, MapToEmptyModels) {
    CannedHost canned;
    canned.point();
    const QByteArray body = R"({"code":"10000","message":"ok","resultCode":)" + GetParam().result + "}";
    // Two list paths and two detail paths get the same body, so each payload is tried against both
    // kinds of mapping.
    for (const char *path : {"/main/companyJob/list", "/main/companyJob/findCompJobDetail", "/test/shopUsed/list",
                             "/test/shopUsed/findShopUsedDetail"})
        canned.answer(path, body);
    Outcome<QList<JQXSeekWorkModel>> jobs;
    Outcome<JQXJobDetail> job;
    Outcome<QList<JQXSecondHandModel>> offers;
    Outcome<JQXSecondDetail> offer;
    JQXSeekWorkService::seekworkpostWithparam({}, jobs.success(), jobs.failure());
    JQXSeekWorkService::seekworkdatelsWithparam({}, job.success(), job.failure());
    JQXSeekWorkService::secondhandpostWithparam({}, offers.success(), offers.failure());
    JQXSeekWorkService::secondhanddatelsWithparam({}, offer.success(), offer.failure());
    ASSERT_TRUE(settled());
    ASSERT_TRUE(jobs.value && job.value && offers.value && offer.value);
    // A list call answers a wrong payload with no rows, a detail call with a model whose mapped
    // flag stays false.
    EXPECT_TRUE(jobs.value->isEmpty());
    EXPECT_TRUE(offers.value->isEmpty());
    EXPECT_FALSE(job.value->mapped);
    EXPECT_FALSE(offer.value->mapped);
    EXPECT_TRUE(offer.answer.isSuccess()) << "a code given as text counts";
    EXPECT_EQ(offer.answer.message, "ok");
}

// The "text" row holds a string that looks like an array. It must be treated as a text and not
// parsed a second time.
INSTANTIATE_TEST_SUITE_P(Payloads, HostilePayloads,
                         ::testing::Values(HostileRow{"emptyText", "\"\""}, HostileRow{"null", "null"},
                                           HostileRow{"number", "5"}, HostileRow{"text", "\"[]\""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SeekWorkService, NumericIdsPricesAndJoinedPicturesAreRead) {
    CannedHost canned;
    canned.point();
    // Numbers and texts are mixed on purpose: 17 must read as "17", 12.5 as "12.5", and "30" stays
    // as it is. The second element is no object at all.
    canned.answer("/test/shopUsed/list",
                  R"({"code":10000,"resultCode":[{"id":17,"price":12.5,"title":"T","identity":1,"titlePic":""},
                                                  "stray", {"id":"18","price":"30"}]})");
    canned.answer("/test/shopUsed/findShopUsedDetail",
                  R"({"code":10000,"resultCode":{"id":17,"price":100,"picUrls":"http://h/a.jpg,http://h/b.jpg"}})");
    Outcome<QList<JQXSecondHandModel>> offers;
    Outcome<JQXSecondDetail> offer;
    JQXSeekWorkService::secondhandpostWithparam({}, offers.success(), offers.failure());
    JQXSeekWorkService::secondhanddatelsWithparam({}, offer.success(), offer.failure());
    ASSERT_TRUE(settled());
    ASSERT_TRUE(offers.value && offer.value);
    // The stray element keeps its place, so the third element is still found at index 2. The size
    // is asserted because at() needs a valid index.
    ASSERT_EQ(offers.value->size(), 3);
    EXPECT_EQ(offers.value->at(0).aid, "17");
    EXPECT_EQ(offers.value->at(0).price, "12.5");
    EXPECT_EQ(offers.value->at(0).identity, "1");
    EXPECT_FALSE(offers.value->at(1).mapped) << "a stray element is an empty row";
    EXPECT_EQ(offers.value->at(2).price, "30");
    EXPECT_EQ(offer.value->price, "100");
    // One comma-joined text becomes two addresses, in the order they were written.
    EXPECT_EQ(offer.value->picUrls, QStringList({"http://h/a.jpg", "http://h/b.jpg"}));
}

} // namespace
