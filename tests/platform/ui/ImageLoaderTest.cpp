/*
 * Runs the shared ImageLoader against a loopback HTTP server and checks which cache answers a
 * load, how overlapping loads of one URL are merged, what cancelling does, and how failures, local
 * files and the memory limit are handled. Tests start most loads through the fixture's load(),
 * which hands back a shared Outcome that the completion fills in, and then turn the event loop
 * with waitUntil() until the outcome or the server's counters show the expected state. The loader
 * is one object for the whole process, so SetUp() empties its memory cache. Tests about
 * overlapping requests make the server hold its answers first.
 */
#include "AppTest.h"
#include "DrawingCheck.h"
#include "ImageTestServer.h"

#include "platform/ui/ImageLoader.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using ui::ImageLoader;

namespace {

// What one load call saw.
struct Outcome {
    bool called = false;
    // True when the completion ran inside load() itself, which tells a memory hit from an answer
    // that came through the event loop.
    bool calledBeforeReturn = false;
    QImage image;
};

class ImageLoaderTest : public test::AppTest {
protected:
    void SetUp() override {
        test::AppTest::SetUp();
        ImageLoader::shared().clearMemory();
        server.setPicture("/red.png", Qt::red);
        server.setPicture("/blue.png", Qt::blue);
    }

    // Starts a load and returns at once. The completion shares ownership of the outcome, so a late
    // call still writes to live memory. Pass `handle` to be able to cancel; without it the
    // Disposable is simply dropped here, and the tests rely on the load going on all the same.
    std::shared_ptr<Outcome> load(const QUrl &url, rx::Disposable *handle = nullptr) {
        auto outcome = std::make_shared<Outcome>();
        // Becomes true only once the loader has returned: a completion that runs during the call
        // still reads false, a later one reads true.
        auto returned = std::make_shared<bool>(false);
        rx::Disposable d = ImageLoader::shared().load(url, [outcome, returned](const QImage &image) {
            outcome->called = true;
            outcome->calledBeforeReturn = !*returned;
            outcome->image = image;
        });
        *returned = true;
        if (handle)
            *handle = d;
        return outcome;
    }
    // A null image gives an invalid QColor, which equals no real colour, so a failed load cannot
    // pass a colour check. One pixel is enough because the served pictures are a single colour.
    static QColor colorOf(const Outcome &o) { return o.image.isNull() ? QColor() : o.image.pixelColor(0, 0); }

    ImageTestServer server;
    ImageLoader &loader = ImageLoader::shared();
};

struct CacheCase {
    const char *name;
    bool clearMemory;
    bool clearDisk;
    // Counts both loads together: 1 means the second never reached the server.
    int requests;
    bool synchronous;
    friend void PrintTo(const CacheCase &c, std::ostream *os) { *os << c.name; }
};

class ImageCacheTest : public ImageLoaderTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(ImageCacheTest, SecondLoadComesFromTheNearestCache) {
    auto first = load(server.url("/red.png"));
    ASSERT_TRUE(test::waitUntil([&] { return first->called; }));
    ASSERT_EQ(colorOf(*first), QColor(Qt::red));
    EXPECT_FALSE(first->calledBeforeReturn);

    // The clearing happens between the two loads, so it alone decides how far the second one has
    // to go for its picture.
    if (GetParam().clearMemory)
        loader.clearMemory();
    if (GetParam().clearDisk)
        loader.clearDisk();
    auto second = load(server.url("/red.png"));
    ASSERT_TRUE(test::waitUntil([&] { return second->called; }));
    EXPECT_EQ(colorOf(*second), QColor(Qt::red));
    EXPECT_EQ(second->calledBeforeReturn, GetParam().synchronous);
    EXPECT_EQ(server.requests("/red.png"), GetParam().requests);
}

// With nothing cleared, memory answers before load() returns. With memory cleared the disk
// answers: still 1 request, but through the event loop. With both cleared the server is asked
// again, which makes 2.
INSTANTIATE_TEST_SUITE_P(Caches, ImageCacheTest,
                         ::testing::Values(CacheCase{"Memory", false, false, 1, true},
                                           CacheCase{"DiskAfterMemoryCleared", true, false, 1, false},
                                           CacheCase{"NetworkAfterBothCleared", true, true, 2, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ImageLoaderTest, ConcurrentRequestsForOneUrlShareOneDownload) {
    // Held answers keep the downloads open, so the loads are certain to overlap; otherwise the
    // first could be finished before the third is asked for.
    server.setHolding(true);
    auto a = load(server.url("/red.png"));
    auto b = load(server.url("/red.png"));
    auto other = load(server.url("/blue.png"));
    ASSERT_TRUE(test::waitUntil([&] { return server.waiting("/red.png") == 1 && server.waiting("/blue.png") == 1; }));
    auto c = load(server.url("/red.png")); // joins the download under way
    server.release("/red.png");
    ASSERT_TRUE(test::waitUntil([&] { return a->called && b->called && c->called; }));
    for (const auto &o : {a, b, c})
        EXPECT_EQ(colorOf(*o), QColor(Qt::red));
    EXPECT_EQ(server.requests("/red.png"), 1);
    // Finishing one URL must not complete the waiter of another, whose answer is still held.
    EXPECT_FALSE(other->called);
    server.release("/blue.png");
    ASSERT_TRUE(test::waitUntil([&] { return other->called; }));
    EXPECT_EQ(colorOf(*other), QColor(Qt::blue));
}

// Disposing one of two waiters silences only that one, and the shared download goes on for the
// other. Disposing the sole waiter of a download closes its connection.
TEST_F(ImageLoaderTest, CancelledRequestNeverCallsBackAndTheLastOneAbortsTheDownload) {
    server.setHolding(true);
    rx::Disposable first;
    rx::Disposable second;
    auto cancelled = load(server.url("/red.png"), &first);
    auto kept = load(server.url("/red.png"), &second);
    ASSERT_TRUE(test::waitUntil([&] { return server.waiting("/red.png") == 1; }));
    first.dispose();
    server.release("/red.png");
    ASSERT_TRUE(test::waitUntil([&] { return kept->called; }));
    EXPECT_EQ(colorOf(*kept), QColor(Qt::red));
    EXPECT_FALSE(cancelled->called);

    // Nobody waits any more: the connection is dropped and nothing comes back.
    rx::Disposable only;
    auto gone = load(server.url("/blue.png"), &only);
    ASSERT_TRUE(test::waitUntil([&] { return server.waiting("/blue.png") == 1; }));
    only.dispose();
    // The hang-up reaches the server as a socket signal, so it has to be waited for.
    EXPECT_TRUE(test::waitUntil([&] { return server.abandoned("/blue.png") == 1; }));
    EXPECT_EQ(loader.loadsInFlight(), 0);
    // The held entry lost its socket when the client hung up, so this sends nothing. Turning the
    // loop afterwards gives a stray callback its chance to show.
    server.release("/blue.png");
    test::processEvents();
    EXPECT_FALSE(gone->called);
}

// The first completion disposes the second waiter's handle while the same finished picture is
// being handed out, so a waiter must be known to be still wanted right before it is called.
TEST_F(ImageLoaderTest, ACompletionThatCancelsAnotherWaiterSilencesIt) {
    server.setHolding(true);
    // Captured by reference in the first completion but assigned by the second load; the held
    // answer keeps that completion from running in between.
    rx::Disposable later;
    auto outcome = std::make_shared<Outcome>();
    loader.load(server.url("/red.png"), [&later](const QImage &) { later.dispose(); });
    later = loader.load(server.url("/red.png"), [outcome](const QImage &) { outcome->called = true; });
    ASSERT_TRUE(test::waitUntil([&] { return server.waiting("/red.png") == 1; }));
    server.release("/red.png");
    // The outcome is expected never to be set, so the wait is on the loader's own count instead.
    ASSERT_TRUE(test::waitUntil([&] { return loader.loadsInFlight() == 0; }));
    test::processEvents();
    EXPECT_FALSE(outcome->called);
}

struct FailureCase {
    const char *name;
    QByteArray body;
    int status;
    friend void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }
};

class ImageFailureTest : public ImageLoaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImageFailureTest, FailureGivesANullPictureAndIsNotCached) {
    server.setBody("/bad.png", GetParam().body, GetParam().status);
    auto first = load(server.url("/bad.png"));
    ASSERT_TRUE(test::waitUntil([&] { return first->called; }));
    EXPECT_TRUE(first->image.isNull());
    auto second = load(server.url("/bad.png"));
    ASSERT_TRUE(test::waitUntil([&] { return second->called; }));
    // Two requests show that the failure was not remembered: a cached null picture would have left
    // the count at 1.
    EXPECT_EQ(server.requests("/bad.png"), 2);
    EXPECT_FALSE(loader.isOnDisk(server.url("/bad.png")));
}

// NotFound sends a perfectly good picture with status 404, so the status alone must make it fail.
// The other two send 200 with bytes that do not decode; 20 bytes end a PNG in the middle of its
// header chunk.
INSTANTIATE_TEST_SUITE_P(Failures, ImageFailureTest,
                         ::testing::Values(FailureCase{"NotFound", ImageTestServer::png(Qt::red), 404},
                                           FailureCase{"NotAPicture", "<html>oops</html>", 200},
                                           FailureCase{"CutShort", ImageTestServer::png(Qt::red).left(20), 200}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ImageLoaderTest, LocalFilesAndResourcesLoadWithoutTheNetwork) {
    const QString path = dataRoot() + "/green.png";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ImageTestServer::png(Qt::green));
    file.close();

    for (const QString &reference : {path, QUrl::fromLocalFile(path).toString()}) {
        // Both spellings name the same file, so without this the second pass could be answered
        // from memory and prove nothing.
        loader.clearMemory();
        auto outcome = load(ImageLoader::urlFromString(reference));
        ASSERT_TRUE(test::waitUntil([&] { return outcome->called; })) << reference.toStdString();
        EXPECT_EQ(colorOf(*outcome), QColor(Qt::green));
    }
    const QString resource = QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-ok-16.png");
    ASSERT_TRUE(QFile::exists(resource));
    auto fromResource = load(ImageLoader::urlFromString(resource));
    ASSERT_TRUE(test::waitUntil([&] { return fromResource->called; }));
    EXPECT_EQ(fromResource->image.size(), QSize(16, 16));

    // A missing local file ends like a failed download: the completion still runs, with a null
    // picture.
    auto missing = load(ImageLoader::urlFromString(dataRoot() + "/none.png"));
    ASSERT_TRUE(test::waitUntil([&] { return missing->called; }));
    EXPECT_TRUE(missing->image.isNull());
}

TEST_F(ImageLoaderTest, MemoryCacheStaysWithinItsLimit) {
    const qint64 limit = loader.memoryCacheLimit();
    // 8 x 8 pixels at 4 bytes each are 256 bytes, exactly one of the server's pictures, so keeping
    // blue has to push red out.
    loader.setMemoryCacheLimit(8 * 8 * 4); // room for one small picture
    auto red = load(server.url("/red.png"));
    ASSERT_TRUE(test::waitUntil([&] { return red->called; }));
    auto blue = load(server.url("/blue.png"));
    ASSERT_TRUE(test::waitUntil([&] { return blue->called; }));
    EXPECT_TRUE(loader.cachedImage(server.url("/red.png")).isNull());
    EXPECT_FALSE(loader.cachedImage(server.url("/blue.png")).isNull());
    // The loader is shared with the tests that follow, so the old limit goes back.
    loader.setMemoryCacheLimit(limit);
}

} // namespace

namespace {

// QtNetwork reports an HTTP error a turn before the reply finishes. A picture given up in
// between (its cell reused) must not be aborted then: QtNetwork would report a second
// error and warn "this method must only be called once".
TEST_F(ImageLoaderTest, APictureGivenUpBetweenItsErrorAndItsEndLeavesQtNothingToReportTwice) {
    // In place before the load starts, so that a warning from any stage of it is caught.
    test::WarningCatcher warnings;
    server.setBody("/missing.png", ImageTestServer::png(Qt::red), 404);
    rx::Disposable handle;
    auto outcome = load(server.url("/missing.png"), &handle);
    auto *network = loader.findChild<QNetworkAccessManager *>();
    ASSERT_TRUE(network);
    QNetworkReply *reply = nullptr;
    for (QNetworkReply *r : network->findChildren<QNetworkReply *>()) {
        if (r->url() == server.url("/missing.png") && !r->isFinished())
            reply = r;
    }
    // The event loop has not turned since load(), so the reply must still be there and unfinished.
    ASSERT_TRUE(reply);
    bool gaveUp = false;
    // Gives the picture up from inside the error signal, the one moment when the error is out but
    // the reply has not finished.
    QObject::connect(reply, &QNetworkReply::errorOccurred, reply, [&](QNetworkReply::NetworkError) {
        EXPECT_FALSE(reply->isFinished()) << "between the error and the end";
        handle.dispose();
        gaveUp = true;
    });
    ASSERT_TRUE(test::waitUntil([&] { return gaveUp; }));
    // Lets the rest of the reply's life play out, which is where a second error report would
    // appear.
    test::processEvents();
    EXPECT_FALSE(outcome->called);
    for (const QString &w : warnings.warnings())
        EXPECT_FALSE(w.contains(QStringLiteral("must only be called once"))) << w.toStdString();
}

} // namespace
