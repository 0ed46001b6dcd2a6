/*
 * Builds the wheels and unit labels for one of three styles and keeps the picked numbers in plain
 * fields. The constructor fills the fields from the clock, then initViews makes the value lists,
 * the wheels and the labels, in that order, as each step reads the one before. After that a pick
 * arrives in LeftSelectNumber, which finds the field by the wheel's identity. In the date style a
 * new year or month also goes through fitDays, which keeps the day and its wheel inside the month.
 */
#include "Controls/Pickers/PickerView.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"

#include <QDate>
#include <QLabel>

#include <algorithm>

namespace {

constexpr double kLabelWidth = 60;
constexpr double kLabelHeight = 40;

// Both ends are included and nothing is padded: numbers(0, 12) gives 13 texts from "0" to "12".
// With last below first the list is empty.
QStringList numbers(int first, int last)
{
    QStringList values;
    for (int value = first; value <= last; ++value)
        values.append(QString::number(value));
    return values;
}

} // namespace

PickerView::PickerView(const QRectF &frame, int style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
{
    // The size and the date fields must be set before initViews, which places the wheels by width
    // and height and picks their first rows from the fields. The duration results are not taken
    // from the clock; they keep their initial 0 hours and 30 minutes.
    setGeometry(frame.toRect());
    // Every result starts set, whatever the style: a caller that confirms at once reads them.
    const DateUtility::DateComponents now = DateUtility::getDateComponentsWithDate(platform::Clock::now());
    m_year = now.year;
    m_month = now.month;
    m_day = now.day;
    m_hour = now.hour;
    m_min = now.minute;
    initViews();
}

PickerView::~PickerView() = default;

int PickerView::getYear()
{
    return int(DateUtility::getDateComponentsWithDate(platform::Clock::now()).year);
}

int PickerView::daysInMonth(qint64 year, qint64 month)
{
    // The month is tested first because QDate has no valid date for a month such as 13. The leap
    // rule comes from QDate: February has 29 days in 2024 and 28 in 2023.
    if (month < 1 || month > 12)
        return 31;
    return QDate(int(year), int(month), 1).daysInMonth();
}

// Pulls the day back when the new year is shorter in that month: 29 February 2024 becomes 28
// February after setYear(2023).
void PickerView::setYear(qint64 value)
{
    m_year = value;
    m_day = std::clamp<qint64>(m_day, 1, daysInMonth(m_year, m_month));
}

void PickerView::setMonth(qint64 value)
{
    // The month is clamped first, since the day's limit depends on it: 31 with month 4 becomes 30.
    // To write a whole date, set year and month before the day; setDay(31) while the month is
    // still February stops at 28 or 29, and a later setMonth(3) does not bring 31 back.
    m_month = std::clamp<qint64>(value, 1, 12);
    m_day = std::clamp<qint64>(m_day, 1, daysInMonth(m_year, m_month));
}

void PickerView::setDay(qint64 value)
{
    m_day = std::clamp<qint64>(value, 1, daysInMonth(m_year, m_month));
}

void PickerView::getComponentsArray()
{
    switch (m_style) {
    case Duration:
        m_componentsArray = {numbers(0, 12), numbers(0, 59)};
        break;
    case Date:
        // The year list runs up to the current year and holds at least kFirstYear, even if the
        // clock is set earlier. The day list depends on m_year and m_month, so both must be set by
        // now.
        m_componentsArray = {numbers(kFirstYear, std::max(kFirstYear, getYear())), numbers(1, 12),
                             numbers(1, daysInMonth(m_year, m_month))};
        break;
    case TimeOfDay:
        m_componentsArray = {numbers(0, 23), numbers(0, 59)};
        break;
    default:
        m_componentsArray.clear();
        break;
    }
}

Pickerv *PickerView::addWheel(double x, const QStringList &values, int row)
{
    auto *wheel = new Pickerv(QRectF(x, 0, Pickerv::kComponentWidth, height()), this);
    wheel->setPickerArr(values);
    wheel->setDelegate(this);
    // The row counts from the top of the wheel. The rows passed in lie in the first repetition of
    // the list, where row and value index are the same; the wheel moves to its middle on the first
    // pick by the user.
    wheel->selectRow(row, true);
    return wheel;
}

void PickerView::initViews()
{
    getComponentsArray();
    const double w = width();
    switch (m_style) {
    case Duration:
        // The starting rows 0 and 30 match the initial m_usedHour and m_usedMin, so wheels and
        // results agree before any pick.
        m_hourPick = addWheel(w * 0.125, m_componentsArray[0], 0);
        m_minPick = addWheel(w * 3 / 5, m_componentsArray[1], 30);
        break;
    case Date:
        // Row 0 is kFirstYear, so 2024 starts on row 27. Months and days begin at 1, hence the
        // minus one below.
        m_yearPick = addWheel(5, m_componentsArray[0], int(m_year) - kFirstYear);
        m_monthPick = addWheel(w * 11 / 30, m_componentsArray[1], int(m_month) - 1);
        m_dayPick = addWheel(w * 14 / 20, m_componentsArray[2], int(m_day) - 1);
        break;
    case TimeOfDay:
        m_hourP = addWheel(w / 6, m_componentsArray[0], int(m_hour));
        m_minP = addWheel(2 * w / 3, m_componentsArray[1], int(m_min));
        break;
    default:
        break;
    }
    // Has to follow the wheels, whose right edges give the labels their places.
    creatLab();
    // Two hairlines framing the middle row of a 120-point picker.
    ViewDrawing::drawLineFromPoint(this, QPointF(0, 40), QPointF(w, 40), 1, Qt::lightGray);
    ViewDrawing::drawLineFromPoint(this, QPointF(0, 82), QPointF(w, 82), 1, Qt::lightGray);
}

QLabel *PickerView::addLabel(double x, const QString &text)
{
    auto *label = new QLabel(text, this);
    // Centres the label on the middle row: in a picker 120 high it starts at 40 and is 40 high.
    label->setGeometry(QRectF(x, height() / 2 - 20, kLabelWidth, kLabelHeight).toRect());
    label->show();
    return label;
}

void PickerView::creatLab()
{
    auto rightOf = [](const Pickerv *wheel) { return ViewGeometry::right(wheel); };
    switch (m_style) {
    case Duration:
        m_rowLab1 = addLabel(rightOf(m_hourPick), KRLocalizedString(QStringLiteral("hour")));
        m_rowLab2 = addLabel(rightOf(m_minPick), KRLocalizedString(QStringLiteral("minute")));
        break;
    case Date:
        m_rowLab1 = addLabel(rightOf(m_yearPick) + 10, KRLocalizedString(QStringLiteral("year")));
        m_rowLab2 = addLabel(rightOf(m_monthPick), KRLocalizedString(QStringLiteral("month")));
        m_rowLab3 = addLabel(rightOf(m_dayPick), KRLocalizedString(QStringLiteral("day")));
        break;
    case TimeOfDay:
        // The label is 60 wide, so starting 30 left of the middle and centring its text puts the
        // colon halfway across.
        m_rowLab1 = addLabel(width() / 2 - 30, QStringLiteral(":"));
        m_rowLab1->setAlignment(Qt::AlignCenter);
        break;
    default:
        break;
    }
}

void PickerView::LeftSelectNumber(Pickerv *picker, const QString &number)
{
    const qint64 value = number.toLongLong();
    // Wheels of the other styles are null fields, so a null picker would match the first of them
    // in the chain below.
    if (!picker)
        return;
    if (picker == m_hourPick) {
        m_usedHour = value;
    } else if (picker == m_minPick) {
        m_usedMin = value;
    } else if (picker == m_yearPick) {
        // Written directly and not through setYear, because the day wheel must follow too; fitDays
        // does the clamping and the wheel together.
        m_year = value;
        fitDays();
    } else if (picker == m_monthPick) {
        m_month = value;
        fitDays();
    } else if (picker == m_dayPick) {
        setDay(value);
    } else if (picker == m_hourP) {
        m_hour = value;
    } else if (picker == m_minP) {
        m_min = value;
    }
}

// Called for the year and month wheels, which exist only beside a day wheel. Picking February 2023
// on 31 January gives 28 days: m_day becomes 28, the list shrinks from 31 to 28 texts and the
// wheel goes to index 27.
void PickerView::fitDays()
{
    const int days = daysInMonth(m_year, m_month);
    m_day = std::clamp<qint64>(m_day, 1, days);
    // Day lists always start at 1, so equal length means equal content and the reload can be
    // skipped.
    if (m_dayPick->pickerArr().size() != days) {
        m_componentsArray[2] = numbers(1, days);
        m_dayPick->setPickerArr(m_componentsArray[2]);
    }
    // Needed after a reload because a row shows another value once the length changes: row 8207 is
    // day 24 of 31 but day 4 of 28. It also brings the wheel to a day that setDay changed alone.
    // selectValue does not report back, so this cannot loop.
    m_dayPick->selectValue(int(m_day) - 1, false);
}
