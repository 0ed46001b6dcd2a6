#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The bare <when> time of a gx:Track point (and of a feature's time). Holds the text as read
// or as formatted; the date is derived from it on demand.
class KMLWhen
{
public:
    static constexpr const char *kElementName = "when";

    KMLWhen() = default;
    explicit KMLWhen(const QString &text) : m_text(text) {}

    QString text() const { return m_text; }
    QString description() const { return m_text; }
    std::optional<QDateTime> dateTime() const;
    // Whole seconds in UTC.
    void setDateTime(const QDateTime &date);

    // The date rules: date-time with "Z", with milliseconds, with a numeric zone offset
    // (±hh:mm or ±hhmm), or a date, year-month or year alone. Milliseconds since 1970.
    static std::optional<qint64> msecsFromText(QStringView text);

private:
    QString m_text;
};
