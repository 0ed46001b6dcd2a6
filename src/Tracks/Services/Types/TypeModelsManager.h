#pragma once

#include "Tracks/Services/Types/NSTypeModel.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariantList>

// Type lists of the application's resources ("TrackConfig", "InterestConfig"), loaded once
// by name and looked up by type number.
class TypeModelsManager
{
public:
    static TypeModelsManager &shareTypeModelsManager();
    static void resetInstance();

    // The entries in resource order; absent for a missing or empty resource (read again next time).
    NSTypeModelListPtr modelsForPlistName(const QString &plistName);
    QString imageNameWithType(quint64 type, const QString &plistName);
    QString titleWithType(quint64 type, const QString &plistName);
    // -1 (NSNotFound) when no entry has the number.
    qsizetype indexWithType(quint64 type, const QString &plistName);
    NSTypeModelPtr typeModelWithType(quint64 type, const QString &plistName);
    void removeListForPlistName(const QString &plistName);

    // The array of dictionaries of a resource property list; empty when missing or unreadable.
    static QVariantList plistArray(const QString &plistName);

private:
    QMutex m_mutex;
    QHash<QString, NSTypeModelListPtr> m_typeModelsDictionary;
};

// The combined chooser of track and sport types: "sport-track-less" without its "more"
// placeholder, followed by "sport-track-more".
class TrackAndSportTypeManager
{
public:
    static TrackAndSportTypeManager &shareTrackAndSportTypeManager();
    static void resetInstance();

    static QVariantList joinedItems(const QVariantList &less, const QVariantList &more);

    QVariantList items() const { return m_items; }
    QVariantMap dictionaryByTypeId(qint64 typeId, qint64 type) const;
    QString titleByTypeId(qint64 typeId, qint64 type) const;
    QString imageNameByTypeId(qint64 typeId, qint64 type) const;

    TrackAndSportTypeManager();

private:
    QVariantList m_items;
};
