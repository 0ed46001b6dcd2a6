/*
 * Writes a track to disk by getting its full data and handing it to the KML, KMZ or GPX writer,
 * whose result goes back to the caller unchanged.
 */
#include "Tracks/Services/FileFormats/TrackFileExporter.h"

#include "Tracks/Services/FileFormats/RouteCreateKml.h"
#include "Tracks/Services/FileFormats/RouteGPXParser.h"

namespace {

// Takes the data the summary gives, or else builds it from the segments and marks linked to the
// summary. Null when neither works; the error text then tells a missing track from one without
// loadable points.
KorvaTrackDataPtr dataOf(const KorvaTrackInfoPtr &track, QString *error)
{
    KorvaTrackDataPtr data = track ? track->trackData() : nullptr;
    if (!data && track) {
        // Not stored (a recording being exported): the summary's own links.
        const TrackSegmentListPtr segments = track->trackSegments();
        const auto marks = track->placeMarks();
        if (segments)
            data = KorvaTrackData::create(*segments, marks ? std::optional(*marks) : std::nullopt, track);
    }
    if (!data && error)
        *error = track ? QStringLiteral("the track's points cannot be loaded") : QStringLiteral("no track");
    return data;
}

} // namespace

bool TrackFileExporter::writeKml(const KorvaTrackInfoPtr &track, const QString &path, QString *error)
{
    const KorvaTrackDataPtr data = dataOf(track, error);
    // With null data the writer is not called, so the reason set by dataOf() stays.
    return data && writeKml(data, path, error);
}

bool TrackFileExporter::writeKml(const KorvaTrackDataPtr &data, const QString &path, QString *error)
{
    // writePathKml() makes the same call with the second flag false.
    return RouteCreateKml::createKMLFromData(data, path, true, true, error);
}

bool TrackFileExporter::writePathKml(const KorvaTrackDataPtr &data, const QString &path, QString *error)
{
    return RouteCreateKml::createKMLFromData(data, path, true, false, error);
}

bool TrackFileExporter::writeGpx(const KorvaTrackInfoPtr &track, const QString &path, QString *error)
{
    const KorvaTrackDataPtr data = dataOf(track, error);
    return data && writeGpx(data, path, error);
}

bool TrackFileExporter::writeGpx(const KorvaTrackDataPtr &data, const QString &path, QString *error)
{
    return RouteGPXParser::createGPXFromData(data, path, false, error);
}

bool TrackFileExporter::writeKmz(const KorvaTrackDataPtr &data, const QString &path, QString *error)
{
    return RouteCreateKml::createKMZFromData(data, path, error);
}
