// The e-commerce kit's media store against a canned picture store on loopback: what it
// sends, how each kind of answer reaches the caller, and that nothing arrives once
// the caller or the store has let go.
#include "DrawingCheck.h"
#include "KitsFixture.h"

#include "kits/common/SessionSource.h"
#include "kits/ecommerce/ECommerceKit.h"
#include "kits/ecommerce/LocalECMediaStore.h"
#include "platform/foundation/Settings.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <optional>

using namespace kits;

namespace {

// 10 bytes of header and 64 of filler, 74 in all. It contains no line break followed by two
// dashes, so formValue() can cut it out of a form whole.
const QByteArray kJpeg = QByteArray::fromHex("ffd8ffe000104a464946") + QByteArray(64, 'j');

// One value of a multipart form: the part named `name`, up to the next boundary.
QByteArray formValue(const QByteArray &body, const QByteArray &name) {
    // The closing quote is part of the marker, so a field whose name merely starts with `name`
    // does not match.
    const QByteArray marker = "name=\"" + name + "\"";
    // A missing part yields an empty array, which then fails the comparison in the test instead of
    // reading from a wrong offset.
    const qsizetype at = body.indexOf(marker);
    if (at < 0)
        return {};
    // A blank line separates a part's headers from its value; the 4 skips those two line breaks.
    // The value ends before the line break that precedes the next boundary's dashes.
    const qsizetype start = body.indexOf("\r\n\r\n", at) + 4;
    return body.mid(start, body.indexOf("\r\n--", start) - start);
}

// Collects what one upload's callbacks report. The callbacks hold a reference to it, so it has to
// live as long as they may run. `onMainThread` starts true and is only ever and-ed, so a single
// call from another thread leaves it false.
struct Outcome {
    std::optional<QString> url;
    std::optional<rx::Error> error;
    QList<QPair<qint64, qint64>> progress;
    bool onMainThread = true;
    bool answered() const { return url || error; }
};

class MediaStoreTest : public test::KitsTest {
protected:
    void SetUp() override {
        KitsTest::SetUp();
        // The handler keeps the request body, then builds its reply from the answer fields as they
        // are at that moment. A test can therefore change them after SetUp, as long as it does so
        // before the request arrives.
        store.route(QStringLiteral("/images/upload"), QHttpServerRequest::Method::Post,
                    [this](const QHttpServerRequest &request) {
                        received << request.body();
                        return QHttpServerResponse(answerType, answerBody, answerStatus);
                    });
        // Port 0 lets the system pick a free port, and listen() returns the one chosen or 0 on
        // failure. The host override needs that number, so it can only follow.
        const quint16 port = store.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port, 0);
        platform::Settings::instance().setOverride(QStringLiteral("hosts/image"),
                                                   QStringLiteral("http://127.0.0.1:%1/images/").arg(port));
        // A fixed token, so the form's `token` value can be compared literally. TearDown removes
        // the source again so that it does not leak into other tests.
        kits::setSessionTokenSource([] { return QStringLiteral("session-of-the-test"); });
    }
    void TearDown() override {
        kits::setSessionTokenSource(nullptr);
        KitsTest::TearDown();
    }

    // Sets the reply for requests that arrive from now on; two uploads made after one call both
    // get it.
    void answer(QHttpServerResponse::StatusCode status, const QByteArray &body,
                const QByteArray &type = QByteArrayLiteral("application/json")) {
        answerStatus = status;
        answerBody = body;
        answerType = type;
    }

    // Starts an upload and records its callbacks in `out`. Ignoring the returned handle leaves the
    // upload running, as the tests that drop it and still wait for an answer rely on; dispose() is
    // what gives it up.
    rx::Disposable upload(Outcome &out, const MediaUpload &what) {
        auto mainThread = [&out] {
            out.onMainThread = out.onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        };
        return Kits::instance().ecommerce().mediaStore().upload(
            what,
            [&out, mainThread](qint64 sent, qint64 total) {
                mainThread();
                out.progress << qMakePair(sent, total);
            },
            [&out, mainThread](const QString &url) {
                mainThread();
                out.url = url;
            },
            [&out, mainThread](const rx::Error &e) {
                mainThread();
                out.error = e;
            });
    }
    static MediaUpload picture(const QString &space = kMediaSpacePublic) {
        return MediaUpload{kJpeg, space, QStringLiteral("resource/community/topic/pic/2026-01-02"),
                           QStringLiteral("ios-20260102101500-0.jpg")};
    }

    QHttpServer store;
    QList<QByteArray> received;
    QHttpServerResponse::StatusCode answerStatus = QHttpServerResponse::StatusCode::Ok;
    // The path /images/a/b.jpg has nothing in common with the folder and name in picture(), so a
    // test that sees it knows the address came from the reply and was not put together by the kit.
    QByteArray answerBody = R"({"code":10000,"message":"成功","resultCode":{"url":"http://127.0.0.1/images/a/b.jpg"}})";
    QByteArray answerType = QByteArrayLiteral("application/json");
};

TEST_F(MediaStoreTest, SendsTheFormAndReportsTheStoredAddressAfterItsProgress) {
    Outcome out;
    // The private space differs from picture()'s default, so the form check below shows that the
    // caller's choice is passed on.
    upload(out, picture(kMediaSpacePrivate));
    ASSERT_TRUE(test::waitUntil([&] { return out.answered(); }));
    ASSERT_TRUE(out.url) << out.error->message.toStdString();
    EXPECT_EQ(*out.url, "http://127.0.0.1/images/a/b.jpg");
    EXPECT_TRUE(out.onMainThread);
    ASSERT_FALSE(out.progress.isEmpty());
    // The last report must have sent equal to total: progress ends at the full size.
    EXPECT_EQ(out.progress.last().first, out.progress.last().second);

    ASSERT_EQ(received.size(), 1);
    const QByteArray &body = received.first();
    EXPECT_EQ(formValue(body, "space"), "jqxprivate");
    EXPECT_EQ(formValue(body, "token"), "session-of-the-test");
    EXPECT_EQ(formValue(body, "dir"), "resource/community/topic/pic/2026-01-02");
    EXPECT_EQ(formValue(body, "name"), "ios-20260102101500-0.jpg");
    EXPECT_EQ(formValue(body, "file"), kJpeg);
    EXPECT_TRUE(body.contains("Content-Type: image/jpeg"));
}

using Status = QHttpServerResponse::StatusCode;

// One canned reply and the error it must become. A null `message` means that the text is not
// compared, since the words are then not the store's.
struct AnswerCase {
    const char *name;
    QHttpServerResponse::StatusCode status;
    const char *body;
    const char *type;
    int code;
    const char *message; // for refusals: the store's own words
};

class MediaStoreAnswerTest : public MediaStoreTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MediaStoreAnswerTest, EveryOtherAnswerReachesTheFailureCallbackOnce) {
    const AnswerCase &c = GetParam();
    // Must come before the upload, because the handler reads these values when the request
    // arrives.
    answer(c.status, c.body, c.type);
    Outcome out;
    upload(out, picture());
    ASSERT_TRUE(test::waitUntil([&] { return out.answered(); }));
    ASSERT_TRUE(out.error);
    EXPECT_FALSE(out.url);
    EXPECT_EQ(out.error->domain, kMediaErrorDomain);
    EXPECT_EQ(out.error->code, c.code);
    if (c.message) {
        EXPECT_EQ(out.error->message, QString::fromUtf8(c.message));
    }
    EXPECT_TRUE(out.onMainThread);
}

// The body decides, not the HTTP status: a readable refusal is kMediaRefused under 200 and 400
// alike, with the store's message passed on. A reply that can't be used is kMediaTransport, be it
// HTML, JSON cut off before its closing brace, or a success code without an address for a public
// picture.
INSTANTIATE_TEST_SUITE_P(
    Answers, MediaStoreAnswerTest,
    ::testing::Values(AnswerCase{"NameTaken", Status::Ok, R"({"code":10001,"message":"文件已存在"})",
                                 "application/json", kMediaRefused, "文件已存在"},
                      AnswerCase{"RefusedWithErrorStatus", Status::BadRequest, R"({"code":10002,"message":"不是图片"})",
                                 "application/json", kMediaRefused, "不是图片"},
                      AnswerCase{"OkWithoutAddress", Status::Ok, R"({"code":10000,"resultCode":{}})",
                                 "application/json", kMediaTransport, nullptr},
                      AnswerCase{"HtmlErrorPage", Status::InternalServerError, "<html>500</html>", "text/html",
                                 kMediaTransport, nullptr},
                      AnswerCase{"BrokenBody", Status::Ok, R"({"code":100)", "application/json", kMediaTransport,
                                 nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MediaStoreTest, AnUnknownSpaceOrNoDataIsRefusedWithoutARequest) {
    Outcome unknown, empty;
    upload(unknown, picture(QStringLiteral("elsewhere")));
    MediaUpload nothing = picture();
    // Empties the copy alone; QByteArray detaches on change, so kJpeg keeps its bytes for the
    // other upload and tests.
    nothing.data.clear();
    upload(empty, nothing);
    // Refusals come later, as answers do, not inside the call.
    EXPECT_FALSE(unknown.answered());
    ASSERT_TRUE(test::waitUntil([&] { return unknown.answered() && empty.answered(); }));
    EXPECT_EQ(unknown.error->code, kMediaBadUpload);
    EXPECT_EQ(empty.error->code, kMediaBadUpload);
    // Checked after both refusals have arrived, so neither upload reached the store's route up to
    // then.
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(MediaStoreTest, NothingArrivesAfterTheHandleIsDisposedOrTheStoreIsGone) {
    Outcome cancelled, orphaned, later;
    // Disposed before the event loop gets a turn, so the cancellation meets an upload that has
    // only just been started.
    upload(cancelled, picture()).dispose();
    // This handle is not disposed: what has to silence the callbacks is the reset of the kit on
    // the next line.
    upload(orphaned, picture());
    Kits::instance().reset(); // a test swapped the kit, or the program is closing

    // A later upload's whole round trip: the earlier ones' answers would have come by now.
    upload(later, picture());
    ASSERT_TRUE(test::waitUntil([&] { return later.answered(); }));
    // One more turn of the event loop, for callbacks still queued when the later upload was
    // answered.
    test::processEvents();
    EXPECT_FALSE(cancelled.answered());
    EXPECT_TRUE(cancelled.progress.isEmpty());
    EXPECT_FALSE(orphaned.answered());
}

// A host Qt has no protocol for fails on its own a moment after the request; an upload
// given up before then must not leave QtNetwork reporting that failure twice.
TEST_F(MediaStoreTest, AnUploadGivenUpBeforeItsUnknownProtocolFailsIsEndedOnce) {
    platform::Settings::instance().setOverride(QStringLiteral("hosts/image"), QStringLiteral("nowhere://images/"));
    // Created before the upload so that it is already listening when QtNetwork could warn.
    test::WarningCatcher warnings;
    Outcome cancelled;
    upload(cancelled, picture()).dispose();
    // Gives the request's own delayed failure time to arrive after the dispose; without this the
    // checks below would run too early to notice it.
    test::processEvents();
    EXPECT_FALSE(cancelled.answered());
    EXPECT_FALSE(warnings.warnings().join('\n').contains(QLatin1String("must only be called once")))
        << warnings.warnings().join('\n').toStdString();
}

TEST_F(MediaStoreTest, AStoreThatNeverAnswersTimesOutOnTheClock) {
    // Accepts connections and reads what is sent but writes nothing back, so the upload can end
    // only through its timeout.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket *> held;
    qint64 bytesIn = 0;
    QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
        // One signal may stand for several waiting connections; nextPendingConnection() returns
        // null once they are used up, which ends the loop.
        while (QTcpSocket *socket = silent.nextPendingConnection()) {
            held << socket;
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [&, socket] { bytesIn += socket->readAll().size(); });
        }
    });
    platform::Settings::instance().setOverride(QStringLiteral("hosts/image"),
                                               QStringLiteral("http://127.0.0.1:%1/images/").arg(silent.serverPort()));
    Outcome out;
    upload(out, picture());
    // More than the picture's 74 bytes have come in, so the request is really under way before the
    // clock is moved.
    ASSERT_TRUE(test::waitUntil([&] { return bytesIn > kJpeg.size(); }));
    // One millisecond short of the limit nothing may have happened; the next millisecond brings
    // the failure. This pins the timeout to kTimeoutMs exactly, without waiting in real time.
    advance(LocalECMediaStore::kTimeoutMs - 1);
    EXPECT_FALSE(out.answered());
    advance(1);
    ASSERT_TRUE(test::waitUntil([&] { return out.answered(); }));
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->code, kMediaTransport);
}

TEST_F(MediaStoreTest, APrivatePictureKeptWithoutAnAddressIsNamedByItsSpaceAndPath) {
    answer(Status::Ok, R"({"code":10000,"message":"上传成功","resultCode":{"url":""}})");
    Outcome priv, pub;
    upload(priv, picture(kMediaSpacePrivate));
    upload(pub, picture(kMediaSpacePublic));
    ASSERT_TRUE(test::waitUntil([&] { return priv.answered() && pub.answered(); }));
    ASSERT_TRUE(priv.url);
    EXPECT_EQ(*priv.url, "mediastore://jqxprivate/resource/community/topic/pic/2026-01-02/ios-20260102101500-0.jpg");
    EXPECT_EQ(ECMediaStore::pathOnHost(*priv.url), "/resource/community/topic/pic/2026-01-02/ios-20260102101500-0.jpg");
    // A public picture must come with its address.
    ASSERT_TRUE(pub.error);
    EXPECT_EQ(pub.error->code, kMediaTransport);
}

TEST_F(MediaStoreTest, APublicAddressIsItsPathAfterTheImageHost) {
    const QString host = platform::Settings::instance().imageHost();
    EXPECT_EQ(ECMediaStore::pathOnHost(host + QStringLiteral("resource/idcard/1/ios-0.jpg")),
              "/resource/idcard/1/ios-0.jpg");
}

} // namespace
