#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Date patterns in the notation of Unicode Technical Standard #35 ("yyyy-MM-dd HH:mm",
// "MM月dd日", "h:mm a"), applied in local time with the default locale. Qt's own format
// letters differ ("hh" there is not the 12-hour clock), hence this small interpreter.
class DatePattern
{
public:
    static QString format(const QDateTime &instant, const QString &pattern);
    // The instant (UTC) the text names in local time; nothing when it does not match. Numbers
    // may have fewer digits than the pattern shows ("2024-3-5 0:0:0" reads with
    // "yyyy-MM-dd HH:mm:ss"); fields the pattern lacks default to 2000-01-01 00:00:00.
    static std::optional<QDateTime> parse(const QString &text, const QString &pattern);
};
