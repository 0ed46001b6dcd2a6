#pragma once

#include <QString>

// Names the track lists post and the keys they use, declared once here.
inline const QString kUpdateMileStoneNotification = QStringLiteral("kUpdateMileStoneNotification");
inline const QString kTrackDataKey = QStringLiteral("kTrackDataKey");
inline const QString kIsShowMileStone = QStringLiteral("kIsShowMileStone");
inline const QString kShowTracklineRegionNotification = QStringLiteral("showTracklineRegionNotification");
inline const QString kTracksKey = QStringLiteral("tracks");
inline const QString kTrackAddOnMapStatusChangeNotification = QStringLiteral("kTrackAddOnMapStatusChangeNotification");
inline const QString kUploadTrackSuccess = QStringLiteral("uploadTrackSuccess");
inline const QString kChangeSelectedTrackCount = QStringLiteral("ChangeSelectedTrackCount");
inline const QString kNeedShowSelectTrackLimitMsg = QStringLiteral("kNeedShowSelectTrackLimitMsg");
inline const QString kTrackChoiceViewControllerDidLoadNote = QStringLiteral("TrackChoiceViewControllerDidLoadNote");
// The user default holding the key of the one track whose kilometre posts the main map shows.
inline const QString kMilestoneIdentifier = QStringLiteral("milestone_identifier");
