/*
 * Gives the block storage of TerrainBlockDataManager a set of contour names. Most methods pass
 * their arguments straight on to the base class, so changes in behaviour belong there, and the
 * entity name given to the base constructor sets this manager apart.
 */
#pragma once

#include "Map/Services/Terrain/TerrainBlockDataManager.h"

// The elevation tiles of "contour_tif".
class ContourConfigDataManager : public TerrainBlockDataManager
{
public:
    static constexpr qint64 kCompleteCatalogueRows = 3655;
    static inline const QString kEntity = QStringLiteral("DBContourConfig");
    // The name must be static: the base class is constructed before ordinary members of this class
    // exist.
    ContourConfigDataManager() : TerrainBlockDataManager(kEntity) {}
    static std::shared_ptr<ContourConfigDataManager> manager() { return DataBaseManager::manager<ContourConfigDataManager>(); }

    qint64 countOfContourConfigData() { return countOfBlocks(); }
    bool saveContourConfig(ContourConfig &config) { return saveBlock(config); }
    std::optional<ContourConfig> contourConfigWithFid(qint64 fid) { return blockWithFid(fid); }
    std::optional<ContourConfig> contourConfigWithGpsCoordinate(const Coordinate &c) { return blockWithGpsCoordinate(c); }
    std::optional<ContourConfig> contourConfigWithCoordinate(const Coordinate &c, quint32 system) { return blockWithCoordinate(c, system); }
    // This check and the id lookup after it have no body here, unlike the forwarding methods
    // around them.
    bool remindOrNotWithCoordinate(const Coordinate &c, quint32 system);
    qint64 tifIDWithCoordinate(const Coordinate &c, quint32 system);
    qint64 sizeOfTifIDArray(const QList<qint64> &ids) { return sizeOfIds(ids); }
    QVariantMap getRegionOfAraeBlock(const QList<qint64> &ids) { return regionOfIds(ids); }
    QList<qint64> tifIDsWithMapRect(const platform::MapRect &rect, quint32 system) { return idsWithMapRect(rect, system); }
    bool clearDidRemindedTif() { return clearDidReminded(122); }
};
