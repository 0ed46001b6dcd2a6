#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <optional>

// How merged and split tracks are built from their sources. Nothing here touches the store or
// the sources: every result is a new track with copies of the points and marks it takes, and
// of the marks' files on the device, so that it shares no file with a source.
class TrackDerivation
{
public:
    // The first creator of a track made from first and second (second may be null).
    static void applyOriginCreater(KorvaTrackInfo &target, const KorvaTrackInfo &first, const KorvaTrackInfo *second);
    // The logged-in user becomes the creator; nobody logged in leaves id 0 and no name.
    static void stampCreater(KorvaTrackInfo &target);

    // Both tracks' segments (untimed) and marks, put together without joining the lines. Null,
    // here and in the merge and splits below, when a mark's file on the device could not be
    // copied: no derived track is made then.
    static KorvaTrackDataPtr mergedDataOnly(const KorvaTrackData &a, const KorvaTrackData &b);

    static TrackSegmentList reverseTrackSegments(const TrackSegmentList &segments);
    static TrackSegment mergesegmentsToOne(const TrackSegmentList &segments);
    // One segment: first then second, each reversed on request; statistics recomputed.
    static KorvaTrackDataPtr getNewTrackFromTrack(const KorvaTrackData &first, bool firstReversed,
                                                  const KorvaTrackData &second, bool secondReversed);

    // The segment holding a running point index over all segments, and the index inside it.
    static std::optional<std::pair<qsizetype, quint64>> segmentAtPointIndex(const TrackSegmentList &segments,
                                                                             quint64 index);
    static quint64 pointCount(const TrackSegmentList &segments);
    // The two parts of a split at a running index (the point there belongs to both); absent
    // when the index is the first or the last point or lies past the end, or a file could not
    // be copied.
    struct SplitParts
    {
        KorvaTrackDataPtr first;
        KorvaTrackDataPtr second;
    };
    static std::optional<SplitParts> splitAtPointIndex(const KorvaTrackData &track, quint64 index);
    // One new track per segment, named "<date>(n)" with today's date; none when a file could
    // not be copied.
    static QList<KorvaTrackDataPtr> splitBySegments(const KorvaTrackData &track);

    // Which marks go with each part: those near a point of a part; a mark near neither goes
    // with the part whose line passes closer, so no mark is lost.
    static std::pair<TrackPointDataList, TrackPointDataList> distributeMarks(const TrackPointDataList &marks,
                                                                             const TrackSegmentList &first,
                                                                             const TrackSegmentList &second);
    static double distanceToSegments(const QGeoCoordinate &coordinate, const TrackSegmentList &segments);

private:
    static KorvaTrackInfoPtr derivedSummary(const KorvaTrackInfo &source);
};
