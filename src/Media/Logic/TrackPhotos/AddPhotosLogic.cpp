/*
 * Turns an album photo into a mark on a track, and settles which photos are preselected and how
 * the grid is divided. importPhoto runs the chain: place picks a record, the image is encoded and
 * saved as a file, and markAt joins the two into a mark; a failure in placing, encoding or saving
 * ends it with null. No state is kept here, but autoSelect edits the caller's selection in place.
 */
#include "Media/Logic/TrackPhotos/AddPhotosLogic.h"

#include "Platform/Foundation/Clock.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/TrackPhotos/PhotoImportMessage.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <limits>

std::optional<AddPhotosLogic::Placement> AddPhotosLogic::place(const PhotoFacts &photo, const TrackSegmentList &segments,
                                                                bool handDrawn)
{
    if (photo.location && photo.location->isValid()) {
        std::optional<Placement> nearest;
        double best = std::numeric_limits<double>::max();
        for (int s = 0; s < segments.size(); ++s) {
            // Empty segments are passed over but still counted, so the segment number stays valid
            // for the caller's list.
            if (segments.at(s).isEmpty())
                continue;
            double distance = std::numeric_limits<double>::max();
            const quint64 index = TrackHelper::findClosestTrackPointFromTrackSegment(segments.at(s), *photo.location, &distance);
            // Strictly nearer only: of equals the earlier segment keeps it.
            if (distance < best) {
                best = distance;
                nearest = Placement{s, index};
            }
        }
        // A micrometre below the limit: a place given in degrees comes back from the distance
        // formula a rounding error short, and 100.0 m must stay "not near".
        if (nearest && best < kNearTrackMetres - 1e-6)
            return nearest;
    }
    // Photos without a usable location come here, and also those taken too far from the track.
    // This stands before the date check, so a hand-drawn track takes undated photos too.
    if (handDrawn) {
        for (int s = 0; s < segments.size(); ++s) {
            if (!segments.at(s).isEmpty())
                return Placement{s, 0};
        }
        return std::nullopt;
    }
    if (!photo.date.isValid())
        return std::nullopt;
    const double taken = double(photo.date.toMSecsSinceEpoch()) / 1000.0;
    // Unlike the distance, the time gap has no limit: a photo taken days after the walk still gets
    // the nearest timed record.
    std::optional<Placement> nearest;
    double best = std::numeric_limits<double>::max();
    for (int s = 0; s < segments.size(); ++s) {
        const TrackPointsSegment points = segments.at(s).pointsSegment();
        const quint64 count = segments.at(s).pointCount();
        for (quint64 i = 0; i < count; ++i) {
            const TrackPointRecord &record = points[qint32(i)];
            if (!record.hasTime())
                continue;
            const double gap = std::abs(record.time - taken);
            if (gap < best) {
                best = gap;
                nearest = Placement{s, i};
            }
        }
    }
    return nearest;
}

TrackPointDataPtr AddPhotosLogic::markAt(const TrackPointRecord &record, bool handDrawn, const KorvaFileInfoPtr &picture)
{
    auto mark = std::make_shared<TrackPointData>();
    mark->setPointType(TrackPointData::kMarkPointType);
    mark->setCoordinate(record.latitude, record.longitude);
    mark->setAltitude(record.altitude);
    // A record time of zero or less leaves the mark undated. Otherwise the seconds are rounded to
    // milliseconds, since a fraction held as a double may lie just below its true value and
    // truncation would lose one.
    if (handDrawn)
        mark->setCreateTime(platform::Clock::now());
    else if (record.hasTime() && record.time > 0)
        mark->setCreateTime(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(record.time * 1000)), Qt::UTC));
    if (picture)
        mark->setFileInfo(picture->encode());
    return mark;
}

TrackPointDataPtr AddPhotosLogic::importPhoto(const PhotoFacts &photo, const QImage &image, const TrackSegmentList &segments,
                                             bool handDrawn)
{
    const std::optional<Placement> at = place(photo, segments, handDrawn);
    // Checked before anything is written, so a photo that cannot be placed leaves no file behind.
    if (!at || image.isNull())
        return nullptr;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", kPhotoQuality))
        return nullptr;
    const QString path = LocalFileManager::saveLocalGeneratedData(jpeg, 0);
    if (path.isEmpty())
        return nullptr;
    return markAt(segments.at(at->segment).pointAtIndex(at->index), handDrawn, KorvaFileInfo::initWithFileAtPath(path, 0));
}

bool AddPhotosLogic::inTimeRange(const QDateTime &date, const QDateTime &minTime, const QDateTime &maxTime)
{
    if (!date.isValid() || !minTime.isValid() || !maxTime.isValid())
        return false;
    // Whole seconds on both sides let a photo at 12:00:00.900 count in a range that ends at
    // 12:00:00.200.
    const qint64 taken = date.toSecsSinceEpoch();
    return taken >= minTime.toSecsSinceEpoch() && taken <= maxTime.toSecsSinceEpoch();
}

AddPhotosLogic::AutoSelect AddPhotosLogic::autoSelect(QStringList &selection, const QStringList &inRange)
{
    if (inRange.isEmpty())
        return AutoSelect::NoneInRange;
    // Every photo of the range chosen already, whatever else is: nothing to add. (Refusing
    // a larger selection outright would claim the range chosen when it is not.)
    if (std::all_of(inRange.cbegin(), inRange.cend(), [&selection](const QString &id) { return selection.contains(id); }))
        return AutoSelect::AllSelected;
    // Removing first keeps an id from appearing twice and puts the range in album order: b, a with
    // the range b, c becomes a, b, c.
    for (const QString &id : inRange)
        selection.removeAll(id);
    selection.append(inRange);
    return AutoSelect::Added;
}

AddPhotosLogic::Grid AddPhotosLogic::gridFor(double width)
{
    Grid grid;
    // A tile of at least 75 points and a gap of 1 make 76. A width of 375 gives floor(376 / 76) =
    // 4 tiles of 376 / 4 - 1 = 93 and a margin of round(3 / 3) = 1. The lower bound of 1 keeps the
    // next line from dividing by zero.
    grid.perRow = qMax(1, int(std::floor((width + 1) / 76)));
    grid.side = std::floor((width + 1) / grid.perRow) - 1;
    grid.margin = grid.perRow > 1 ? std::round((width - grid.side * grid.perRow) / (grid.perRow - 1)) : 1;
    return grid;
}

QString AddPhotosLogic::importMessage(qsizetype added, qsizetype skipped)
{
    return photoImportMessage(added, skipped);
}
