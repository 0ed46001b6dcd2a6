#pragma once

#include "Tracks/Services/Model/TrackPointData.h"
#include "Tracks/Services/Model/TrackSegment.h"

#include <QString>

#include <optional>

// The two archive files of a stored track in the track-file folder: "<name>.Points", a keyed
// archive of the list of segments (each a plain array of 48-byte records under "pointsData"),
// and "<name>.marks", a keyed archive of the list of mark points.
namespace trackfiles {

// The folder joined with the name's last component, without extension; empty for a name
// that cannot name a file there (empty, "." or "..").
QString pathForFileNameWithOutExtention(const QString &fileName);
QString pointsCachePathForTrackFileName(const QString &fileName);
QString placeMarksCachePathForTrackFileName(const QString &fileName);

// Written atomically: on failure the previous file stays and the reason is given.
bool writeSegments(const TrackSegmentList &segments, const QString &path, QString *error = nullptr);
bool writePlaceMarks(const TrackPointDataList &marks, const QString &path, QString *error = nullptr);
// Absent when the file is missing or unreadable.
std::optional<TrackSegmentList> readSegments(const QString &path);
std::optional<TrackPointDataList> readPlaceMarks(const QString &path);

} // namespace trackfiles
