// The stand-in under abuse from clients without a session: what it keeps of requests,
// forms past their caps and the books of one-time values (the connections' limits:
// ConnectionLimitTest.cpp).
#include "RawConnection.h"

#include "server/Request.h"

namespace servertest {
namespace {

class Abuse : public OwnServerTest {};

struct FormRow {
    const char *name;
    QByteArray body;
};

class OversizedForms : public Abuse, public ::testing::WithParamInterface<FormRow> {};

// Two million empty pairs once held the answering thread for seconds; a form past
// its caps is now bad input, refused before it is decoded further.
TEST_P(OversizedForms, AreRefusedAsBadInput) {
    const Answer a =
        http.postRaw(mainHost() + "version/checkversion", GetParam().body, "application/x-www-form-urlencoded");
    EXPECT_EQ(a.status, 400);
    EXPECT_EQ(a.message(), QStringLiteral("参数错误"));
}

INSTANTIATE_TEST_SUITE_P(Forms, OversizedForms,
                         ::testing::Values(FormRow{"manyEmptyPairs", QByteArray(200'000, '&')},
                                           FormRow{"manyFields", QByteArray("a=1&").repeated(1001)},
                                           FormRow{"longValue", "a=" + QByteArray(300 * 1024, 'x')}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Abuse, AFormWithinItsCapsIsAnswered) {
    EXPECT_EQ(http.postRaw(mainHost() + "version/checkversion", QByteArray("a=1&").repeated(999),
                           "application/x-www-form-urlencoded")
                  .code(),
              10000);
    const auto capped = server::parseUrlEncoded("a=1&b=2&c=3", server::FormCaps{2, 10});
    EXPECT_FALSE(capped.has_value());
}

// The service itself keeps no bodies, on any path: only what an operator reads.
TEST_F(Abuse, TheServiceKeepsNoBodiesOfRequests) {
    server::Options options = testOptions();
    options.recordForTesting = false;
    server::StandInServer &service = own(options);
    const QByteArray body = "secret=" + QByteArray(100 * 1024, 's');
    EXPECT_EQ(http.postRaw(service.baseUrl() + "main/no/such/route", body, "application/x-www-form-urlencoded").status,
              404);
    EXPECT_TRUE(service.requests().isEmpty());
    const QList<server::LoggedRequest> log = service.accessLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].route, "main/no/such/route");
    EXPECT_EQ(log[0].status, 404);
    EXPECT_EQ(log[0].bytes, body.size());
}

TEST_F(Abuse, ANonceIsRefusedForANameNoAccountCanHave) {
    EXPECT_EQ(post("main/public/getnonce", {{"uname", QString(65, QLatin1Char('a'))}}).message(),
              QStringLiteral("参数错误"));
    EXPECT_EQ(post("main/public/getnonce", {{"uname", QString(64, QLatin1Char('a'))}}).code(), 10000);
}

// One name holds at most maxCodesPerName live nonces: a new one puts out its oldest.
TEST_F(Abuse, OneNameHoldsABoundedNumberOfNonces) {
    const qint64 cap = server::Options().maxCodesPerName;
    QStringList nonces;
    for (qint64 i = 0; i <= cap; ++i)
        nonces << post("main/public/getnonce", {{"uname", kPhone}}).object().value("nonce").toString();
    const QString other = post("main/public/getnonce", {{"uname", kOtherPhone}}).object().value("nonce").toString();
    EXPECT_FALSE(server().consumeNonce(nonces.first()));
    EXPECT_TRUE(server().consumeNonce(nonces.last()));
    EXPECT_TRUE(server().consumeNonce(nonces.at(1)));
    EXPECT_TRUE(server().consumeNonce(other)) << "another name keeps its own";
}

TEST_F(Abuse, OnePartnerAccountHoldsABoundedNumberOfCodes) {
    const qint64 cap = server::Options().maxCodesPerName;
    QStringList codes;
    for (qint64 i = 0; i <= cap; ++i)
        codes << server().partnerCodeForTesting("wxsession", "openid-1");
    const auto login = [&](const QString &code) {
        return postSigned("main/user/oauthlogin", {{"oauthType", "2"},
                                                   {"nickName", "x"},
                                                   {"accountId", "openid-1"},
                                                   {"pic", ""},
                                                   {"parentId", "0"},
                                                   {"deviceId", "d"},
                                                   {"pushToken", ""},
                                                   {"authCode", code}})
            .code();
    };
    EXPECT_EQ(login(codes.first()), 20001);
    EXPECT_EQ(login(codes.last()), 10000);
}

} // namespace
} // namespace servertest
