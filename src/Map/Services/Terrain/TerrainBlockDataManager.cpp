/*
 * Stores catalogue rectangles as records of one entity and answers which of them hold a point or
 * meet a rectangle. Callers work with plain TerrainBlock values; writeBlock and blockFromRecord
 * translate between these and the records. Queries given in a map's coordinate system are first
 * turned into WGS-84, the system of the stored bounds, and then share two predicates, one for
 * points and one for rectangles. Public methods check that there is a context and take the store
 * lock before they touch records, or rely on another method that does. Writes look for an existing
 * record first, so saving a known fid again updates it.
 */
#include "Map/Services/Terrain/TerrainBlockDataManager.h"

#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Terrain/ContourConfigDataManager.h"

#include <QLoggingCategory>

using platform::AttributeType;
using platform::ManagedObjectPtr;
using platform::Predicate;
using Op = platform::Predicate::Op;

namespace {
// Overwrites each stored attribute, alreadyRemind included, so a caller that wants to change one
// field should start from a block it has read. storeID is not written, as it is the record's own
// identity. The attribute names must match those in entityDescription and blockFromRecord.
void writeBlock(const ManagedObjectPtr &record, const TerrainBlock &block)
{
    record->setValue(QStringLiteral("fid"), block.fid);
    record->setValue(QStringLiteral("tName"), block.tName);
    record->setValue(QStringLiteral("tSize"), block.tSize);
    record->setValue(QStringLiteral("xMin"), block.xMin);
    record->setValue(QStringLiteral("xMax"), block.xMax);
    record->setValue(QStringLiteral("yMin"), block.yMin);
    record->setValue(QStringLiteral("yMax"), block.yMax);
    record->setValue(QStringLiteral("alreadyRemind"), block.alreadyRemind);
    record->setValue(QStringLiteral("version"), block.version);
}
} // namespace

Q_LOGGING_CATEGORY(lcTerrainCatalogue, "pendari.terrain.catalogue")

platform::EntityDescription TerrainBlockDataManager::entityDescription(const QString &name)
{
    return {name,
            {{QStringLiteral("fid"), AttributeType::Integer, 0, true},
             {QStringLiteral("tName"), AttributeType::String, {}, false},
             {QStringLiteral("tSize"), AttributeType::Integer, 0, false},
             {QStringLiteral("xMin"), AttributeType::Double, 0.0, false},
             {QStringLiteral("xMax"), AttributeType::Double, 0.0, false},
             {QStringLiteral("yMin"), AttributeType::Double, 0.0, false},
             {QStringLiteral("yMax"), AttributeType::Double, 0.0, false},
             {QStringLiteral("alreadyRemind"), AttributeType::Boolean, false, false},
             {QStringLiteral("version"), AttributeType::Integer, 0, false}}};
}

// The entity name is what separates one catalogue from another; the attributes are the same for
// each.
TerrainBlockDataManager::TerrainBlockDataManager(const QString &entityName)
    : m_entity(entityName)
{
    declareEntity(SharedStore, entityDescription(entityName));
}

qint64 TerrainBlockDataManager::countOfBlocks()
{
    if (!context())
        return 0;
    auto lock = lockStore();
    // A count that fails reads as 0, the same as an empty catalogue.
    return context()->countForFetchRequest(platform::FetchRequest(m_entity)).value_or(0);
}

TerrainBlock TerrainBlockDataManager::blockFromRecord(const ManagedObjectPtr &record)
{
    TerrainBlock block;
    block.fid = record->value(QStringLiteral("fid")).toLongLong();
    block.tName = record->value(QStringLiteral("tName")).toString();
    block.tSize = record->value(QStringLiteral("tSize")).toLongLong();
    block.xMin = record->value(QStringLiteral("xMin")).toDouble();
    block.xMax = record->value(QStringLiteral("xMax")).toDouble();
    block.yMin = record->value(QStringLiteral("yMin")).toDouble();
    block.yMax = record->value(QStringLiteral("yMax")).toDouble();
    block.alreadyRemind = record->value(QStringLiteral("alreadyRemind")).toBool();
    block.version = record->value(QStringLiteral("version")).toLongLong();
    // Lets saveBlock find this record again even after the block's fid was changed.
    block.storeID = record->objectID().uriRepresentation();
    return block;
}

// Takes no lock and does not check the context, so the caller must have done both. A null result
// means no such record or a failed fetch.
ManagedObjectPtr TerrainBlockDataManager::recordWithFid(qint64 fid)
{
    platform::FetchRequest request(m_entity);
    request.setPredicate(Predicate::equal(QStringLiteral("fid"), fid));
    request.setFetchLimit(1);
    const auto found = context()->executeFetchRequest(request);
    return found && !found->isEmpty() ? found->first() : nullptr;
}

// Updates the record with the same fid, else the one storeID points to, else a new one. A block
// read with fid 5 and changed to 9 is not found under 9, so its old record is reached through
// storeID and rewritten. If another record already has fid 9, that one is updated instead.
bool TerrainBlockDataManager::saveBlock(TerrainBlock &block, bool saveNow)
{
    if (!context())
        return false;
    auto lock = lockStore();
    ManagedObjectPtr record = recordWithFid(block.fid);
    if (!record && !block.storeID.isEmpty())
        record = context()->existingObjectWithID(platform::ObjectId::fromUriRepresentation(block.storeID));
    if (!record)
        record = context()->insertNewObject(m_entity);
    if (!record)
        return false;
    writeBlock(record, block);
    // The change now sits in the context, and a later save() has to write it. True here does not
    // mean it is on disk, and block.storeID is left as it was.
    if (!saveNow)
        return true;
    const bool saved = save();
    // Read after the save, so that the block carries the ID its record has by then.
    block.storeID = record->objectID().uriRepresentation();
    return saved;
}

// Inserts or updates the batch under one lock and with one save at the end. Unlike saveBlock it
// matches by fid alone and does not fill in storeID on the caller's blocks.
int TerrainBlockDataManager::saveBlocks(const QList<TerrainBlock> &blocks)
{
    if (!context() || blocks.isEmpty())
        return 0;
    auto lock = lockStore();
    // One fetch for the whole batch: a fetch per row would replay every pending insert of the
    // batch each time, which made a first launch's catalogue import take half a minute.
    QVariantList fids;
    for (const TerrainBlock &block : blocks)
        fids << block.fid;
    QHash<qint64, ManagedObjectPtr> byFid;
    platform::FetchRequest request(m_entity);
    request.setPredicate(Predicate::in(QStringLiteral("fid"), fids));
    if (const auto found = context()->executeFetchRequest(request)) {
        for (const ManagedObjectPtr &record : *found)
            byFid.insert(record->value(QStringLiteral("fid")).toLongLong(), record);
    }
    int written = 0;
    for (const TerrainBlock &block : blocks) {
        // A reference into the hash, so a newly inserted record is remembered for the rest of the
        // batch. With fids 4, 4, 7 and none of them stored, two records are made, the second 4
        // overwrites the first, and written is 3: it counts rows, not records.
        ManagedObjectPtr &record = byFid[block.fid];
        if (!record)
            record = context()->insertNewObject(m_entity);
        if (!record)
            continue;
        writeBlock(record, block);
        ++written;
    }
    // One failed save makes the whole batch count as 0 rows.
    return save() ? written : 0;
}

std::optional<TerrainBlock> TerrainBlockDataManager::blockWithFid(qint64 fid)
{
    if (!context())
        return std::nullopt;
    auto lock = lockStore();
    if (ManagedObjectPtr record = recordWithFid(fid))
        return blockFromRecord(record);
    return std::nullopt;
}

// Expects WGS-84 degrees. The bounds are inclusive, so a point on the edge between two neighbours
// matches both.
Predicate TerrainBlockDataManager::containsPoint(const Coordinate &gps) const
{
    return Predicate::compare(QStringLiteral("xMin"), Op::LessOrEqual, gps.longitude)
        && Predicate::compare(QStringLiteral("xMax"), Op::GreaterOrEqual, gps.longitude)
        && Predicate::compare(QStringLiteral("yMin"), Op::LessOrEqual, gps.latitude)
        && Predicate::compare(QStringLiteral("yMax"), Op::GreaterOrEqual, gps.latitude);
}

std::optional<TerrainBlock> TerrainBlockDataManager::blockWithGpsCoordinate(const Coordinate &coordinate)
{
    if (!context())
        return std::nullopt;
    auto lock = lockStore();
    platform::FetchRequest request(m_entity);
    request.setPredicate(containsPoint(coordinate));
    // One match is enough. There is no sort order, so for a point on a shared edge it is not
    // settled which block comes back.
    request.setFetchLimit(1);
    const auto found = context()->executeFetchRequest(request);
    if (!found || found->isEmpty())
        return std::nullopt;
    return blockFromRecord(found->first());
}

std::optional<TerrainBlock> TerrainBlockDataManager::blockWithCoordinate(const Coordinate &coordinate,
                                                                         quint32 coordinateSystem)
{
    // Systems 1 and 2 are converted; any other value is taken as WGS-84 already.
    const Coordinate gps = coordinateSystem == 1 || coordinateSystem == 2
        ? KRLocationConverter::gpsCoordinateFromMapCoordinate(coordinate, coordinateSystem)
        : coordinate;
    return blockWithGpsCoordinate(gps);
}

// Two rectangles meet when each starts before the other ends, on both axes. For a search from 100
// to 102 degrees east, a block from 101 to 103 passes (101 <= 102 and 103 >= 100), and one from
// 103 to 104 fails as 103 > 102. Touching edges count as meeting. The corners are taken by value
// because they are converted in place.
Predicate TerrainBlockDataManager::meetsRectangle(Coordinate northWest, Coordinate southEast, quint32 system) const
{
    if (system == 1 || system == 2) {
        northWest = KRLocationConverter::gpsCoordinateFromMapCoordinate(northWest, system);
        southEast = KRLocationConverter::gpsCoordinateFromMapCoordinate(southEast, system);
    }
    return Predicate::compare(QStringLiteral("xMin"), Op::LessOrEqual, southEast.longitude)
        && Predicate::compare(QStringLiteral("xMax"), Op::GreaterOrEqual, northWest.longitude)
        && Predicate::compare(QStringLiteral("yMin"), Op::LessOrEqual, northWest.latitude)
        && Predicate::compare(QStringLiteral("yMax"), Op::GreaterOrEqual, southEast.latitude);
}

// The IDs come in no set order. An empty list can mean no block, no context or a failed fetch.
QList<qint64> TerrainBlockDataManager::idsWithNorthWestCoord(const Coordinate &northWest, const Coordinate &southEast,
                                                             quint32 coordinateSystem)
{
    QList<qint64> ids;
    if (!context())
        return ids;
    auto lock = lockStore();
    platform::FetchRequest request(m_entity);
    request.setPredicate(meetsRectangle(northWest, southEast, coordinateSystem));
    if (const auto found = context()->executeFetchRequest(request)) {
        for (const ManagedObjectPtr &record : *found)
            ids.append(record->value(QStringLiteral("fid")).toLongLong());
    }
    return ids;
}

// Uses the same predicate as idsWithNorthWestCoord, so the two agree, but lets the store count
// without building a list of records.
qint64 TerrainBlockDataManager::countIdsWithNorthWestCoord(const Coordinate &northWest, const Coordinate &southEast,
                                                           quint32 coordinateSystem)
{
    if (!context())
        return 0;
    auto lock = lockStore();
    platform::FetchRequest request(m_entity);
    request.setPredicate(meetsRectangle(northWest, southEast, coordinateSystem));
    return context()->countForFetchRequest(request).value_or(0);
}

namespace {
// Map points grow eastward in x and southward in y, so the origin is the north-west corner and
// origin plus size the south-east one. The pair is in that order. The corners are still in the
// map's own coordinate system, which is why the callers pass coordinateSystem on.
std::pair<platform::LocationCoordinate2D, platform::LocationCoordinate2D> cornersOf(const platform::MapRect &rect)
{
    return {platform::CoordinateForMapPoint(rect.origin),
            platform::CoordinateForMapPoint({rect.origin.x + rect.size.width, rect.origin.y + rect.size.height})};
}
} // namespace

QList<qint64> TerrainBlockDataManager::idsWithMapRect(const platform::MapRect &rect, quint32 coordinateSystem)
{
    const auto corners = cornersOf(rect);
    return idsWithNorthWestCoord(corners.first, corners.second, coordinateSystem);
}

qint64 TerrainBlockDataManager::countIdsWithMapRect(const platform::MapRect &rect, quint32 coordinateSystem)
{
    const auto corners = cornersOf(rect);
    return countIdsWithNorthWestCoord(corners.first, corners.second, coordinateSystem);
}

// The span is the full width, so half goes to each side: a centre at latitude 30, longitude 110
// with deltas 2 and 4 gives the corners 31, 108 and 29, 112.
QList<qint64> TerrainBlockDataManager::idsWithRegion(const platform::CoordinateRegion &region, quint32 coordinateSystem)
{
    const Coordinate northWest{region.center.latitude + region.span.latitudeDelta * 0.5,
                               region.center.longitude - region.span.longitudeDelta * 0.5};
    const Coordinate southEast{region.center.latitude - region.span.latitudeDelta * 0.5,
                               region.center.longitude + region.span.longitudeDelta * 0.5};
    return idsWithNorthWestCoord(northWest, southEast, coordinateSystem);
}

// Sums the download sizes from the catalogue, not sizes on disk. Unknown IDs add nothing, and an
// ID listed twice counts twice. Each ID costs its own fetch and takes the lock anew.
qint64 TerrainBlockDataManager::sizeOfIds(const QList<qint64> &ids)
{
    qint64 total = 0;
    for (qint64 id : ids) {
        if (const auto block = blockWithFid(id))
            total += block->tSize;
    }
    return total;
}

QVariantMap TerrainBlockDataManager::regionOfIds(const QList<qint64> &ids)
{
    // Starts inside out so that the first block found replaces all four values. Blocks from 100 to
    // 101 and from 103 to 104 degrees east give 100 to 104, gap included. If no ID is known the
    // values stay as they are here, with minLat above maxLat, which is how a caller can tell.
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    for (qint64 id : ids) {
        const auto block = blockWithFid(id);
        if (!block)
            continue;
        maxLon = std::max(maxLon, block->xMax);
        minLon = std::min(minLon, block->xMin);
        maxLat = std::max(maxLat, block->yMax);
        minLat = std::min(minLat, block->yMin);
    }
    return {{QStringLiteral("minLat"), minLat}, {QStringLiteral("maxLat"), maxLat},
            {QStringLiteral("minLon"), minLon}, {QStringLiteral("maxLon"), maxLon}};
}

// Clears the reminder mark on up to 30 blocks per page, so 3 pages reach at most 90. Marked blocks
// beyond the limit keep their mark until another call.
bool TerrainBlockDataManager::clearDidReminded(int pages)
{
    if (!context())
        return false;
    auto lock = lockStore();
    platform::FetchRequest request(m_entity);
    request.setPredicate(Predicate::equal(QStringLiteral("alreadyRemind"), true));
    request.setFetchLimit(qint64(30) * pages);
    if (const auto found = context()->executeFetchRequest(request)) {
        for (const ManagedObjectPtr &record : *found)
            record->setValue(QStringLiteral("alreadyRemind"), false);
    }
    return save();
}

// False both when the tile is not marked and when no tile covers the point.
bool ContourConfigDataManager::remindOrNotWithCoordinate(const Coordinate &c, quint32 system)
{
    const auto block = blockWithCoordinate(c, system);
    return block && block->alreadyRemind;
}

// 0 stands for no tile at this point, so callers must check for it before using the ID.
qint64 ContourConfigDataManager::tifIDWithCoordinate(const Coordinate &c, quint32 system)
{
    const auto block = blockWithCoordinate(c, system);
    return block ? block->fid : 0;
}
