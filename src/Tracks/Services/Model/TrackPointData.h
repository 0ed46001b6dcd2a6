#pragma once

#include "Tracks/Services/Model/BasicPointData.h"

#include <QList>

#include <memory>
#include <optional>

class KorvaTrackInfo;
class KorvaTrackData;
using KorvaTrackInfoPtr = std::shared_ptr<KorvaTrackInfo>;
using KorvaTrackDataPtr = std::shared_ptr<KorvaTrackData>;

// A mark point of a track: a named place, usually with a photo, voice or video attachment.
class TrackPointData : public BasicPointData
{
public:
    static constexpr const char *kArchiveClassName = "TrackPointData";
    static constexpr quint64 kMarkPointType = 5;

    static std::shared_ptr<TrackPointData> pointDataForplaceMarkOfTrack(const KorvaTrackInfoPtr &track);

    std::shared_ptr<TrackPointData> copy() const;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString title() const { return m_name; }
    // The attachment in its archived form (the file record's own keys); absent when none.
    std::optional<QVariantMap> fileInfo() const { return m_fileInfo; }
    void setFileInfo(const std::optional<QVariantMap> &fileInfo) { m_fileInfo = fileInfo; }
    qint64 trackCreaterId() const { return m_trackCreaterId; }
    void setTrackCreaterId(qint64 id) { m_trackCreaterId = id; }
    quint64 pointType() const { return m_pointType; }
    void setPointType(quint64 type) { m_pointType = type; }
    qint32 ringNum() const { return m_ringNum; }
    void setRingNum(qint32 ring) { m_ringNum = ring; }
    qint32 poTag() const { return m_poTag; }
    void setPoTag(qint32 tag) { m_poTag = tag; }
    bool isNavPoint() const { return m_isNavPoint; }
    void setIsNavPoint(bool nav) { m_isNavPoint = nav; }
    // Dropped by the user during a recording; trackCreaterId stays the real creator.
    bool isRecordingMark() const { return m_isRecordingMark; }
    void setIsRecordingMark(bool recording) { m_isRecordingMark = recording; }
    QString address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }

    KorvaTrackInfoPtr trackInfo() const { return m_trackInfo.lock(); }
    void setTrackInfo(const KorvaTrackInfoPtr &track) { m_trackInfo = track; }
    // The owning track's full data, loaded on demand; absent without owner.
    KorvaTrackDataPtr trackData() const;

    // "10" for a mark point, "15" for a mark point of the navigated track, none otherwise.
    QString groupTag() const override;

    QString description() const;

    QVariantMap encode() const override;
    void decode(const QVariantMap &archive) override;
    static std::shared_ptr<TrackPointData> fromArchive(const QVariantMap &archive);

private:
    QString m_name;
    std::optional<QVariantMap> m_fileInfo;
    qint64 m_trackCreaterId = 0;
    quint64 m_pointType = 0;
    qint32 m_ringNum = 0;
    qint32 m_poTag = 0;
    bool m_isNavPoint = false;
    bool m_isRecordingMark = false;
    QString m_address;
    std::weak_ptr<KorvaTrackInfo> m_trackInfo;
};

using TrackPointDataPtr = std::shared_ptr<TrackPointData>;
using TrackPointDataList = QList<TrackPointDataPtr>;
