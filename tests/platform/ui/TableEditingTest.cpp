/*
 * Drives a 30-row table through edit mode, swipe buttons and deletion with synthesized mouse
 * input, then compares what the table reports, what its cells draw and what the data source
 * recorded. The fixture attaches a RowsSource as both data source and delegate before showing the
 * table, so taps and deletes come back as entries in its vectors. canEditRow() says yes only where
 * source.editable does, and that starts out empty, which means for no row. One parameterized test
 * repeats the same deletion for several ways of uncovering the button.
 */
#include "AppTest.h"
#include "TableTestSupport.h"

#include "platform/ui/TableView.h"

#include <QPushButton>

using namespace tabletest;
using ui::IndexPath;
using ui::TableView;

namespace {

class TableEditingTest : public test::AppTest {
protected:
    void SetUp() override {
        test::AppTest::SetUp();
        source = RowsSource::numbered(30);
        table = std::make_unique<TableView>();
        table->resize(320, 568);
        source.attach(*table);
        table->show();
        test::processEvents();
    }
    void TearDown() override {
        table.reset();
        test::AppTest::TearDown();
    }
    // The middle of a row in table coordinates: row 4 gives y = 198. This holds only for 44-point
    // rows with the list at offset 0 and nothing above the first row.
    QPoint rowPoint(int row, int x = 160) const { return QPoint(x, row * 44 + 22); }
    // A hidden button with the same title is passed over; nullptr means that none is showing.
    QPushButton *swipeButton(const QString &title) const {
        for (QPushButton *b : table->findChildren<QPushButton *>(QStringLiteral("swipeActionButton")))
            if (b->isVisible() && b->text() == title)
                return b;
        return nullptr;
    }

    RowsSource source;
    std::unique_ptr<TableView> table;
};

TEST_F(TableEditingTest, MultiSelectEditingTogglesRowsAndForgetsThemOnLeaving) {
    table->setAllowsMultipleSelectionDuringEditing(true);
    table->setEditing(true);
    for (ui::TableViewCell *cell : table->visibleCells())
        EXPECT_EQ(cell->editingControl(), ui::TableViewCell::EditingControl::SelectionMark);

    for (const int row : {1, 0, 4, 0})
        tap(table.get(), rowPoint(row));
    // Row 0 is tapped twice, so it is in both records, and only rows 1 and 4 stay selected.
    EXPECT_EQ(source.selected, (std::vector<IndexPath>{IndexPath(0, 1), IndexPath(0, 0), IndexPath(0, 4)}));
    EXPECT_EQ(source.deselected, (std::vector<IndexPath>{IndexPath(0, 0)}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (QList<IndexPath>{IndexPath(0, 1), IndexPath(0, 4)}));
    EXPECT_TRUE(table->cellForRow(IndexPath(0, 4))->isSelected());

    // Scrolled away and back, the selection is still drawn on the new cells.
    table->setContentOffset(QPointF(0, 800));
    // Rows 0 to 4 end at y = 220, so the jump to 800 took all of them off screen.
    table->setContentOffset(QPointF(0, 0));
    EXPECT_TRUE(table->cellForRow(IndexPath(0, 1))->isSelected());
    EXPECT_FALSE(table->cellForRow(IndexPath(0, 0))->isSelected());

    table->setEditing(false);
    EXPECT_TRUE(table->indexPathsForSelectedRows().isEmpty());
    for (ui::TableViewCell *cell : table->visibleCells()) {
        EXPECT_FALSE(cell->isEditing());
        EXPECT_FALSE(cell->isSelected());
    }
}

// Ways to uncover a row's "删除" button.
struct Reveal {
    const char *name;
    // Has to leave the given row open; the test asserts this before it looks for the button.
    std::function<void(TableEditingTest &, TableView &, int row)> reveal;
    friend void PrintTo(const Reveal &c, std::ostream *os) { *os << c.name; }
};

class TableSwipeTest : public TableEditingTest, public ::testing::WithParamInterface<Reveal> {};

TEST_P(TableSwipeTest, DeleteButtonCommitsTheRowItWasShownFor) {
    source.editable = [](const IndexPath &) { return true; };
    const int row = 3;
    GetParam().reveal(*this, *table, row);
    ASSERT_EQ(table->swipeActionsRow(), IndexPath(0, row));
    QPushButton *remove = swipeButton(QStringLiteral("删除"));
    ASSERT_NE(remove, nullptr);

    remove->click();
    test::processEvents();
    // RowsSource::commitDelete() records the path, removes the id and then calls deleteRows(), so
    // the record, the source and the cells are checked in turn.
    EXPECT_EQ(source.deleteCommits, (std::vector<IndexPath>{IndexPath(0, row)}));
    EXPECT_EQ(source.sections[0].indexOf("r3"), -1);
    EXPECT_EQ(shownIds(*table), expectedIds(*table, source));
    EXPECT_FALSE(table->swipeActionsRow().has_value());
    // The row that was below has moved up into this place and must not inherit the slide of the
    // deleted one.
    EXPECT_EQ(table->cellForRow(IndexPath(0, row))->x(), 0);
}

INSTANTIATE_TEST_SUITE_P(Reveals, TableSwipeTest,
                         ::testing::Values(Reveal{"LeftDrag",
                                                  [](TableEditingTest &, TableView &t, int row) {
                                                      // 180 points to the left with 2 points of vertical
                                                      // drift.
                                                      drag(&t, QPoint(280, row * 44 + 22), QPoint(100, row * 44 + 24));
                                                  }},
                                           Reveal{"Call", [](TableEditingTest &, TableView &t,
                                                             int row) { t.showSwipeActions(IndexPath(0, row)); }},
                                           Reveal{"DeleteMarkWhileEditing",
                                                  [](TableEditingTest &, TableView &t, int row) {
                                                      t.setEditing(true);
                                                      ui::TableViewCell *cell = t.cellForRow(IndexPath(0, row));
                                                      auto *mark =
                                                          cell->findChild<QWidget *>(QStringLiteral("deleteMarkView"));
                                                      // A fatal assertion leaves only this lambda. The
                                                      // test body runs on and stops at its own check of
                                                      // swipeActionsRow().
                                                      ASSERT_NE(mark, nullptr);
                                                      tap(&t, centerOf(mark, &t));
                                                  }}),
                         [](const ::testing::TestParamInfo<Reveal> &info) { return std::string(info.param.name); });

TEST_F(TableEditingTest, RowsThatCannotBeEditedOfferNoButtonsAndStillSelect) {
    // Even rows can be edited: row 3 cannot, rows 2 and 6 can.
    source.editable = [](const IndexPath &p) { return p.row % 2 == 0; };
    drag(table.get(), QPoint(280, 3 * 44 + 22), QPoint(100, 3 * 44 + 24));
    EXPECT_FALSE(table->swipeActionsRow().has_value());
    EXPECT_EQ(table->cellForRow(IndexPath(0, 3))->x(), 0);

    // A short drag snaps back; a tap elsewhere closes an open row without selecting.
    drag(table.get(), QPoint(280, 2 * 44 + 22), QPoint(250, 2 * 44 + 22));
    // 30 points were not enough, against the 180 that open a row in the LeftDrag case.
    EXPECT_FALSE(table->swipeActionsRow().has_value());
    table->showSwipeActions(IndexPath(0, 2));
    ASSERT_TRUE(table->swipeActionsRow().has_value());
    tap(table.get(), rowPoint(6));
    EXPECT_FALSE(table->swipeActionsRow().has_value());
    EXPECT_TRUE(source.selected.empty());
    // The same point now selects, so closing the open row is what used up the first tap.
    tap(table.get(), rowPoint(6));
    EXPECT_EQ(source.selected, (std::vector<IndexPath>{IndexPath(0, 6)}));
}

// A delegate with buttons of its own.
class TwoActions : public RowsSource {
public:
    std::vector<std::pair<QString, IndexPath>> ran;
    // The handlers capture this and append to ran in the object that built them, so the record
    // tells which button ran and for which row.
    QList<ui::TableViewRowAction> trailingSwipeActions(TableView *, const IndexPath &) override {
        return {ui::TableViewRowAction{QStringLiteral("置顶"), QColor(Qt::gray),
                                       [this](const IndexPath &p) { ran.emplace_back("置顶", p); }},
                ui::TableViewRowAction{QStringLiteral("删除"), QColor(Qt::red),
                                       [this](const IndexPath &p) { ran.emplace_back("删除", p); }}};
    }
};

TEST_F(TableEditingTest, OwnSwipeActionsRunTheirHandlerForTheirRow) {
    TwoActions actions;
    // The same 30 rows under a new source and delegate; reloadData() then fetches the cells from
    // it.
    actions.sections = source.sections;
    actions.attach(*table);
    table->reloadData();
    // editable is empty here, so canEditRow() returns false for row 7. The delegate's own actions
    // are expected to show all the same.
    table->showSwipeActions(IndexPath(0, 7));
    QPushButton *pin = swipeButton(QStringLiteral("置顶"));
    ASSERT_NE(pin, nullptr);
    // The row slides left by exactly the width of its buttons.
    EXPECT_EQ(-table->cellForRow(IndexPath(0, 7))->x(), pin->width() + swipeButton(QStringLiteral("删除"))->width());
    tap(pin, pin->rect().center());
    test::processEvents();
    ASSERT_EQ(actions.ran.size(), 1u);
    EXPECT_EQ(actions.ran[0], std::make_pair(QStringLiteral("置顶"), IndexPath(0, 7)));

    // Scrolling puts an open row back.
    table->showSwipeActions(IndexPath(0, 2));
    wheel(table.get(), -120);
    EXPECT_FALSE(table->swipeActionsRow().has_value());
}

} // namespace
