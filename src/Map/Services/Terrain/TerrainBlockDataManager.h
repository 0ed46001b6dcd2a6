#pragma once

#include "Core/DataBase/DataBaseManager.h"
#include "Map/Services/Terrain/TerrainBlock.h"
#include "Platform/Map/MapGeometry.h"

#include <QVariantMap>

#include <optional>

// The store of one terrain catalogue (contour tiles or road-network blocks): records by id,
// which block holds a point, which blocks meet a rectangle, sizes and the common box.
class TerrainBlockDataManager : public DataBaseManager
{
public:
    using Coordinate = platform::LocationCoordinate2D;

    explicit TerrainBlockDataManager(const QString &entityName);

    QString entityName() const { return m_entity; }
    qint64 countOfBlocks();
    // Inserts or updates the record of the block's id; saves when asked.
    bool saveBlock(TerrainBlock &block, bool saveNow = true);
    // Inserts or updates every block by its id and saves them together; answers how many
    // were saved (none when the save fails).
    int saveBlocks(const QList<TerrainBlock> &blocks);
    std::optional<TerrainBlock> blockWithFid(qint64 fid);
    std::optional<TerrainBlock> blockWithGpsCoordinate(const Coordinate &coordinate);
    std::optional<TerrainBlock> blockWithCoordinate(const Coordinate &coordinate, quint32 coordinateSystem);
    QList<qint64> idsWithNorthWestCoord(const Coordinate &northWest, const Coordinate &southEast,
                                        quint32 coordinateSystem);
    qint64 countIdsWithNorthWestCoord(const Coordinate &northWest, const Coordinate &southEast,
                                      quint32 coordinateSystem);
    QList<qint64> idsWithMapRect(const platform::MapRect &rect, quint32 coordinateSystem);
    qint64 countIdsWithMapRect(const platform::MapRect &rect, quint32 coordinateSystem);
    QList<qint64> idsWithRegion(const platform::CoordinateRegion &region, quint32 coordinateSystem);
    qint64 sizeOfIds(const QList<qint64> &ids);
    // "minLat", "maxLat", "minLon", "maxLon" of the blocks' union; start values for none.
    QVariantMap regionOfIds(const QList<qint64> &ids);
    // Clears the offered flags, in pages of 30 for at most the given number of pages.
    bool clearDidReminded(int pages);

    static platform::EntityDescription entityDescription(const QString &name);

private:
    platform::Predicate containsPoint(const Coordinate &gps) const;
    platform::Predicate meetsRectangle(Coordinate northWest, Coordinate southEast, quint32 system) const;
    platform::ManagedObjectPtr recordWithFid(qint64 fid);
    static TerrainBlock blockFromRecord(const platform::ManagedObjectPtr &record);

    QString m_entity;
};
