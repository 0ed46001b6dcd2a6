#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackPointData.h"
#include "Tracks/Services/Model/TrackSegment.h"

#include <QString>

// Writes one track or sport record as the KML track document, or as a KMZ package of the
// document and the mark points' attachment files. Stateless; every write goes through a
// temporary file renamed into place, so a failed write leaves no half file.
class RouteCreateKml
{
public:
    static inline const QString kDocumentIdTrack = QStringLiteral("VexoKmlVersion2");
    static inline const QString kDocumentIdInterestPoints = QStringLiteral("VexoKmlVersion3");
    // The summary's attached value holding a transient document id.
    static inline const QString kDocumentIdKey = QStringLiteral("object_id");

    struct Options
    {
        bool withFile = false;
        bool isSportTrack = false;
        bool withRouteTimeInfo = false;
        bool isKmz = false;
    };

    static bool createKMLFromData(const KorvaTrackDataPtr &data, const QString &path, bool withFile,
                                  bool withRouteTimeInfo, QString *error = nullptr);
    // Without mark points, with times; the per-point lists are the sport form.
    static bool createSportKMLFromData(const KorvaTrackDataPtr &data, const QString &path, QString *error = nullptr);
    static bool createKMZFromData(const KorvaTrackDataPtr &data, const QString &path, QString *error = nullptr);

    static bool createKML(const KorvaTrackInfoPtr &info, const TrackSegmentList &segments,
                          const TrackPointDataList &placeMarks, const QString &path, const Options &options,
                          QString *error = nullptr);
    // The same document as text.
    static QByteArray kmlDocument(const KorvaTrackInfoPtr &info, const TrackSegmentList &segments,
                                  const TrackPointDataList &placeMarks, const Options &options);

    // "files/NAME" for a mark point's attachment in a package; empty when it has none.
    static QString kmzEntryNameForMark(const TrackPointDataPtr &mark);
};
