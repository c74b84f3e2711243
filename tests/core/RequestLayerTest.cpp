/*
 * Drives two ways of making a request, the Httphelper streams and the APIRequset objects that
 * answer a delegate, and compares what the test server recorded with what the caller heard.
 * Building a Recorder subscribes to the stream, and that subscription is what sends the request,
 * so a fault has to be set before it. The tests then wait for the stream to finish, or for the
 * delegate's lists and counter to change, before they look at the outcome. The server's request
 * list grows through a test until it is cleared, so a second request is found at index 1. Timeouts
 * and the life of write keys are tested by moving the clock with advance, not by real waiting.
 */
#include "core/Notifications.h"
#include "core/net/APIRequset.h"
#include "core/net/Httphelper.h"
#include "core/net/NetworkCall.h"
#include "platform/foundation/NotificationCenter.h"

#include "DrawingCheck.h"
#include "Recorder.h"
#include "ServerTest.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace {

using server::FaultKind;

// Returns the first match when a key occurs twice. The marker text keeps a missing field apart
// from one that was sent empty.
QString valueOfForRequestLayer(const QList<QPair<QString, QString>> &pairs, const QString &key) {
    for (const auto &p : pairs)
        if (p.first == key)
            return p.second;
    return QStringLiteral("<absent>");
}

class RequestLayer : public test::ServerTest {
protected:
    // The server's faults name this same address as "main/debug/echo"; change both together or the
    // faults no longer hit these requests.
    QString echoUrl() const { return mainHost() + QStringLiteral("debug/echo"); }

    // Waits until the stream has finished (value and completion, or an error).
    template <typename T> void finish(test::Recorder<T> &rec) {
        // A fatal assertion leaves only this helper, not the test that called it. The tests
        // therefore assert sizes again before they index into a list.
        ASSERT_TRUE(test::waitUntil([&] { return rec.finished(); }));
    }
};

// answers and urls grow together, so the same index in both belongs to one call. The error
// callback brings no detail, so only a count can be kept.
class Delegate : public QObject, public APIRequestDelegate {
public:
    void getDataAndUrl(const QJsonValue &data, const QString &url) override {
        answers.append(data);
        urls.append(url);
    }
    void getDataError() override { ++errors; }
    QList<QJsonValue> answers;
    QStringList urls;
    int errors = 0;
};

TEST_F(RequestLayer, StreamForcesSourceButTheDelegateObjectKeepsIt) {
    test::Recorder<QJsonValue> rec(Httphelper::AFGET(echoUrl(), {{"source", "ios"}, {"a", "1"}}));
    finish(rec);
    ASSERT_EQ(server().requests().size(), 1);
    EXPECT_EQ(valueOfForRequestLayer(server().requests()[0].query, "source"), "IOS");
    EXPECT_EQ(valueOfForRequestLayer(server().requests()[0].query, "a"), "1");

    Delegate d;
    auto request = APIRequset::initWithUrl(echoUrl());
    request->setDelegate(&d);
    request->APIPOSTRequsetWithParameters({{"source", "ios"}});
    request.reset(); // the request keeps itself alive until it has answered
    ASSERT_TRUE(test::waitUntil([&] { return !d.answers.isEmpty(); }));
    EXPECT_EQ(d.urls[0], echoUrl());
    // The stream's request is still in the list at index 0, so the delegate's POST is the second
    // entry.
    ASSERT_EQ(server().requests().size(), 2);
    EXPECT_EQ(server().requests()[1].method, "POST");
    EXPECT_EQ(valueOfForRequestLayer(server().requests()[1].form, "source"), "ios");
}

TEST_F(RequestLayer, FormBodyEscapesAllButTheUnreservedSlashAndQuestionMark) {
    // Mixes characters that stay as they are (/ ? ~ . _ -) with ones that must be escaped: the
    // space becomes %20, not a plus sign, & becomes %26, = becomes %3D, + becomes %2B, % becomes
    // %25, and the Chinese character becomes its three UTF-8 bytes, %E4%B8%AD.
    const QString value = QStringLiteral("a b/c?d&e=f+g~h.i_j-k%中");
    test::Recorder<QJsonValue> rec(Httphelper::AFPOST(echoUrl(), {{"k", value}, {"n", 12}}));
    finish(rec);
    ASSERT_EQ(server().requests().size(), 1);
    const auto r = server().requests()[0];
    // The whole body is compared, so the order k, n, source counts as well. The number 12 travels
    // as plain text, and source is added although the caller gave none.
    EXPECT_EQ(r.body, "k=a%20b/c?d%26e%3Df%2Bg~h.i_j-k%25%E4%B8%AD&n=12&source=IOS");
    EXPECT_EQ(valueOfForRequestLayer(r.form, "k"), value);
    EXPECT_TRUE(r.contentType.startsWith("application/x-www-form-urlencoded"));
}

TEST_F(RequestLayer, Code40000PostsTheLogoutOnceAndStillDeliversTheAnswer) {
    int logouts = 0;
    rx::DisposeBag bag;
    // The bag is declared after the counter and so is destroyed first; the observer, which holds a
    // reference to the counter, never outlives it.
    bag.add(platform::NotificationCenter::defaultCenter().addObserver(
        notifications::kLogout, [&](const platform::Notification &) { ++logouts; }));
    server().setFault("main/debug/echo", {FaultKind::Logout40000});
    test::Recorder<QJsonValue> rec(Httphelper::AFPOST(echoUrl(), {}));
    finish(rec);
    EXPECT_EQ(logouts, 1);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().toObject().value("code").toInt(), 40000);
    EXPECT_EQ(rec.completions, 1);

    // The delegate object makes no such check.
    Delegate d;
    auto request = APIRequset::initWithUrl(echoUrl());
    request->setDelegate(&d);
    request->APIGETRequest();
    ASSERT_TRUE(test::waitUntil([&] { return !d.answers.isEmpty(); }));
    // Still the one logout from the stream's answer: the delegate received the same faulty answer
    // without a second post.
    EXPECT_EQ(logouts, 1);
}

// Calls the check directly on JSON values, so it needs neither the server nor the fixture.
TEST(ForcedLogoutCheck, ReadsTheCodeAsNumberOrText) {
    struct Row {
        QJsonValue answer;
        int posts;
    };
    // Only a code field directly inside an object counts, as the number 40000 or as its text. The
    // same number under another key, inside an array or standing alone posts nothing.
    const Row rows[] = {
        {QJsonObject{{"code", 40000}}, 1},
        {QJsonObject{{"code", "40000"}}, 1},
        {QJsonObject{{"code", 10000}}, 0},
        {QJsonObject{{"message", "40000"}}, 0},
        {QJsonArray{QJsonObject{{"code", 40000}}}, 0},
        {QJsonValue(40000), 0},
    };
    for (const Row &row : rows) {
        int posts = 0;
        auto observer = platform::NotificationCenter::defaultCenter().addObserver(
            notifications::kLogout, [&](const platform::Notification &) { ++posts; });
        Httphelper().mangeForceLogout(row.answer);
        // The observer refers to this round's counter. Left in place, it would be called in the
        // next round with a counter that no longer exists.
        observer.dispose();
        // The answer is wrapped in an object for the message because a QJsonDocument holds only an
        // object or an array, and the last row is a bare number.
        EXPECT_EQ(posts, row.posts) << QJsonDocument(QJsonObject{{"a", row.answer}}).toJson().constData();
    }
}

// The name becomes part of the test's name, so it must be unique within the suite and made of
// letters, digits or underscores.
struct FailureCase {
    const char *name;
    FaultKind fault;
    int errorCode;
};

class RequestFailures : public RequestLayer, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RequestFailures, FailTheStreamAndReachTheDelegateError) {
    // Set once and left in place, the fault meets both the stream's GET and the delegate's POST
    // below.
    server().setFault("main/debug/echo", {GetParam().fault});
    test::Recorder<QJsonValue> rec(Httphelper::AFGET(echoUrl(), {}));
    finish(rec);
    EXPECT_TRUE(rec.values.empty());
    // A failed stream ends with exactly one error and no value before it. The code can be checked
    // only here, since the delegate is not told why its request failed.
    ASSERT_EQ(rec.errors.size(), 1u);
    EXPECT_EQ(rec.errors[0].code, GetParam().errorCode);

    Delegate d;
    auto request = APIRequset::initWithUrl(echoUrl());
    request->setDelegate(&d);
    request->APIPOSTRequsetWithParameters({});
    ASSERT_TRUE(test::waitUntil([&] { return d.errors == 1; }));
    EXPECT_TRUE(d.answers.isEmpty());
}

// Different faults may share a code: a broken and a truncated body both count as not being JSON,
// while a reset connection is a transport error. The lambda at the end names each test after its
// case.
INSTANTIATE_TEST_SUITE_P(Faults, RequestFailures,
                         ::testing::Values(FailureCase{"html500", FaultKind::Html500, net::kStatus},
                                           FailureCase{"jsonAsTextPlain", FaultKind::JsonAsTextPlain,
                                                       net::kContentType},
                                           FailureCase{"brokenBody", FaultKind::BrokenBody, net::kNotJson},
                                           FailureCase{"badGateway", FaultKind::ErrorStatus, net::kStatus},
                                           FailureCase{"truncated", FaultKind::Truncated, net::kNotJson},
                                           FailureCase{"reset", FaultKind::Reset, net::kTransport}),
                         [](const auto &info) { return std::string(info.param.name); });

// A picture address or an answer can be a megabyte: the log keeps a line's worth of it,
// and never the query with its token.
TEST_F(RequestLayer, AFailureLogsACutAddressWithoutItsQuery) {
    // With 200,000 letters in the path, an uncut address could not pass the limit of 1000
    // characters a line checked below.
    const QString longPath = mainHost() + QStringLiteral("nowhere/") + QString(200'000, QLatin1Char('p'));
    test::WarningCatcher warnings;
    test::Recorder<QJsonValue> rec(Httphelper::AFGET(longPath, {{"token", "secret-token"}}));
    finish(rec);
    ASSERT_EQ(rec.errors.size(), 1u);
    const QStringList lines = warnings.warnings();
    // Without this the loop would pass on an empty list and prove nothing.
    ASSERT_FALSE(lines.isEmpty());
    for (const QString &line : lines) {
        EXPECT_LT(line.size(), 1000);
        EXPECT_FALSE(line.contains(QStringLiteral("secret-token")));
    }
}

// QtNetwork reports an HTTP error a turn before the reply finishes; a request given up in
// between must not be aborted, or QtNetwork reports a second error and warns.
TEST_F(RequestLayer, ARequestGivenUpBetweenItsErrorAndItsEndLeavesQtNothingToReportTwice) {
    server().setFault("main/debug/echo", {FaultKind::Html500});
    test::WarningCatcher warnings;
    test::Recorder<QJsonValue> rec(Httphelper::AFGET(echoUrl(), {}));
    QNetworkReply *reply = nullptr;
    // The subscription has already started the request, so its reply can be found among the
    // manager's children before the event loop has run.
    for (QNetworkReply *r : net::networkManager().findChildren<QNetworkReply *>()) {
        if (r->url().path().endsWith(QLatin1String("debug/echo")) && !r->isFinished())
            reply = r;
    }
    ASSERT_TRUE(reply);
    bool gaveUp = false;
    // The request is given up from inside the error signal, the one moment when the error is known
    // and the reply is not yet finished. The reply is also the context object, so the connection
    // ends with it.
    QObject::connect(reply, &QNetworkReply::errorOccurred, reply, [&](QNetworkReply::NetworkError) {
        EXPECT_FALSE(reply->isFinished()) << "between the error and the end";
        rec.dispose();
        gaveUp = true;
    });
    ASSERT_TRUE(test::waitUntil([&] { return gaveUp; }));
    // Lets the reply reach its end, where a second error report would show up among the warnings.
    test::processEvents();
    // A disposed stream stays silent: it does not even pass on the error that had already
    // happened.
    EXPECT_FALSE(rec.finished());
    for (const QString &w : warnings.warnings())
        EXPECT_FALSE(w.contains(QStringLiteral("must only be called once"))) << w.toStdString();
}

// Every write carries a key whatever its method, reads none. A write whose answer was
// lost goes again under that key until an answer is read, for as long as the service
// keeps answers; another write, or one proved missing (FreshWriteKeys), gets a new one.
TEST_F(RequestLayer, AWriteKeepsTheKeyOfItsLostAnswerUntilOneIsRead) {
    const QString write = mainHost() + QStringLiteral("address/add");
    auto sent = [&](const QString &url, const QVariantMap &params, bool post = false) {
        server().clearRequests();
        test::Recorder<QJsonValue> rec(post ? Httphelper::AFPOST(url, params) : Httphelper::AFGET(url, params));
        finish(rec);
        return server().requests().isEmpty() ? QByteArray("<none>")
                                             : server().requests().last().headers.value("idempotency-key");
    };
    EXPECT_EQ(sent(mainHost() + QStringLiteral("address/addresslist"), {}), QByteArray());
    EXPECT_FALSE(sent(echoUrl(), {}, true).isEmpty());

    // The write reaches the server but its answer cannot be read. The fault stays until
    // clearFaults, so every send up to there loses its answer.
    server().setFault(QStringLiteral("main/address/add"), {FaultKind::Truncated});
    const QByteArray first = sent(write, {{"name", "a"}});
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(sent(write, {{"name", "a"}}), first);
    EXPECT_NE(sent(write, {{"name", "b"}}), first) << "another write";
    QByteArray fresh;
    {
        // The scope gives a write that is still unanswered a new key. That key replaces the old
        // one for good, as the send after the block shows.
        const net::FreshWriteKeys scope;
        fresh = sent(write, {{"name", "a"}});
    }
    EXPECT_NE(fresh, first);
    EXPECT_EQ(sent(write, {{"name", "a"}}), fresh) << "the fresh one was lost too";

    server().clearFaults();
    // The first answer that can be read still belongs to the lost write and so comes under its
    // key. Reading it retires the key, and the same write sent once more counts as a new one.
    EXPECT_EQ(sent(write, {{"name", "a"}}), fresh);
    const QByteArray afterAnswer = sent(write, {{"name", "a"}});
    EXPECT_NE(afterAnswer, fresh) << "an answer was read";

    server().setFault(QStringLiteral("main/address/add"), {FaultKind::Reset});
    const QByteArray lost = sent(write, {{"name", "c"}});
    // One millisecond past the limit is enough for the same write to get a new key.
    advance(net::kLostWriteKeyMs + 1);
    EXPECT_NE(sent(write, {{"name", "c"}}), lost) << "past the time the service keeps answers";
}

TEST_F(RequestLayer, EachSubscriptionSendsItsOwnRequest) {
    auto stream = Httphelper::AFGET(echoUrl(), {{"n", 1}});
    EXPECT_TRUE(server().requests().isEmpty()); // nothing before a subscription
    test::Recorder<QJsonValue> a(stream);
    test::Recorder<QJsonValue> b(stream);
    finish(a);
    finish(b);
    EXPECT_EQ(server().requests().size(), 2);
    EXPECT_EQ(a.count(), 1u);
    EXPECT_EQ(b.count(), 1u);
}

TEST_F(RequestLayer, DisposingAtOnceSendsAtMostOneAndEmitsNothing) {
    test::Recorder<QJsonValue> rec(Httphelper::AFGET(echoUrl(), {}));
    rec.dispose();
    // A later request proves the server has seen whatever the first one sent.
    test::Recorder<QJsonValue> probe(Httphelper::AFGET(mainHost() + "version/checkversion", {}));
    finish(probe);
    test::processEvents();
    // Two at most: the probe, and perhaps the disposed request if it had already left.
    EXPECT_LE(server().requests().size(), 2);
    EXPECT_TRUE(rec.values.empty());
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_EQ(rec.completions, 0);
}

TEST_F(RequestLayer, SlowAnswersTimeOutOnThePlatformClock) {
    server().setFault("main/debug/echo", {FaultKind::Slow});
    test::Recorder<QJsonValue> quick(Httphelper::AFGET(echoUrl(), {}));
    test::Recorder<QJsonValue> withHeader(Httphelper::AFGET(echoUrl(), {}, {{"token", "t"}}));
    // Both requests must have arrived before the clock moves, so that both waits are measured from
    // the same reading.
    ASSERT_TRUE(test::waitUntil([&] { return server().requests().size() == 2; }));
    advance(9999);
    EXPECT_FALSE(quick.finished());
    // 9999 + 1 reaches the 10 seconds of the plain variant. The 50000 further down bring the total
    // to the 60 seconds of the header variant.
    advance(1);
    ASSERT_TRUE(test::waitUntil([&] { return quick.finished(); }));
    ASSERT_EQ(quick.errors.size(), 1u);
    EXPECT_EQ(quick.errors[0].code, net::kTimeout);
    EXPECT_FALSE(withHeader.finished()); // the header variant waits 60 seconds
    advance(50000);
    ASSERT_TRUE(test::waitUntil([&] { return withHeader.finished(); }));
    EXPECT_EQ(withHeader.errors.size(), 1u);
}

TEST_F(RequestLayer, HeaderVariantsSendTheTokenField) {
    test::Recorder<QJsonValue> get(Httphelper::AFGET(echoUrl(), {}, {{"token", "abc"}}));
    // A header map without a token entry sends no token header, not an empty one.
    test::Recorder<QJsonValue> post(Httphelper::AFPOST(echoUrl(), {}, {{"other", "x"}}));
    finish(get);
    finish(post);
    ASSERT_EQ(server().requests().size(), 2);
    EXPECT_EQ(server().requests()[0].headers.value("token"), "abc");
    EXPECT_FALSE(server().requests()[1].headers.contains("token"));
}

TEST_F(RequestLayer, PicturesTravelAsNumberedJpegParts) {
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    test::Recorder<QJsonValue> rec(Httphelper::AFPOSTIMAGE(echoUrl(), {red, red}, {{"uid", "7"}}, "pics"));
    finish(rec);
    ASSERT_EQ(server().requests().size(), 1);
    const auto r = server().requests()[0];
    EXPECT_TRUE(r.contentType.startsWith("multipart/form-data"));
    QStringList fields;
    for (const auto &part : r.parts)
        fields << part.name;
    // The text fields come first and the pictures after them, numbered from 0. The loop below
    // relies on this when it reads the pictures at 2 + i.
    EXPECT_EQ(fields, (QStringList{"source", "uid", "pics[0]", "pics[1]"}));
    for (int i = 0; i < 2; ++i) {
        const auto &part = r.parts[2 + i];
        EXPECT_EQ(part.contentType, "image/jpeg");
        EXPECT_TRUE(part.fileName.endsWith(QStringLiteral("-%1.jpg").arg(i))) << part.fileName.toStdString();
        // The name starts with the time of sending, which changes from run to run, so only its
        // length is checked: 14 digits and "-0.jpg" make 20 characters.
        EXPECT_EQ(part.fileName.size(), QStringLiteral("yyyyMMddHHmmss-0.jpg").size());
        EXPECT_TRUE(part.data.startsWith("\xFF\xD8")); // a JPEG
    }
}

TEST_F(RequestLayer, ADelegateObjectThatCannotReachTheServerHearsTheError) {
    Delegate d;
    auto request = APIRequset::initWithUrl(QStringLiteral("http://127.0.0.1:1/unreachable"));
    request->setDelegate(&d);
    request->APIPOSTRequsetWithParameters({{"a", "b"}});
    ASSERT_TRUE(test::waitUntil([&] { return d.errors == 1; }));
}

TEST_F(RequestLayer, ADestroyedDelegateHearsNothing) {
    auto *d = new Delegate;
    auto request = APIRequset::initWithUrl(echoUrl());
    request->setDelegate(d);
    request->APIGETRequest();
    // The event loop has not run since the request was started, so the answer cannot have been
    // delivered yet.
    delete d;
    ASSERT_TRUE(test::waitUntil([&] { return server().requests().size() == 1; }));
    test::processEvents(); // would crash here if the answer reached the deleted delegate
}

} // namespace
