#pragma once

#include "Tracks/Services/Model/TrackPointData.h"

#include <QString>

// Marks were deleted from a track, as stored (GPS coordinates). The main map takes them off:
// the recording's from its recording marks, a stored track's from the marks of the track it
// navigates along.
inline const QString kPlaceMarkDeletedNotification = QStringLiteral("placeMarkDeletedNotification");
struct PlaceMarksDeletedNote
{
    static const QString &name() { return kPlaceMarkDeletedNotification; }
    TrackPointDataList marks;
    // The stored track the marks belonged to; empty for the recording's own marks.
    QString trackId;
};

// A mark of a track was edited and the track stored; posted with the track as the object.
inline const QString kMarkPointDidEditedNotification = QStringLiteral("markPointDidEditedNotification");
struct MarkPointDidEditNote
{
    static const QString &name() { return kMarkPointDidEditedNotification; }
    KorvaTrackDataPtr trackData;
};

// A photo mark was made and stored: its naming screen (posted with the screen as the object)
// or the photo editor closing over it.
inline const QString kShowAddNewMarkPointAnimationNotification = QStringLiteral("showAddNewMarkPointAnimationNotification");
struct ShowAddNewMarkPointAnimationNote
{
    static const QString &name() { return kShowAddNewMarkPointAnimationNotification; }
    TrackPointDataPtr point;
};
