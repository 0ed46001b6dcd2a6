#pragma once

#include <QString>

// Posted by the terrain data screens after the user deleted stored data.
inline const QString kDeleteContourNotification = QStringLiteral("DeleteContourNotification");
inline const QString kDeleteContourCacheDataNotification = QStringLiteral("DeleteContourCacheDataNotification");
inline const QString kDeleteRoadNetworkNotification = QStringLiteral("DeleteRoadNetworkNotification");
inline const QString kDeleteRoadCacheDataNotification = QStringLiteral("DeleteRoadCacheDataNotification");
// Posted by the colour picker after every change of a source's terrain colours.
inline const QString kContourOrTrackNetColorDidChangeNotification =
    QStringLiteral("ContourOrTrackNetColorDidChangeNotification");
// Posted by the map layer panel after the user switched the contour or road-network layer.
inline const QString kDisplayContoursSettingChanged = QStringLiteral("DisplayContoursSettingChanged");
inline const QString kDisplayRoadNetworkSettingChanged = QStringLiteral("DisplayRoadNetworkSettingChanged");
