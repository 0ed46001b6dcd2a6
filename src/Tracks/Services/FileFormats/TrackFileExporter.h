#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QString>

// One call per file format for callers that only want a track on disk: the summary's full
// data is loaded from the store when it is not in memory. Each returns false with a reason.
class TrackFileExporter
{
public:
    // The KML track document with times and attachment types.
    static bool writeKml(const KorvaTrackInfoPtr &track, const QString &path, QString *error = nullptr);
    static bool writeKml(const KorvaTrackDataPtr &data, const QString &path, QString *error = nullptr);
    // The untimed path form: every segment a line.
    static bool writePathKml(const KorvaTrackDataPtr &data, const QString &path, QString *error = nullptr);
    static bool writeGpx(const KorvaTrackInfoPtr &track, const QString &path, QString *error = nullptr);
    static bool writeGpx(const KorvaTrackDataPtr &data, const QString &path, QString *error = nullptr);
    static bool writeKmz(const KorvaTrackDataPtr &data, const QString &path, QString *error = nullptr);
};
