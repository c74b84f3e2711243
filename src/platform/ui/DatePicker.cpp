/*
 * Lets the user choose a date on three wheels of a PickerView and keeps it between a lowest and a
 * highest moment. The setters clamp m_date, reload the wheels where their rows change meaning, and
 * turn them to it with showDate(). A wheel turned by the user goes the other way: didSelectRow()
 * calls wheelTurned(), which reads dateOnWheels(), clamps the result, stores it and calls
 * showDate() again. The nested Wheels object keeps no date of its own; it answers the picker from
 * the owner's mode and limits and from the rows selected at that moment.
 */
#include "platform/ui/DatePicker.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/PickerView.h"

#include <QLocale>

#include <algorithm>

namespace ui {

namespace {

QDateTime earliest() {
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

QDateTime latest() {
    return QDateTime(QDate(2100, 12, 31), QTime(23, 59, 59));
}

const QColor kBeyondLimits(0xb0, 0xb0, 0xb0);

// Wheels of each mode.
enum DateWheel { kYear = 0, kMonth = 1, kDay = 2 };
enum DateAndTimeWheel { kDate = 0, kHour = 1, kMinute = 2 };

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// The picker's data source and delegate, reading the date picker's state.
class DatePicker::Wheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    explicit Wheels(DatePicker *owner) : d(owner) {}

    int numberOfComponents(PickerView *) override { return 3; }

    // The limits decide how many years, or days in DateAndTime mode, there are; months, hours and
    // minutes keep their full range and are greyed instead. From March 8 to March 10 daysTo()
    // gives 2, so the wheel has 3 rows.
    int numberOfRowsInComponent(PickerView *picker, int component) override {
        const QDate low = d->lowest().date();
        const QDate high = d->highest().date();
        if (d->m_mode == Mode::DateAndTime)
            return component == kDate ? int(low.daysTo(high)) + 1 : component == kHour ? 24 : 60;
        switch (component) {
        case kYear:
            return high.year() - low.year() + 1;
        case kMonth:
            return 12;
        default:
            // Reads the rows selected now, not m_date, which still holds the old date while
            // wheelTurned() fits the day wheel.
            return QDate(low.year() + picker->selectedRowInComponent(kYear), picker->selectedRowInComponent(kMonth) + 1,
                         1)
                .daysInMonth();
        }
    }

    QString titleForRow(PickerView *, int row, int component) override {
        if (d->m_mode == Mode::DateAndTime) {
            if (component != kDate)
                return twoDigits(row);
            const QDate day = d->lowest().date().addDays(row);
            if (day == platform::Clock::current().currentDateTime().date())
                return QStringLiteral("今天");
            return QLocale(QLocale::Chinese, QLocale::China).toString(day, QStringLiteral("M月d日 ddd"));
        }
        switch (component) {
        case kYear:
            return QStringLiteral("%1年").arg(d->lowest().date().year() + row);
        case kMonth:
            return QStringLiteral("%1月").arg(row + 1);
        default:
            return QStringLiteral("%1日").arg(row + 1);
        }
    }

    // Grey when every moment the row stands for lies beyond the limits.
    QColor titleColorForRow(PickerView *picker, int row, int component) override {
        const auto [first, last] = span(picker, row, component);
        // One allowed moment keeps a row normal: with a minimum of 14:30 on the chosen day, hour
        // 14 ends at 14:59:59 and stays, while hour 13 ends at 13:59:59 and turns grey.
        return last < d->lowest() || first > d->highest() ? kBeyondLimits : QColor();
    }

    qreal widthForComponent(PickerView *picker, int component) override {
        // The day with its weekday needs about half the width.
        return d->m_mode == Mode::DateAndTime && component == kDate ? picker->width() / 2.0 : 0;
    }

    // The row is not passed on, because wheelTurned() reads all three wheels afresh.
    void didSelectRow(PickerView *, int, int component) override { d->wheelTurned(component); }

private:
    // The first and last moment a row stands for, given the rows chosen to its left.
    std::pair<QDateTime, QDateTime> span(PickerView *picker, int row, int component) const {
        const QDateTime low = d->lowest();
        if (d->m_mode == Mode::DateAndTime) {
            const QDate day = low.date().addDays(component == kDate ? row : picker->selectedRowInComponent(kDate));
            const int hour = component == kHour ? row : picker->selectedRowInComponent(kHour);
            if (component == kDate)
                return {QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59))};
            if (component == kHour)
                return {QDateTime(day, QTime(hour, 0)), QDateTime(day, QTime(hour, 59, 59))};
            return {QDateTime(day, QTime(hour, row)), QDateTime(day, QTime(hour, row, 59))};
        }
        const int year = low.date().year() + (component == kYear ? row : picker->selectedRowInComponent(kYear));
        if (component == kYear)
            return {QDateTime(QDate(year, 1, 1), QTime(0, 0)), QDateTime(QDate(year, 12, 31), QTime(23, 59, 59))};
        const int month = component == kMonth ? row + 1 : picker->selectedRowInComponent(kMonth) + 1;
        if (component == kMonth) {
            const QDate first(year, month, 1);
            // A month ahead and a day back finds the month's end whatever its length: February 1,
            // March 1, then February 28 or 29.
            return {QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59, 59))};
        }
        const QDate day(year, month, row + 1);
        return {QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59))};
    }

    DatePicker *d;
};

DatePicker::DatePicker(QWidget *parent)
    : Control(parent), m_date(platform::Clock::current().currentDateTime()), m_picker(new PickerView(this)),
      m_wheels(std::make_unique<Wheels>(this)) {
    setObjectName(QStringLiteral("datePicker"));
    setCursor(Qt::ArrowCursor);
    setBackgroundColor(Qt::white);
    setFocusProxy(m_picker);
    m_picker->setObjectName(QStringLiteral("datePickerView"));
    m_picker->setDataSource(m_wheels.get());
    m_picker->setDelegate(m_wheels.get());
    resize(sizeHint());
    showDate(false);
}

// Left to its parent widget, the picker would be deleted only by the base class destructor, which
// runs after m_wheels is gone.
DatePicker::~DatePicker() {
    // The picker goes first: it must not reach the wheels while it is destroyed.
    delete m_picker;
}

QDateTime DatePicker::lowest() const {
    return m_minimum.isValid() ? m_minimum : earliest();
}

// Never earlier than lowest(), which std::clamp() in clamped() requires. A maximum before the
// minimum is passed over here but stays stored, so it counts again once the minimum moves below
// it. With a minimum in 2150 and no maximum, the result is that minimum, which leaves a single
// allowed moment.
QDateTime DatePicker::highest() const {
    if (m_maximum.isValid() && m_maximum >= lowest())
        return m_maximum;
    return std::max(latest(), lowest());
}

QDateTime DatePicker::clamped(const QDateTime &date) const {
    return std::clamp(date, lowest(), highest());
}

void DatePicker::setDatePickerMode(Mode mode) {
    if (mode == m_mode)
        return;
    // Stored before the reload, because Wheels reads the mode to answer the picker.
    m_mode = mode;
    m_picker->reloadAllComponents();
    showDate(false);
}

void DatePicker::setDate(const QDateTime &date, bool animated) {
    m_date = clamped(date.isValid() ? date : platform::Clock::current().currentDateTime());
    showDate(animated);
}

// May move m_date without sending ValueChanged. Rows count from the lowest date, so they are
// selected again even when m_date stays: the year 2016 is row 116 from 1900 but row 6 from a
// minimum in 2010.
void DatePicker::setMinimumDate(const QDateTime &date) {
    m_minimum = date;
    m_date = clamped(m_date);
    m_picker->reloadAllComponents();
    showDate(false);
}

void DatePicker::setMaximumDate(const QDateTime &date) {
    m_maximum = date;
    m_date = clamped(m_date);
    m_picker->reloadAllComponents();
    showDate(false);
}

void DatePicker::showDate(bool animated) {
    const QDate low = lowest().date();
    const QDate day = m_date.date();
    if (m_mode == Mode::DateAndTime) {
        m_picker->selectRow(int(low.daysTo(day)), kDate, animated);
        m_picker->selectRow(m_date.time().hour(), kHour, animated);
        m_picker->selectRow(m_date.time().minute(), kMinute, animated);
        return;
    }
    m_picker->selectRow(day.year() - low.year(), kYear, animated);
    m_picker->selectRow(day.month() - 1, kMonth, animated);
    // The length of the day wheel follows from the year and month rows, so it is fitted after
    // those and before the day is selected. Going from February to March 31 needs row 30, which a
    // wheel of February's length lacks.
    fitDayWheel();
    m_picker->selectRow(day.day() - 1, kDay, animated);
}

void DatePicker::fitDayWheel() {
    const QDate first(lowest().date().year() + m_picker->selectedRowInComponent(kYear),
                      m_picker->selectedRowInComponent(kMonth) + 1, 1);
    // Going from July to August, both with 31 days, leaves the day wheel as it is.
    if (m_picker->numberOfRowsInComponent(kDay) != first.daysInMonth())
        m_picker->reloadComponent(kDay);
}

QDateTime DatePicker::dateOnWheels() const {
    const QDate low = lowest().date();
    if (m_mode == Mode::DateAndTime) {
        const QDate day = low.addDays(m_picker->selectedRowInComponent(kDate));
        return QDateTime(day,
                         QTime(m_picker->selectedRowInComponent(kHour), m_picker->selectedRowInComponent(kMinute)));
    }
    const QDate first(low.year() + m_picker->selectedRowInComponent(kYear),
                      m_picker->selectedRowInComponent(kMonth) + 1, 1);
    // Row 30 left over from a longer month gives min(31, 28) = 28 in a February of 28 days, so the
    // QDate built below is valid.
    const int day = std::min(m_picker->selectedRowInComponent(kDay) + 1, first.daysInMonth());
    // The time of day stays what it was.
    return QDateTime(QDate(first.year(), first.month(), day), m_date.time());
}

void DatePicker::wheelTurned(int component) {
    if (m_mode == Mode::Date && component != kDay)
        fitDayWheel();
    const QDateTime chosen = clamped(dateOnWheels());
    const bool changed = chosen != m_date;
    m_date = chosen;
    // Wheels turned beyond the limits spring back.
    showDate(true);
    // Runs last, so an action that reads date() gets the clamped value. A turn past a limit that
    // ends on the old date sends nothing.
    if (changed)
        sendActions(Event::ValueChanged);
}

void DatePicker::resizeEvent(QResizeEvent *event) {
    Control::resizeEvent(event);
    m_picker->setGeometry(rect());
}

} // namespace ui
