// How the stand-in routes calls: hosts, unknown paths, methods, the token check and
// the echo route. The route tables come from the stand-in's own route list, so a new
// route is checked here without being named.
#include "ServerHttp.h"

#include "EchoRoute.h"

#include "server/Area.h"
#include "server/Helpers.h"
#include "server/Routes.h"

#include <QHttpPart>
#include <QJsonArray>
#include <QRegularExpression>

namespace server {
// Rows of the tables below print as their route.
void PrintTo(const Route &route, std::ostream *out) {
    *out << route.route.toStdString();
}
} // namespace server

namespace servertest {
namespace {

using Routing = StandInTest;
using server::Access;
using server::Route;

// The routes of a server built as the fixture builds it: every area's and the echo.
QList<Route> listedRoutes(Access access) {
    // Builds a table of its own, without a server, because the INSTANTIATE_TEST_SUITE_P lists are
    // evaluated while googletest registers its tests, before any fixture has run. It has to add
    // the same routes as the fixture's server does; TheCheckedListIsWhatTheServerAnswers fails
    // when the two drift apart.
    server::RouteTable table;
    server::addAreaRoutes(table);
    test::addEchoRoute(table);
    QList<Route> out;
    for (const Route &route : table.list()) {
        if (route.access == access)
            out << route;
    }
    return out;
}

// A route whose access were neither Public nor Token would be missing here, and the comparison
// with the server's own list would show it.
QList<Route> allRoutes() {
    return listedRoutes(Access::Public) + listedRoutes(Access::Token);
}

// A path the route answers: "images/*" stands for "images/sample.png".
QString pathOf(const Route &route) {
    // Only a star at the very end is filled in; one elsewhere in the route would be sent as it
    // stands.
    QString path = route.route;
    if (path.endsWith(QLatin1Char('*')))
        path.replace(path.size() - 1, 1, QStringLiteral("sample.png"));
    return path;
}

// Takes a single method bit, not a mask: whatever is neither exactly Get nor exactly Post is sent
// as PUT, which is how OtherMethod goes over the wire.
QByteArray methodOf(int bit) {
    return bit == server::Get ? "GET" : bit == server::Post ? "POST" : "PUT";
}

std::string rowName(const Route &route) {
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9]"));
    QString name = QString(route.route).replace(other, QStringLiteral("_"));
    // The methods are part of the name because one path may be listed twice for different methods,
    // and googletest refuses two rows of a suite with the same name.
    for (int bit : {server::Get, server::Post, server::OtherMethod}) {
        if (route.methods & bit)
            name += QLatin1Char('_') + QString::fromLatin1(methodOf(bit));
    }
    return name.toStdString();
}

const auto kRouteName = [](const auto &info) { return rowName(info.param); };

// Shared base of the route checks: it can send any method to any listed route, on the fixture's
// server or on another one whose base address is given.
class RouteCheck : public StandInTest {
protected:
    // One bare call: no parameters but the given ones, no token unless given.
    Answer call(const QString &base, const Route &route, int method, const QByteArray &tokenHeader = {}) {
        QNetworkRequest request{QUrl(base + pathOf(route))};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // An empty value sends no header at all, so passing "" means a missing token, not an empty
        // one.
        if (!tokenHeader.isEmpty())
            request.setRawHeader("token", tokenHeader);
        // A custom request lets one call serve GET, POST and PUT alike. finish() waits for the
        // reply and deletes it.
        return http.finish(m_nam.sendCustomRequest(request, methodOf(method), QByteArray()));
    }
    Answer call(const Route &route, int method, const QByteArray &tokenHeader = {}) {
        return call(baseUrl(), route, method, tokenHeader);
    }
    // Routes listed as public that still ask for a session when called without one.
    QStringList publicRoutesAskingForASession(const QString &base, const QList<Route> &routes) {
        // Works on a mixed list, since token routes are skipped. PUT is not tried, and a route
        // that fails under both GET and POST is entered twice.
        QStringList found;
        for (const Route &route : routes) {
            for (int method : {server::Get, server::Post}) {
                if (route.access == Access::Public && (route.methods & method) &&
                    call(base, route, method).code() == 40000)
                    found << route.route;
            }
        }
        return found;
    }

private:
    QNetworkAccessManager m_nam;
};

// Picks one method the route takes, GET before POST: a route with Get | Post is called with GET.
// OtherMethod is what remains when neither bit is set.
int someMethod(const Route &route) {
    return route.methods & server::Get    ? server::Get
           : route.methods & server::Post ? server::Post
                                          : server::OtherMethod;
}

class TokenRoutes : public RouteCheck, public ::testing::WithParamInterface<Route> {};

TEST_P(TokenRoutes, MissingOrUnknownTokenAnswers40000) {
    const Route &route = GetParam();
    // The first round sends no token header, the second a token that was never issued. The refusal
    // is an ordinary 200 answer whose JSON carries the code 40000, so the status alone cannot show
    // it.
    for (const char *token : {"", "0123456789abcdef"}) {
        const Answer a = call(route, someMethod(route), token);
        EXPECT_EQ(a.status, 200);
        EXPECT_TRUE(a.contentType.startsWith("application/json"));
        EXPECT_EQ(a.code(), 40000) << token;
        EXPECT_FALSE(a.message().isEmpty());
    }
    // Each use gets a fresh session: the logout route ends the one it is given.
    EXPECT_NE(call(route, someMethod(route), token(kPhone).toLatin1()).code(), 40000) << "as a header";
    // No other parameter goes along, so the route may well answer with some other error. Only
    // 40000 would mean that the token was not accepted.
    const Params withToken{{"token", token(kPhone)}};
    const QString url = baseUrl() + pathOf(route);
    EXPECT_NE((route.methods & server::Get ? http.get(url, withToken) : http.post(url, withToken)).code(), 40000)
        << "as a parameter";
}

INSTANTIATE_TEST_SUITE_P(Listed, TokenRoutes, ::testing::ValuesIn(listedRoutes(Access::Token)), kRouteName);

class PublicRoutes : public RouteCheck, public ::testing::WithParamInterface<Route> {};

// A public route that asks for the session (through callerRow or Call::caller) is
// listed wrongly: it needs the token check.
TEST_P(PublicRoutes, NeverAskForASession) {
    // Comparing lists instead of a count makes a failure print the route concerned.
    EXPECT_EQ(publicRoutesAskingForASession(baseUrl(), {GetParam()}), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Listed, PublicRoutes, ::testing::ValuesIn(listedRoutes(Access::Public)), kRouteName);

class Methods : public RouteCheck, public ::testing::WithParamInterface<Route> {};

TEST_P(Methods, OnlyTheListedOnesAreTaken) {
    const Route &route = GetParam();
    // For a route listed with GET alone, GET must give neither 404 nor 405, while POST and PUT
    // must give 405. All methods of a path therefore belong in one entry: with a second entry for
    // POST, the row of the GET entry would fail.
    for (int method : {server::Get, server::Post, server::OtherMethod}) {
        // Only the status counts here. If the logout route ends this session at the first method,
        // the next call is still a 200 with code 40000, which passes as taken.
        const int status = call(route, method, m_token.toLatin1()).status;
        if (route.methods & method)
            EXPECT_TRUE(status != 404 && status != 405) << methodOf(method).constData() << " " << status;
        else
            EXPECT_EQ(status, 405) << methodOf(method).constData();
    }
}

INSTANTIATE_TEST_SUITE_P(Listed, Methods, ::testing::ValuesIn(allRoutes()), kRouteName);

TEST_F(Routing, TheCheckedListIsWhatTheServerAnswers) {
    // Puts path, methods and access into one text, such as "main_a_GET+token", so a difference in
    // any of them makes the lists unequal.
    const auto describe = [](const Route &route) {
        return QString::fromStdString(rowName(route)) + (route.access == Access::Token ? "+token" : "");
    };
    QStringList served;
    for (const Route &route : server().routes())
        served << describe(route);
    QStringList checked;
    for (const Route &route : allRoutes())
        checked << describe(route);
    // The lists are compared position by position, and allRoutes() puts public routes before token
    // routes, so both are sorted first.
    checked.sort();
    served.sort();
    EXPECT_EQ(served, checked);
    // Two empty lists would be equal as well, and the suites above would then have no rows to
    // check.
    EXPECT_GT(served.size(), 20);
}

// A type of its own, as Routing is plain StandInTest and lacks publicRoutesAskingForASession().
class WronglyListed : public RouteCheck {};

// What the public-route check finds when a route needs the token but the list does not
// know it.
TEST_F(WronglyListed, APublicRouteThatNeedsTheTokenIsCaught) {
    server::Options options = testOptions();
    // Assigning testRoutes replaces any callback testOptions() had set, so this server gets the
    // mislisted route in its place.
    options.testRoutes = [](server::RouteTable &routes) {
        routes.add(QStringLiteral("main/test/mymoney"), server::Get, Access::Public, [](server::Call &call) {
            // callerRow gives either the row or a ready Reply that refuses the call. Passing that
            // Reply on is what brings the 40000 to a caller without a session.
            const server::RowOrRefusal row = server::callerRow(call, "wallets", "money_cents");
            return std::holds_alternative<server::Reply>(row) ? std::get<server::Reply>(row) : server::success();
        });
    };
    // Runs beside the fixture's server. Port 0 lets the system choose a free one, and a result of
    // 0 from listen() counts as failure.
    server::StandInServer wrong(options);
    ASSERT_TRUE(wrong.isReady());
    ASSERT_NE(wrong.listen(0), 0);
    // All routes of this server are checked, so the test also shows that no correctly listed
    // public route is reported. The route takes GET only and hence appears once.
    EXPECT_EQ(publicRoutesAskingForASession(wrong.baseUrl(), wrong.routes()), QStringList{"main/test/mymoney"});
}

TEST(RouteTable, RefusesADuplicateAndListsEachRouteOnce) {
    server::RouteTable table;
    const auto answer = [](server::Call &) { return server::success(); };
    EXPECT_TRUE(table.add(QStringLiteral("main/a"), server::Get, Access::Public, answer));
    // One shared method is enough to refuse the whole entry: GET is taken, so the POST asked for
    // with it is not added either. That is why the next line can still add POST, with an access of
    // its own.
    EXPECT_FALSE(table.add(QStringLiteral("main/a"), server::Get | server::Post, Access::Token, answer));
    EXPECT_TRUE(table.add(QStringLiteral("main/a"), server::Post, Access::Token, answer)); // another method
    EXPECT_TRUE(table.add(QStringLiteral("main/b/*"), server::Get, Access::Public, answer));
    // A refused entry is recorded with all the methods it asked for, not just the one that
    // clashed.
    EXPECT_EQ(table.refused(), QStringList{"GET|POST main/a"});
    const QList<Route> listed = table.list();
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[0].route, "main/a");
    EXPECT_EQ(listed[0].access, Access::Public);
    EXPECT_EQ(listed[1].access, Access::Token);
    EXPECT_EQ(table.find("main/a", "POST").route->access, Access::Token);
    EXPECT_FALSE(table.find("main/a", "PUT").route);
    // No route answers PUT, yet the path is known: this tells a wrong method from a path that does
    // not exist.
    EXPECT_TRUE(table.find("main/a", "PUT").known);
    EXPECT_EQ(table.find("main/b/c/d.png", "GET").route->route, "main/b/*");
    EXPECT_FALSE(table.find("main/bc", "GET").known);
}

TEST_F(Routing, AServerWithADuplicateRouteIsNotReady) {
    server::Options options = testOptions();
    // The second call adds the same path and methods again. The table refuses it, and the server
    // reports that through isReady() before it ever listens.
    options.testRoutes = [](server::RouteTable &routes) {
        test::addEchoRoute(routes);
        test::addEchoRoute(routes);
    };
    server::StandInServer duplicated(options);
    EXPECT_FALSE(duplicated.isReady());
}

TEST_F(Routing, LoggingOutEndsTheSessionOnly) {
    // A session of another account, opened before the logout, shows that ending one session leaves
    // others alone.
    const QString other = token(kOtherPhone);
    EXPECT_EQ(postAs("main/user/logout").code(), 10000);
    EXPECT_EQ(getAs("main/user/money").code(), 40000);
    EXPECT_EQ(get("main/user/money", {{"token", other}}).code(), 10000);
}

TEST_F(Routing, UnknownPathsAndHostsAnswerA404Envelope) {
    // The first segment names the host and the rest the path, so these cover unknown paths,
    // unknown hosts and a host with an empty path.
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
    // Sent with a valid token, so the refusal comes from the method and not from a missing
    // session.
    EXPECT_EQ(getAs("main/trade/withdraw/apply", {{"money", "1"}}).status, 405);
    EXPECT_EQ(post("main/address/province").code(), 10000); // harmless reads take both
}

TEST_F(Routing, EveryRequestIsRecordedDecoded) {
    // Makes the count below exact: the POST that follows must be the only request recorded.
    server().clearRequests();
    // The space and the plus sign travel as %20 and %2B. A decoder that turned plus signs into
    // spaces after unescaping would change the note.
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
    // An object holds one value per name, so the repeated "a" needs the list: a=1, a=2 and b make
    // three entries.
    EXPECT_EQ(echo.value("queryList").toArray().size(), 3);
    EXPECT_EQ(echo.value("form").toObject().value("c").toString(), "+");
    // The form shows "%2B" decoded to "+", while the body stays exactly as it was sent.
    EXPECT_EQ(echo.value("body").toString(), "c=%2B&d=");
    // JSON keys are case-sensitive: the header set as X-Custom comes back under its lower-case
    // name.
    EXPECT_EQ(echo.value("headers").toObject().value("x-custom").toString(), "yes");
}

TEST_F(Routing, EchoListsMultipartParts) {
    // Allocated without a matching delete because postMultipart() ties it to the reply, which
    // finish() destroys.
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart field;
    field.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"uid\"");
    field.setBody("7");
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"pics[0]\"; filename=\"a-0.jpg\"");
    file.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
    // The length takes the first six bytes: FF D8 FF, CR, LF and one dash. Binary data with a line
    // break that resembles the start of a boundary must arrive whole.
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
    // The echo reports only the size of a part, so the bytes themselves are compared through the
    // recorded request.
    EXPECT_EQ(server().requests().last().parts[1].data, QByteArray("\xFF\xD8\xFF\r\n--", 6));
}

} // namespace
} // namespace servertest
