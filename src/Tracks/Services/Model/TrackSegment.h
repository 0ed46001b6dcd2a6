#pragma once

#include "Tracks/Services/Model/TrackPointRecord.h"

#include <QByteArray>
#include <QGeoPositionInfo>
#include <QList>
#include <QVariant>

#include <memory>
#include <optional>

// A view of a segment's records: a count and a pointer to the first of them, back to back.
// Valid while the segment it came from lives and is not changed.
struct TrackPointsSegment
{
    qint32 count = 0;
    const TrackPointRecord *points = nullptr;

    const TrackPointRecord &operator[](qint32 i) const { return points[i]; }
};

// The writable form, handed out only by the segment that owns the bytes.
struct MutableTrackPointsSegment
{
    qint32 count = 0;
    TrackPointRecord *points = nullptr;
};

// One uninterrupted run of point records in a single buffer. A segment is a value: copies
// share the bytes until one of them changes them, so sorting or smoothing a copy never
// changes the stored track or any other holder.
class TrackSegment
{
public:
    static constexpr const char *kArchiveClassName = "TrackSegment";

    TrackSegment() = default;
    // Holds the buffer as it is; a trailing partial record is ignored.
    explicit TrackSegment(const QByteArray &data);
    TrackSegment(const TrackPointRecord *points, quint64 count);

    const QByteArray &pointsData() const { return m_data; }
    quint64 pointCount() const { return quint64(m_data.size()) / TrackPointRecord::kSize; }
    bool isEmpty() const { return pointCount() == 0; }
    // Views of a segment that outlives them: a temporary's view would point into freed bytes.
    TrackPointsSegment pointsSegment() const &;
    TrackPointsSegment pointsSegment() const && = delete;
    // Detaches the bytes from every other holder first.
    MutableTrackPointsSegment mutablePointsSegment() &;
    MutableTrackPointsSegment mutablePointsSegment() && = delete;

    // The all-zero record when the index is out of range.
    TrackPointRecord pointAtIndex(quint64 index) const;
    // Absent when the record lies within 0.01 degrees of (0, 0) or the index is out of range.
    std::optional<QGeoPositionInfo> positionAtIndex(quint64 index) const;

    // Points 0..k and k..last (point k in both); absent when k is out of range.
    std::optional<QList<TrackSegment>> dividAtIndex(quint64 index) const;

    void reSortPointsByTime();
    void smoothAltitude();
    bool isEqualToSegment(const TrackSegment *other) const;

    QVariantMap encode() const;
    static TrackSegment decode(const QVariantMap &archive);

private:
    QByteArray m_data;
};

using TrackSegmentList = QList<TrackSegment>;
using TrackSegmentListPtr = std::shared_ptr<const TrackSegmentList>;
