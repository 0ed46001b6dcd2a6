#pragma once

#include <QString>

// Notes of the map's banner of the single contour tile and road-network block being fetched.

// On the main queue when a row starts at progress 0 and after every delayed hide.
inline const QString tifOrRoadDownloadProgressViewShowNotification =
    QStringLiteral("tifOrRoadDownloadProgressViewShowNotification");
struct TerrainBannerRowsNote
{
    static const QString &name() { return tifOrRoadDownloadProgressViewShowNotification; }
    int showNum = 0; // the rows the banner shows, 0 to 2
};

// A failure text was taken down.
inline const QString kDidFailedContourTaskAndRemindViewHiddenNotification =
    QStringLiteral("didFailedContourTaskAndRemindViewHiddenNotification");
struct ContourFailureHiddenNote
{
    static const QString &name() { return kDidFailedContourTaskAndRemindViewHiddenNotification; }
    qint64 tifID = 0;
};
inline const QString kDidFailedRoadDownloadAndRemindViewHiddenNotification =
    QStringLiteral("didFailedRoadDownloadAndRemindViewHiddenNotification");
struct RoadFailureHiddenNote
{
    static const QString &name() { return kDidFailedRoadDownloadAndRemindViewHiddenNotification; }
    qint64 roadID = 0;
};
