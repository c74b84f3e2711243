/*
 * Turns the wheels of a date picker by keys and by dragging, and checks the date it holds, the
 * titles and grey rows it shows and the changes it tells. The fixture makes a fresh picker under a
 * test clock and records the date at each value change, so a test can tell a turn by the user from
 * a date set in code. Titles and colours are asked from the wheels' delegate. A turn must be given
 * its settling time before the date is read.
 */
#include "AppTest.h"
#include "TableTestSupport.h"

#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"

#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using ui::DatePicker;
using ui::PickerView;

namespace {

// The time defaults to 9:00, so cases about whole days can leave it out.
QDateTime at(int y, int m, int d, int h = 9, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

class DatePickerTest : public test::AppTest {
protected:
    void SetUp() override {
        test::AppTest::SetUp();
        // Made after the base set-up, because a new picker starts at the clock's time.
        picker = std::make_unique<DatePicker>();
        picker->addAction([this] { changes.push_back(picker->date()); }, ui::Control::Event::ValueChanged);
        picker->show();
        test::processEvents();
    }
    void TearDown() override {
        // The picker goes before the base is torn down, so it doesn't outlive what the base set
        // up.
        picker.reset();
        test::AppTest::TearDown();
    }
    PickerView *wheels() const { return picker->pickerView(); }
    QString title(int row, int component) const { return wheels()->delegate()->titleForRow(wheels(), row, component); }
    QString shownTitle(int component) const { return title(wheels()->selectedRowInComponent(component), component); }
    // A valid colour marks a row as out of reach; an invalid one leaves the wheel's normal colour.
    bool grey(int row, int component) const {
        return wheels()->delegate()->titleColorForRow(wheels(), row, component).isValid();
    }
    // Keys on the wheels: focus the component first, then press.
    void press(int component, Qt::Key key) {
        wheels()->setFocus();
        // One of the two loops walks the focus to the wheel, the other does nothing. The component
        // has to exist, or the focus would never reach it.
        while (wheels()->focusedComponent() > component)
            QTest::keyClick(wheels(), Qt::Key_Left);
        while (wheels()->focusedComponent() < component)
            QTest::keyClick(wheels(), Qt::Key_Right);
        QTest::keyClick(wheels(), key);
        // The date follows once the wheel has come to rest; the extra frame gets past the end of
        // the settling.
        advance(PickerView::kSettleMs + ui::Animation::kFrameMs);
    }

    std::unique_ptr<DatePicker> picker;
    // The dates in the order they were told; it stays empty while dates are set only from code.
    std::vector<QDateTime> changes;
};

TEST_F(DatePickerTest, StartsAtTheClocksTimeWithYearMonthAndDayWheels) {
    EXPECT_EQ(picker->date(), clock().currentDateTime());
    EXPECT_EQ(wheels()->numberOfComponents(), 3);
    EXPECT_EQ(shownTitle(0), "2026年");
    EXPECT_EQ(shownTitle(1), "1月");
    EXPECT_EQ(shownTitle(2), "1日");
    // Both end years are on the wheel, which makes 201 rows.
    EXPECT_EQ(wheels()->numberOfRowsInComponent(0), 2100 - 1900 + 1);
}

TEST_F(DatePickerTest, SetDateTurnsTheWheelsAndRunsNoAction) {
    picker->setDate(at(2016, 2, 10, 8, 30));
    EXPECT_EQ(picker->date(), at(2016, 2, 10, 8, 30));
    EXPECT_EQ(shownTitle(0), "2016年");
    EXPECT_EQ(shownTitle(1), "2月");
    EXPECT_EQ(shownTitle(2), "10日");
    // 2016 is a leap year, so the day wheel has been refilled for its February.
    EXPECT_EQ(wheels()->numberOfRowsInComponent(2), 29);
    picker->setDate(at(1800, 1, 1)); // before the wheels: kept within them
    EXPECT_EQ(picker->date().date(), QDate(1900, 1, 1));
    EXPECT_TRUE(changes.empty());
}

// A turn of one wheel by the user, from a start date within limits.
struct TurnCase {
    const char *name;
    QDateTime start;
    // An invalid date, written {} in the cases, means no limit on that side.
    QDateTime minimum;
    QDateTime maximum;
    int component;
    Qt::Key key;
    QDateTime expected;
    bool changed;
};

class DatePickerTurnTest : public DatePickerTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(DatePickerTurnTest, DateFollowsTheWheelWithinItsLimits) {
    const TurnCase &c = GetParam();
    // Limits go in before the start date, so the start is set with them already in force.
    picker->setMinimumDate(c.minimum);
    picker->setMaximumDate(c.maximum);
    picker->setDate(c.start);
    press(c.component, c.key);
    EXPECT_EQ(picker->date(), c.expected);
    // One turn is told at most once, and with the corrected date, not with the one the wheel
    // passed through.
    EXPECT_EQ(changes, c.changed ? std::vector<QDateTime>{c.expected} : std::vector<QDateTime>{});
    // The wheels show the date, also where one sprang back.
    EXPECT_EQ(shownTitle(0), QStringLiteral("%1年").arg(c.expected.date().year()));
    EXPECT_EQ(shownTitle(1), QStringLiteral("%1月").arg(c.expected.date().month()));
    EXPECT_EQ(shownTitle(2), QStringLiteral("%1日").arg(c.expected.date().day()));
    EXPECT_EQ(wheels()->numberOfRowsInComponent(2), c.expected.date().daysInMonth());
}

// A day the new month lacks becomes its last day: 31 January turns to 29 February in 2016. Beyond
// a limit the date becomes the limit, with its time of day: 10 April is past 15 March 18:00, so
// that moment is taken.
INSTANTIATE_TEST_SUITE_P(
    Turns, DatePickerTurnTest,
    ::testing::Values(
        TurnCase{
            "NextDayKeepsTheTimeOfDay", at(2016, 1, 30, 14, 5), {}, {}, 2, Qt::Key_Down, at(2016, 1, 31, 14, 5), true},
        TurnCase{
            "JanuaryThirtyFirstToFebruaryOfALeapYear", at(2016, 1, 31), {}, {}, 1, Qt::Key_Down, at(2016, 2, 29), true},
        TurnCase{"LeapDayToTheYearAfter", at(2016, 2, 29), {}, {}, 0, Qt::Key_Down, at(2017, 2, 28), true},
        TurnCase{"PastTheMaximumSpringsBackToIt",
                 at(2016, 3, 10),
                 {},
                 at(2016, 3, 15, 18, 0),
                 1,
                 Qt::Key_Down,
                 at(2016, 3, 15, 18, 0),
                 true},
        TurnCase{"BeforeTheMinimumWhileOnItChangesNothing",
                 at(2016, 3, 10, 9, 0),
                 at(2016, 3, 10, 9, 0),
                 {},
                 2,
                 Qt::Key_Up,
                 at(2016, 3, 10, 9, 0),
                 false},
        TurnCase{
            "TheYearsEndAtTheMaximum", at(2016, 3, 10), {}, at(2016, 12, 31), 0, Qt::Key_Down, at(2016, 3, 10), false}),
    [](const auto &info) { return std::string(info.param.name); });

// Months and days beyond the limit stay on their wheels in grey, so row 1 is still February and
// row 8 the 9th. The year wheel drops such rows and starts at 2016.
TEST_F(DatePickerTest, RowsBeyondTheLimitsAreGrey) {
    picker->setMinimumDate(at(2016, 3, 10));
    picker->setDate(at(2016, 3, 20));
    EXPECT_TRUE(grey(1, 1));  // February 2016
    EXPECT_FALSE(grey(2, 1)); // March
    EXPECT_TRUE(grey(8, 2));  // the 9th
    EXPECT_FALSE(grey(9, 2)); // the 10th
    EXPECT_FALSE(grey(0, 0)); // 2016, the first year on the wheel
}

TEST_F(DatePickerTest, DragOnTheYearWheelChangesTheYearOnce) {
    picker->setDate(at(2016, 5, 5));
    const QRectF years = wheels()->rectForComponent(0);
    // Dragging up by 64 points moves two rows of 32, from 2016 to 2018; passing 2017 isn't told.
    tabletest::drag(wheels(), QPoint(int(years.center().x()), 180), QPoint(int(years.center().x()), 180 - 2 * 32));
    advance(PickerView::kSettleMs + ui::Animation::kFrameMs);
    EXPECT_EQ(changes, (std::vector<QDateTime>{at(2018, 5, 5)}));
}

TEST_F(DatePickerTest, DateAndTimeShowsTheDayTheHourAndTheMinute) {
    picker->setDatePickerMode(DatePicker::Mode::DateAndTime);
    picker->setMinimumDate(at(2025, 12, 31, 0, 0));
    picker->setMaximumDate(at(2026, 1, 2, 12, 30));
    // 31 December to 2 January makes three rows, one for each day within the limits.
    EXPECT_EQ(wheels()->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(title(0, 0), "12月31日 周三");
    // No date was set, so the wheels still show the clock's time, 9:00 on 1 January 2026, and its
    // day is shown by a word instead of a date.
    EXPECT_EQ(shownTitle(0), "今天");
    EXPECT_EQ(shownTitle(1), "09");
    EXPECT_EQ(shownTitle(2), "00");
    EXPECT_GT(wheels()->rectForComponent(0).width(), wheels()->rectForComponent(1).width());

    press(1, Qt::Key_Down);
    // End goes to the last row, minute 59; the hour and the day stay as they are.
    press(2, Qt::Key_End);
    press(0, Qt::Key_Down);
    EXPECT_EQ(changes, (std::vector<QDateTime>{at(2026, 1, 1, 10, 0), at(2026, 1, 1, 10, 59), at(2026, 1, 2, 10, 59)}));
    press(1, Qt::Key_End); // 23:59 on the last day is past the maximum
    EXPECT_EQ(picker->date(), at(2026, 1, 2, 12, 30));
    EXPECT_EQ(shownTitle(1), "12");
    EXPECT_EQ(shownTitle(2), "30");
    // 13:00 on that day lies past the maximum of 12:30.
    EXPECT_TRUE(grey(13, 1));
}

} // namespace
