/*
 * Declares the value type for one item of a leader command, with factories for each source it can
 * come from and the matching writers for the socket and the archive. The fields are public and
 * unchecked, so keeping type and ids consistent falls to the factories or to whoever sets them.
 */
#pragma once

#include "Messaging/Services/Socket/DataComposeProtocol.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class KorvaneIMPackageData;

// One item of a leader command: a published track (1), interest point (2) or point given by
// its coordinates (3), valid until endTime (milliseconds since 1970).
class TeamLeaderCommandData : public DataComposeProtocol
{
public:
    TeamLeaderCommandData() = default;
    static TeamLeaderCommandData initWithDict(const QVariantMap &dictionary);
    static TeamLeaderCommandData initByExtractingDataFromData(KorvaneIMPackageData &data);
    static TeamLeaderCommandData initWithTrackId(qint64 trackId, const QDateTime &expireDate);
    static TeamLeaderCommandData initWithInterestPointId(qint64 pointId, const QDateTime &expireDate);
    static TeamLeaderCommandData initWithPointId(qint64 pointId, float lng, float lat, const QString &name,
                                                 const QDateTime &expireDate);
    static TeamLeaderCommandData initWithCoder(const QVariantMap &archive);

    QByteArray makeData() const override;
    QVariantMap encodeWithCoder() const;
    // Looser than operator==: expiry, size, position and name play no part, so a renewed item
    // still matches its earlier self.
    bool isSameWithAnother(const TeamLeaderCommandData &other) const;
    QString description() const;

    static QVariantList archiveList(const QList<TeamLeaderCommandData> &items);
    static QList<TeamLeaderCommandData> listFromArchive(const QVariant &archive);

    qint64 dataId = 0;
    quint64 type = 0;
    qint64 endTime = 0;
    qint32 size = 0;
    // Identifies a point given by coordinates, whose dataId stays 0.
    qint64 tempId = 0;
    float lng = 0;
    float lat = 0;
    QString name;

    // Full equality, with the floats compared exactly; a changed endTime alone makes two items
    // differ.
    friend bool operator==(const TeamLeaderCommandData &a, const TeamLeaderCommandData &b)
    {
        return a.dataId == b.dataId && a.type == b.type && a.endTime == b.endTime && a.size == b.size
               && a.tempId == b.tempId && a.lng == b.lng && a.lat == b.lat && a.name == b.name;
    }
};
