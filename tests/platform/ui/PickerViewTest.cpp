/*
 * Turns the wheels of a picker by code, drag, click, mouse wheel and keys, and checks the row each
 * one settles on and what the delegate hears. One object serves as both data source and delegate:
 * it supplies the columns and records the rows reported, the components asked for their row counts
 * and the views made. Tests fill it before show() connects it to the picker, or change it later
 * and reload. After a gesture, time must pass the settling period before a wheel's position is
 * compared, while the chosen row can be read sooner.
 */
#include "AppTest.h"
#include "TableTestSupport.h"

#include "platform/ui/PickerView.h"

#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using ui::PickerView;

namespace {

using Choice = std::pair<int, int>; // row, component

// Columns of titles, with what the picker reported back.
class Columns : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    std::vector<QStringList> columns;
    std::vector<Choice> chosen;
    std::vector<int> rowsAsked; // components whose rows were asked, in order
    // When false, viewForRow() returns null and the picker is left with the titles.
    bool giveViews = false;
    int viewsMade = 0;
    // Zero leaves width and height to the picker; the drag cases then count on rows 32 high.
    qreal width = 0;
    qreal height = 0;

    // numbered("省", 3) gives 省0, 省1, 省2, so a title tells its row.
    static QStringList numbered(const QString &prefix, int n) {
        QStringList titles;
        for (int i = 0; i < n; ++i)
            titles << prefix + QString::number(i);
        return titles;
    }

    int numberOfComponents(PickerView *) override { return int(columns.size()); }
    int numberOfRowsInComponent(PickerView *, int component) override {
        rowsAsked.push_back(component);
        return int(columns.at(component).size());
    }
    QString titleForRow(PickerView *, int row, int component) override { return columns.at(component).at(row); }
    QWidget *viewForRow(PickerView *, int row, int component, QWidget *reusing) override {
        if (!giveViews)
            return nullptr;
        // The cast gives null both when nothing is offered for reuse and when the widget is no
        // label, so one branch makes the new view in either case.
        auto *label = qobject_cast<QLabel *>(reusing);
        if (!label) {
            label = new QLabel;
            // Counts only labels really created, which is how a test can tell reuse from new
            // views.
            ++viewsMade;
        }
        label->setText(columns.at(component).at(row));
        return label;
    }
    qreal rowHeightForComponent(PickerView *, int) override { return height; }
    qreal widthForComponent(PickerView *, int) override { return width; }
    void didSelectRow(PickerView *, int row, int component) override { chosen.emplace_back(row, component); }
};

class PickerViewTest : public test::AppTest {
protected:
    void SetUp() override {
        test::AppTest::SetUp();
        source.columns = {Columns::numbered(QStringLiteral("省"), 30), Columns::numbered(QStringLiteral("市"), 10)};
        picker = std::make_unique<PickerView>();
        picker->resize(320, 216);
    }
    void TearDown() override {
        // The picker goes before the base tears down what widgets depend on.
        picker.reset();
        test::AppTest::TearDown();
    }
    void show() {
        // Connected here and not in SetUp(), so a test can still change columns and sizes before
        // the picker first asks.
        picker->setDataSource(&source);
        picker->setDelegate(&source);
        picker->show();
        test::processEvents();
    }
    // The row's centre, where a click brings it to the band.
    QPoint centerOf(int row, int component) const { return picker->rectForRow(row, component).center().toPoint(); }
    // True when the row is chosen and its centre lies exactly on the middle line, 108 for a height
    // of 216. A wheel still turning passes the first check but not the second.
    bool settledOn(int row, int component) const {
        return picker->selectedRowInComponent(component) == row &&
               picker->rectForRow(row, component).center().y() == picker->height() / 2.0;
    }

    // Declared before the picker, so it is destroyed after it; the picker points to it as its data
    // source and delegate.
    Columns source;
    std::unique_ptr<PickerView> picker;
};

TEST_F(PickerViewTest, ChoosingInCodeTurnsTheWheelAndTellsNoOne) {
    show();
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    picker->selectRow(5, 0);
    EXPECT_TRUE(settledOn(5, 0));
    // The column has 10 rows, so 99 becomes 9. The choice counts at once, while the wheel still
    // turns.
    picker->selectRow(99, 1, true);
    EXPECT_EQ(picker->selectedRowInComponent(1), 9);
    // One frame beyond the settling time, so that the last step of the animation has surely been
    // drawn.
    advance(PickerView::kSettleMs + ui::Animation::kFrameMs);
    EXPECT_TRUE(settledOn(9, 1));
    // There is no component 7: the call changes nothing, and its selected row reads as -1.
    picker->selectRow(1, 7);
    EXPECT_EQ(picker->selectedRowInComponent(7), -1);
    EXPECT_TRUE(source.chosen.empty());
}

// A user's gesture on the wheels, and what the picker reports.
struct GestureCase {
    const char *name;
    std::function<void(PickerView &)> gesture;
    // The expected calls in order, each as row and then component.
    std::vector<Choice> reported;
    // The rows on which the two wheels come to rest, including the wheel the gesture did not
    // touch.
    int row0;
    int row1;
};

class PickerGestureTest : public PickerViewTest, public ::testing::WithParamInterface<GestureCase> {};

void key(PickerView &p, Qt::Key k) {
    QTest::keyClick(&p, k);
}

TEST_P(PickerGestureTest, WheelSettlesOnARowAndTheDelegateHearsOfAChange) {
    const GestureCase &c = GetParam();
    show();
    picker->setFocus();
    c.gesture(*picker);
    advance(PickerView::kSettleMs + ui::Animation::kFrameMs);
    EXPECT_EQ(source.chosen, c.reported);
    EXPECT_TRUE(settledOn(c.row0, 0)) << picker->selectedRowInComponent(0);
    EXPECT_TRUE(settledOn(c.row1, 1)) << picker->selectedRowInComponent(1);
}

INSTANTIATE_TEST_SUITE_P(
    Input, PickerGestureTest,
    ::testing::Values(GestureCase{"DragUpThreeRows",
                                  [](PickerView &p) {
                                      // Moves up by 3 * 32 + 5 = 101 pixels. The 5 left over are
                                      // less than half a row, so the wheel falls back to row 3.
                                      tabletest::drag(&p, QPoint(60, 180), QPoint(60, 180 - 3 * 32 - 5));
                                  },
                                  {{3, 0}},
                                  3,
                                  0},
                      GestureCase{"DragFarPastTheEndStopsAtTheLastRow",
                                  [](PickerView &p) { tabletest::drag(&p, QPoint(250, 200), QPoint(250, -2000)); },
                                  {{9, 1}},
                                  0,
                                  9},
                      GestureCase{"DragThatEndsWhereItBeganTellsNothing",
                                  [](PickerView &p) {
                                      // Choosing in code reports nothing, so the list starts with
                                      // the first drag: 40 pixels down is a little over one row,
                                      // from 4 to 3, and the second drag goes back to 4.
                                      p.selectRow(4, 0);
                                      tabletest::drag(&p, QPoint(60, 100), QPoint(60, 100 + 40));
                                      tabletest::drag(&p, QPoint(60, 100), QPoint(60, 100 - 40));
                                  },
                                  {{3, 0}, {4, 0}},
                                  4,
                                  0},
                      GestureCase{"ClickOnARowBringsItToTheBand",
                                  [](PickerView &p) { tabletest::tap(&p, p.rectForRow(2, 1).center().toPoint()); },
                                  {{2, 1}},
                                  0,
                                  2},
                      GestureCase{"ClickOnTheChosenRowTellsNothing",
                                  [](PickerView &p) { tabletest::tap(&p, p.rectForRow(0, 0).center().toPoint()); },
                                  {},
                                  0,
                                  0},
                      GestureCase{"MouseWheelTurnsOneRowPerNotch",
                                  [](PickerView &p) {
                                      // A notch is 120, so -240 turns two rows forward and is
                                      // reported once, as row 2; the +120 then goes back to row 1.
                                      tabletest::wheel(&p, -240, QPoint(60, 100));
                                      tabletest::wheel(&p, 120, QPoint(60, 100));
                                  },
                                  {{2, 0}, {1, 0}},
                                  1,
                                  0},
                      GestureCase{"KeysMoveTheFocusedWheel",
                                  [](PickerView &p) {
                                      // Down gives row 1 and End the last of 30 rows, 29. Right
                                      // reports nothing, as it only moves the focus to the second
                                      // wheel, where PageDown goes to row 5 and Home back to 0.
                                      key(p, Qt::Key_Down);
                                      key(p, Qt::Key_End);
                                      key(p, Qt::Key_Right);
                                      key(p, Qt::Key_PageDown);
                                      key(p, Qt::Key_Home);
                                  },
                                  {{1, 0}, {29, 0}, {5, 1}, {0, 1}},
                                  29,
                                  0},
                      GestureCase{"UpOnTheFirstRowTellsNothing", [](PickerView &p) { key(p, Qt::Key_Up); }, {}, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PickerViewTest, ClickFocusesTheWheelForTheKeys) {
    show();
    // Row 0 is already chosen, so this click moves the focus and reports nothing; the one report
    // below comes from the key.
    tabletest::tap(picker.get(), centerOf(0, 1));
    EXPECT_EQ(picker->focusedComponent(), 1);
    EXPECT_TRUE(picker->hasFocus());
    QTest::keyClick(picker.get(), Qt::Key_Down);
    EXPECT_EQ(source.chosen, (std::vector<Choice>{{1, 1}}));
}

TEST_F(PickerViewTest, ReloadingOneComponentAsksOnlyItAndKeepsTheNearestRow) {
    show();
    picker->selectRow(5, 0);
    picker->selectRow(7, 1);
    source.columns[1] = Columns::numbered(QStringLiteral("区"), 3);
    // Forgets the questions asked so far, so the list shows what the reload alone asks.
    source.rowsAsked.clear();
    picker->reloadComponent(1);
    EXPECT_EQ(source.rowsAsked, std::vector<int>{1});
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 3);
    // Row 7 no longer exists among 3 rows, so the nearest one, the last, is chosen. The other
    // wheel keeps row 5.
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    EXPECT_EQ(picker->selectedRowInComponent(0), 5);
    source.columns[1].clear();
    picker->reloadComponent(1);
    EXPECT_EQ(picker->selectedRowInComponent(1), -1);
    // A click on the emptied wheel has no row to choose and must report nothing.
    tabletest::tap(picker.get(), QPoint(250, 150));
    EXPECT_TRUE(source.chosen.empty());
}

TEST_F(PickerViewTest, RowViewsExistOnlyNearTheBandAndAreReused) {
    source.columns = {Columns::numbered(QStringLiteral("地区"), 1000)};
    source.giveViews = true;
    source.height = 40;
    show();
    // Jumps of 37 rows are far longer than the visible part, so each one replaces all the rows on
    // screen and would pile up new views if old ones were not reused.
    for (int row = 0; row < 1000; row += 37)
        picker->selectRow(row, 0);
    picker->selectRow(500, 0);
    // 216 / 40 is 5 in whole numbers, plus 3 makes 8. With 8 more as slack, at most 16 labels may
    // exist for 1000 rows.
    const int shown = 216 / 40 + 3;
    EXPECT_LE(picker->findChildren<QLabel *>().size(), shown + 8);
    EXPECT_LE(source.viewsMade, shown + 8);
    auto *view = qobject_cast<QLabel *>(picker->viewForRow(500, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text(), "地区500");
    // The view has to fill its row's rectangle exactly, in the picker's coordinates.
    EXPECT_EQ(QRectF(view->mapTo(picker.get(), QPoint(0, 0)), QSizeF(view->size())), picker->rectForRow(500, 0));
    EXPECT_EQ(picker->viewForRow(0, 0), nullptr);
}

TEST_F(PickerViewTest, GivenWidthsSitTogetherInTheMiddle) {
    source.width = 100;
    source.height = 40;
    show();
    // Two columns of 100 with a gap of 4 take 204, so the first starts at (320 - 204) / 2 = 58 and
    // the second at 58 + 100 + 4 = 162. The chosen row is centred at 108 - 20 = 88, and the next
    // one starts 40 lower, at 128.
    EXPECT_EQ(picker->rectForRow(0, 0), QRectF(58, 88, 100, 40));
    EXPECT_EQ(picker->rectForRow(1, 1), QRectF(162, 128, 100, 40));
    EXPECT_EQ(picker->rowSizeForComponent(1), QSizeF(100, 40));
}

} // namespace
