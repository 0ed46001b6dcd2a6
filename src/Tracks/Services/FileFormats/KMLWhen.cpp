/*
 * Turns the text of a time element into milliseconds since 1970 and back. A cursor takes
 * fixed-width fields from the trimmed text, each field is checked against its range, and a day
 * count gives the final sum. The text is what is stored, so dateTime parses it again on each call
 * and setDateTime replaces it with newly formatted text.
 */
#include "Tracks/Services/FileFormats/KMLWhen.h"

#include "Tracks/Services/FileFormats/KmlText.h"

#include <QTimeZone>

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // The year is made to start in March, which puts the leap day last. 2000-03-01 gives era 5 and
    // doe 0, so 5 * 146097 - 719468 = 11017 days.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

struct Cursor
{
    QStringView s;
    qsizetype i = 0;

    bool atEnd() const { return i >= s.size(); }
    bool take(char16_t c)
    {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // Exactly n digits.
    bool digits(int n, int &out)
    {
        // The position and out change only after all n digits have passed, so a failed read leaves
        // both as they were.
        if (i + n > s.size())
            return false;
        int v = 0;
        for (int k = 0; k < n; ++k) {
            const char16_t c = s[i + k].unicode();
            if (c < u'0' || c > u'9')
                return false;
            v = v * 10 + (c - u'0');
        }
        i += n;
        out = v;
        return true;
    }
};

} // namespace

std::optional<qint64> KMLWhen::msecsFromText(QStringView text)
{
    text = text.trimmed();
    Cursor c{text};
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, millis = 0;
    if (!c.digits(4, year))
        return std::nullopt;
    // Missing month and day stay 1 and the time stays 0: "2024-05" means midnight UTC on 1 May
    // 2024.
    if (!c.atEnd()) {
        if (!c.take(u'-') || !c.digits(2, month))
            return std::nullopt;
        if (!c.atEnd() && (!c.take(u'-') || !c.digits(2, day)))
            return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    qint64 offsetSeconds = 0;
    if (!c.atEnd()) {
        if (!c.take(u'T') || !c.digits(2, hour) || !c.take(u':') || !c.digits(2, minute) || !c.take(u':')
            || !c.digits(2, second))
            return std::nullopt;
        // Second 60 is let through for leap seconds; the sum below carries it into the next
        // minute.
        if (hour > 23 || minute > 59 || second > 60)
            return std::nullopt;
        if (c.take(u'.')) {
            // Any number of fraction digits; the first three are the milliseconds.
            int digitsRead = 0;
            while (!c.atEnd() && c.s[c.i].isDigit()) {
                if (digitsRead < 3)
                    millis = millis * 10 + (c.s[c.i].unicode() - u'0');
                ++digitsRead;
                ++c.i;
            }
            if (digitsRead == 0)
                return std::nullopt;
            // Pads a short fraction to thousandths: ".5" is read as 5 and becomes 500.
            for (; digitsRead < 3; ++digitsRead)
                millis *= 10;
        }
        if (c.take(u'Z')) {
            // UTC
        } else if (!c.atEnd() && (c.s[c.i] == u'+' || c.s[c.i] == u'-')) {
            const bool negative = c.s[c.i] == u'-';
            ++c.i;
            int oh = 0, om = 0;
            if (!c.digits(2, oh))
                return std::nullopt;
            // The result is ignored because the colon is optional.
            c.take(u':');
            if (!c.digits(2, om) || oh > 14 || om > 59)
                return std::nullopt;
            offsetSeconds = (negative ? -1 : 1) * (qint64(oh) * 3600 + om * 60);
        } else {
            return std::nullopt;
        }
        if (!c.atEnd())
            return std::nullopt;
    }
    // Local time minus its offset is UTC: 08:00:00+08:00 subtracts 28800 seconds and gives
    // 00:00:00Z.
    const qint64 seconds = daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + qint64(hour) * 3600
                           + qint64(minute) * 60 + second - offsetSeconds;
    return seconds * 1000 + millis;
}

std::optional<QDateTime> KMLWhen::dateTime() const
{
    const std::optional<qint64> msecs = msecsFromText(m_text);
    if (!msecs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*msecs, Qt::UTC);
}

void KMLWhen::setDateTime(const QDateTime &date)
{
    m_text = KmlText::dateTimeText(date);
}
