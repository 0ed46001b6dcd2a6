#pragma once

#include "Platform/UI/PickerView.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <QWidget>

namespace platform {

// A picker of an instant (time of day, calendar day, or both) or of a countdown length, over
// wheels of a PickerView. The value never leaves the minimum and maximum dates, and in the
// modes with a time its minutes fall on the minute interval; a wheel turned past a limit goes
// back to it. valueChanged is emitted only for the user's changes.
class DatePicker : public QWidget, private PickerViewDataSource, private PickerViewDelegate
{
    Q_OBJECT
public:
    enum class Mode { Time = 0, Date = 1, DateAndTime = 2, CountDownTimer = 3 };

    explicit DatePicker(QWidget *parent = nullptr);
    ~DatePicker() override;

    Mode datePickerMode() const { return m_mode; }
    void setDatePickerMode(Mode mode);

    // UTC; the wheels show it in timeZone. An invalid date is refused.
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime &date, bool animated = false);

    // Invalid: no limit. A minimum later than the maximum wins over it.
    QDateTime minimumDate() const { return m_minimum; }
    void setMinimumDate(const QDateTime &date);
    QDateTime maximumDate() const { return m_maximum; }
    void setMaximumDate(const QDateTime &date);

    // From 1 to 30 and dividing 60; others are refused.
    int minuteInterval() const { return m_interval; }
    void setMinuteInterval(int minutes);

    // In countdown mode: seconds, from one interval up to 23 h 59 min, in whole intervals.
    double countDownDuration() const { return m_countDown; }
    void setCountDownDuration(double seconds);

    QTimeZone timeZone() const { return m_zone; }
    void setTimeZone(const QTimeZone &zone);

    PickerView *pickerView() const { return m_picker; }

    QSize sizeHint() const override { return QSize(320, 216); }

signals:
    void valueChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Wheel { Year, Month, Day, DayInRange, Hour, Minute, CountHours, CountMinutes };

    // PickerViewDataSource, PickerViewDelegate
    int numberOfComponentsInPickerView(PickerView *pickerView) override;
    int numberOfRowsInComponent(PickerView *pickerView, int component) override;
    QString titleForRow(PickerView *pickerView, int row, int component) override;
    void didSelectRow(PickerView *pickerView, int row, int component) override;
    double widthForComponent(PickerView *pickerView, int component) override;

    QList<Wheel> wheels() const;
    int rowCount(Wheel wheel) const;
    int rowOf(Wheel wheel) const;
    QDateTime local() const { return m_date.toTimeZone(m_zone); }
    int firstYear() const;
    int lastYear() const;
    QDate firstDay() const;
    QDate lastDay() const;
    bool hasTime() const { return m_mode == Mode::Time || m_mode == Mode::DateAndTime; }
    QDateTime normalized(const QDateTime &date) const;
    QDateTime clamped(const QDateTime &date) const;
    double normalizedCountDown(double seconds) const;
    void syncWheels(bool animated);

    PickerView *m_picker = nullptr;
    Mode m_mode = Mode::DateAndTime;
    QDateTime m_date;
    QDateTime m_minimum;
    QDateTime m_maximum;
    int m_interval = 1;
    double m_countDown = 0;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
};

} // namespace platform
