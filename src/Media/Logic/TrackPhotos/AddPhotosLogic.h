#pragma once

#include "Core/Files/KorvaFileInfo.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "Tracks/Services/Model/TrackPointRecord.h"
#include "Tracks/Services/Model/TrackSegment.h"

#include <QDateTime>
#include <QGeoCoordinate>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the import of album photos into a track decides, without a widget: where a photo goes
// on the track, the mark it becomes, which photos the track's time range selects and how the
// grid is laid out. The screen (AddPhotosViewController) only asks.
class AddPhotosLogic
{
public:
    static constexpr double kNearTrackMetres = 100.0;
    static constexpr int kPhotoQuality = 67;
    static constexpr int kNoLimit = 2147483647;
    // The source type of a track drawn by hand: its times are not the walk's.
    static constexpr int kHandDrawnSourceType = 1;

    // What the importer knows of a photo: when it was taken and where, when it says.
    struct PhotoFacts
    {
        QDateTime date;
        std::optional<QGeoCoordinate> location;
    };

    // A record of the track: its segment and its index there.
    struct Placement
    {
        int segment = 0;
        quint64 index = 0;
        bool operator==(const Placement &) const = default;
    };

    // Where a photo goes: the record nearest to where it was taken when that is within
    // 100 m (strictly), over every segment; else the record nearest to when it was taken
    // (records without a time do not count; the earlier of two equally near); for a hand-drawn
    // track, whose times are not the walk's, the track's first record. None when the track
    // has no record to take.
    static std::optional<Placement> place(const PhotoFacts &photo, const TrackSegmentList &segments, bool handDrawn);

    // The mark for a photo at that record: its position and altitude, the record's time (none
    // without one, the import's moment on a hand-drawn track), the picture as its file.
    static TrackPointDataPtr markAt(const TrackPointRecord &record, bool handDrawn, const KorvaFileInfoPtr &picture);

    // One photo imported (off the main thread): placed, its screen-sized image written as a
    // new JPEG picture file and made the mark's attachment. Null when the photo cannot be
    // placed or its picture cannot be written; the screen counts those as skipped.
    static TrackPointDataPtr importPhoto(const PhotoFacts &photo, const QImage &image, const TrackSegmentList &segments,
                                         bool handDrawn);

    // Both ends included, in whole seconds; an absent end gives an empty range.
    static bool inTimeRange(const QDateTime &date, const QDateTime &minTime, const QDateTime &maxTime);

    // "自动选择": the photos of the range join the selection (ids in the order selected).
    enum class AutoSelect {
        NoneInRange = 0, // nothing of the album lies in the range; nothing changes
        AllSelected = 1, // every photo of the range is chosen already; nothing changes
        Added = 2,       // the other photos first, then the whole range in album order
    };
    static AutoSelect autoSelect(QStringList &selection, const QStringList &inRange);

    // Tiles per row, their side and the space between them, for a grid `width` points wide.
    struct Grid
    {
        int perRow = 1;
        double side = 0;
        double margin = 1;
    };
    static Grid gridFor(double width);

    // The message after an import: how many photos became marks, and how many could not.
    static QString importMessage(qsizetype added, qsizetype skipped);
};
