#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// The outing records archive a text or a time only when it has one, so a record read back
// tells "none" from "empty".
inline void putArchiveText(QVariantMap &archive, const QString &key, const QString &text)
{
    if (!text.isNull())
        archive.insert(key, text);
}

inline void putArchiveTime(QVariantMap &archive, const QString &key, const QDateTime &time)
{
    if (time.isValid())
        archive.insert(key, time);
}
