/*
 * Creates, copies and archives the mark points of a track. Encoding and decoding let the base
 * class handle the map first and then treat this class's own fields; the order matters because the
 * class name and speed set here replace what the base left. The owning track is held weakly and is
 * not archived, so a point made by fromArchive has no owner until setTrackInfo is called.
 */
#include "Tracks/Services/Model/TrackPointData.h"

#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackArchive.h"

TrackPointDataPtr TrackPointData::pointDataForplaceMarkOfTrack(const KorvaTrackInfoPtr &track)
{
    auto point = std::make_shared<TrackPointData>();
    point->setPointType(kMarkPointType);
    point->setTrackInfo(track);
    return point;
}

TrackPointDataPtr TrackPointData::copy() const
{
    auto point = std::make_shared<TrackPointData>();
    // The base class copies its own fields; those of this class follow one by one, so a new member
    // needs its own line here. The copy refers to the same owning track.
    point->copyPropertiesFromInstance(*this);
    point->m_name = m_name;
    point->m_fileInfo = m_fileInfo;
    point->m_trackCreaterId = m_trackCreaterId;
    point->m_pointType = m_pointType;
    point->m_ringNum = m_ringNum;
    point->m_poTag = m_poTag;
    point->m_isNavPoint = m_isNavPoint;
    point->m_isRecordingMark = m_isRecordingMark;
    point->m_trackInfo = m_trackInfo;
    return point;
}

KorvaTrackDataPtr TrackPointData::trackData() const
{
    // The locked pointer keeps the owner alive while its data is fetched.
    const KorvaTrackInfoPtr owner = trackInfo();
    return owner ? owner->trackData() : nullptr;
}

QString TrackPointData::groupTag() const
{
    if (m_pointType != kMarkPointType)
        return {};
    return m_isNavPoint ? QStringLiteral("15") : QStringLiteral("10");
}

QString TrackPointData::description() const
{
    return QStringLiteral("<TrackPointData %1> PointNum:%2, Coordinate:{longitude = %3,latitude = %4}, Name:%5")
        .arg(quintptr(this), 0, 16)
        .arg(pointNum())
        .arg(longitude(), 0, 'f', 6)
        .arg(latitude(), 0, 'f', 6)
        .arg(m_name);
}

QVariantMap TrackPointData::encode() const
{
    QVariantMap archive = BasicPointData::encode();
    archive.insert(trackarchive::kClassKey, QString::fromLatin1(kArchiveClassName));
    // A mark point's speed is archived in single precision.
    archive.insert(QStringLiteral("speed"), double(float(speed())));
    // A null name is left out and reads back as null.
    trackarchive::putObject(archive, QStringLiteral("name"), m_name.isNull() ? QVariant() : QVariant(m_name));
    if (m_fileInfo)
        archive.insert(QStringLiteral("fileInfo"), *m_fileInfo);
    archive.insert(QStringLiteral("trackCreaterId"), m_trackCreaterId);
    // Only the low 32 bits of the type are kept, as a signed number.
    archive.insert(QStringLiteral("pointType"), qint32(m_pointType));
    archive.insert(QStringLiteral("ringNum"), m_ringNum);
    archive.insert(QStringLiteral("poTag"), m_poTag);
    archive.insert(QStringLiteral("isNavPoint"), m_isNavPoint);
    archive.insert(QStringLiteral("isRecordingMark"), m_isRecordingMark);
    return archive;
}

void TrackPointData::decode(const QVariantMap &archive)
{
    BasicPointData::decode(archive);
    // The same rounding as in encode, so an archive holding a double-precision speed ends up with
    // the same value: 0.1 becomes about 0.1000000015.
    setSpeed(double(float(speed())));
    m_name = archive.value(QStringLiteral("name")).toString();
    const QVariant file = archive.value(QStringLiteral("fileInfo"));
    // Anything but a map counts as no attachment.
    m_fileInfo = file.typeId() == QMetaType::QVariantMap ? std::optional<QVariantMap>(file.toMap()) : std::nullopt;
    m_trackCreaterId = archive.value(QStringLiteral("trackCreaterId")).toLongLong();
    // Going through quint32 prevents sign extension: a stored -1 reads as 4294967295, not as a
    // full 64-bit pattern of ones.
    m_pointType = quint64(quint32(archive.value(QStringLiteral("pointType")).toInt()));
    m_ringNum = archive.value(QStringLiteral("ringNum")).toInt();
    m_poTag = archive.value(QStringLiteral("poTag")).toInt();
    m_isNavPoint = archive.value(QStringLiteral("isNavPoint")).toBool();
    m_isRecordingMark = archive.value(QStringLiteral("isRecordingMark")).toBool();
    // The address is not in the archive; clearing it keeps a reused object from showing the
    // previous point's address.
    m_address.clear();
}

TrackPointDataPtr TrackPointData::fromArchive(const QVariantMap &archive)
{
    auto point = std::make_shared<TrackPointData>();
    point->decode(archive);
    return point;
}
