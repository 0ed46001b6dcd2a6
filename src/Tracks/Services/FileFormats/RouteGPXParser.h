#pragma once

#include "Tracks/Services/FileFormats/TrackFileLimits.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QIODevice>
#include <QString>

// Reads GPX 1.1 (and 1.0) files into track data and writes track data as GPX 1.1. Stateless.
// The reader streams, refuses documents with a DTD, checks the caps of TrackFileLimits as it
// goes and passes over points without a valid position; the writer goes through a temporary
// file renamed into place.
class RouteGPXParser
{
public:
    static inline const QString kCreator = QStringLiteral("Pendari");
    // Where a point's speed goes: GPX 1.1 has no speed element of its own.
    static inline const QString kExtensionNamespace = QStringLiteral("https://pendari.app/xmlschemas/GpxExtensions/v1");

    // None without a path or a file at it. With an error text, a document that is not
    // well-formed GPX gives none and the reason; without, it gives empty track data. The report
    // tells how many points were passed over.
    static KorvaTrackDataPtr loadRouteFromFilePath(const QString &path, QString *error = nullptr,
                                                   TrackFileReadReport *report = nullptr);
    static KorvaTrackDataPtr loadRouteFromDevice(QIODevice *device, QString *error = nullptr,
                                                 TrackFileReadReport *report = nullptr);

    static bool createGPXFromData(const KorvaTrackDataPtr &data, const QString &path, bool withFile = false,
                                  QString *error = nullptr);
    static bool writeGPX(const KorvaTrackDataPtr &data, QIODevice *device);
};
