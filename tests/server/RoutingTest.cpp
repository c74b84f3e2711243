// How the stand-in routes calls: hosts, unknown paths, methods, the token check and
// the echo route.
#include "ServerHttp.h"

#include <QHttpPart>
#include <QJsonArray>

namespace servertest {
namespace {

using Routing = StandInTest;

struct TokenRow {
    const char *name;
    QString route;
    bool post;
};

class TokenCheck : public StandInTest, public ::testing::WithParamInterface<TokenRow> {
protected:
    Answer send(const Params &params) {
        return GetParam().post ? post(GetParam().route, params) : get(GetParam().route, params);
    }
};

TEST_P(TokenCheck, MissingOrUnknownTokenAnswers40000) {
    for (const Params &params : {Params{}, Params{{"token", ""}}, Params{{"token", "0123456789abcdef"}}}) {
        const Answer a = send(params);
        EXPECT_EQ(a.status, 200);
        EXPECT_TRUE(a.contentType.startsWith("application/json"));
        EXPECT_EQ(a.code(), 40000);
        EXPECT_FALSE(a.message().isEmpty());
    }
}

TEST_P(TokenCheck, TheTokenAlsoCountsAsAHeader) {
    QNetworkAccessManager nam;
    QNetworkRequest request{QUrl(baseUrl() + GetParam().route)};
    request.setRawHeader("token", m_token.toLatin1());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    const Answer a = http.finish(GetParam().post ? nam.post(request, QByteArray()) : nam.get(request));
    EXPECT_NE(a.code(), 40000) << a.body.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Routes, TokenCheck,
    ::testing::Values(TokenRow{"newpacket", "main/packet/newpacket", false},
                      TokenRow{"logout", "main/user/logout", true}, TokenRow{"update", "main/user/update", true},
                      TokenRow{"money", "main/user/money", false},
                      TokenRow{"bindkey", "main/trade/withdraw/getbindkey", true},
                      TokenRow{"withdraw", "main/trade/withdraw/apply", true},
                      TokenRow{"collectionList", "main/collection/list", false},
                      TokenRow{"collectionDel", "main/collection/del", false},
                      TokenRow{"records", "main/advance/record", false},
                      TokenRow{"topicPics", "community/topic/usertopicpics", false},
                      TokenRow{"userInfo", "main/user/getuserinfo", false},
                      TokenRow{"myPeach", "main/user/mypeach", false},
                      TokenRow{"sellCheck", "main/trade/peach/sellcheck", false},
                      TokenRow{"sell", "main/trade/peach/sell", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Routing, LoggingOutEndsTheSessionOnly) {
    const QString other = token(kOtherPhone);
    EXPECT_EQ(postAs("main/user/logout").code(), 10000);
    EXPECT_EQ(getAs("main/user/money").code(), 40000);
    EXPECT_EQ(get("main/user/money", {{"token", other}}).code(), 10000);
}

TEST_F(Routing, UnknownPathsAndHostsAnswerA404Envelope) {
    for (const QString route : {"main/no/such/call", "shop/order/list", "nohost/user/money", "main/"}) {
        const Answer a = get(route);
        EXPECT_EQ(a.status, 404) << route.toStdString();
        EXPECT_EQ(a.code(), 404);
        EXPECT_FALSE(a.message().isEmpty());
    }
    EXPECT_EQ(get("").code(), 10000); // the reachability probe
}

TEST_F(Routing, CallsThatChangeDataRefuseTheWrongMethod) {
    const Answer a = get("main/public/getnonce", {{"uname", "yunduo10001"}});
    EXPECT_EQ(a.status, 405);
    EXPECT_EQ(getAs("main/trade/withdraw/apply", {{"money", "1"}}).status, 405);
    EXPECT_EQ(post("main/address/province").code(), 10000); // harmless reads take both
}

TEST_F(Routing, EveryRequestIsRecordedDecoded) {
    server().clearRequests();
    post("community/topic/usertopicpics?x=%E6%A1%83", {{"token", m_token}, {"note", QStringLiteral("一 +二")}});
    const auto all = server().requests();
    ASSERT_EQ(all.size(), 1);
    const auto &r = all[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.host, "community");
    EXPECT_EQ(r.path, "topic/usertopicpics");
    EXPECT_EQ(r.query, (server::NameValues{{"x", QStringLiteral("桃")}}));
    EXPECT_EQ(r.form, (server::NameValues{{"token", m_token}, {"note", QStringLiteral("一 +二")}}));
    EXPECT_TRUE(r.contentType.startsWith("application/x-www-form-urlencoded"));
    EXPECT_TRUE(r.headers.contains("host"));
}

TEST_F(Routing, EchoAnswersWhatItReceived) {
    QNetworkAccessManager nam;
    QNetworkRequest request{QUrl(mainHost() + "debug/echo?a=1&a=2&b=%E6%A1%83")};
    request.setRawHeader("X-Custom", "yes");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    const Answer a = http.finish(nam.sendCustomRequest(request, "PUT", "c=%2B&d="));
    ASSERT_EQ(a.code(), 10000) << a.body.toStdString();
    const QJsonObject echo = a.object();
    EXPECT_EQ(echo.value("method").toString(), "PUT");
    EXPECT_EQ(echo.value("path").toString(), "debug/echo");
    EXPECT_EQ(echo.value("query").toObject().value("b").toString(), QStringLiteral("桃"));
    EXPECT_EQ(echo.value("queryList").toArray().size(), 3);
    EXPECT_EQ(echo.value("form").toObject().value("c").toString(), "+");
    EXPECT_EQ(echo.value("body").toString(), "c=%2B&d=");
    EXPECT_EQ(echo.value("headers").toObject().value("x-custom").toString(), "yes");
}

TEST_F(Routing, EchoListsMultipartParts) {
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart field;
    field.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"uid\"");
    field.setBody("7");
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"pics[0]\"; filename=\"a-0.jpg\"");
    file.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
    file.setBody(QByteArray("\xFF\xD8\xFF\r\n--", 6));
    multipart->append(field);
    multipart->append(file);
    const Answer a = http.postMultipart(mainHost() + "debug/echo", multipart);
    ASSERT_EQ(a.code(), 10000) << a.body.toStdString();
    EXPECT_EQ(a.object().value("form").toObject().value("uid").toString(), "7");
    const QJsonArray parts = a.object().value("parts").toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[1].toObject().value("name").toString(), "pics[0]");
    EXPECT_EQ(parts[1].toObject().value("fileName").toString(), "a-0.jpg");
    EXPECT_EQ(parts[1].toObject().value("contentType").toString(), "image/jpeg");
    EXPECT_EQ(parts[1].toObject().value("size").toInt(), 6);
    EXPECT_EQ(server().requests().last().parts[1].data, QByteArray("\xFF\xD8\xFF\r\n--", 6));
}

} // namespace
} // namespace servertest
