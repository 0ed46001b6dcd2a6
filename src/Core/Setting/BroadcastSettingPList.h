#pragma once

#include <QList>
#include <optional>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// One option list among the resources (":/plist/<name>.json", an array of {"title", "value"}),
// read on first use, and the lookups the choice screens and menus make on it. Lookups scan
// from the first item, so a repeated value always answers its first item.
class BroadcastSettingPList
{
public:
    explicit BroadcastSettingPList(const QString &fileName) : m_plistName(fileName) {}

    QString plistName() const { return m_plistName; }
    const QVariantList &originalItems();
    const QStringList &titles();

    quint64 indexOfValue(quint64 value);  // 0 when no item has it
    QString titleForValue(quint64 value); // the first title for a value not in the list
    qint64 valueAtIndex(quint64 index);   // 0 beyond the end
    static QString valueStringOfValues(const QVariantList &values);
    QString titleStringOfValues(const QVariantList &values);
    QSet<quint64> indexSetOfValues(const QVariantList &values);

private:
    QString m_plistName;
    bool m_loaded = false;
    QVariantList m_originalItems;
    std::optional<QStringList> m_titles;
};
