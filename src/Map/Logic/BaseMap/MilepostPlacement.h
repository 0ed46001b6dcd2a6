#pragma once

#include "Map/Logic/BaseMap/MilepostModel.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QList>
#include <QString>

#include <optional>

// Where a track's kilometre posts go, without a map: whether the track shows posts and why
// not, its model, and which posts a zoom level shows. Posts are every so many kilometres at a
// whole zoom level, and the levels of one band share a spacing.
class MilepostPlacement
{
public:
    // Tracks shorter than this show no posts.
    static constexpr double kMinMileage = 1000;

    // The spacing in kilometres at a level; 0 for a level in no band (-1, never placed).
    static qint64 intervalForLevel(qint64 level);
    // None when the track may show posts, else the message saying why not.
    static std::optional<QString> refusal(const KorvaTrackDataPtr &trackData);
    // The model of a track of one segment and at least a kilometre; null for any other.
    static MilepostModelPtr modelFor(const KorvaTrackData &trackData);
    // Moves the model to the level. The posts to place there instead of those placed, in
    // WGS-84; none when the placed ones stay (same band, or no post data).
    static std::optional<QList<TrackMilepost>> postsAtLevel(MilepostModel &model, qint64 level);
};
