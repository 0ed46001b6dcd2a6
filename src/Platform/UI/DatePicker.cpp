#include "Platform/UI/DatePicker.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Application.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Without limits the calendar wheels span these years (and always the current value's).
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;
constexpr double kMaxCountDown = 23 * 3600 + 59 * 60;

QString dayInRangeTitle(const QLocale &locale, const QDate &day)
{
    // Chinese writes the month before the day and the weekday last: "5月1日 周三".
    if (locale.language() == QLocale::Chinese)
        return locale.toString(day, QStringLiteral("M月d日 ddd"));
    return locale.toString(day, QStringLiteral("ddd d MMM"));
}
} // namespace

DatePicker::DatePicker(QWidget *parent)
    : QWidget(parent)
    , m_picker(new PickerView(this))
{
    resize(sizeHint());
    const QDateTime now = Clock::now();
    m_date = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC);
    m_picker->setDataSource(this);
    m_picker->setDelegate(this);
    m_picker->setGeometry(rect());
    syncWheels(false);
}

DatePicker::~DatePicker()
{
    m_picker->setDataSource(nullptr);
    m_picker->setDelegate(nullptr);
}

void DatePicker::resizeEvent(QResizeEvent *)
{
    m_picker->setGeometry(rect());
}

void DatePicker::setDatePickerMode(Mode mode)
{
    m_mode = mode;
    m_date = normalized(m_date);
    syncWheels(false);
}

void DatePicker::setDate(const QDateTime &date, bool animated)
{
    if (!date.isValid())
        return;
    m_date = normalized(date.toUTC());
    syncWheels(animated);
}

void DatePicker::setMinimumDate(const QDateTime &date)
{
    m_minimum = date.isValid() ? date.toUTC() : QDateTime();
    m_date = normalized(m_date);
    syncWheels(false);
}

void DatePicker::setMaximumDate(const QDateTime &date)
{
    m_maximum = date.isValid() ? date.toUTC() : QDateTime();
    m_date = normalized(m_date);
    syncWheels(false);
}

void DatePicker::setMinuteInterval(int minutes)
{
    if (minutes < 1 || minutes > 30 || 60 % minutes != 0)
        return;
    m_interval = minutes;
    m_date = normalized(m_date);
    m_countDown = normalizedCountDown(m_countDown);
    syncWheels(false);
}

void DatePicker::setCountDownDuration(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    m_countDown = normalizedCountDown(seconds);
    syncWheels(false);
}

void DatePicker::setTimeZone(const QTimeZone &zone)
{
    if (!zone.isValid())
        return;
    m_zone = zone;
    syncWheels(false);
}

double DatePicker::normalizedCountDown(double seconds) const
{
    const double step = m_interval * 60.0;
    const double whole = std::floor(std::clamp(seconds, 0.0, kMaxCountDown) / step) * step;
    return std::max(step, whole);
}

QDateTime DatePicker::clamped(const QDateTime &date) const
{
    QDateTime out = date;
    if (m_maximum.isValid() && out > m_maximum)
        out = m_maximum;
    if (m_minimum.isValid() && out < m_minimum)
        out = m_minimum;
    return out;
}

QDateTime DatePicker::normalized(const QDateTime &date) const
{
    QDateTime out = clamped(date);
    if (!hasTime())
        return out;
    // Whole minutes on the interval, in the shown time zone (a zone may be off by half an
    // hour): the nearer step that stays within the limits.
    const QDateTime shown = out.toTimeZone(m_zone);
    const QTime time = shown.time();
    const int minute = time.minute() - time.minute() % m_interval;
    const QDateTime below = QDateTime(shown.date(), QTime(time.hour(), minute), m_zone).toUTC();
    const QDateTime above = below.addSecs(m_interval * 60);
    const auto inRange = [this](const QDateTime &d) {
        return (!m_minimum.isValid() || d >= m_minimum) && (!m_maximum.isValid() || d <= m_maximum);
    };
    const bool nearerAbove = below.secsTo(out) * 2 >= m_interval * 60;
    if (nearerAbove && inRange(above))
        return above;
    if (inRange(below))
        return below;
    if (inRange(above))
        return above;
    // The limits lie closer together than one interval.
    return out;
}

QList<DatePicker::Wheel> DatePicker::wheels() const
{
    switch (m_mode) {
    case Mode::Time:
        return {Wheel::Hour, Wheel::Minute};
    case Mode::Date:
        return {Wheel::Year, Wheel::Month, Wheel::Day};
    case Mode::DateAndTime:
        return {Wheel::DayInRange, Wheel::Hour, Wheel::Minute};
    case Mode::CountDownTimer:
        return {Wheel::CountHours, Wheel::CountMinutes};
    }
    return {};
}

int DatePicker::firstYear() const
{
    const int year = m_minimum.isValid() ? m_minimum.toTimeZone(m_zone).date().year() : kFirstYear;
    return std::min(year, local().date().year());
}

int DatePicker::lastYear() const
{
    const int year = m_maximum.isValid() ? m_maximum.toTimeZone(m_zone).date().year() : kLastYear;
    return std::max(year, local().date().year());
}

QDate DatePicker::firstDay() const
{
    const QDate day = m_minimum.isValid() ? m_minimum.toTimeZone(m_zone).date() : QDate(kFirstYear, 1, 1);
    return std::min(day, local().date());
}

QDate DatePicker::lastDay() const
{
    const QDate day = m_maximum.isValid() ? m_maximum.toTimeZone(m_zone).date() : QDate(kLastYear, 12, 31);
    return std::max(day, local().date());
}

int DatePicker::rowCount(Wheel wheel) const
{
    switch (wheel) {
    case Wheel::Year:
        return lastYear() - firstYear() + 1;
    case Wheel::Month:
        return 12;
    case Wheel::Day:
        return local().date().daysInMonth();
    case Wheel::DayInRange:
        return int(firstDay().daysTo(lastDay())) + 1;
    case Wheel::Hour:
    case Wheel::CountHours:
        return 24;
    case Wheel::Minute:
    case Wheel::CountMinutes:
        return 60 / m_interval;
    }
    return 0;
}

int DatePicker::rowOf(Wheel wheel) const
{
    const QDateTime shown = local();
    const int countMinutes = int(m_countDown / 60);
    switch (wheel) {
    case Wheel::Year:
        return shown.date().year() - firstYear();
    case Wheel::Month:
        return shown.date().month() - 1;
    case Wheel::Day:
        return shown.date().day() - 1;
    case Wheel::DayInRange:
        return int(firstDay().daysTo(shown.date()));
    case Wheel::Hour:
        return shown.time().hour();
    case Wheel::Minute:
        return shown.time().minute() / m_interval;
    case Wheel::CountHours:
        return countMinutes / 60;
    case Wheel::CountMinutes:
        return (countMinutes % 60) / m_interval;
    }
    return 0;
}

int DatePicker::numberOfComponentsInPickerView(PickerView *)
{
    return int(wheels().size());
}

int DatePicker::numberOfRowsInComponent(PickerView *, int component)
{
    const auto list = wheels();
    return component >= 0 && component < list.size() ? rowCount(list[component]) : 0;
}

double DatePicker::widthForComponent(PickerView *, int component)
{
    const auto list = wheels();
    if (component < 0 || component >= list.size())
        return -1;
    // The day of a date-and-time picker takes the room its text needs; the rest share.
    if (list[component] == Wheel::DayInRange)
        return std::max(0.0, width() * 0.5);
    if (m_mode == Mode::DateAndTime)
        return std::max(0.0, width() * 0.25);
    return -1;
}

QString DatePicker::titleForRow(PickerView *, int row, int component)
{
    const auto list = wheels();
    if (component < 0 || component >= list.size())
        return {};
    const QLocale locale = Application::sharedApplication().locale();
    const bool chinese = locale.language() == QLocale::Chinese;
    switch (list[component]) {
    case Wheel::Year:
        return QString::number(firstYear() + row);
    case Wheel::Month:
        return locale.standaloneMonthName(row + 1, QLocale::ShortFormat);
    case Wheel::Day:
        return QString::number(row + 1);
    case Wheel::DayInRange:
        return dayInRangeTitle(locale, firstDay().addDays(row));
    case Wheel::Hour:
        return QString::number(row);
    case Wheel::Minute:
        return QStringLiteral("%1").arg(row * m_interval, 2, 10, QLatin1Char('0'));
    case Wheel::CountHours:
        return (chinese ? QStringLiteral("%1 小时") : QStringLiteral("%1 h")).arg(row);
    case Wheel::CountMinutes:
        return (chinese ? QStringLiteral("%1 分钟") : QStringLiteral("%1 min")).arg(row * m_interval);
    }
    return {};
}

void DatePicker::didSelectRow(PickerView *, int, int)
{
    // The value the wheels now show, put together from every wheel's row.
    const auto list = wheels();
    const QDateTime shown = local();
    QDate day = shown.date();
    QTime time = shown.time();
    int year = day.year();
    int month = day.month();
    int dayOfMonth = day.day();
    int countHours = 0;
    int countMinutes = 0;
    for (int component = 0; component < list.size(); ++component) {
        const int row = std::max(0, m_picker->selectedRowInComponent(component));
        switch (list[component]) {
        case Wheel::Year:
            year = firstYear() + row;
            break;
        case Wheel::Month:
            month = row + 1;
            break;
        case Wheel::Day:
            dayOfMonth = row + 1;
            break;
        case Wheel::DayInRange:
            day = firstDay().addDays(row);
            year = day.year();
            month = day.month();
            dayOfMonth = day.day();
            break;
        case Wheel::Hour:
            time = QTime(row, time.minute());
            break;
        case Wheel::Minute:
            time = QTime(time.hour(), row * m_interval);
            break;
        case Wheel::CountHours:
            countHours = row;
            break;
        case Wheel::CountMinutes:
            countMinutes = row * m_interval;
            break;
        }
    }
    if (m_mode == Mode::CountDownTimer) {
        const double before = m_countDown;
        m_countDown = normalizedCountDown(countHours * 3600.0 + countMinutes * 60.0);
        syncWheels(true);
        if (m_countDown != before)
            emit valueChanged();
        return;
    }
    // The 31st turned to a shorter month is its last day.
    dayOfMonth = std::min(dayOfMonth, QDate(year, month, 1).daysInMonth());
    const QDateTime before = m_date;
    m_date = normalized(QDateTime(QDate(year, month, dayOfMonth), time, m_zone).toUTC());
    syncWheels(true);
    if (m_date != before)
        emit valueChanged();
}

void DatePicker::syncWheels(bool animated)
{
    const auto list = wheels();
    if (m_picker->numberOfComponents() != list.size())
        m_picker->reloadAllComponents();
    for (int component = 0; component < list.size(); ++component) {
        if (m_picker->numberOfRowsInComponent(component) != rowCount(list[component]))
            m_picker->reloadComponent(component);
        m_picker->selectRow(rowOf(list[component]), component, animated);
    }
}

} // namespace platform
