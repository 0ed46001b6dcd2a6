/*
 * Cuts a track's segments to an inclusive range of running point indices, then picks the marks
 * that belong to what is left. A running offset turns each segment into a span of the whole track,
 * and the overlap of that span with the range becomes a segment of the result. The marks are
 * chosen last because their time window or distances come from the kept segments, not from the
 * full track.
 */
#include "Tracks/Logic/Edit/TrackTrimmer.h"

#include "Tracks/Logic/Detail/TrackDerivation.h"

#include <cmath>

namespace {

std::optional<TrackPointRecord> firstRecord(const TrackSegmentList &segments)
{
    for (const TrackSegment &segment : segments)
        if (!segment.isEmpty())
            return segment.pointAtIndex(0);
    return std::nullopt;
}

std::optional<TrackPointRecord> lastRecord(const TrackSegmentList &segments)
{
    for (auto it = segments.crbegin(); it != segments.crend(); ++it)
        if (!it->isEmpty())
            return it->pointAtIndex(it->pointCount() - 1);
    return std::nullopt;
}

// Whole seconds truncated toward zero; a point without a time counts as 0.
qint64 wholeSeconds(const std::optional<TrackPointRecord> &record)
{
    return record && record->hasTime() ? qint64(std::trunc(record->time)) : 0;
}

} // namespace

std::optional<TrackTrimmer::Result> TrackTrimmer::trim(const TrackSegmentList &segments, const TrackPointDataList &marks,
                                                       quint64 startIndex, quint64 endIndex)
{
    const quint64 count = TrackDerivation::pointCount(segments);
    // A track without points is refused here too, since no endIndex is below a count of 0.
    if (startIndex > endIndex || endIndex >= count)
        return std::nullopt;
    Result result;
    quint64 offset = 0;
    for (const TrackSegment &segment : segments) {
        const quint64 n = segment.pointCount();
        const quint64 first = offset, last = offset + n; // [first, last)
        offset += n;
        // An empty segment inside the range passes both range tests, so its own test must keep it
        // from reaching last - 1 below.
        if (n == 0 || last <= startIndex || first > endIndex)
            continue;
        // With segments of 5 and 4 points and the range 3..6, the first gives 3..4 and the second,
        // spanning [5, 9), gives 0..1: two points each.
        const quint64 from = std::max(startIndex, first) - first;
        const quint64 to = std::min(endIndex, last - 1) - first;
        const TrackPointsSegment points = segment.pointsSegment();
        result.segments.append(TrackSegment(points.points + from, to - from + 1));
    }
    result.marks = keptMarks(marks, result.segments);
    return result;
}

TrackPointDataList TrackTrimmer::keptMarks(const TrackPointDataList &marks, const TrackSegmentList &kept)
{
    TrackPointDataList result;
    const std::optional<TrackPointRecord> start = firstRecord(kept), end = lastRecord(kept);
    if (!start || !end)
        return result;
    const bool timed = start->hasTime() || end->hasTime();
    const qint64 from = wholeSeconds(start), to = wholeSeconds(end);
    for (const TrackPointDataPtr &mark : marks) {
        if (!mark)
            continue;
        bool stays = false;
        if (timed) {
            // Truncated like the window's ends, so a mark at 100.9 s stays when the last kept
            // point is at 100.2 s. A mark without a valid time counts as 0 and drops out once the
            // window starts later.
            const qint64 at = mark->createTime().isValid() ? qint64(std::trunc(mark->createTime().toMSecsSinceEpoch() / 1000.0)) : 0;
            stays = at >= from && at <= to;
        } else {
            stays = TrackDerivation::distanceToSegments(mark->coordinate(), kept) <= kMarkDistanceLimit;
        }
        if (!stays)
            continue;
        // The new number goes to a copy so that the source track's mark keeps its own.
        TrackPointDataPtr copy = mark->copy();
        copy->setPointNum(result.size() + 1);
        result.append(copy);
    }
    return result;
}
