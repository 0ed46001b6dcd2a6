#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"

#include <optional>

// Cuts a track down to the points between two running indices over all its segments. Every
// segment that has kept points stays a segment of its own, so trimming never joins two runs
// or drops one that lies inside the kept range.
class TrackTrimmer
{
public:
    // A mark stays on an untimed track when it lies this close to a kept point.
    static constexpr double kMarkDistanceLimit = 100.0;

    struct Result
    {
        TrackSegmentList segments;
        TrackPointDataList marks;
    };

    // The kept segments and marks for startIndex..endIndex (both kept); absent when the range
    // is empty or lies past the end. Kept marks are copies renumbered 1, 2, ... in stored order.
    static std::optional<Result> trim(const TrackSegmentList &segments, const TrackPointDataList &marks,
                                      quint64 startIndex, quint64 endIndex);
    // Which marks stay: by time when either new end has a time (the window includes both
    // seconds), else by distance to the kept points.
    static TrackPointDataList keptMarks(const TrackPointDataList &marks, const TrackSegmentList &kept);
};
