/*
 * Runs one set of pull-to-refresh and load-more tests on both a table and a grid, through their
 * common base class. Each ListKind supplies the functions that build its list and change its row
 * count, and the fixture adds a header and a footer whose actions only count their calls. Tests
 * pull or scroll with synthesized input, call advance() to let the list settle, then check the
 * counters, the control's state and the resting offset. Both kinds use 44-point lines in a 320 by
 * 568 list, so the same numbers hold for both.
 */
#include "AppTest.h"
#include "TableTestSupport.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

#include <QLabel>

using namespace tabletest;
using ui::RefreshControl;

namespace {

// A grid of the same ids, so both kinds of list meet the same pull controls.
class GridSource : public ui::CollectionViewDataSource {
public:
    int count = 0;
    int numberOfItems(ui::CollectionView *, int) override { return count; }
    ui::CollectionViewCell *cellForItem(ui::CollectionView *grid, const ui::IndexPath &path) override {
        return grid->dequeueReusableCell(QStringLiteral("Item"), path);
    }
};

// One list under test: a table of 44-point rows or a grid of one 44-point item per line.
struct ListKind {
    const char *name;
    std::function<std::unique_ptr<ui::CollectionViewBase>(int rows, RowsSource &, GridSource &)> make;
    // The list must come from the make of the same entry, because it is cast to that entry's
    // concrete type.
    std::function<void(ui::CollectionViewBase &, int rows, RowsSource &, GridSource &)> setRows;
    friend void PrintTo(const ListKind &c, std::ostream *os) { *os << c.name; }
};

class TableRefreshTest : public test::AppTest, public ::testing::WithParamInterface<ListKind> {
protected:
    void SetUp() override {
        test::AppTest::SetUp();
        build(40);
    }
    void TearDown() override {
        list.reset();
        test::AppTest::TearDown();
    }
    // A test may call this again for another length. The list and both controls are replaced, but
    // the refreshes and loads counters run on.
    void build(int rows) {
        list = GetParam().make(rows, rows_, grid_);
        list->resize(320, 568);
        header = new ui::RefreshHeader([this] { ++refreshes; });
        footer = new ui::RefreshFooter([this] { ++loads; });
        list->setRefreshHeader(header);
        list->setRefreshFooter(footer);
        list->show();
        test::processEvents();
    }
    void pullDown(int distance) { drag(list.get(), QPoint(160, 100), QPoint(160, 100 + distance), 12); }
    void scrollToEnd() {
        for (int i = 0; i < 40; ++i)
            wheel(list.get(), -120);
    }

    RowsSource rows_;
    GridSource grid_;
    std::unique_ptr<ui::CollectionViewBase> list;
    ui::RefreshHeader *header = nullptr;
    ui::RefreshFooter *footer = nullptr;
    int refreshes = 0;
    int loads = 0;
};

TEST_P(TableRefreshTest, PullPastTheHeaderRefreshesOnceUntilEnded) {
    pullDown(60); // half speed past the top: not far enough
    advance(500);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(header->state(), RefreshControl::State::Idle);
    EXPECT_EQ(list->contentOffset().y(), 0);

    pullDown(200);
    // Read before advance(), so the action has to run by the time the mouse is released, not after
    // the list has settled.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(header->state(), RefreshControl::State::Refreshing);
    EXPECT_EQ(header->stateLabel()->text(), "正在刷新数据中...");
    advance(500);
    // A negative offset keeps the header uncovered: at -kHeight its top meets the top edge of the
    // list, so its y is 0.
    EXPECT_EQ(list->contentOffset().y(), -ui::RefreshHeader::kHeight);
    EXPECT_EQ(header->y(), 0);

    // While it refreshes nothing starts it again.
    pullDown(200);
    header->beginRefreshing();
    advance(500);
    EXPECT_EQ(refreshes, 1);

    header->endRefreshing();
    advance(500);
    EXPECT_EQ(header->state(), RefreshControl::State::Idle);
    EXPECT_EQ(list->contentOffset().y(), 0);
    pullDown(200);
    EXPECT_EQ(refreshes, 2);
}

TEST_P(TableRefreshTest, HeaderStoppedInsideItsOwnActionLeavesTheListAtRest) {
    // Replaces the action given in build(), so it has to count for itself. The refresh ends from
    // within its own start: if the list were moved down after the action returned, nothing would
    // bring it back and the offset would stay at -kHeight.
    header->setAction([this] {
        ++refreshes;
        header->endRefreshing(); // as a page does without a login
    });
    header->beginRefreshing();
    advance(500);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(header->state(), RefreshControl::State::Idle);
    EXPECT_EQ(list->contentOffset().y(), 0);
}

// Frames given as a function wait for the first pull or refresh: a list only shown
// decodes none.
TEST_P(TableRefreshTest, HeaderFramesAreDecodedAtTheFirstPullOrRefreshOnly) {
    QPixmap red(4, 4);
    red.fill(Qt::red);
    QPixmap blue(4, 4);
    blue.fill(Qt::blue);
    int decoded = 0;
    const auto frames = [&] {
        ++decoded;
        return QList<QPixmap>{red, blue};
    };
    header->setAnimationImages(frames);
    test::processEvents();
    EXPECT_EQ(decoded, 0);
    EXPECT_TRUE(header->animationView()->image().isNull());

    // Too short to refresh, yet it already needs the frames. The longer pull below uses the same
    // ones, so the count stays at 1.
    pullDown(60);
    EXPECT_EQ(decoded, 1);
    EXPECT_FALSE(header->animationView()->image().isNull());
    pullDown(200);
    advance(500);
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(header->animationView()->animationImages().size(), 2);

    // Set again while the list refreshes, the frames come at once and cycle.
    header->setAnimationImages(frames);
    EXPECT_EQ(decoded, 2);
    EXPECT_TRUE(header->animationView()->isAnimating());
    header->endRefreshing();
    // Set while idle this time. The count of 3 covers this call and the start below together: one
    // decode between them.
    header->setAnimationImages(frames);
    header->beginRefreshing();
    EXPECT_EQ(decoded, 3);
    EXPECT_TRUE(header->animationView()->isAnimating());
}

TEST_P(TableRefreshTest, ScrollingToTheEndLoadsMoreOnceAtATime) {
    scrollToEnd();
    // The notches left over once the end is reached must not start a second load.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->state(), RefreshControl::State::Refreshing);
    scrollToEnd();
    footer->beginLoadingMore();
    EXPECT_EQ(loads, 1);

    // The page appends a page of rows and ends the loading; the footer moves down.
    GetParam().setRows(*list, 60, rows_, grid_);
    footer->endLoadingMore();
    // Twenty more rows put 880 points above the footer and push it below the bottom edge, so the
    // next load takes another scroll.
    EXPECT_GT(footer->y(), list->height());
    scrollToEnd();
    EXPECT_EQ(loads, 2);
}

TEST_P(TableRefreshTest, NoMoreDataOrAHiddenFooterNeverLoads) {
    footer->setNoMoreData(true);
    scrollToEnd();
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(footer->stateLabel()->text(), "已经全部加载完毕");
    tap(footer, footer->rect().center());
    EXPECT_EQ(loads, 0);

    footer->setNoMoreData(false);
    footer->hide();
    // Back to the top, so that the list travels to its end again with the footer hidden. That end
    // is at 1760 - 568 = 1192.
    list->setContentOffset(QPointF(0, 0));
    scrollToEnd();
    EXPECT_EQ(loads, 0);
    // Hidden, the footer takes no room: the last row ends at the bottom edge.
    EXPECT_EQ(list->contentOffset().y(), 40 * 44 - 568);

    footer->show();
    scrollToEnd();
    EXPECT_EQ(loads, 1);
}

TEST_P(TableRefreshTest, AShortListLoadsMoreWhenPushedUp) {
    // Three rows end at 132 of 568 points, so the end of the list is in view from the start.
    build(3);
    EXPECT_EQ(loads, 0); // showing it is not asking for more
    drag(list.get(), QPoint(160, 300), QPoint(160, 200));
    EXPECT_EQ(loads, 1);
    advance(500);
    EXPECT_EQ(list->contentOffset().y(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, TableRefreshTest,
    ::testing::Values(
        ListKind{"Table",
                 [](int rows, RowsSource &source, GridSource &) -> std::unique_ptr<ui::CollectionViewBase> {
                     auto table = std::make_unique<ui::TableView>();
                     source = RowsSource::numbered(rows);
                     source.attach(*table);
                     return table;
                 },
                 [](ui::CollectionViewBase &list, int rows, RowsSource &source, GridSource &) {
                     // Assigned into the object the table is already attached to, so a reload is
                     // enough and attach() is not called again.
                     source = RowsSource::numbered(rows);
                     static_cast<ui::TableView &>(list).reloadData();
                 }},
        ListKind{"Grid",
                 [](int rows, RowsSource &, GridSource &source) -> std::unique_ptr<ui::CollectionViewBase> {
                     auto grid = std::make_unique<ui::CollectionView>();
                     // Items as wide as the list, with no spacing, fall one per line. The grid is
                     // then as high as a table with the same number of rows.
                     grid->layout().itemSize = QSizeF(320, 44);
                     grid->layout().minimumLineSpacing = 0;
                     grid->registerClass<ui::CollectionViewCell>(QStringLiteral("Item"));
                     source.count = rows;
                     grid->setDataSource(&source);
                     return grid;
                 },
                 [](ui::CollectionViewBase &list, int rows, RowsSource &, GridSource &source) {
                     source.count = rows;
                     static_cast<ui::CollectionView &>(list).reloadData();
                 }}),
    [](const ::testing::TestParamInfo<ListKind> &info) { return std::string(info.param.name); });

} // namespace
