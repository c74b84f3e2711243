/*
 * Checks a grid view in two steps: first the flow layout's arithmetic alone, through a static
 * function fed with sizes and metrics, then a shown grid of 10 000 items scrolled down or
 * sideways. The grid takes its cells from a data source that stamps each one with its item's id,
 * so a reused cell left with old content or at an old place is noticed. The fixtures differ in
 * size and layout settings, and these must be in place before the grid is shown. Model edits come
 * before the matching call on the grid.
 */
#include "AppTest.h"
#include "TableTestSupport.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"

#include <QLabel>

using namespace tabletest;
using ui::CollectionView;
using ui::CollectionViewFlowLayout;
using ui::IndexPath;
using Direction = ui::CollectionViewFlowLayout::ScrollDirection;

namespace {

// ---- the flow layout's geometry ----

struct FlowCase {
    const char *name;
    // The room across the scroll direction: the width for vertical, the height for horizontal.
    qreal width;
    std::vector<QSizeF> sizes;
    CollectionViewFlowLayout::SectionMetrics metrics;
    // Frames are given as if the section began at 0. The test moves them to where it really
    // starts.
    std::vector<QRectF> frames;
    qreal bottom; // the section's end along the direction
    Direction direction = Direction::Vertical;
    // A null rectangle means the case makes no claim about the header.
    QRectF header = QRectF(); // checked when set
    // GoogleTest finds this function by argument lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const FlowCase &c, std::ostream *os) { *os << c.name; }
};

class CollectionFlowLayoutTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(CollectionFlowLayoutTest, PlacesItemsInLines) {
    const FlowCase &c = GetParam();
    // The section starts 100 points along its direction.
    const auto sec = CollectionViewFlowLayout::layoutSection(c.direction, 100, c.width, c.sizes, c.metrics);
    // Only the coordinate along the direction moves, so a layout that ignores the start or shifts
    // the wrong axis fails.
    const QPointF start = c.direction == Direction::Vertical ? QPointF(0, 100) : QPointF(100, 0);
    ASSERT_EQ(sec.items.size(), c.frames.size());
    for (std::size_t i = 0; i < c.frames.size(); ++i)
        EXPECT_EQ(sec.items[i], c.frames[i].translated(start)) << "item " << i;
    // The result is an absolute position, not a length, so the 100 before the section counts.
    EXPECT_EQ(sec.bottom, 100 + c.bottom);
    if (!c.header.isNull()) {
        EXPECT_EQ(sec.header, c.header.translated(start));
    }
}

// The margins come in Qt's order: left, top, right, bottom. Sideways, the header and footer values
// are widths.
CollectionViewFlowLayout::SectionMetrics metrics(QMarginsF inset, qreal line, qreal inter, qreal header = 0,
                                                 qreal footer = 0) {
    CollectionViewFlowLayout::SectionMetrics m;
    m.inset = inset;
    m.lineSpacing = line;
    m.interitemSpacing = inter;
    m.headerHeight = header;
    m.footerHeight = footer;
    return m;
}

// Exact fit: 5 + 3 * 100 + 2 * 5 + 5 = 320, and the second line starts at 50 + 10 = 60. Leftover:
// inside the insets 300 - 3 * 90 = 30 remains, shared by two gaps of 15, so columns start at 10,
// 115 and 220, and the short last line uses the same ones. Centred: an item 20 high in a line of
// 60 sits (60 - 20) / 2 = 20 down. Sideways: 3 * 60 + 2 * 5 = 190 fills a height of 200 less its
// insets, so the fourth item opens a column at 4 + 80 + 12 = 96.
INSTANTIATE_TEST_SUITE_P(
    Geometry, CollectionFlowLayoutTest,
    ::testing::Values(
        FlowCase{"ThreeColumnsThatFitExactly",
                 320,
                 std::vector<QSizeF>(4, QSizeF(100, 50)),
                 metrics(QMarginsF(5, 0, 5, 0), 10, 5),
                 {QRectF(5, 0, 100, 50), QRectF(110, 0, 100, 50), QRectF(215, 0, 100, 50), QRectF(5, 60, 100, 50)},
                 110},
        FlowCase{"LeftoverWidthSpreadsFullLinesAndTheLastKeepsTheColumns",
                 320,
                 std::vector<QSizeF>(5, QSizeF(90, 40)),
                 metrics(QMarginsF(10, 0, 10, 0), 0, 5),
                 {QRectF(10, 0, 90, 40), QRectF(115, 0, 90, 40), QRectF(220, 0, 90, 40), QRectF(10, 40, 90, 40),
                  QRectF(115, 40, 90, 40)},
                 80},
        FlowCase{"HeaderInsetsAndFooterSurroundTheItems",
                 320,
                 {QSizeF(320, 30)},
                 metrics(QMarginsF(0, 8, 0, 12), 10, 10, 40, 20),
                 {QRectF(0, 48, 320, 30)},
                 40 + 8 + 30 + 12 + 20},
        FlowCase{"ShorterItemsSitInTheMiddleOfTheirLine",
                 320,
                 {QSizeF(150, 60), QSizeF(150, 20)},
                 metrics(QMarginsF(), 0, 20),
                 {QRectF(0, 0, 150, 60), QRectF(170, 20, 150, 20)},
                 60},
        FlowCase{"AnItemWiderThanTheGridIsCutToIt",
                 320,
                 {QSizeF(500, 30), QSizeF(10, 30)},
                 metrics(QMarginsF(10, 0, 10, 0), 4, 4),
                 {QRectF(10, 0, 300, 30), QRectF(10, 34, 10, 30)},
                 64},
        FlowCase{
            "AnEmptySectionIsItsHeaderAndFooter", 320, {}, metrics(QMarginsF(0, 8, 0, 12), 10, 10, 40, 20), {}, 60},
        // Sideways the grid is `width` high: items fill columns top to bottom.
        FlowCase{"SidewaysItemsFillColumnsTopToBottom",
                 200,
                 std::vector<QSizeF>(5, QSizeF(80, 60)),
                 metrics(QMarginsF(4, 5, 6, 5), 12, 5),
                 {QRectF(4, 5, 80, 60), QRectF(4, 70, 80, 60), QRectF(4, 135, 80, 60), QRectF(96, 5, 80, 60),
                  QRectF(96, 70, 80, 60)},
                 4 + 80 + 12 + 80 + 6,
                 Direction::Horizontal},
        FlowCase{"SidewaysHeaderIsAColumnAtTheLeftAsWideAsItsReferenceWidth",
                 200,
                 {QSizeF(50, 200)},
                 metrics(QMarginsF(), 0, 0, 30, 15),
                 {QRectF(30, 0, 50, 200)},
                 30 + 50 + 15,
                 Direction::Horizontal,
                 QRectF(0, 0, 30, 200)},
        FlowCase{"SidewaysAnItemTallerThanTheGridIsCutToIt",
                 100,
                 {QSizeF(40, 300)},
                 metrics(QMarginsF(), 0, 0),
                 {QRectF(0, 0, 40, 100)},
                 40,
                 Direction::Horizontal}),
    [](const ::testing::TestParamInfo<FlowCase> &info) { return std::string(info.param.name); });

// ---- the grid ----

class ItemCell : public ui::CollectionViewCell {
public:
    explicit ItemCell(const QString &identifier) : ui::CollectionViewCell(identifier) {}
    void prepareForReuse() override {
        ui::CollectionViewCell::prepareForReuse();
        // Counts how often this cell was recycled, which lets a test prove that scrolling reuses
        // cells.
        ++reuses;
    }
    // The id the data source last gave this cell. Comparing it with the id at the cell's path
    // reveals stale content.
    QString shownId;
    int reuses = 0;
};

class Items : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    QStringList ids;
    std::vector<IndexPath> selected;
    int numberOfItems(CollectionView *, int) override { return int(ids.size()); }
    ui::CollectionViewCell *cellForItem(CollectionView *grid, const IndexPath &path) override {
        // The cast relies on showGrid() having registered ItemCell under this identifier.
        auto *cell = static_cast<ItemCell *>(grid->dequeueReusableCell(QStringLiteral("Item"), path));
        cell->shownId = ids.at(path.row);
        return cell;
    }
    QWidget *viewForHeader(CollectionView *, int) override {
        auto *label = new QLabel(QStringLiteral("热门"));
        label->setObjectName(QStringLiteral("gridHeaderLabel"));
        return label;
    }
    void didSelectItem(CollectionView *, const IndexPath &path) override { selected.push_back(path); }
};

// 10 000 items in a shown grid; the fixtures below set its size and layout.
class GridFixture : public test::AppTest {
protected:
    // The layout is configured and the cell class registered before the data source is set and the
    // grid shown, so the first cells already follow both.
    void showGrid(QSize size, const std::function<void(CollectionViewFlowLayout &)> &configure) {
        for (int i = 0; i < 10000; ++i)
            items.ids << QStringLiteral("g%1").arg(i);
        grid = std::make_unique<CollectionView>();
        grid->resize(size);
        configure(grid->layout());
        grid->registerClass<ItemCell>(QStringLiteral("Item"));
        grid->setDataSource(&items);
        grid->setDelegate(&items);
        grid->show();
        test::processEvents();
    }
    void TearDown() override {
        // The grid holds pointers to items as its source and delegate, so it is destroyed while
        // they still exist.
        grid.reset();
        test::AppTest::TearDown();
    }
    // Every item on screen shows its own id, where its frame says.
    void expectCellsMatch() {
        for (ui::CollectionViewCell *cell : grid->visibleCells()) {
            const auto path = grid->indexPathForCell(cell);
            // An ASSERT leaves only this helper, not the calling test, which carries on after the
            // failure.
            ASSERT_TRUE(path.has_value());
            EXPECT_EQ(static_cast<ItemCell *>(cell)->shownId, items.ids.at(path->row));
            // Item frames are in content coordinates. Taking off the scroll offset turns them into
            // positions within the grid.
            EXPECT_EQ(cell->geometry(), grid->rectForItem(*path).translated(-grid->contentOffset()).toRect());
        }
    }

    Items items;
    std::unique_ptr<CollectionView> grid;
};

class CollectionViewTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // Three items and two gaps, 3 * 100 + 2 * 10, fill the width of 320 exactly. In a vertical
        // grid only the header's height counts, so its width can stay 0.
        showGrid(QSize(320, 568), [](CollectionViewFlowLayout &layout) {
            layout.itemSize = QSizeF(100, 100);
            layout.minimumInteritemSpacing = 10;
            layout.minimumLineSpacing = 10;
            layout.headerReferenceSize = QSizeF(0, 40);
        });
    }
};

TEST_F(CollectionViewTest, OnlyItemsOnScreenHaveCellsWhileScrolling) {
    // Three columns of 110-point lines, a 40-point header above.
    EXPECT_EQ(grid->rectForItem(IndexPath(0, 4)), QRectF(110, 150, 100, 100));
    ASSERT_NE(grid->headerViewForSection(0), nullptr);
    // 568 / 110 gives 5 full lines. With 3 more for partly shown lines and spares that makes 8
    // lines of three, or 24 cells.
    const int bound = 3 * (568 / 110 + 3);
    int most = 0;
    // 10 000 items make 3334 lines. Each step of 4000 jumps far past a screen, so no cell can stay
    // with its item.
    for (qreal y = 0; y < 3334 * 110; y += 4000) {
        grid->setContentOffset(QPointF(0, y));
        // Counts the child cells whether shown or not, so cells waiting for reuse fall under the
        // bound as well.
        most = std::max(most, int(grid->findChildren<ItemCell *>().size()));
        expectCellsMatch();
    }
    EXPECT_LE(most, bound);
    // An offset beyond the content is cut back to the end, which brings the last item on screen.
    grid->setContentOffset(QPointF(0, 1e9));
    EXPECT_EQ(grid->indexPathsForVisibleItems().last(), IndexPath(0, 9999));
    EXPECT_GT(static_cast<ItemCell *>(grid->visibleCells().last())->reuses, 0);
    EXPECT_EQ(grid->headerViewForSection(0), nullptr); // far off screen
}

TEST_F(CollectionViewTest, TapSelectsTheItemUnderTheFinger) {
    // Item 4 spans 110 to 210 across and 150 to 250 down, so this hits its centre.
    tap(grid.get(), QPoint(110 + 50, 150 + 50));
    EXPECT_EQ(items.selected, (std::vector<IndexPath>{IndexPath(0, 4)}));
    EXPECT_TRUE(grid->cellForItem(IndexPath(0, 4))->isSelected());
    // Column 0 ends at 100 and column 1 starts at 110. A tap at 105 belongs to neither and must
    // add no selection.
    tap(grid.get(), QPoint(105, 60)); // the gap between two items
    EXPECT_EQ(items.selected.size(), 1u);
    EXPECT_EQ(grid->indexPathForItemAtPoint(QPoint(20, 60)), IndexPath(0, 0));
}

TEST_F(CollectionViewTest, InsertAndDeleteKeepEachCellOnItsItem) {
    // The model changes first, because the grid asks it for the count and the cells while handling
    // the insert.
    items.ids.insert(1, "new");
    grid->insertItems({IndexPath(0, 1)});
    expectCellsMatch();
    // The list goes from g0, new, g1, g2 to new, g1. After the first removal g2 sits at 2, but the
    // grid is told 0 and 3, since its paths are positions before the whole deletion.
    items.ids.removeAt(0);
    items.ids.removeAt(2);
    grid->deleteItems({IndexPath(0, 0), IndexPath(0, 3)});
    expectCellsMatch();
    EXPECT_EQ(grid->numberOfItems(0), items.ids.size());
}

// ---- the sideways grid ----

// Two rows of 90-point items in a strip 200 high, a 30-point header column at the left.
class HorizontalGridTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // Two items and a gap, 90 + 20 + 90, fill the height of 200. Sideways the interitem
        // spacing lies between rows and the line spacing between columns, and the header uses its
        // width.
        showGrid(QSize(320, 200), [](CollectionViewFlowLayout &layout) {
            layout.scrollDirection = Direction::Horizontal;
            layout.itemSize = QSizeF(90, 90);
            layout.minimumInteritemSpacing = 20;
            layout.minimumLineSpacing = 10;
            layout.headerReferenceSize = QSizeF(30, 0);
        });
    }
};

TEST_F(HorizontalGridTest, ContentRunsSidewaysAndOnlyItemsOnScreenHaveCells) {
    // Columns of two, 100 points apart, after the header column.
    EXPECT_EQ(grid->rectForItem(IndexPath(0, 3)), QRectF(130, 110, 90, 90));
    // Two items to a column make 5000 columns. The last has no gap after it, hence the 10 taken
    // off.
    EXPECT_EQ(grid->contentSize(), QSizeF(30 + 5000 * 100 - 10, 200));
    ASSERT_NE(grid->headerViewForSection(0), nullptr);
    EXPECT_EQ(grid->headerViewForSection(0)->geometry(), QRect(0, 0, 30, 200));
    // 320 / 100 gives 3 columns, and 3 more for partly shown ones and spares makes 6 columns of
    // two, or 12 cells.
    const int bound = 2 * (320 / 100 + 3);
    int most = 0;
    for (qreal x = 0; x < 5000 * 100; x += 7000) {
        grid->setContentOffset(QPointF(x, 0));
        // The last stop is 497000, below the largest offset of 500020 - 320 = 499700, so no stop
        // is cut back and each must be kept exactly.
        EXPECT_EQ(grid->contentOffset(), QPointF(x, 0));
        most = std::max(most, int(grid->findChildren<ItemCell *>().size()));
        expectCellsMatch();
    }
    EXPECT_LE(most, bound);
    // Both coordinates are cut back: x to the end of the strip, y to 0 because the content is just
    // as high as the grid.
    grid->setContentOffset(QPointF(1e9, 1e9));
    EXPECT_EQ(grid->contentOffset(), QPointF(grid->contentSize().width() - 320, 0));
    EXPECT_EQ(grid->indexPathsForVisibleItems().last(), IndexPath(0, 9999));
    EXPECT_EQ(grid->headerViewForSection(0), nullptr);
}

TEST_F(HorizontalGridTest, MouseDragsAndWheelScrollAlongTheStrip) {
    drag(grid.get(), QPoint(250, 50), QPoint(50, 60));
    // The finger moved 200 to the left, which scrolls 200 on. Its 10 downwards are dropped.
    EXPECT_EQ(grid->contentOffset(), QPointF(200, 0));
    expectCellsMatch();
    // A drag across the strip does not move it.
    drag(grid.get(), QPoint(150, 20), QPoint(155, 180));
    EXPECT_EQ(grid->contentOffset(), QPointF(200, 0));
    wheel(grid.get(), -120); // an ordinary wheel turns the strip too
    // One wheel step of 120 moves the strip by 60, from 200 to 260.
    EXPECT_EQ(grid->contentOffset(), QPointF(260, 0));
    grid->setContentOffset(QPointF(0, 0));
    // Built by hand so that its accepted flag can be read after sending. It turns backwards at
    // offset 0, where nothing is left to scroll.
    QWheelEvent back(QPointF(100, 100), QPointF(grid->mapToGlobal(QPoint(100, 100))), QPoint(), QPoint(0, 120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.get(), &back);
    EXPECT_FALSE(back.isAccepted()) << "at its start the strip leaves the wheel to the page around it";
}

TEST_F(HorizontalGridTest, TapAndScrollToFindItemsByTheirColumn) {
    tap(grid.get(), QPoint(130 + 45, 110 + 45));
    EXPECT_EQ(items.selected, (std::vector<IndexPath>{IndexPath(0, 3)}));
    // Item 101 is the lower one in column 50, whose left edge is at 30 + 50 * 100 = 5030.
    grid->scrollToItem(IndexPath(0, 101), CollectionView::ScrollPosition::Left);
    EXPECT_EQ(grid->contentOffset(), QPointF(30 + 50 * 100, 0));
    // The point is in view coordinates: 10 across is 5040 in the content, inside column 50, and
    // 150 down is in its second row.
    EXPECT_EQ(grid->indexPathForItemAtPoint(QPoint(10, 150)), IndexPath(0, 101));
    grid->scrollToItem(IndexPath(0, 0), CollectionView::ScrollPosition::None);
    // Item 0 starts at 30, after the header column. Coming from the right, the scroll stops once
    // the item's left edge shows and leaves the header out of view.
    EXPECT_EQ(grid->contentOffset(), QPointF(30, 0)) << "scrolls only as far as needed";
    items.ids.insert(0, QStringLiteral("new"));
    grid->insertItems({IndexPath(0, 0)});
    expectCellsMatch();
}

TEST_F(HorizontalGridTest, TurningTheGridBackStartsAgainAtTheTop) {
    grid->setContentOffset(QPointF(900, 0));
    grid->layout().scrollDirection = Direction::Vertical;
    grid->layout().headerReferenceSize = QSizeF(0, 30);
    // The layout's fields are plain values, and the reload makes the grid lay out again with them.
    // The offset of 900 belonged to the other direction and must not survive.
    grid->reloadData();
    EXPECT_EQ(grid->contentOffset(), QPointF(0, 0));
    // Three items of 90 with gaps of at least 20 need 310 of the 320, so item 3 opens the second
    // line at 30 + 90 + 10 = 130.
    EXPECT_EQ(grid->rectForItem(IndexPath(0, 3)), QRectF(0, 30 + 100, 90, 90));
    grid->setContentOffset(QPointF(0, 250));
    EXPECT_EQ(grid->contentOffset(), QPointF(0, 250));
}

} // namespace
