/*
 * Checks where ImageView places a picture in several content modes, and which picture it ends up
 * showing when loads succeed, fail, are overtaken or give way to one set directly. Where order
 * matters the loopback server holds its answers, so the test decides when each arrives, and the
 * top-left pixel of the view's pixmap is compared with the solid colour served for that path. The
 * reuse tests run once per release order, first with two plain views and then with a table of
 * recycled cells. The last test steps a frame animation on a virtual clock.
 */
#include "AppTest.h"
#include "ImageTestServer.h"
#include "TableTestSupport.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

using ui::ImageView;
using ui::IndexPath;

namespace {

// ---- where a picture lands ----

struct ModeCase {
    const char *name;
    ImageView::ContentMode mode;
    QSizeF image;
    QRectF expected; // inside a 100 x 50 view
    friend void PrintTo(const ModeCase &c, std::ostream *os) { *os << c.name; }
};

class ImageContentModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ImageContentModeTest, PlacesThePicture) {
    EXPECT_EQ(ImageView::targetRect(GetParam().image, QRectF(0, 0, 100, 50), GetParam().mode), GetParam().expected);
}

// AspectFitTall scales 20 x 40 by the smaller of 100/20 and 50/40, 1.25, to 25 x 50 and centres it
// at x = (100 - 25) / 2 = 37.5. AspectFill takes the larger ratio: 10 x 10 grows tenfold to 100 x
// 100 and hangs over by 25 above and below. Center keeps the size, so a picture wider than the
// view starts at a negative x: (100 - 200) / 2 = -50.
INSTANTIATE_TEST_SUITE_P(
    Modes, ImageContentModeTest,
    ::testing::Values(ModeCase{"ScaleToFill", ImageView::ContentMode::ScaleToFill, {10, 10}, {0, 0, 100, 50}},
                      ModeCase{"AspectFitTall", ImageView::ContentMode::ScaleAspectFit, {20, 40}, {37.5, 0, 25, 50}},
                      ModeCase{"AspectFitWide", ImageView::ContentMode::ScaleAspectFit, {400, 100}, {0, 12.5, 100, 25}},
                      ModeCase{"AspectFill", ImageView::ContentMode::ScaleAspectFill, {10, 10}, {0, -25, 100, 100}},
                      ModeCase{"CenterSmall", ImageView::ContentMode::Center, {10, 20}, {45, 15, 10, 20}},
                      ModeCase{"CenterLarge", ImageView::ContentMode::Center, {200, 10}, {-50, 20, 200, 10}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- loading ----

class ImageViewTest : public test::AppTest {
protected:
    void SetUp() override {
        test::AppTest::SetUp();
        ui::ImageLoader::shared().clearMemory();
    }
    // A null pixmap gives an invalid colour, so an empty view never matches an expected one.
    static QColor colorOf(const QPixmap &p) { return p.isNull() ? QColor() : p.toImage().pixelColor(0, 0); }
    static QPixmap solid(const QColor &c) {
        QPixmap p(4, 4);
        p.fill(c);
        return p;
    }
    ImageTestServer server;
};

TEST_F(ImageViewTest, PlaceholderUntilLoadedAndKeptWhenTheLoadFails) {
    server.setPicture("/red.png", Qt::red);
    ImageView view;
    std::vector<bool> results;
    view.setImageUrl(server.url("/red.png"), solid(Qt::gray), [&](bool ok) { results.push_back(ok); });
    // The event loop has not turned yet, so no answer can have arrived and the placeholder must be
    // showing.
    EXPECT_EQ(colorOf(view.image()), QColor(Qt::gray));
    ASSERT_TRUE(test::waitUntil([&] { return !results.empty(); }));
    EXPECT_EQ(colorOf(view.image()), QColor(Qt::red));

    // The server was given nothing for this path and answers 404.
    view.setImageUrl(server.url("/missing.png"), solid(Qt::gray), [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(test::waitUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    // Gray, not red: the new request's placeholder replaced the earlier picture, and the failure
    // left it in place.
    EXPECT_EQ(colorOf(view.image()), QColor(Qt::gray));
}

TEST_F(ImageViewTest, APictureSetDirectlyWinsOverALoadUnderWay) {
    server.setPicture("/red.png", Qt::red);
    server.setHolding(true);
    ImageView view;
    view.setImageUrl(server.url("/red.png"));
    ASSERT_TRUE(test::waitUntil([&] { return server.waiting("/red.png") == 1; }));
    view.setImage(solid(Qt::green));
    // Whether or not the connection is still open to take this answer, it may not replace the
    // green picture.
    server.release("/red.png");
    test::processEvents();
    EXPECT_FALSE(view.isLoading());
    EXPECT_EQ(colorOf(view.image()), QColor(Qt::green));
}

// Release orders for the answers of pictures requested before and after a reuse.
struct Order {
    const char *name;
    bool newestFirst;
    friend void PrintTo(const Order &c, std::ostream *os) { *os << c.name; }
};

class ImageReuseTest : public ImageViewTest, public ::testing::WithParamInterface<Order> {};

// The view asks for a.png and then for b.png, so the answer for a.png belongs to a request it has
// left, whether it comes before or after the one for b.png.
TEST_P(ImageReuseTest, ALateAnswerNeverShowsInAViewThatMovedOn) {
    server.setPicture("/a.png", Qt::red);
    server.setPicture("/b.png", Qt::blue);
    server.setHolding(true);
    ImageView view;
    ImageView other; // still wants the old picture, so its download goes on
    other.setImageUrl(server.url("/a.png"));
    view.setImageUrl(server.url("/a.png"));
    view.setImageUrl(server.url("/b.png"));
    // Two views asked for a.png, yet one request waits, because they share the download. Both
    // paths must be parked before the first release, or the order would not be the test's to
    // choose.
    ASSERT_TRUE(test::waitUntil([&] { return server.waiting("/a.png") == 1 && server.waiting("/b.png") == 1; }));
    // Each answer is taken in before the next one goes out.
    const std::vector<std::pair<const char *, ImageView *>> answers =
        GetParam().newestFirst
            ? std::vector<std::pair<const char *, ImageView *>>{{"/b.png", &view}, {"/a.png", &other}}
            : std::vector<std::pair<const char *, ImageView *>>{{"/a.png", &other}, {"/b.png", &view}};
    for (const auto &[path, waiter] : answers) {
        server.release(path);
        // The init-capture copies the pointer, since C++17 does not let a lambda capture a
        // structured binding directly.
        ASSERT_TRUE(test::waitUntil([waiter = waiter] { return !waiter->isLoading(); }));
    }
    EXPECT_EQ(colorOf(view.image()), QColor(Qt::blue));
    EXPECT_EQ(colorOf(other.image()), QColor(Qt::red));
}

// Rows showing one of five pictures each, in reusable cells.
class PictureRows : public ui::TableViewDataSource {
public:
    // Keeps a reference, so the server has to outlive the rows.
    explicit PictureRows(ImageTestServer &server) : m_server(server) {}
    // Row 7 gives /p2.png: neighbouring rows want different pictures, while rows five apart share
    // one.
    static QString pathFor(int row) { return QStringLiteral("/p%1.png").arg(row % 5); }
    int numberOfRows(ui::TableView *, int) override { return 200; }
    ui::TableViewCell *cellForRow(ui::TableView *table, const IndexPath &path) override {
        ui::TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("Picture"));
        // Set on every call, because a dequeued cell may still carry the picture, or the running
        // load, of another row.
        cell->imageView()->setImageUrl(m_server.url(pathFor(path.row)), QPixmap());
        return cell;
    }

private:
    ImageTestServer &m_server;
};

TEST_P(ImageReuseTest, ReusedCellsShowTheirOwnRowsPictures) {
    const QList<QColor> colors = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    for (int i = 0; i < 5; ++i)
        server.setPicture(PictureRows::pathFor(i), colors[i]);
    server.setHolding(true);
    PictureRows rows(server);
    ui::TableView table;
    table.resize(320, 568);
    table.registerCell(QStringLiteral("Picture"), [] { return new ui::TableViewCell(QStringLiteral("Picture")); });
    table.setDataSource(&rows);
    table.show();
    test::processEvents();
    // However many rows are visible, five requests wait, one for each path, because loads of the
    // same URL are merged.
    ASSERT_TRUE(test::waitUntil([&] {
        int asked = 0;
        for (int i = 0; i < 5; ++i)
            asked += server.waiting(PictureRows::pathFor(i));
        return asked == 5;
    }));

    // Scrolling on by 63 rows hands every cell to a row wanting another picture,
    // while the old pictures are still wanted by other rows.
    table.setContentOffset(QPointF(0, 63 * 44));
    // 63 leaves 3 when divided by 5, so a cell that moves from row 0 to row 63 now wants p3
    // instead of p0. NewestFirst releases p4 down to p0, the other order p0 up to p4.
    for (int k = 0; k < 5; ++k)
        server.release(PictureRows::pathFor(GetParam().newestFirst ? 4 - k : k));
    // Downloads started again after the reuse are answered as they come in.
    ASSERT_TRUE(test::waitUntil([&] {
        // Runs on each pass of the wait, since a request may reach the server only after the
        // releases above; a path with nothing parked is left alone.
        for (int i = 0; i < 5; ++i)
            server.release(PictureRows::pathFor(i));
        return ui::ImageLoader::shared().loadsInFlight() == 0;
    }));

    // With no visible cells the loop below would check nothing and still pass.
    ASSERT_FALSE(table.visibleCells().isEmpty());
    for (ui::TableViewCell *cell : table.visibleCells()) {
        const int row = table.indexPathForCell(cell)->row;
        EXPECT_EQ(colorOf(cell->imageView()->image()), colors[row % 5]) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, ImageReuseTest,
                         ::testing::Values(Order{"NewestFirst", true}, Order{"OldestFirst", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Four frames over 400 make 100 each. At 100 the view is on frame 1 and at 300 on frame 3. At 700
// it is 300 into the second cycle, so on frame 3 again. Two cycles end at 800, so by 1700 it has
// stopped.
TEST_F(ImageViewTest, FramesCycleOnTheVirtualClockAndStopAfterTheirRepeats) {
    ImageView view;
    view.setAnimationImages({solid(Qt::red), solid(Qt::green), solid(Qt::blue), solid(Qt::black)});
    view.setAnimationDuration(400);
    view.setAnimationRepeatCount(2);
    view.startAnimating();
    EXPECT_EQ(view.currentFrame(), 0);
    advance(100);
    EXPECT_EQ(view.currentFrame(), 1);
    advance(200);
    EXPECT_EQ(view.currentFrame(), 3);
    advance(400);
    EXPECT_EQ(view.currentFrame(), 3); // the last frame of the second cycle
    advance(1000);
    EXPECT_FALSE(view.isAnimating());
}

} // namespace
