/*
 * Writes and reads date-times by letter patterns such as "yyyy-MM-dd HH:mm". Both directions start
 * with tokenize, which splits the pattern into letter runs and literals: format turns each run
 * into text through field, while parse moves one position through the text, token by token. The
 * text stands for local time, so format converts to it and parse returns UTC. Names come from the
 * default QLocale. Parsing is strict: a mismatch, a value out of range or leftover text gives
 * nullopt.
 */
#include "Base/Dates/DatePattern.h"

#include <QLocale>

#include <vector>

namespace {

struct Token
{
    QChar letter; // null for a literal
    int count = 0;
    QString literal;
};

// Neighbouring literals are merged into one token. "HH:mm 'o''clock'" becomes H twice, ":", m
// twice and " o'clock".
std::vector<Token> tokenize(const QString &pattern)
{
    std::vector<Token> tokens;
    auto appendLiteral = [&](const QString &text) {
        if (!tokens.empty() && tokens.back().letter.isNull())
            tokens.back().literal += text;
        else
            tokens.push_back({QChar(), 0, text});
    };
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            // Two quotes in a row stand for one quote character, outside a quoted part as well as
            // inside.
            if (i + 1 < n && pattern.at(i + 1) == u'\'') {
                appendLiteral(QStringLiteral("'"));
                i += 2;
                continue;
            }
            QString quoted;
            qsizetype j = i + 1;
            while (j < n) {
                if (pattern.at(j) == u'\'') {
                    if (j + 1 < n && pattern.at(j + 1) == u'\'') {
                        quoted += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                quoted += pattern.at(j++);
            }
            appendLiteral(quoted);
            // Skips the closing quote. If it is missing, j has reached the end, so the rest of the
            // pattern is literal and the loop stops.
            i = j + 1;
            continue;
        }
        // Only ASCII letters form fields, so characters such as 年 can stand in a pattern unquoted.
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            qsizetype j = i;
            while (j < n && pattern.at(j) == c)
                ++j;
            tokens.push_back({c, int(j - i), {}});
            i = j;
            continue;
        }
        appendLiteral(QString(c));
        ++i;
    }
    return tokens;
}

// The width is a minimum: 7 in two digits gives "07", while 123 stays "123".
QString number(qint64 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

bool isChinese(const QLocale &locale)
{
    return locale.language() == QLocale::Chinese;
}

QString eraText(int year, const QLocale &locale)
{
    if (isChinese(locale))
        return year > 0 ? QStringLiteral("公元") : QStringLiteral("公元前");
    return year > 0 ? QStringLiteral("AD") : QStringLiteral("BC");
}

QString offsetText(int seconds)
{
    // The sign is written separately, so the division works on a positive number: -12600 seconds
    // are 210 minutes and give "-0330".
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2%3").arg(seconds < 0 ? u'-' : u'+').arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString field(const Token &t, const QDateTime &local, const QLocale &locale)
{
    const QDate date = local.date();
    const QTime time = local.time();
    switch (t.letter.unicode()) {
    case 'G':
        return eraText(date.year(), locale);
    case 'y':
    case 'u':
        // Two letters keep the last two digits, 2024 as "24"; any other count pads the full year
        // and never shortens it.
        return t.count == 2 ? number(date.year() % 100, 2) : number(date.year(), t.count);
    case 'M':
    case 'L':
        if (t.count >= 4)
            return locale.monthName(date.month(), QLocale::LongFormat);
        if (t.count == 3)
            return locale.monthName(date.month(), QLocale::ShortFormat);
        return number(date.month(), t.count);
    case 'd':
        return number(date.day(), t.count);
    case 'D':
        return number(date.dayOfYear(), t.count);
    case 'E':
    case 'c':
    case 'e':
        return locale.dayName(date.dayOfWeek(), t.count >= 4 ? QLocale::LongFormat : QLocale::ShortFormat);
    case 'a':
        return time.hour() < 12 ? locale.amText() : locale.pmText();
    case 'h':
        // On the 12-hour clock both midnight and noon are 12, and 13 becomes 1.
        return number(time.hour() % 12 == 0 ? 12 : time.hour() % 12, t.count);
    case 'H':
        return number(time.hour(), t.count);
    case 'K':
        return number(time.hour() % 12, t.count);
    case 'k':
        return number(time.hour() == 0 ? 24 : time.hour(), t.count);
    case 'm':
        return number(time.minute(), t.count);
    case 's':
        return number(time.second(), t.count);
    case 'S': {
        // The digits are a decimal fraction, so they are cut or extended on the right: 250 ms
        // gives "2" for S and "2500" for SSSS.
        QString ms = number(time.msec(), 3);
        while (ms.size() < t.count)
            ms += u'0';
        return ms.left(t.count);
    }
    case 'Z':
    case 'x':
    case 'X':
        return offsetText(local.offsetFromUtc());
    case 'z':
        return local.timeZoneAbbreviation();
    default:
        return QString(t.count, t.letter);
    }
}

// Tells parse which fields are read as digits. Three or more letters of M or L mean a month name
// instead.
bool isNumeric(const Token &t)
{
    if (t.letter.isNull())
        return false;
    switch (t.letter.unicode()) {
    case 'M':
    case 'L':
        return t.count <= 2;
    case 'y': case 'u': case 'd': case 'D': case 'h': case 'H': case 'K': case 'k': case 'm': case 's': case 'S':
        return true;
    default:
        return false;
    }
}

// Matches one of the names at pos, longest first, case-insensitively; the index or -1.
int matchName(const QString &text, qsizetype &pos, const QStringList &names)
{
    int best = -1;
    qsizetype bestLength = 0;
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        // Only a strictly longer match replaces the best one, so of two equal names the earlier
        // index wins.
        if (!name.isEmpty() && name.size() > bestLength
            && QStringView(text).mid(pos).startsWith(name, Qt::CaseInsensitive)) {
            best = i;
            bestLength = name.size();
        }
    }
    // The position moves only on a match.
    if (best >= 0)
        pos += bestLength;
    return best;
}

} // namespace

QString DatePattern::format(const QDateTime &instant, const QString &pattern)
{
    if (!instant.isValid())
        return {};
    const QDateTime local = instant.toLocalTime();
    const QLocale locale;
    QString out;
    for (const Token &t : tokenize(pattern))
        out += t.letter.isNull() ? t.literal : field(t, local, locale);
    return out;
}

std::optional<QDateTime> DatePattern::parse(const QString &text, const QString &pattern)
{
    const std::vector<Token> tokens = tokenize(pattern);
    const QLocale locale;
    // Fields missing from the pattern keep these values: "08:30" read with "HH:mm" is 08:30 on 1
    // January 2000, local time.
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;
    int pm = -1;           // -1: no marker seen
    bool twelveHour = false;
    qsizetype pos = 0;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Token &t = tokens[k];
        if (t.letter.isNull()) {
            if (!QStringView(text).mid(pos).startsWith(t.literal))
                return std::nullopt;
            pos += t.literal.size();
            continue;
        }
        const QChar letter = t.letter;
        if (isNumeric(t)) {
            // A field followed straight by another number takes exactly its width.
            const bool fixed = k + 1 < tokens.size() && isNumeric(tokens[k + 1]) && t.count > 1;
            // With "yyyyMMdd" the text 20240305 splits into 2024, 03 and 05. Before a separator
            // the width is only an upper limit, so "d/M" accepts both 5/3 and 15/12.
            const int maxDigits = fixed ? t.count
                                  : (letter == u'y' || letter == u'u') ? std::max(4, t.count)
                                  : letter == u'D' || letter == u'S'   ? std::max(3, t.count)
                                                                       : std::max(2, t.count);
            qsizetype end = pos;
            while (end < text.size() && end - pos < maxDigits && text.at(end).isDigit())
                ++end;
            // A numeric field needs at least one digit, and a fixed one exactly its width.
            if (end == pos || (fixed && end - pos != t.count))
                return std::nullopt;
            const int value = QStringView(text).mid(pos, end - pos).toInt();
            const qsizetype digits = end - pos;
            pos = end;
            switch (letter.unicode()) {
            case 'y':
            case 'u':
                // With yy, "24" means 2024, but four digits such as "1999" are taken as written.
                year = (t.count == 2 && digits <= 2) ? 2000 + value : value;
                break;
            case 'M': case 'L': month = value; break;
            // Month and day are not checked here; the QDate test at the end rejects values such as
            // 31 February.
            case 'd': day = value; break;
            case 'D': break;
            // 12 is stored as 0 so that the later step for PM works: 12 AM stays 0 and 12 PM
            // becomes 12.
            case 'h': hour = value == 12 ? 0 : value; twelveHour = true; if (value < 1 || value > 12) return std::nullopt; break;
            case 'K': hour = value; twelveHour = true; if (value > 11) return std::nullopt; break;
            case 'H': hour = value; if (value > 23) return std::nullopt; break;
            case 'k': hour = value == 24 ? 0 : value; if (value < 1 || value > 24) return std::nullopt; break;
            case 'm': minute = value; if (value > 59) return std::nullopt; break;
            case 's': second = value; if (value > 59) return std::nullopt; break;
            case 'S': {
                // The digits count as a decimal fraction of a second: "5" is 500 ms and "25" is
                // 250 ms.
                double fraction = value;
                for (qsizetype i = 0; i < digits; ++i)
                    fraction /= 10.0;
                msec = int(fraction * 1000.0);
                break;
            }
            }
            continue;
        }
        switch (letter.unicode()) {
        case 'M':
        case 'L': {
            QStringList names;
            for (int m = 1; m <= 12; ++m)
                names << locale.monthName(m, t.count >= 4 ? QLocale::LongFormat : QLocale::ShortFormat);
            const int found = matchName(text, pos, names);
            if (found < 0)
                return std::nullopt;
            month = found + 1;
            break;
        }
        case 'E':
        case 'c':
        case 'e': {
            QStringList names;
            // Long and short weekday names are both accepted. The name is only consumed and is not
            // compared with the date.
            for (int d = 1; d <= 7; ++d)
                names << locale.dayName(d, QLocale::LongFormat) << locale.dayName(d, QLocale::ShortFormat);
            if (matchName(text, pos, names) < 0)
                return std::nullopt;
            break;
        }
        case 'a': {
            // The order matters: even indexes are morning and odd ones afternoon, which found % 2
            // relies on. The English markers are accepted in any locale.
            const int found = matchName(text, pos, {locale.amText(), locale.pmText(), QStringLiteral("AM"), QStringLiteral("PM")});
            if (found < 0)
                return std::nullopt;
            pm = found % 2;
            break;
        }
        case 'G': {
            if (matchName(text, pos, {eraText(1, locale), eraText(-1, locale)}) < 0)
                return std::nullopt;
            break;
        }
        default:
            // Zones and other fields are not read back; the text must still carry the letters
            // the formatter would write for them.
            return std::nullopt;
        }
    }
    // Text left over after the last token makes the whole parse fail.
    if (pos != text.size())
        return std::nullopt;
    // Fields h and K leave at most 11, so the sum stays within 23. Without a marker the hour
    // counts as morning, and a marker beside a 24-hour field changes nothing.
    if (twelveHour && pm == 1)
        hour += 12;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid())
        return std::nullopt;
    return local.toUTC();
}
