#pragma once

#include "Platform/Device/Location.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

// One terrain download: the catalogue blocks of a drawn area (contour tiles or road-network
// blocks), or for the road network a single block fetched for the map (cacheData).
struct TerrainDownloadProvider
{
    QList<qint64> blockIDArray; // in download order
    QString name;
    qint64 totalNum = 0;
    qint64 haveDownNum = 0; // also the index of the next block
    qint64 status = 0;
    QList<qint64> alreadyDownIDs; // in the order they were done
    double progress = 0;
    QDateTime dTime;
    double maxLat = 0, minLat = 0, maxLon = 0, minLon = 0;             // the blocks' box
    double areaMaxLat = 0, areaMinLat = 0, areaMaxLon = 0, areaMinLon = 0; // the drawn area's box
    QVariantList pointArray; // the drawn polygon as the creating screen gave it
    qint64 totalSize = 0;
    qint64 alreadyDownSize = 0;
    bool cacheData = false;
    qint64 cacheFileID = 0;
    QString address;
    QString storeID;
};
using TerrainDownloadProviderPtr = std::shared_ptr<TerrainDownloadProvider>;

// Contour area downloads: 0 queued, 1 downloading, 2 paused, 3 deleted, 4 failed,
// 5 interrupted by a single tile, 6 converting a tile, 7 finished.
using ContourDownloadProvider = TerrainDownloadProvider;
using ContourDownloadProviderPtr = TerrainDownloadProviderPtr;
// Road-network downloads: 0 queued, 1 loading, 2 paused, 3 cancelled, 4 failed,
// 5 pre-empted by a single block, 6 finished.
using RoadDownloadProvider = TerrainDownloadProvider;
using RoadDownloadProviderPtr = TerrainDownloadProviderPtr;
