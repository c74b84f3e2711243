/*
 * Checks self-sizing rows: a delegate asks TableViewCell for a row's height, which lays out a cell
 * from the data source at the table's width and remembers the result. The fixture's source serves
 * cells whose height follows from an area and the width, so expected heights can be computed.
 * Changing the areas without telling the table then shows whether a height was remembered or
 * measured anew. Further tests cover cells the source keeps itself, the choice of the view that
 * ends a cell, and a table nested in a cell.
 */
#include "AppTest.h"
#include "TableTestSupport.h"

#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <vector>

using ui::IndexPath;
using ui::TableView;
using ui::TableViewCell;

namespace {

constexpr int kTop = 10;
// Space added below the block. Together with kTop it makes every AreaCell 15 taller than its
// block.
constexpr int kBottomOffset = 5;

// A block that wraps like text: its area is fixed, its height follows the width.
class AreaCell : public TableViewCell {
public:
    // The block is a child of the content view, so Qt's parent ownership deletes it with the cell.
    AreaCell() : TableViewCell(QStringLiteral("Area")), block(new ui::View(contentView())) {
        setBottomOffset(kBottomOffset);
    }
    void layoutSubviews() override {
        TableViewCell::layoutSubviews();
        // Integer division, as in heightFor(). At width 320 an area of 320 * 100 gives a block 100
        // high, and the row is 10 + 100 + 5 = 115. The qMax keeps a cell without a width from
        // dividing by zero.
        block->setGeometry(0, kTop, width(), area / qMax(1, width()));
    }
    // Set by the data source after dequeuing, so a reused cell holds its former row's area until
    // then.
    int area = 0;
    ui::View *block;
};

// Must follow the arithmetic of AreaCell::layoutSubviews(), including the rounding down. For
// example, 320 * 40 at width 256 gives 10 + 50 + 5 = 65.
int heightFor(int area, int width) {
    return kTop + area / width + kBottomOffset;
}

// Rows of block areas; every row's height is the self-sizing one.
class AreaSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Indexed by section, then row. The table learns of a change here only when it is told through
    // a reload, insert or delete.
    std::vector<std::vector<int>> areas;
    // Counts the calls to cellForRow, which is how a test sees that a height came from memory and
    // not from another cell.
    int cellsMade = 0;

    int numberOfSections(TableView *) override { return int(areas.size()); }
    int numberOfRows(TableView *, int section) override { return int(areas.at(section).size()); }
    TableViewCell *cellForRow(TableView *table, const IndexPath &path) override {
        ++cellsMade;
        // The cast holds only because the fixture registers AreaCell under this identifier before
        // the table is shown.
        auto *cell = static_cast<AreaCell *>(table->dequeueReusableCell(QStringLiteral("Area")));
        cell->area = areas.at(path.section).at(path.row);
        return cell;
    }
    // Measuring calls back into cellForRow for a cell when no height is remembered, so a change
    // there also changes the row heights.
    qreal heightForRow(TableView *table, const IndexPath &path) override {
        return TableViewCell::whc_CellHeightForIndexPath(path, table);
    }
};

class CellHeightTest : public test::AppTest {
protected:
    // The table is 320 wide because the areas are written as multiples of 320, which makes the
    // block heights whole numbers.
    void SetUp() override {
        test::AppTest::SetUp();
        table = std::make_unique<TableView>();
        table->resize(320, 568);
        table->registerClass<AreaCell>(QStringLiteral("Area"));
    }
    void TearDown() override {
        // The table goes before the base fixture is torn down, and while the source it points to
        // is still alive.
        table.reset();
        test::AppTest::TearDown();
    }
    // Events are processed so that the table has laid out its rows, and so measured them, before a
    // test looks.
    void show() {
        table->setDataSource(&source);
        table->setDelegate(&source);
        table->show();
        test::processEvents();
    }
    // Makes the same call as the delegate, so it shares the heights the table has already
    // obtained.
    qreal measured(const IndexPath &path) { return TableViewCell::whc_CellHeightForIndexPath(path, table.get()); }

    AreaSource source;
    std::unique_ptr<TableView> table;
};

TEST_F(CellHeightTest, RowIsAsTallAsItsCellLaidOutAtTheTableWidthAndIsMeasuredOnce) {
    source.areas = {{320 * 30, 320 * 100, 320 * 30}};
    show();
    // Row 0 is 10 + 30 + 5 = 45 high, which is where row 1 begins.
    EXPECT_EQ(table->rectForRow(IndexPath(0, 1)), QRectF(0, 45, 320, 115));
    EXPECT_EQ(table->cellForRow(IndexPath(0, 1))->height(), 115);
    const int made = source.cellsMade;
    EXPECT_EQ(measured(IndexPath(0, 1)), 115);
    // An unchanged count proves that asking again built no cell.
    EXPECT_EQ(source.cellsMade, made);
    // The measuring cells went back to the pool: the rows on screen reuse them.
    EXPECT_LE(table->findChildren<AreaCell *>().size(), 4);
}

// Joining section and row as digits would turn both 1/11 and 11/1 into 111. The areas differ in
// every row, so a mixed-up height shows: 1/11 has a block of 20 + 12 + 11 = 43 and 11/1 one of 20
// + 132 + 1 = 153. The third path is 0/3.
TEST_F(CellHeightTest, SectionOneRowElevenAndSectionElevenRowOneAreKeptApart) {
    for (int s = 0; s < 12; ++s) {
        source.areas.emplace_back();
        for (int r = 0; r < 12; ++r)
            source.areas.back().push_back(320 * (20 + s * 12 + r));
    }
    show();
    for (const IndexPath path : {IndexPath(1, 11), IndexPath(11, 1), IndexPath(0, 111 % 12)}) {
        const int expected = heightFor(source.areas[path.section][path.row], 320);
        EXPECT_EQ(measured(path), expected) << path.section << "/" << path.row;
        EXPECT_EQ(table->rectForRow(path).height(), expected) << path.section << "/" << path.row;
    }
}

// After the model grows taller in every row, which rows does the table measure again?
struct InvalidationCase {
    const char *name;
    // Runs after the areas have grown. It changes the model first where rows come or go, then
    // tells the table.
    std::function<void(AreaSource &, TableView &)> change;
    // Paths in this list and the next are positions after the change, not before it.
    std::vector<IndexPath> fresh; // measured again
    std::vector<IndexPath> kept;  // still the height from before
};

class CellHeightInvalidationTest : public CellHeightTest, public ::testing::WithParamInterface<InvalidationCase> {};

constexpr int kShort = 320 * 20;
constexpr int kTall = 320 * 60;

// At width 320 a short row is 10 + 20 + 5 = 35 high and a tall one 75. The model is made tall
// behind the table's back, so a row that still reports 35 was not measured again, and one that
// reports the tall height was.
TEST_P(CellHeightInvalidationTest, OnlyChangedRowsAreMeasuredAgain) {
    const InvalidationCase &c = GetParam();
    source.areas = {{kShort, kShort, kShort}, {kShort, kShort, kShort}};
    show();
    for (auto &section : source.areas)
        for (int &area : section)
            area = kTall;
    c.change(source, *table);
    for (const IndexPath &path : c.fresh) {
        // The width is read from the table because one case narrows it to 300, where the tall row
        // is 10 + 19200 / 300 + 5 = 79.
        const int expected = heightFor(kTall, table->width());
        EXPECT_EQ(measured(path), expected) << "fresh " << path.section << "/" << path.row;
        EXPECT_EQ(table->rectForRow(path).height(), expected) << "fresh " << path.section << "/" << path.row;
    }
    for (const IndexPath &path : c.kept) {
        // Uses 320 outright, since the case that changes the width keeps no heights.
        EXPECT_EQ(measured(path), heightFor(kShort, 320)) << "kept " << path.section << "/" << path.row;
        EXPECT_EQ(table->rectForRow(path).height(), heightFor(kShort, 320))
            << "kept " << path.section << "/" << path.row;
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, CellHeightInvalidationTest,
                         ::testing::Values(InvalidationCase{"ReloadDataDropsEveryHeight",
                                                            [](AreaSource &, TableView &t) { t.reloadData(); },
                                                            {IndexPath(0, 0), IndexPath(0, 2), IndexPath(1, 1)},
                                                            {}},
                                           InvalidationCase{"ReloadRowsDropsThoseRowsOnly",
                                                            [](AreaSource &, TableView &t) {
                                                                t.reloadRows({IndexPath(0, 1), IndexPath(1, 2)});
                                                            },
                                                            {IndexPath(0, 1), IndexPath(1, 2)},
                                                            {IndexPath(0, 0), IndexPath(0, 2), IndexPath(1, 0)}},
                                           InvalidationCase{"ReloadSectionsDropsThatSection",
                                                            [](AreaSource &, TableView &t) { t.reloadSections({1}); },
                                                            {IndexPath(1, 0), IndexPath(1, 2)},
                                                            {IndexPath(0, 0), IndexPath(0, 2)}},
                                           InvalidationCase{
                                               "InsertedRowIsMeasuredAndTheRowsBelowKeepTheirHeights",
                                               [](AreaSource &s, TableView &t) {
                                                   // Only the new row 0/1 is measured, at 75. The
                                                   // former rows 1 and 2 become 2 and 3 and must bring
                                                   // their 35 along, or they would be measured as tall.
                                                   s.areas[0].insert(s.areas[0].begin() + 1, kTall);
                                                   t.insertRows({IndexPath(0, 1)});
                                               },
                                               {IndexPath(0, 1)},
                                               {IndexPath(0, 0), IndexPath(0, 2), IndexPath(0, 3), IndexPath(1, 0)}},
                                           InvalidationCase{"DeletedRowTakesItsHeightAlong",
                                                            [](AreaSource &s, TableView &t) {
                                                                // The former rows 1 and 2 move up to 0 and 1. Their
                                                                // remembered heights have to move with them:
                                                                // dropping row 0's height without shifting the
                                                                // others would make the new row 0 measure 75.
                                                                s.areas[0].erase(s.areas[0].begin());
                                                                t.deleteRows({IndexPath(0, 0)});
                                                            },
                                                            {},
                                                            {IndexPath(0, 0), IndexPath(0, 1), IndexPath(1, 0)}},
                                           InvalidationCase{"NewWidthDropsEveryHeight",
                                                            [](AreaSource &, TableView &t) {
                                                                // Heights depend on the width, so no remembered one
                                                                // may survive this. The resize is followed by
                                                                // processEvents() so the table can react to it.
                                                                t.resize(300, 568);
                                                                test::processEvents();
                                                            },
                                                            {IndexPath(0, 0), IndexPath(1, 2)},
                                                            {}}),
                         [](const auto &info) { return std::string(info.param.name); });

// A form whose rows are cells it keeps itself, each returned for its own row.
class StaticCellsSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<AreaCell *> cells;
    int numberOfRows(TableView *, int) override { return int(cells.size()); }
    // Hands out the same cell for a row each time, so the cell being measured can be the one on
    // screen.
    TableViewCell *cellForRow(TableView *, const IndexPath &path) override { return cells.at(path.row); }
    qreal heightForRow(TableView *table, const IndexPath &path) override {
        return TableViewCell::whc_CellHeightForIndexPath(path, table);
    }
};

TEST_F(CellHeightTest, MeasuringARowOnScreenLeavesItsCellShowing) {
    StaticCellsSource form;
    for (int i = 0; i < 4; ++i) {
        form.cells.push_back(new AreaCell);
        form.cells.back()->setReuseIdentifier(QString());
        form.cells.back()->area = 320 * 40;
    }
    table->setDataSource(&form);
    table->setDelegate(&form);
    table->show();
    test::processEvents();
    // The blocks grow from 12800 / 320 = 40 to 12800 / 256 = 50 high, so each row goes from 55 to
    // 65.
    table->resize(256, 568); // every row is measured again, its cell on screen
    test::processEvents();
    for (int i = 0; i < 4; ++i) {
        AreaCell *cell = form.cells[i];
        // Measuring must neither replace the cell nor leave it hidden or at the place it was
        // measured in. The table is not scrolled, so the row's rectangle equals the cell's
        // geometry.
        EXPECT_EQ(table->cellForRow(IndexPath(0, i)), cell);
        EXPECT_TRUE(cell->isVisible()) << i;
        EXPECT_EQ(cell->geometry(), table->rectForRow(IndexPath(0, i)).toRect()) << i;
        EXPECT_EQ(cell->height(), heightFor(320 * 40, 256));
    }
}

// ---- which view ends the cell ----

enum class Ends { BottomView, LowestOfBottomViews, LowestSubview };

struct BottomCase {
    const char *name;
    // Which setter the test calls. LowestSubview calls neither and so exercises the default
    // choice.
    Ends declared;
    int expected;
};

class CellBottomTest : public test::AppTest, public ::testing::WithParamInterface<BottomCase> {};

// The views end at 30, 60 and 120, and the offset of 7 is added to whichever is chosen. That gives
// 37 for the named view, 67 for the lower of the two named ones, and 127 when nothing is named.
TEST_P(CellBottomTest, HeightEndsAtTheChosenView) {
    const BottomCase &c = GetParam();
    TableViewCell cell;
    cell.resize(320, 44);
    auto *upper = new ui::View(cell.contentView());
    upper->setGeometry(0, 0, 10, 30);
    auto *middle = new ui::View(cell.contentView());
    middle->setGeometry(0, 40, 10, 20);
    auto *lowest = new ui::View(cell.contentView());
    lowest->setGeometry(0, 80, 10, 40);
    // Reaches down to 310, lower than the others, so counting hidden views would make the default
    // height 317.
    auto *hidden = new ui::View(cell.contentView());
    hidden->setGeometry(0, 300, 10, 10);
    hidden->hide();
    cell.setBottomOffset(7);
    if (c.declared == Ends::BottomView)
        cell.setBottomView(upper);
    if (c.declared == Ends::LowestOfBottomViews)
        cell.setBottomViews({upper, middle});
    EXPECT_EQ(cell.sizeHint().height(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Views, CellBottomTest,
                         ::testing::Values(BottomCase{"TheBottomViewEvenAboveOthers", Ends::BottomView, 30 + 7},
                                           BottomCase{"TheLowestOfTheBottomViews", Ends::LowestOfBottomViews, 60 + 7},
                                           BottomCase{"TheLowestShownSubview", Ends::LowestSubview, 120 + 7}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CellHeightTest, NestedTableGrowsToItsContentBeforeTheCellIsMeasured) {
    tabletest::RowsSource inner = tabletest::RowsSource::numbered(4);
    // Replaces only the making of cells. The row counts and the measuring delegate method come
    // from AreaSource.
    class NestingSource : public AreaSource {
    public:
        tabletest::RowsSource *rows = nullptr;
        TableViewCell *cellForRow(TableView *, const IndexPath &) override {
            auto *cell = new TableViewCell(QStringLiteral("Nest"));
            auto *nested = new TableView(cell->contentView());
            nested->setObjectName(QStringLiteral("nestedTableView"));
            // Starts only 10 high, too small for its four rows. Measured without growing first,
            // the cell would be 10 + 10 + 5 = 25 high and not 115.
            nested->setGeometry(0, kTop, 320, 10);
            nested->setRowHeight(25);
            rows->attach(*nested);
            // Two separate settings: this one names the table to grow to its content, and the
            // bottom view below says where the cell ends.
            cell->setNestedTableView(nested);
            cell->setBottomView(nested);
            cell->setBottomOffset(kBottomOffset);
            return cell;
        }
    } nesting;
    nesting.rows = &inner;
    // Stands for one section with one row. The 0 itself is unused, since the nesting cells have no
    // area.
    nesting.areas = {{0}};
    table->setDataSource(&nesting);
    table->setDelegate(&nesting);
    table->show();
    test::processEvents();
    EXPECT_EQ(table->rectForRow(IndexPath(0, 0)).height(), kTop + 4 * 25 + kBottomOffset);
    auto *nested = table->cellForRow(IndexPath(0, 0))->findChild<TableView *>(QStringLiteral("nestedTableView"));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->height(), 100);
}

} // namespace
