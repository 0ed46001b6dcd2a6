/*
 * Precomputes the metres left from each point of a segment to the navigation's end, so that a
 * distance query needs one scan for the nearest point and one lookup. setNavTrackSegment() must
 * run first; distanceToEndFromCoordinate() reads the segment and table it stored.
 */
#include "Navigation/Services/Engine/NavigationHelper.h"

#include "Tracks/Services/Helpers/TrackHelper.h"

#include <limits>

namespace {

double mapDistance(double lat1, double lon1, double lat2, double lon2)
{
    return TrackHelper::metersBetweenMapPoints(TrackHelper::mapPointForCoordinate(lat1, lon1),
                                               TrackHelper::mapPointForCoordinate(lat2, lon2));
}

} // namespace

void NavigationHelper::setNavTrackSegment(const TrackSegment &segment, bool reverse)
{
    m_trackSegment = segment;
    m_reverse = reverse;
    const TrackPointsSegment points = segment.pointsSegment();
    const qint32 n = points.count;
    m_lengthToEndArray = QList<double>(n, 0.0);
    if (n == 0)
        return;
    if (!reverse) {
        // Running sum from the finish backwards: legs of 100 and 50 metres give 150, 50, 0; the
        // reversed branch gives 0, 100, 150.
        for (qint32 i = n - 2; i >= 0; --i) {
            m_lengthToEndArray[i] = m_lengthToEndArray[i + 1]
                + mapDistance(points[i].latitude, points[i].longitude, points[i + 1].latitude, points[i + 1].longitude);
        }
    } else {
        for (qint32 i = 1; i < n; ++i) {
            m_lengthToEndArray[i] = m_lengthToEndArray[i - 1]
                + mapDistance(points[i - 1].latitude, points[i - 1].longitude, points[i].latitude, points[i].longitude);
        }
    }
}

double NavigationHelper::distanceToEndFromCoordinate(const platform::LocationCoordinate2D &coordinate) const
{
    const TrackPointsSegment points = m_trackSegment.pointsSegment();
    if (points.count == 0 || m_lengthToEndArray.size() != points.count)
        return 0;
    double best = std::numeric_limits<double>::max();
    qint32 nearest = 0;
    for (qint32 i = 0; i < points.count; ++i) {
        const double d = mapDistance(coordinate.latitude, coordinate.longitude, points[i].latitude, points[i].longitude);
        // The strict comparison lets the earlier index win a tie, which on a closed loop is the
        // start, not the end.
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return best + m_lengthToEndArray[nearest];
}
