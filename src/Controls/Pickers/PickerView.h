#pragma once

#include "Controls/Pickers/Pickerv.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;

// Two or three endless wheels of whole numbers side by side: a duration in hours and minutes
// (style 0), a calendar date (style 1) or a time of day (style 2). It does not show itself;
// the caller puts it into a container and reads the picked numbers when the user confirms.
//
// The day wheel offers the days of the picked month and year only, and a day past the end of
// a shorter month is brought back to its last day, so the date read is always a real one.
class PickerView : public QWidget, public PickervDelegate
{
    Q_OBJECT
public:
    enum Style : int { Duration = 0, Date = 1, TimeOfDay = 2 };
    static constexpr int kFirstYear = 1997;

    PickerView(const QRectF &frame, int style, QWidget *parent = nullptr);
    ~PickerView() override;

    int pickViewStyle() const { return m_style; }
    // One list of value texts per wheel, left to right.
    QList<QStringList> componentsArray() const { return m_componentsArray; }

    Pickerv *hourPick() const { return m_hourPick; }
    Pickerv *minPick() const { return m_minPick; }
    Pickerv *yearPick() const { return m_yearPick; }
    Pickerv *monthPick() const { return m_monthPick; }
    Pickerv *dayPick() const { return m_dayPick; }
    Pickerv *hourP() const { return m_hourP; }
    Pickerv *minP() const { return m_minP; }
    QLabel *rowLab1() const { return m_rowLab1; }
    QLabel *rowLab2() const { return m_rowLab2; }
    QLabel *rowLab3() const { return m_rowLab3; }

    // The results. Writing them does not move the wheels; a date written is kept a real one.
    qint64 usedHour() const { return m_usedHour; }
    void setUsedHour(qint64 value) { m_usedHour = value; }
    qint64 usedMin() const { return m_usedMin; }
    void setUsedMin(qint64 value) { m_usedMin = value; }
    qint64 year() const { return m_year; }
    void setYear(qint64 value);
    qint64 month() const { return m_month; }
    void setMonth(qint64 value);
    qint64 day() const { return m_day; }
    void setDay(qint64 value);
    qint64 hour() const { return m_hour; }
    void setHour(qint64 value) { m_hour = value; }
    qint64 min() const { return m_min; }
    void setMin(qint64 value) { m_min = value; }

    // The current calendar year of today.
    static int getYear();
    // The days of month in year (1 to 12); 31 for a month out of range.
    static int daysInMonth(qint64 year, qint64 month);

    // PickervDelegate: a column's pick goes into its own field; other columns are ignored.
    void LeftSelectNumber(Pickerv *picker, const QString &number) override;

private:
    void initViews();
    void getComponentsArray();
    void creatLab();
    Pickerv *addWheel(double x, const QStringList &values, int row);
    QLabel *addLabel(double x, const QString &text);
    // Brings the day wheel's list and the day into the picked month.
    void fitDays();

    int m_style = Duration;
    QList<QStringList> m_componentsArray;
    Pickerv *m_hourPick = nullptr;
    Pickerv *m_minPick = nullptr;
    Pickerv *m_yearPick = nullptr;
    Pickerv *m_monthPick = nullptr;
    Pickerv *m_dayPick = nullptr;
    Pickerv *m_hourP = nullptr;
    Pickerv *m_minP = nullptr;
    QLabel *m_rowLab1 = nullptr;
    QLabel *m_rowLab2 = nullptr;
    QLabel *m_rowLab3 = nullptr;
    qint64 m_usedHour = 0;
    qint64 m_usedMin = 30;
    qint64 m_year = 0;
    qint64 m_month = 0;
    qint64 m_day = 0;
    qint64 m_hour = 0;
    qint64 m_min = 0;
};
