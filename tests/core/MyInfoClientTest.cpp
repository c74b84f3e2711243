/*
 * Drives one JQXMyInfoService against the server of the ServerTest fixture and judges calls from
 * both ends: by the request the server recorded and by the value the returned stream delivered. A
 * test hands a stream to wait(), which blocks until it finishes, and only then reads
 * lastRequest(), because that shows the newest request the server has seen. SetUp obtains a token
 * for a test phone number, but the session store holds it only after logIn(); the other tests pass
 * a token as an ordinary parameter where the call needs one.
 */
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/user/JQXMyInfoService.h"

#include "Recorder.h"
#include "ServerTest.h"

#include <gtest/gtest.h>

namespace {

// Returns the value of the first pair with this key, so a repeated key shows only its first value.
// A missing key gives a marker text instead of an empty string, which lets a test tell a parameter
// sent empty from one not sent at all.
QString valueOf(const QList<QPair<QString, QString>> &pairs, const QString &key) {
    for (const auto &p : pairs)
        if (p.first == key)
            return p.second;
    return QStringLiteral("<absent>");
}

class MyInfoClient : public test::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        m_token = server().issueTokenForTesting(QStringLiteral("13800138000"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // empty token.
        ASSERT_FALSE(m_token.isEmpty());
    }
    void logIn() { JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, m_token); }

    // The checks are EXPECT because ASSERT returns without a value and would not compile in a
    // function that returns T. After a timeout or an error the test therefore goes on, with the
    // last value received or, if there was none, a default-built T.
    template <typename T> T wait(const rx::Observable<T> &stream) {
        test::Recorder<T> rec(stream);
        EXPECT_TRUE(test::waitUntil([&] { return rec.finished(); }));
        EXPECT_TRUE(rec.errors.empty());
        return rec.values.empty() ? T{} : rec.last();
    }
    // Hands out a reference, not a copy: call it again after another request or after
    // clearRequests().
    const server::RecordedRequest &lastRequest() {
        const auto &all = server().requests();
        EXPECT_FALSE(all.isEmpty());
        return all.last();
    }

    JQXMyInfoService m_service;
    QString m_token;
};

// Each call goes to its host and path with its method and the caller's parameters.
TEST_F(MyInfoClient, CallsReachTheirPathsWithTheirParameters) {
    // Wraps each call in one signature, so methods with different result types fit in a single
    // table.
    struct Row {
        std::function<void(JQXMyInfoService &, const QVariantMap &)> call;
        QString method;
        QString host;
        QString path;
    };
    auto ignore = [](auto) {};
    // The last row passes a small picture on purpose: without one, the check below that no parts
    // were sent would prove nothing for the update call.
    const Row rows[] = {
        {[&](auto &s, auto &p) { ignore(wait(s.serviceSurplusMoney(p))); }, "GET", "main", "user/money"},
        {[&](auto &s, auto &p) { ignore(wait(s.serviceRequestDrawCode(p))); }, "POST", "main",
         "trade/withdraw/getbindkey"},
        {[&](auto &s, auto &p) { ignore(wait(s.serviceRequestCollectList(p))); }, "GET", "main", "collection/list"},
        {[&](auto &s, auto &p) { ignore(wait(s.serviceRequestRecordList(p))); }, "GET", "main", "advance/record"},
        {[&](auto &s, auto &p) { ignore(wait(s.serviceRequestPersonalPics(p))); }, "GET", "community",
         "topic/usertopicpics"},
        {[&](auto &s, auto &p) { ignore(wait(s.serviceRequestPersonalInfo(p))); }, "GET", "main", "user/getuserinfo"},
        {[&](auto &s, auto &p) { ignore(wait(s.serviceRequestMyPeach(p))); }, "GET", "main", "user/mypeach"},
        {[&](auto &s, auto &p) { ignore(wait(s.serviceRequestSellPeach(p))); }, "GET", "main", "trade/peach/sellcheck"},
        {[&](auto &s, auto &p) { ignore(wait(s.serviceRequestUpdateInfo(p, {QImage(4, 4, QImage::Format_RGB32)}))); },
         "POST", "main", "user/update"},
    };
    // The page number goes in as an integer and is expected back as the text "1". "source" is not
    // in this map, so finding it in the request shows that the client added it.
    const QVariantMap params{{"token", m_token}, {"pageSize", "10"}, {"pageNumber", 1}, {"uid", "1"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        // Without this, a row whose call sent nothing would be checked against the request of the
        // row before it.
        server().clearRequests();
        row.call(m_service, params);
        const auto &r = lastRequest();
        EXPECT_EQ(r.method, row.method);
        EXPECT_EQ(r.host, row.host);
        EXPECT_EQ(r.path, row.path);
        const auto &sent = row.method == "GET" ? r.query : r.form;
        EXPECT_EQ(valueOf(sent, "token"), m_token);
        EXPECT_EQ(valueOf(sent, "pageNumber"), "1");
        EXPECT_EQ(valueOf(sent, "source"), "IOS");
        EXPECT_TRUE(r.parts.isEmpty()); // pictures never travel through this client
    }
}

TEST_F(MyInfoClient, AnswersMapIntoTheFeatureModels) {
    const QVariantMap token{{"token", m_token}};
    const auto money = wait(m_service.serviceSurplusMoney(token));
    EXPECT_EQ(money.code, 10000);
    EXPECT_FALSE(money.money.isEmpty());
    const auto peach = wait(m_service.serviceRequestMyPeach(token));
    EXPECT_FALSE(peach.peachNum.isEmpty());
    const auto collect =
        wait(m_service.serviceRequestCollectList({{"token", m_token}, {"pageSize", "10"}, {"pageNumber", 1}}));
    ASSERT_FALSE(collect.isEmpty());
    EXPECT_FALSE(collect[0].collectId.isEmpty());
    const auto provinces = wait(m_service.serviceRequestAllAreaData());
    ASSERT_FALSE(provinces.isEmpty());
    // The id comes from the answer just received, so the test does not depend on a particular
    // region being in the data.
    const auto cities = wait(m_service.serviceRequestCityDataForId(provinces[0].regionId));
    EXPECT_FALSE(cities.isEmpty());
    EXPECT_EQ(lastRequest().path, "address/region");
    EXPECT_EQ(valueOf(lastRequest().query, "regionId"), provinces[0].regionId);
}

// A refusal arrives as a normal value with code 40000, and wait() also fails the test if the
// stream reports an error. The region list has no code to carry, so there a refusal shows as an
// empty list.
TEST_F(MyInfoClient, RefusalsAreValuesAndOnlyRegionListsEmptyOnThem) {
    const QVariantMap stranger{{"token", "not-a-token"}, {"pageSize", "10"}, {"pageNumber", 1}};
    const auto money = wait(m_service.serviceSurplusMoney(stranger));
    EXPECT_EQ(money.code, 40000);
    EXPECT_FALSE(money.message.isEmpty());
    server().setFault("main/address/province", {server::FaultKind::Refusal});
    EXPECT_TRUE(wait(m_service.serviceRequestAllAreaData()).isEmpty());
}

TEST_F(MyInfoClient, LogoutSendsTheStoredTokenOrAnEmptyOne) {
    // Runs before logIn(), so no token is stored yet. The parameter must still be sent: if it were
    // left out, valueOf would give "<absent>" and not "".
    wait(m_service.serviceRequestLogout());
    EXPECT_EQ(valueOf(lastRequest().form, "token"), "");
    logIn();
    const auto answer = wait(m_service.serviceRequestLogout());
    EXPECT_EQ(valueOf(lastRequest().form, "token"), m_token);
    EXPECT_EQ(answer.code, 10000);
}

TEST_F(MyInfoClient, RegionIdCannotAddParametersOrChangeThePath) {
    // The id holds the characters that separate parameters and path segments. Pasted unescaped
    // into a URL it would be cut to "1" and bring in a second parameter, token; escaped, it
    // arrives whole as the regionId.
    wait(m_service.serviceRequestCityDataForId(QStringLiteral("1&token=x/../y")));
    const auto &r = lastRequest();
    EXPECT_EQ(r.path, "address/region");
    EXPECT_EQ(valueOf(r.query, "regionId"), "1&token=x/../y");
    EXPECT_EQ(valueOf(r.query, "token"), "<absent>");
    EXPECT_EQ(valueOf(r.query, "source"), "IOS");
}

// The exchange takes two calls in this order: the first answer is raw JSON, and the sign inside
// its resultCode must go into the second call together with the same phone and type.
TEST_F(MyInfoClient, SmsCodeExchangeAnswersRawThenModel) {
    const QString phone = QStringLiteral("13800138000");
    const QJsonObject first = wait(m_service.serviceRequestMobileCode({{"mobile", phone}, {"type", 3}}));
    ASSERT_EQ(first.value("code").toInt(), 10000);
    const QString sign = first.value("resultCode").toObject().value("sign").toString();
    ASSERT_FALSE(sign.isEmpty());
    const auto second = wait(m_service.serviceRequestMobileCodeSign({{"mobile", phone}, {"sign", sign}, {"type", 3}}));
    EXPECT_EQ(second.code, 10000);
    EXPECT_FALSE(second.message.isEmpty());
    EXPECT_FALSE(server().lastSmsCode(phone).isEmpty());
}

} // namespace
