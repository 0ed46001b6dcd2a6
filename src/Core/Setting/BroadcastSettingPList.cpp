/*
 * Loads an option list once and translates between its values, positions and titles. Lookups work
 * on the cached items or on the titles derived from them, so the file is read when first needed.
 * One title is built for each kept item, even an empty one, which keeps both lists in step by
 * index.
 */
#include "Core/Setting/BroadcastSettingPList.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSettings)

const QVariantList &BroadcastSettingPList::originalItems()
{
    if (m_loaded)
        return m_originalItems;
    // Set before reading, so a missing or broken file is logged once and the list stays empty
    // instead of being tried again on each call.
    m_loaded = true;
    QFile file(QStringLiteral(":/plist/%1.json").arg(m_plistName));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings).noquote() << "no option list" << m_plistName;
        return m_originalItems;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isArray()) {
        qCWarning(lcSettings).noquote() << "option list" << m_plistName << "is not a list:" << error.errorString();
        return m_originalItems;
    }
    for (const QJsonValue &item : document.array()) {
        // Other elements are dropped, so positions count only the objects kept.
        if (item.isObject())
            m_originalItems.append(item.toObject().toVariantMap());
    }
    return m_originalItems;
}

const QStringList &BroadcastSettingPList::titles()
{
    if (!m_titles) {
        QStringList titles;
        for (const QVariant &item : originalItems())
            titles.append(item.toMap().value(QStringLiteral("title")).toString());
        m_titles = titles;
    }
    return *m_titles;
}

quint64 BroadcastSettingPList::indexOfValue(quint64 value)
{
    const QVariantList &items = originalItems();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The cast lets a negative value match: -1 becomes the same large number on both sides.
        if (quint64(items[i].toMap().value(QStringLiteral("value")).toLongLong()) == value)
            return quint64(i);
    }
    return 0;
}

QString BroadcastSettingPList::titleForValue(quint64 value)
{
    const QStringList &all = titles();
    const quint64 index = indexOfValue(value);
    // Out of range only for an empty list, where even the fallback index 0 is beyond the end.
    return index < quint64(all.size()) ? all[qsizetype(index)] : QString();
}

qint64 BroadcastSettingPList::valueAtIndex(quint64 index)
{
    const QVariantList &items = originalItems();
    if (index >= quint64(items.size()))
        return 0;
    return items[qsizetype(index)].toMap().value(QStringLiteral("value")).toLongLong();
}

QString BroadcastSettingPList::valueStringOfValues(const QVariantList &values)
{
    QStringList parts;
    // Wider values are cut to 32 bits: 4294967297 gives 1.
    for (const QVariant &v : values)
        parts.append(QString::number(qint32(v.toLongLong()))); // "%d" of each value
    return parts.join(QLatin1Char(','));
}

QString BroadcastSettingPList::titleStringOfValues(const QVariantList &values)
{
    QStringList parts;
    for (const QVariant &v : values)
        parts.append(titleForValue(quint64(v.toLongLong())));
    return parts.join(QLatin1Char(','));
}

QSet<quint64> BroadcastSettingPList::indexSetOfValues(const QVariantList &values)
{
    QSet<quint64> indexes;
    // An unknown value adds 0, the same as the first item, and duplicates collapse into one index.
    for (const QVariant &v : values)
        indexes.insert(indexOfValue(quint64(v.toLongLong())));
    return indexes;
}
