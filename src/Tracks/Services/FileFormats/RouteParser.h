#pragma once

#include "Tracks/Services/FileFormats/TrackFileLimits.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Reads a KML document (this program's track document, the server's, or plain KML of other
// programs) into track data. Stateless. The reader streams, refuses documents with a DTD (so
// no entity is ever expanded), checks the caps of TrackFileLimits as it goes and passes over
// points without a valid position (the report counts them).
class RouteParser
{
public:
    // None without a path or a file at it. With an error text, a document that is not
    // well-formed KML gives none and the reason; without, it gives empty track data.
    static KorvaTrackDataPtr loadRouteFromFilePath(const QString &path, QString *error = nullptr,
                                                   TrackFileReadReport *report = nullptr);
    static KorvaTrackDataPtr loadRouteFromFileData(const QByteArray &bytes, QString *error = nullptr,
                                                   TrackFileReadReport *report = nullptr);
    static KorvaTrackDataPtr loadRouteFromDevice(QIODevice *device, QString *error = nullptr,
                                                 TrackFileReadReport *report = nullptr);
};
