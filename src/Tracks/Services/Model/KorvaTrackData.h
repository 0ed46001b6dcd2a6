#pragma once

#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "Tracks/Services/Model/TrackSegment.h"

#include <QByteArray>
#include <QGeoCoordinate>
#include <QGeoPositionInfo>

#include <memory>
#include <optional>

// One kilometre post as getMilepost writes it: 32 little-endian bytes.
struct TrackMilepost
{
    qint64 kilometre = 0;
    qint64 pointIndex = 0; // within its segment, 1 or more
    double latitude = 0;
    double longitude = 0;

    static constexpr int kSize = 32;
    static TrackMilepost fromBytes(const char *bytes);
    void toBytes(char *bytes) const;
    // Every post of a getMilepost buffer, in order.
    static QList<TrackMilepost> listFromData(const QByteArray &data);
};

// One track in full: its segments, its mark points and its summary.
class KorvaTrackData : public std::enable_shared_from_this<KorvaTrackData>
{
public:
    static constexpr const char *kArchiveClassName = "KorvaTrackData";

    // Without a summary the track gets an empty one; without a list of mark points, an empty list.
    static KorvaTrackDataPtr create(const TrackSegmentList &segments,
                                    const std::optional<TrackPointDataList> &placeMarks,
                                    const KorvaTrackInfoPtr &trackInfo);

    const TrackSegmentList &trackSegments() const { return *m_trackSegments; }
    TrackSegmentListPtr trackSegmentsPtr() const { return m_trackSegments; }
    void setTrackSegments(const TrackSegmentList &segments);
    // Shares the given list (the track store hands out the same list it caches).
    void setTrackSegments(const TrackSegmentListPtr &segments);

    // Absent after every mark point was removed at once.
    std::shared_ptr<const TrackPointDataList> placeMarksPtr() const { return m_placeMarks; }
    TrackPointDataList placeMarks() const { return m_placeMarks ? *m_placeMarks : TrackPointDataList(); }
    void setPlaceMarks(const TrackPointDataList &marks);
    void setPlaceMarks(const std::shared_ptr<TrackPointDataList> &marks);
    std::shared_ptr<TrackPointDataList> mutablePlaceMarksPtr() const { return m_placeMarks; }
    // Numbers new mark points after the highest held one and keeps the list in time order.
    void addPlaceMarks(const TrackPointDataList &marks);
    void removePlaceMarks(const TrackPointDataList &marks);

    const KorvaTrackInfoPtr &trackInfo() const { return m_trackInfo; }

    std::optional<QGeoPositionInfo> firstPoint() const;
    std::optional<QGeoPositionInfo> lastPoint() const;
    TrackPointsSegment trackPointsAtSegments(qint32 segmentIndex) const;
    TrackPointRecord pointAtIndex(quint64 pointIndex, qint32 segmentIndex) const;
    QGeoCoordinate coordinateAtIndex(quint64 pointIndex, qint32 segmentIndex) const;

    // One track of all the points and mark points of the given tracks, in order.
    static KorvaTrackDataPtr splicedTrackDataFromTrackDatas(const QList<KorvaTrackDataPtr> &tracks);

    // False, changing nothing, while a sort is already running.
    bool reSortSegPointsByTime();
    void smoothPointAltitude();
    // Fills the summary's statistics from the points.
    void updateTrackInfoWithDataStatistics();
    // Kilometre posts as consecutive TrackMilepost entries; empty below 1 km.
    QByteArray getMilepost() const;

    QVariantMap encode() const;
    static KorvaTrackDataPtr decode(const QVariantMap &archive);

private:
    KorvaTrackData() = default;
    void linkSummary();

    TrackSegmentListPtr m_trackSegments = std::make_shared<const TrackSegmentList>();
    std::shared_ptr<TrackPointDataList> m_placeMarks;
    KorvaTrackInfoPtr m_trackInfo;
    bool m_sorting = false;
};
