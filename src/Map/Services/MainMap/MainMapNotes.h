#pragma once

// kTrackDataKey, the same key the track lists send a track under
#include "Tracks/Services/List/TrackListNotifications.h"

#include <QString>

// Notifications between the main map screen, its recording panel and the sport screens.
// The sport page asks for a sport recording ("sportType": the sport type number).
inline const QString kSportTrackStartSameTimeNote = QStringLiteral("sportTrackStartSameTime");
// The panel ended the recording ("saveTrackOrNot": true).
inline const QString kSportTrackEndSameTimeNote = QStringLiteral("sportTrackEndSameTime");
inline const QString kSaveTrackOrNotKey = QStringLiteral("saveTrackOrNot");
// The panel's photo button, tapped (object: the panel) and held.
inline const QString kNavPhotoBtnClickNote = QStringLiteral("navPhotoBtnClickNotification");
inline const QString kNavPhotoBtnLongPressNote = QStringLiteral("navPhotoBtnLongPressNotification");
// A photo mark was saved ("point": the stored mark).
inline const QString kShowAddNewMarkPointAnimationNote = QStringLiteral("showAddNewMarkPointAnimationNotification");
// Mark points were deleted (object: one mark or a list of marks).
inline const QString kPlaceMarkDeletedNote = QStringLiteral("placeMarkDeletedNotification");
// Kilometre posts of a loaded track ("kTrackDataKey", "kIsShowMileStone").
inline const QString kUpdateMileStoneNote = QStringLiteral("kUpdateMileStoneNotification");
inline const QString kIsShowMileStoneKey = QStringLiteral("kIsShowMileStone");
// Fit the map to loaded tracks ("tracks": their summaries).
inline const QString kShowTracklineRegionNote = QStringLiteral("showTracklineRegionNotification");
// Object: the list of an outing's points (platform::Location or LocationCoordinate2D, GPS).
inline const QString kDidAddActivityNote = QStringLiteral("didAddActivityNotification");
// The user tapped a teammate ("location": a Location).
inline const QString kTeammateDataCellClickNote = QStringLiteral("teammateDataCellClickNotification");

// Standard user defaults of the screen.
inline const QString kIsOnlyTrackRecordDefault = QStringLiteral("isOnlyTrackRecord");
inline const QString kGuideToStartDefault = QStringLiteral("kGuideToStart");
inline const QString kGuidetapToAddPicDefault = QStringLiteral("kGuidetapToAddPic");
inline const QString kGuideShowPannelViewDataDefault = QStringLiteral("kGuideShowPannelViewData");
inline const QString kMilestoneIdentifierDefault = QStringLiteral("milestone_identifier");
