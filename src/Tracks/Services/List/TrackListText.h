#pragma once

#include "Platform/Foundation/Localization.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A localised text of the string table with its printf-style fields ("%d", "%@", "%lu",
// "%ld", "%zd") filled in order.
inline QString trackListText(const QString &key, const QStringList &values = {})
{
    static const QRegularExpression field(QStringLiteral("%(?:@|d|lu|ld|zd)"));
    QString text = KRLocalizedString(key);
    QString out;
    qsizetype from = 0;
    int next = 0;
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += text.mid(from, match.capturedStart() - from);
        out += next < values.size() ? values.at(next) : match.captured();
        ++next;
        from = match.capturedEnd();
    }
    out += text.mid(from);
    return out;
}
