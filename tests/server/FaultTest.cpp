// The fault switch: each kind of bad answer, its scope, and slow answers that never
// come in time.
#include "ServerHttp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>

namespace servertest {
namespace {

using server::Fault;
using server::FaultKind;

// `json` tells whether the body parses as a JSON object, whatever its content type claims: the
// textPlain row is true under text/plain, and the truncated row is false under application/json.
struct FaultRow {
    const char *name;
    Fault fault;
    int status;
    QByteArray contentType;
    bool json;
    int code; // when json
};

// The parameter interface is added to the shared fixture here; the alias below gives the plain
// tests a suite name of their own over the same fixture.
class FaultKinds : public StandInTest, public ::testing::WithParamInterface<FaultRow> {};
using Faults = StandInTest;

TEST_P(FaultKinds, AnswerAsTheSwitchSays) {
    server().setFault("main/user/money", GetParam().fault);
    const Answer a = getAs("main/user/money");
    EXPECT_EQ(a.status, GetParam().status);
    // A prefix is compared because parameters such as a charset may follow the media type.
    EXPECT_TRUE(a.contentType.startsWith(GetParam().contentType)) << a.contentType.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(a.body, &error);
    // Both sides are booleans, so a body that parses where it should be broken fails the test just
    // as the reverse does.
    EXPECT_EQ(error.error == QJsonParseError::NoError && doc.isObject(), GetParam().json) << a.body.toStdString();
    if (GetParam().json) {
        EXPECT_EQ(a.code(), GetParam().code);
    }
}

// ErrorStatus without a status answers 502, and the notFound row shows that a status set in the
// fault replaces it. The none row is the control: a fault of kind None leaves the route's ordinary
// 10000.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultKinds,
    ::testing::Values(FaultRow{"refusal", Fault{FaultKind::Refusal, QStringLiteral("余额查询失败"), 30002}, 200,
                               "application/json", true, 30002},
                      FaultRow{"logout", Fault{FaultKind::Logout40000}, 200, "application/json", true, 40000},
                      FaultRow{"html500", Fault{FaultKind::Html500}, 500, "text/html", false, 0},
                      FaultRow{"textPlain", Fault{FaultKind::JsonAsTextPlain}, 200, "text/plain", true, 10000},
                      FaultRow{"brokenBody", Fault{FaultKind::BrokenBody}, 200, "application/json", false, 0},
                      FaultRow{"badGateway", Fault{FaultKind::ErrorStatus}, 502, "text/html", false, 0},
                      FaultRow{"notFound",
                               [] {
                                   // The status is set by name after construction, since the
                                   // braces fill the members in order and the rows above use the
                                   // places after the kind for message and code.
                                   Fault f{FaultKind::ErrorStatus};
                                   f.status = 404;
                                   return f;
                               }(),
                               404, "text/html", false, 0},
                      FaultRow{"truncated", Fault{FaultKind::Truncated}, 200, "application/json", false, 0},
                      FaultRow{"mistyped", Fault{FaultKind::Mistyped}, 200, "application/json", true, 10000},
                      FaultRow{"none", Fault{FaultKind::None}, 200, "application/json", true, 10000}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Faults, RefusalCarriesTheGivenMessage) {
    // The table above compares the code alone, so the text has its own test.
    server().setFault("main/user/money", {FaultKind::Refusal, QStringLiteral("余额查询失败"), 30002});
    EXPECT_EQ(getAs("main/user/money").message(), QStringLiteral("余额查询失败"));
}

TEST_F(Faults, AnExactRouteWinsOverTheWildcardAndClearingRestores) {
    // A refusal given no code answers 20001. The None fault on the exact route works as an
    // exemption: mypeach still answers 10000 while money and province fall under the wildcard.
    server().setFault("*", {FaultKind::Refusal});
    server().setFault("main/user/mypeach", {FaultKind::None});
    EXPECT_EQ(getAs("main/user/money").code(), 20001);
    EXPECT_EQ(get("main/address/province").code(), 20001);
    EXPECT_EQ(getAs("main/user/mypeach").code(), 10000);
    // Both entries go at once, the wildcard and the exemption.
    server().clearFaults();
    EXPECT_EQ(getAs("main/user/money").code(), 10000);
}

TEST_F(Faults, RefusalsTouchNoData) {
    // The withdrawal would take 1.00 from the balance. It is still 128.50 after the switch is
    // cleared, so the refusal came before the route's work, unlike Reset and Late below, where the
    // work is done.
    server().setFault("main/trade/withdraw/apply", {FaultKind::Refusal});
    postAs("main/trade/withdraw/apply", {{"money", "1.00"}});
    server().clearFaults();
    EXPECT_EQ(getAs("main/user/money").object().value("money").toString(), "128.50");
}

// Sets which part of the payload is spoiled; the kind alone leaves that choice at its default.
Fault mistyped(server::Mistype how) {
    Fault f{FaultKind::Mistyped};
    f.mistype = how;
    return f;
}

TEST_F(Faults, MistypedAnswersKeepTheEnvelopeAndSpoilThePayload) {
    server().setFault("main/user/money", mistyped(server::Mistype::TextAsObjects));
    EXPECT_TRUE(getAs("main/user/money").object().value("money").isObject());
    // Setting a fault again on the same route replaces the one before, so the three province cases
    // need no clearing in between.
    server().setFault("main/address/province", mistyped(server::Mistype::ArraysAsNull));
    const Answer provinces = get("main/address/province");
    EXPECT_EQ(provinces.code(), 10000);
    // isNull() is false for a missing key, which reads as undefined. This therefore shows that the
    // key is there with a null, while NoResult below drops the key itself.
    EXPECT_TRUE(provinces.json.value("resultCode").isNull());
    server().setFault("main/address/province", mistyped(server::Mistype::NoResult));
    EXPECT_FALSE(get("main/address/province").json.contains("resultCode"));
    server().setFault("main/address/province", mistyped(server::Mistype::NumbersAsText));
    const QJsonArray rows = get("main/address/province").json.value("resultCode").toArray();
    // An empty list would pass the loop below without checking a field.
    ASSERT_FALSE(rows.isEmpty());
    for (const QJsonValue &row : rows) {
        for (const QJsonValue &field : row.toObject())
            EXPECT_FALSE(field.isDouble());
    }
}

// The work of a call under these faults is done; only its answer is lost or late.
TEST_F(Faults, AResetCallIsStillDone) {
    // The client sees a network error, yet the nickname read afterwards is the new one: a broken
    // connection does not mean that the call had no effect.
    server().setFault("main/user/update", {FaultKind::Reset});
    const Answer a = postAs("main/user/update", {{"nickname", QStringLiteral("断线的人")}});
    EXPECT_NE(a.error, QNetworkReply::NoError);
    server().clearFaults();
    EXPECT_EQ(getAs("main/user/getuserinfo").object().value("nickName").toString(), QStringLiteral("断线的人"));
}

TEST_F(Faults, ALateAnswerComesAfterItsDelayForWorkDoneAtOnce) {
    Fault late{FaultKind::Late};
    // These are milliseconds of the test's clock, moved on by advance(), so no real fifteen
    // seconds pass.
    late.delayMs = 15'000;
    server().setFault("main/user/update", late);
    QNetworkAccessManager nam;
    QNetworkRequest request{QUrl(mainHost() + "user/update")};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply *reply = nam.post(request, Http::encode({{"token", m_token}, {"nickname", "late"}}));
    // The clock may move only once the server holds the answer; moved before the request arrived,
    // it would not count towards the delay.
    ASSERT_TRUE(test::waitUntil([&] { return server().heldAnswerCount() == 1; }));
    // The fault covers the update route alone, so this second call is answered at once and sees
    // the new name while the first is still held.
    EXPECT_EQ(getAs("main/user/getuserinfo").object().value("nickName").toString(), "late");
    // The delay is checked to the millisecond: 14,999 must not release the answer, one more must.
    // Events are processed in between, so an answer sent too early would have its chance to arrive
    // and be noticed.
    advance(late.delayMs - 1);
    test::processEvents();
    EXPECT_FALSE(reply->isFinished());
    advance(1);
    EXPECT_EQ(http.finish(reply).code(), 10000);
}

// The tests here share a slow money route; other routes answer at their usual pace.
class SlowAnswers : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        server().setFault("main/user/money", {FaultKind::Slow});
    }
};

// The test owns the reply and deletes it after the abort. The count must fall to 0 before the
// clock moves, which shows that the lost connection releases the held answer, not the end of the
// hold.
TEST_F(SlowAnswers, AClientThatGivesUpCrashesNothing) {
    std::unique_ptr<QNetworkReply> reply(http.start(mainHost() + "user/money?token=" + m_token));
    ASSERT_TRUE(test::waitUntil([&] { return server().heldAnswerCount() == 1; }));
    test::processEvents();
    EXPECT_FALSE(reply->isFinished());
    reply->abort();
    reply.reset();
    ASSERT_TRUE(test::waitUntil([&] { return server().heldAnswerCount() == 0; }));
    advance(server::StandInServer::kSlowHoldMs); // the hold's end finds nothing left to drop
    server().clearFaults();
    // An ordinary call after the hold's end shows that the server still works.
    EXPECT_EQ(getAs("main/user/money").code(), 10000);
}

TEST_F(SlowAnswers, TheAnswerComesOnlyAfterTheHold) {
    QNetworkReply *reply = http.start(mainHost() + "user/money?token=" + m_token);
    ASSERT_TRUE(test::waitUntil([&] { return server().heldAnswerCount() == 1; }));
    advance(server::StandInServer::kSlowHoldMs - 1);
    test::processEvents();
    EXPECT_FALSE(reply->isFinished());
    advance(1);
    const Answer a = http.finish(reply);
    // The held answer is the ordinary one, balance included; Slow changes its time, not its
    // content.
    EXPECT_EQ(a.code(), 10000);
    EXPECT_EQ(a.object().value("money").toString(), "128.50");
    EXPECT_EQ(server().heldAnswerCount(), 0);
}

// A server of its own can be destroyed in the middle of a hold while the fixture's stays up. Port
// 0 asks the system for a free port, and a result of 0 from listen() means failure.
TEST_F(SlowAnswers, AServerGoingAwayWhileHoldingCrashesNothing) {
    auto own = std::make_unique<server::StandInServer>(testOptions());
    ASSERT_NE(own->listen(0), 0);
    own->setFault("*", {FaultKind::Slow});
    QNetworkReply *first = http.start(own->baseUrl() + "main/address/province");
    QNetworkReply *second = http.start(own->baseUrl() + "main/version/checkversion");
    // Both answers must be held before the server goes, or the test could destroy it ahead of a
    // request and miss the case.
    ASSERT_TRUE(test::waitUntil([&] { return own->heldAnswerCount() == 2; }));
    own.reset();
    // Each client must get an error, not wait for an answer that can no longer come.
    EXPECT_NE(http.finish(first).error, QNetworkReply::NoError);
    EXPECT_NE(http.finish(second).error, QNetworkReply::NoError);
}

} // namespace
} // namespace servertest
