#pragma once

#include <QString>
#include <QStringList>

// The names a leader gives a published point.
class PointNaming
{
public:
    static const QStringList &presetNames();
    // The longest start of the text within `maxUnits` UTF-16 units that ends on a grapheme
    // boundary, so an emoji or a letter with its marks is kept whole or left out whole.
    // A limit of 0 or less keeps the text.
    static QString cutToLength(const QString &text, qint64 maxUnits);
    static bool isTooLong(const QString &text, qint64 maxUnits) { return maxUnits > 0 && text.size() > maxUnits; }
    static QString tooLongMessage(qint64 maxUnits);
};
