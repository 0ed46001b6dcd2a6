/*
 * Offers the general terrain block store under road-network names: the constructor binds it to its
 * own entity, and the methods pass straight on to the base class, which does the work.
 */
#pragma once

#include "Map/Services/Terrain/TerrainBlockDataManager.h"

// The road-network blocks of "loadnet".
class RoadNetworkConfigDataManager : public TerrainBlockDataManager
{
public:
    static inline const QString kEntity = QStringLiteral("DBRoadNetworkConfig");
    // QXXMLParser reads this user default before an import to skip rows that are not newer, and
    // writes it after a complete one. Under a changed key, the version stored so far would no
    // longer be found.
    static inline const QString kVersionKey = QStringLiteral("RoadNetConfigFileVersion");
    RoadNetworkConfigDataManager() : TerrainBlockDataManager(kEntity) {}
    static std::shared_ptr<RoadNetworkConfigDataManager> manager() { return DataBaseManager::manager<RoadNetworkConfigDataManager>(); }

    qint64 countOfRoadNetworkConfigData() { return countOfBlocks(); }
    bool saveRoadNetworkConfig(RoadNetworkConfig &config) { return saveBlock(config); }
    std::optional<RoadNetworkConfig> roadConfigWithFid(qint64 fid) { return blockWithFid(fid); }
    std::optional<RoadNetworkConfig> roadConfigWithGpsCoordinate(const Coordinate &c) { return blockWithGpsCoordinate(c); }
    std::optional<RoadNetworkConfig> roadConfigWithCoordinate(const Coordinate &c, quint32 system) { return blockWithCoordinate(c, system); }
    QList<qint64> roadIDsWithRegion(const platform::CoordinateRegion &region, quint32 system) { return idsWithRegion(region, system); }
    qint64 sizeOfRoadIDArray(const QList<qint64> &ids) { return sizeOfIds(ids); }
    QVariantMap getRegionWithRoadIDs(const QList<qint64> &ids) { return regionOfIds(ids); }
    bool clearDidRemindedRoad() { return clearDidReminded(77); }
};
