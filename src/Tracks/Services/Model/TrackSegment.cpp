/*
 * Keeps a run of point records as raw bytes and works on them in place, without parsing them into
 * objects first. Reads go through a const view cast onto the buffer, while sorting and altitude
 * smoothing take the writable view, whose data() call detaches bytes shared with other copies. A
 * split copies byte ranges into new segments, and encode and decode carry the buffer through the
 * archive map unchanged.
 */
#include "Tracks/Services/Model/TrackSegment.h"

#include "Tracks/Services/Model/TrackArchive.h"
#include "Tracks/Services/Model/TrackGeodesy.h"

#include <algorithm>
#include <cmath>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN,
              "segments read their records in place; a big-endian build must swap them on load");

TrackSegment::TrackSegment(const QByteArray &data)
    : m_data(data)
{
}

TrackSegment::TrackSegment(const TrackPointRecord *points, quint64 count)
    : m_data(reinterpret_cast<const char *>(points), qsizetype(count * TrackPointRecord::kSize))
{
}

TrackPointsSegment TrackSegment::pointsSegment() const &
{
    return {qint32(pointCount()), reinterpret_cast<const TrackPointRecord *>(m_data.constData())};
}

MutableTrackPointsSegment TrackSegment::mutablePointsSegment() &
{
    const qint32 count = qint32(pointCount());
    if (count == 0)
        return {};
    return {count, reinterpret_cast<TrackPointRecord *>(m_data.data())};
}

TrackPointRecord TrackSegment::pointAtIndex(quint64 index) const
{
    if (index >= pointCount())
        return {};
    return pointsSegment().points[index];
}

std::optional<QGeoPositionInfo> TrackSegment::positionAtIndex(quint64 index) const
{
    const TrackPointRecord record = pointAtIndex(index);
    if (std::abs(record.latitude) < 0.01 && std::abs(record.longitude) < 0.01)
        return std::nullopt;
    return trackgeo::locationFromRecord(record);
}

std::optional<QList<TrackSegment>> TrackSegment::dividAtIndex(quint64 index) const
{
    if (index >= pointCount())
        return std::nullopt;
    // With index 2 the cut is byte 96: the first part takes bytes 0 to 143, points 0 to 2, and the
    // second begins again at byte 96 with point 2.
    const qsizetype cut = qsizetype(index) * TrackPointRecord::kSize;
    TrackSegment first(m_data.left(cut + TrackPointRecord::kSize));
    TrackSegment second(m_data.mid(cut, qsizetype(pointCount()) * TrackPointRecord::kSize - cut));
    return QList<TrackSegment>{first, second};
}

void TrackSegment::reSortPointsByTime()
{
    // Only the first record is asked for a time; a run that starts without one keeps its recorded
    // order.
    if (isEmpty() || !pointsSegment().points[0].hasTime())
        return;
    const MutableTrackPointsSegment view = mutablePointsSegment();
    std::sort(view.points, view.points + view.count,
              [](const TrackPointRecord &a, const TrackPointRecord &b) { return a.time < b.time; });
}

void TrackSegment::smoothAltitude()
{
    if (pointCount() < 3)
        return;
    const MutableTrackPointsSegment view = mutablePointsSegment();
    TrackPointRecord *p = view.points;
    for (qint32 i = 1; i + 1 < view.count; ++i) {
        const double a = p[i - 1].altitude;
        const double b = p[i].altitude;
        const double c = p[i + 1].altitude;
        // A point is smoothed when it is a peak or dip more than 20 m from the point before it, or
        // when the point after it differs by more than 20 m.
        const bool extremum = (a > b && c > b) || (a < b && c < b);
        if (!((extremum && std::abs(a - b) > 20) || std::abs(c - b) > 20))
            continue;
        const double d2 = trackgeo::groundDistance(p[i - 1], p[i + 1]);
        // Neighbours at one place give no slope to interpolate along: keep the altitude.
        if (d2 <= 0)
            continue;
        const double d1 = trackgeo::groundDistance(p[i - 1], p[i]);
        // Interpolates by ground distance: a = 100, c = 110, d1 = 30 and d2 = 60 give 105. The
        // next step reads this new value as its left neighbour.
        p[i].altitude = a + d1 * (c - a) / d2;
    }
}

bool TrackSegment::isEqualToSegment(const TrackSegment *other) const
{
    if (!other)
        return false;
    const quint64 count = pointCount();
    if (count != other->pointCount())
        return false;
    if (count == 0)
        return true;
    auto agree = [](const TrackPointRecord &a, const TrackPointRecord &b) {
        return std::abs(a.latitude - b.latitude) <= 1e-5 && std::abs(a.longitude - b.longitude) <= 1e-5;
    };
    if (!agree(pointAtIndex(0), other->pointAtIndex(0)))
        return false;
    // Only the count and the two ends are compared, so segments that differ in between still count
    // as equal.
    return count < 2 || agree(pointAtIndex(count - 1), other->pointAtIndex(count - 1));
}

QVariantMap TrackSegment::encode() const
{
    return {{trackarchive::kClassKey, QString::fromLatin1(kArchiveClassName)},
            {QStringLiteral("pointsData"), m_data}};
}

TrackSegment TrackSegment::decode(const QVariantMap &archive)
{
    // detach(): the decoded segment owns its bytes rather than the archive's tree.
    QByteArray bytes = archive.value(QStringLiteral("pointsData")).toByteArray();
    bytes.detach();
    return TrackSegment(bytes);
}
