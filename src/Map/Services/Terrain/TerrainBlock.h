#pragma once

#include <QString>

// One rectangle of a terrain catalogue: a contour tile or a road-network block, in WGS-84
// degrees, with the size of its download file.
struct TerrainBlock
{
    qint64 fid = 0;
    QString tName;
    qint64 tSize = 0;
    double xMin = 0; // west
    double xMax = 0; // east
    double yMin = 0; // south
    double yMax = 0; // north
    bool alreadyRemind = false;
    qint64 version = 0; // road-network rows only
    QString storeID;
};
using ContourConfig = TerrainBlock;
using RoadNetworkConfig = TerrainBlock;
