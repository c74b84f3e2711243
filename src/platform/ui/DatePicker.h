#pragma once

#include "platform/ui/Control.h"

#include <QDateTime>

#include <memory>

namespace ui {

class PickerView;

// A date on wheels: year, month and day ("2016年", "3月", "8日"), or the day
// ("今天", "3月8日 周二"), the hour and the minute. The date stays within the minimum
// and maximum (a wheel turned past them springs back; rows beyond them are grey).
// The value-changed actions run when the user changes the date, never for setDate().
class DatePicker : public Control {
    Q_OBJECT
public:
    enum class Mode { Date, DateAndTime };

    explicit DatePicker(QWidget *parent = nullptr);
    ~DatePicker() override;

    void setDatePickerMode(Mode mode);
    Mode datePickerMode() const { return m_mode; }

    // Starts at the clock's current time. An invalid date means now.
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime &date, bool animated = false);

    // Invalid: no limit (the wheels then run from 1900 to 2100). A maximum before
    // the minimum is ignored.
    void setMinimumDate(const QDateTime &date);
    QDateTime minimumDate() const { return m_minimum; }
    void setMaximumDate(const QDateTime &date);
    QDateTime maximumDate() const { return m_maximum; }

    // The wheels, for the keyboard's focus and for tests.
    PickerView *pickerView() const { return m_picker; }

    QSize sizeHint() const override { return QSize(320, 216); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Wheels;

    QDateTime lowest() const;
    QDateTime highest() const;
    QDateTime clamped(const QDateTime &date) const;
    // Turns the wheels to m_date.
    void showDate(bool animated);
    // Date mode: as many days as the month on the wheels has.
    void fitDayWheel();
    // The date the wheels show now (a day beyond the month's end is its last day).
    QDateTime dateOnWheels() const;
    void wheelTurned(int component);

    Mode m_mode = Mode::Date;
    QDateTime m_date;
    QDateTime m_minimum;
    QDateTime m_maximum;
    PickerView *m_picker = nullptr;
    std::unique_ptr<Wheels> m_wheels;
};

} // namespace ui
