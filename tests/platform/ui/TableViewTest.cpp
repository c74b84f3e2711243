/*
 * Checks how a table reuses cells, follows row changes, selects, scrolls to rows and sections,
 * measures automatic heights and replaces its header and footer views. A test builds a source of
 * known ids, shows the table with it, acts on it, and compares the ids on the cells with those the
 * source holds for the visible rows; a cell left showing an old row makes the two lists differ.
 * The fixture creates the table but does not show it, so that a test can set it up first. Expected
 * offsets follow from 44-point rows, 22-point section headers and a 568-point height.
 */
#include "AppTest.h"
#include "TableTestSupport.h"

#include "platform/ui/TableView.h"

#include <gmock/gmock.h>

#include <QPointer>

using namespace tabletest;
using ui::IndexPath;
using ui::TableView;

namespace {

class TableViewTest : public test::AppTest {
protected:
    void SetUp() override {
        test::AppTest::SetUp();
        table = std::make_unique<TableView>();
        table->resize(320, 568);
    }
    void TearDown() override {
        table.reset();
        test::AppTest::TearDown();
    }
    // Attaches before showing, so the first layout already has its rows.
    void showWith(RowsSource &s) {
        s.attach(*table);
        table->show();
        test::processEvents();
    }
    // Counts every RowCell in the table's widget tree, whether on screen or not, so cells kept
    // back for reuse count as well.
    int liveCells() const { return int(table->findChildren<RowCell *>().size()); }

    std::unique_ptr<TableView> table;
};

TEST_F(TableViewTest, TenThousandRowsKeepOnlyTheRowsOnScreenAlive) {
    RowsSource source = RowsSource::numbered(10000);
    showWith(source);
    ASSERT_EQ(table->numberOfRows(0), 10000);
    EXPECT_EQ(shownIds(*table).first(), "r0");

    // 568 / 44 rows fit, plus a row or two of margin on each side.
    const int bound = 568 / 44 + 6;
    // The bound is 12 + 6 = 18 cells, as the division drops the fraction. The highest count of the
    // whole run is held against it, so a brief surplus in the middle is caught too.
    int most = liveCells();
    // A step of 333 is 7 rows and 25 points, so the top edge cuts the rows at changing places. It
    // is also less than a screen: some cells stay while others leave and are reused.
    for (qreal y = 0; y < 10000 * 44; y += 333) {
        table->setContentOffset(QPointF(0, y));
        most = std::max(most, liveCells());
        ASSERT_EQ(shownIds(*table), expectedIds(*table, source)) << "at offset " << y;
    }
    // Wheel input takes over close to the end and has to bring the last row into view.
    for (int i = 0; i < 20; ++i)
        wheel(table.get(), -120);
    most = std::max(most, liveCells());
    EXPECT_LE(most, bound);
    EXPECT_EQ(shownIds(*table).last(), "r9999");

    // The cells on screen now were handed out again, prepared, and show their rows.
    const auto cells = table->visibleCells();
    ASSERT_FALSE(cells.isEmpty());
    for (ui::TableViewCell *cell : cells) {
        auto *row = static_cast<RowCell *>(cell);
        // prepareForReuse() raises this count and clears shownId, so a reused cell shows the right
        // id only if cellForRow() filled it again.
        EXPECT_GT(row->reuses, 0);
        EXPECT_EQ(row->shownId, source.idAt(*table->indexPathForCell(row)));
    }
}

struct RowChange {
    const char *name;
    // Edits the source first and then tells the table, which by then can ask the source for the
    // new rows.
    std::function<void(RowsSource &, TableView &)> change;
    // Whether "r5", selected before the change, is expected to be selected after it.
    bool selectionSurvives;
    friend void PrintTo(const RowChange &c, std::ostream *os) { *os << c.name; }
};

class TableRowChangeTest : public TableViewTest, public ::testing::WithParamInterface<RowChange> {};

TEST_P(TableRowChangeTest, CellsAndSelectionFollowTheirRows) {
    RowsSource source = RowsSource::numbered(20);
    showWith(source);
    table->selectRow(IndexPath(0, 5));
    ASSERT_TRUE(table->cellForRow(IndexPath(0, 5))->isSelected());

    GetParam().change(source, *table);

    // Cells kept across the change still show what the data source holds there.
    EXPECT_EQ(shownIds(*table), expectedIds(*table, source));
    // The source has the last word on the number of rows, even when the reported change does not
    // match it.
    EXPECT_EQ(table->numberOfRows(0), int(source.sections[0].size()));
    const auto selected = table->indexPathsForSelectedRows();
    if (GetParam().selectionSurvives) {
        ASSERT_EQ(selected.size(), 1);
        // Compared by id, since the index may move: "r5" ends at row 7 after the two inserts and
        // at row 4 after the two deletes.
        EXPECT_EQ(source.idAt(selected.first()), "r5");
    } else {
        EXPECT_TRUE(selected.isEmpty());
    }
    // Checks both directions: the selected row is drawn as selected and no other cell is.
    for (ui::TableViewCell *cell : table->visibleCells())
        EXPECT_EQ(cell->isSelected(), selected.contains(*table->indexPathForCell(cell)));
}

INSTANTIATE_TEST_SUITE_P(Changes, TableRowChangeTest,
                         ::testing::Values(RowChange{"InsertAboveTheSelection",
                                                     [](RowsSource &s, TableView &t) {
                                                         // Inserted paths are positions after the change. The
                                                         // result is new0, r0, r1, new3, r2 and so on, and
                                                         // the table gets the two paths in descending order,
                                                         // so it cannot count on sorted input.
                                                         s.sections[0].insert(0, "new0");
                                                         s.sections[0].insert(3, "new3");
                                                         t.insertRows({IndexPath(0, 3), IndexPath(0, 0)});
                                                     },
                                                     true},
                                           RowChange{"DeleteAboveAndBelow",
                                                     [](RowsSource &s, TableView &t) {
                                                         // Deleted paths are positions before the change. Row
                                                         // 8 is removed first because removing row 1 would
                                                         // shift it to 7.
                                                         s.sections[0].removeAt(8);
                                                         s.sections[0].removeAt(1);
                                                         t.deleteRows({IndexPath(0, 1), IndexPath(0, 8)});
                                                     },
                                                     true},
                                           RowChange{"DeleteTheSelectedRow",
                                                     [](RowsSource &s, TableView &t) {
                                                         s.sections[0].removeAt(5);
                                                         t.deleteRows({IndexPath(0, 5)});
                                                     },
                                                     false},
                                           RowChange{"ReloadAChangedRow",
                                                     [](RowsSource &s, TableView &t) {
                                                         // The number of rows stays the same, and so does the
                                                         // selection at row 5.
                                                         s.sections[0][2] = "changed";
                                                         t.reloadRows({IndexPath(0, 2)});
                                                     },
                                                     true},
                                           RowChange{"InsertTheSourceDoesNotHold",
                                                     [](RowsSource &s, TableView &t) {
                                                         // A deliberate mismatch: the source drops to 19 rows
                                                         // while the table is told of an insert, which would
                                                         // make 21. The table is expected to end with the
                                                         // source's 19 rows and no selection.
                                                         s.sections[0].removeAt(0);
                                                         t.insertRows({IndexPath(0, 0)});
                                                     },
                                                     false}),
                         [](const ::testing::TestParamInfo<RowChange> &info) { return std::string(info.param.name); });

TEST_F(TableViewTest, TapSelectsOneRowAndLetsTheEarlierOneGo) {
    RowsSource source = RowsSource::numbered(30);
    showWith(source);

    tap(table.get(), QPoint(100, 2 * 44 + 20));
    tap(table.get(), QPoint(100, 5 * 44 + 20));
    EXPECT_EQ(source.selected, (std::vector<IndexPath>{IndexPath(0, 2), IndexPath(0, 5)}));
    // Row 2 is reported as deselected although nobody tapped it again; selecting row 5 replaced
    // it.
    EXPECT_EQ(source.deselected, (std::vector<IndexPath>{IndexPath(0, 2)}));
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath(0, 5));

    // A drag scrolls and selects nothing.
    drag(table.get(), QPoint(100, 400), QPoint(100, 200));
    advance(500);
    EXPECT_EQ(source.selected.size(), 2u);
    // The drag covers 200 points. The check asks only that more than half of it reached the list,
    // not for an exact offset.
    EXPECT_GT(table->contentOffset().y(), 100);
}

TEST_F(TableViewTest, SectionIndexJumpsToItsSectionUnderAPinnedHeader) {
    RowsSource source;
    // Index titles and sections are filled in the same order, so title 12, "M", belongs to section
    // 12. A section is 22 + 4 * 44 = 198 points high, and enough of them follow M for it to reach
    // the top edge.
    for (char c = 'A'; c <= 'Z'; ++c) {
        source.sections.push_back({QString(c) + "1", QString(c) + "2", QString(c) + "3", QString(c) + "4"});
        source.headerTitles << QString(c);
        source.indexTitles << QString(c);
    }
    showWith(source);

    const QRect m = table->sectionIndexTitleRect(12);
    ASSERT_TRUE(m.isValid());
    tap(table.get(), m.center());
    EXPECT_EQ(table->contentOffset().y(), table->rectForSection(12).top());
    EXPECT_EQ(table->indexPathsForVisibleRows().first(), IndexPath(12, 0));
    ASSERT_NE(table->headerViewForSection(12), nullptr);
    EXPECT_EQ(table->headerViewForSection(12)->y(), 0);

    // Halfway through a section its header stays at the top edge.
    table->setContentOffset(QPointF(0, table->rectForRow(IndexPath(3, 2)).top()));
    // Section 3 starts at 594 and its row 2 at 704. If it were not pinned, the header would lie
    // 110 points above the top edge.
    ASSERT_NE(table->headerViewForSection(3), nullptr);
    EXPECT_EQ(table->headerViewForSection(3)->y(), 0);
}

struct ScrollCase {
    const char *name;
    qreal startOffset;
    TableView::ScrollPosition position;
    // The exact content offset after the scroll, read at once without advance(), so the jump must
    // not be animated.
    qreal expectedOffset;
    friend void PrintTo(const ScrollCase &c, std::ostream *os) { *os << c.name; }
};

class TableScrollToRowTest : public TableViewTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(TableScrollToRowTest, BringsTheRowWhereAsked) {
    // Sections of ten 44-point rows under 22-point headers: row (2, 5) spans 1166 to 1210.
    RowsSource source;
    // A section is 22 + 440 = 462 points high, so section 2 starts at 924. All six make 2772
    // points, which leaves room for the start offset of 2000.
    for (int s = 0; s < 6; ++s) {
        // The prefix carries the section number, so row (2, 5) is "s2r5" and cannot be mistaken
        // for row 5 of another section.
        source.sections.push_back(RowsSource::numbered(10, QStringLiteral("s%1r").arg(s)).sections[0]);
        source.headerTitles << QStringLiteral("S%1").arg(s);
    }
    showWith(source);
    table->setContentOffset(QPointF(0, GetParam().startOffset));
    table->scrollToRow(IndexPath(2, 5), GetParam().position);
    EXPECT_EQ(table->contentOffset().y(), GetParam().expectedOffset);
    ASSERT_NE(table->cellForRow(IndexPath(2, 5)), nullptr);
    EXPECT_EQ(static_cast<RowCell *>(table->cellForRow(IndexPath(2, 5)))->shownId, "s2r5");
}

// Top is 1166 less the 22 of the pinned header, 1144. Middle puts the row's centre, 1188, at half
// of 568, giving 904. Bottom is 1210 - 568 = 642. None moves only as far as needed: to the bottom
// edge for a row below the screen, to the top for one above it, and not at all from 1000, where
// 1000 to 1568 is showing.
INSTANTIATE_TEST_SUITE_P(Positions, TableScrollToRowTest,
                         ::testing::Values(ScrollCase{"TopUnderThePinnedHeader", 0, TableView::ScrollPosition::Top,
                                                      1144},
                                           ScrollCase{"Middle", 0, TableView::ScrollPosition::Middle, 904},
                                           ScrollCase{"Bottom", 0, TableView::ScrollPosition::Bottom, 642},
                                           ScrollCase{"NoneFromAbove", 0, TableView::ScrollPosition::None, 642},
                                           ScrollCase{"NoneFromBelow", 2000, TableView::ScrollPosition::None, 1144},
                                           ScrollCase{"NoneWhenOnScreen", 1000, TableView::ScrollPosition::None, 1000}),
                         [](const auto &info) { return std::string(info.param.name); });

// A row whose content is a block of the height its model says.
class BlockSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<int> heights;
    int numberOfRows(TableView *, int) override { return int(heights.size()); }
    ui::TableViewCell *cellForRow(TableView *table, const IndexPath &path) override {
        ui::TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("Block"));
        auto *block = cell->contentView()->findChild<ui::View *>(QStringLiteral("block"));
        // The block must have its size before the cell is returned, because the automatic height
        // is taken from it: 10 above, the block, and the cell's bottom offset below.
        block->setGeometry(0, 10, 100, heights[path.row]);
        return cell;
    }
    // Leaves the height to the table, which measures the cell instead of being told a number.
    qreal heightForRow(TableView *, const IndexPath &) override { return TableView::kAutomaticDimension; }
};

TEST_F(TableViewTest, AutomaticHeightsAreMeasuredOnceAndKeptUntilReload) {
    BlockSource source;
    // A block of 30 makes a row of 10 + 30 + 5 = 45 points; row 1 is made higher so that it stands
    // out.
    source.heights.assign(200, 30);
    source.heights[1] = 90;
    // Registered before the table is shown, since cellForRow() dequeues by this name and expects
    // to find the block inside.
    table->registerCell(QStringLiteral("Block"), [] {
        auto *cell = new ui::TableViewCell(QStringLiteral("Block"));
        (new ui::View(cell->contentView()))->setObjectName(QStringLiteral("block"));
        cell->setBottomOffset(5);
        return cell;
    });
    table->setEstimatedRowHeight(60);
    table->setDataSource(&source);
    table->setDelegate(&source);
    table->show();
    test::processEvents();

    EXPECT_EQ(table->rectForRow(IndexPath(0, 1)).height(), 105); // 10 + 90 + 5
    // Row 2 starts below the measured heights of rows 0 and 1, at 150, and not at twice the
    // estimate, 120.
    EXPECT_EQ(table->rectForRow(IndexPath(0, 2)).top(), 45 + 105);
    EXPECT_EQ(table->cellForRow(IndexPath(0, 1))->height(), 105);
    EXPECT_EQ(table->rectForRow(IndexPath(0, 150)).height(), 60); // not seen yet: the estimate

    // The model changes without a reload: the measured height stays, also when the
    // row comes back on screen with a fresh cell.
    source.heights[1] = 20;
    // Far enough to take row 1 off screen. Measured anew on its return, it would be 10 + 20 + 5 =
    // 35.
    table->setContentOffset(QPointF(0, 3000));
    table->setContentOffset(QPointF(0, 0));
    EXPECT_EQ(table->rectForRow(IndexPath(0, 1)).height(), 105);

    // Naming the row makes the table forget its kept height, so the block of 20 now counts.
    table->reloadRows({IndexPath(0, 1)});
    EXPECT_EQ(table->rectForRow(IndexPath(0, 1)).height(), 35);

    // Row 0 becomes 10 + 50 + 5 = 65 points, but only after reloadData().
    source.heights[0] = 50;
    table->reloadData();
    EXPECT_EQ(table->rectForRow(IndexPath(0, 0)).height(), 65);
    EXPECT_EQ(table->rectForRow(IndexPath(0, 1)).top(), 65);
}

TEST_F(TableViewTest, ADataSourceSetWhileHiddenReplacesEveryCellWhenShown) {
    // Both sources have 30 rows and differ only in the prefix, so a cell left from the first shows
    // in its id and not in the number of rows.
    RowsSource first = RowsSource::numbered(30, QStringLiteral("a"));
    showWith(first);
    table->selectRow(IndexPath(0, 2));
    table->hide();
    RowsSource second = RowsSource::numbered(30, QStringLiteral("b"));
    // No reloadData() follows: setting the source has to be enough to drop the old cells and the
    // selection, even while the table is hidden.
    table->setDataSource(&second);
    table->setDelegate(&second);
    table->show();
    test::processEvents();
    EXPECT_EQ(shownIds(*table).first(), "b0");
    EXPECT_EQ(shownIds(*table), expectedIds(*table, second));
    EXPECT_TRUE(table->indexPathsForSelectedRows().isEmpty());
}

TEST_F(TableViewTest, TableHeaderViewPushesTheRowsDownAndFollowsItsHeight) {
    RowsSource source = RowsSource::numbered(40);
    auto *header = new ui::View();
    // Sized before it is handed over, as the first row is expected right below its 100 points.
    header->resize(320, 100);
    table->setTableHeaderView(header);
    showWith(source);
    EXPECT_EQ(table->rectForRow(IndexPath(0, 0)).top(), 100);
    EXPECT_EQ(table->cellForRow(IndexPath(0, 0))->y(), 100);

    // The table is not told about this. It has to notice the new height by itself and move the
    // rows at once, as no events are processed before the check.
    header->resize(320, 10);
    EXPECT_EQ(table->cellForRow(IndexPath(0, 0))->y(), 10);
    EXPECT_EQ(shownIds(*table), expectedIds(*table, source));
}

} // namespace

namespace {

// A source whose section footers are made anew at every reload, as pages make theirs.
class FreshFooters : public RowsSource {
public:
    qreal heightForFooter(TableView *, int) override { return 40; }
    QWidget *viewForFooter(TableView *, int) override {
        // A new label each time, numbered by made, so a footer from an earlier load is always a
        // different widget.
        auto *footer = new QLabel(QStringLiteral("footer %1").arg(++made));
        footer->setAutoFillBackground(true);
        return footer;
    }
    int made = 0;
};

// A footer or table footer that was replaced leaves the screen at once, not when it is
// deleted later: until then it drew under the new one.
TEST_F(TableViewTest, AReplacedFooterLeavesTheScreenAtOnce) {
    FreshFooters s;
    s.sections = {{QStringLiteral("a"), QStringLiteral("b")}};
    showWith(s);
    // A QPointer turns null when its widget is deleted, which lets the test tell a hidden footer
    // from one already gone.
    QPointer<QWidget> first = table->footerViewForSection(0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->isVisible());
    table->reloadData();
    test::processEvents();
    ASSERT_TRUE(first) << "deleted only by the event loop";
    EXPECT_FALSE(first->isVisible());
    // Section 0 has to hold the newly made label, not the old one merely hidden.
    EXPECT_NE(table->footerViewForSection(0), first.data());

    table->setTableFooterView(new QLabel(QStringLiteral("end")));
    QPointer<QWidget> end = table->tableFooterView();
    table->setTableFooterView(new QLabel(QStringLiteral("new end")));
    // No events are processed after the replacement, so the old view has to be hidden within
    // setTableFooterView() itself.
    ASSERT_TRUE(end);
    EXPECT_FALSE(end->isVisible());
}

} // namespace
