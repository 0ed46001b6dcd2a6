#pragma once

#include <QString>

// Names the track detail screens post and observe, and their keys, declared once here.
inline const QString kTrackDataHasBeenChangeNotification = QStringLiteral("kTrackDataHasBeenChangeNotification");
inline const QString kTrackInfoKey = QStringLiteral("trackInfo");
inline const QString kMarkPointDidEditedNotification = QStringLiteral("markPointDidEditedNotification");
inline const QString kPlaceMarkDeletedNotification = QStringLiteral("placeMarkDeletedNotification");
inline const QString kDisplayRoadNetworkSettingChangedNote = QStringLiteral("DisplayRoadNetworkSettingChanged");
inline const QString kDisplayContoursSettingChangedNote = QStringLiteral("DisplayContoursSettingChanged");
// The user default set once the analysis button has been tapped.
inline const QString kAnalysisItemNewFunction = QStringLiteral("AnalysisItemNewFunction");
