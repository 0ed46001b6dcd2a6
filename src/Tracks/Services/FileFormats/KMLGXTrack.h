#pragma once

#include "Tracks/Services/FileFormats/KMLGXCoordinate.h"
#include "Tracks/Services/FileFormats/KMLWhen.h"

#include <QList>
#include <QString>

#include <optional>

// A gx:Track as read: its own extended data values, its coordinates and its times. The two
// lists are not tied together; the n-th time belongs to the n-th coordinate.
class KMLGXTrack
{
public:
    static constexpr const char *kElementName = "gx:Track";

    QList<KMLGXCoordinate> &coordinates() { return m_coordinates; }
    const QList<KMLGXCoordinate> &coordinates() const { return m_coordinates; }
    void setCoordinates(const QList<KMLGXCoordinate> &list) { m_coordinates = list; }
    QList<KMLWhen> &timeStamps() { return m_timeStamps; }
    const QList<KMLWhen> &timeStamps() const { return m_timeStamps; }
    void setTimeStamps(const QList<KMLWhen> &list) { m_timeStamps = list; }
    // The Data elements of the gx:Track's own ExtendedData, in order: name and value (none
    // when the Data had no value child).
    QList<std::pair<QString, std::optional<QString>>> &extendedData() { return m_extendedData; }
    const QList<std::pair<QString, std::optional<QString>>> &extendedData() const { return m_extendedData; }

private:
    QList<KMLGXCoordinate> m_coordinates;
    QList<KMLWhen> m_timeStamps;
    QList<std::pair<QString, std::optional<QString>>> m_extendedData;
};
