/*
 * Supplies the road-network side of the terrain data screen by overriding the base class's hooks.
 * Unlike the contour screen it needs one store only, which holds cached single blocks and area
 * downloads as the same provider type. Files on disk are handled by road id through
 * ShapefileDataManager. Deleting goes from files to records, since the records say which files to
 * remove and whether another area shares them. Without the store, counts and sizes read 0 and no
 * file is removed.
 */
#include "Map/Screens/TerrainViews/RoadViewController.h"

#include "Platform/UI/TableView.h"
#include "Map/Services/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Screens/TerrainViews/RoadCacheListViewController.h"
#include "Map/Screens/TerrainViews/RoadPreviewViewController.h"
#include "Map/Services/Terrain/TerrainNotes.h"
#include "Map/Screens/TerrainViews/TerrainProviderCell.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace {
// Offset 0 with the largest 32-bit count, so a query over this range takes in all cached blocks.
const StoreRange kAllRoadCaches{0, std::numeric_limits<qint32>::max()};
}

RoadViewController::RoadViewController(QObject *parent) : TerrainDataViewController(parent) {}

QString RoadViewController::screenTitle() const
{
    return KRLocalizedString(QStringLiteral("路网叠加数据"));
}

TerrainDownloadProviderPtr RoadViewController::providerAtRow(int row) const
{
    auto store = RoadDownloadProviderDataManager::manager();
    // A range of one record starting at the row; null if the store is missing, the query fails or
    // the row is past the end.
    const auto found = store ? store->getAddedDownloadListProvidersWithRange({row, 1}) : std::nullopt;
    return found && !found->isEmpty() ? found->first() : nullptr;
}

qint64 RoadViewController::cachedBlocks() const
{
    auto store = RoadDownloadProviderDataManager::manager();
    return store ? store->countOfCacheProvider() : 0;
}

qint64 RoadViewController::cacheBytes() const
{
    auto store = RoadDownloadProviderDataManager::manager();
    if (!store)
        return 0;
    QList<qint64> ids;
    // A failed query counts as an empty list and gives a size for no ids. value_or returns the
    // list by value, so the loop keeps it alive although the optional is a temporary.
    for (const RoadDownloadProviderPtr &cache : store->roadCacheDataInRange(kAllRoadCaches).value_or(QList<RoadDownloadProviderPtr>{}))
        ids.append(cache->cacheFileID);
    return ShapefileDataManager::fileSizeWithRoadIDs(ids);
}

int RoadViewController::areaCount() const
{
    auto store = RoadDownloadProviderDataManager::manager();
    return store ? int(store->countOfDownloadProvider()) : 0;
}

void RoadViewController::registerAreaCell(platform::TableView *tableView)
{
    tableView->registerClass(RoadViewCell::kReuseIdentifier, [] { return new RoadViewCell; });
}

platform::TableViewCell *RoadViewController::areaCell(platform::TableView *tableView, int row)
{
    auto *cell = static_cast<RoadViewCell *>(tableView->dequeueReusableCellWithIdentifier(RoadViewCell::kReuseIdentifier));
    if (!cell)
        cell = new RoadViewCell;
    // A null provider reaches the cell if the record vanished after the rows were counted.
    cell->setProvider(providerAtRow(row));
    return cell;
}

QString RoadViewController::clearCacheQuestion() const
{
    return KRLocalizedString(QStringLiteral("确定要清空路网缓存数据吗？"));
}

QString RoadViewController::deleteAreaQuestion() const
{
    return KRLocalizedString(QStringLiteral("确定要删除该路网数据吗?"));
}

void RoadViewController::observeRowChanges(const std::function<void()> &refresh)
{
    auto &center = platform::NotificationCenter::defaultCenter();
    for (const QString &name : {kDidAddShoudongRoadProviderNotification, kDidFailedShoudongRoadProviderNotification,
                                kDidFinishRoadProviderNotification, kDeleteRoadCacheDataNotification}) {
        // Removing before adding leaves one observer per name when this runs again, so a single
        // event does not refresh the rows twice.
        center.removeObserver(this, name);
        // refresh is captured by value and stays valid after the caller's function object is gone.
        center.addObserver(this, name, nullptr, [refresh](const platform::Notification &) { refresh(); });
    }
}

void RoadViewController::removeCacheRoadfile()
{
    auto store = RoadDownloadProviderDataManager::manager();
    if (!store)
        return;
    for (const RoadDownloadProviderPtr &cache : store->roadCacheDataInRange(kAllRoadCaches).value_or(QList<RoadDownloadProviderPtr>{}))
        ShapefileDataManager::removeRoadFileWithRoadID(cache->cacheFileID);
}

void RoadViewController::removeRoadFileWithroadIDs(const QList<qint64> &roadIDs)
{
    auto store = RoadDownloadProviderDataManager::manager();
    // Sharing between areas cannot be checked without the store, so the files are left alone.
    if (!store)
        return;
    for (qint64 roadID : roadIDs)
        if (!store->existInMultipleProviderWithRoadID(roadID))
            ShapefileDataManager::removeRoadFileWithRoadID(roadID);
}

void RoadViewController::clearCache()
{
    // The file ids are read from the cache records, so this runs before those are removed; the
    // other way round the files would stay with nothing pointing to them.
    removeCacheRoadfile();
    if (auto store = RoadDownloadProviderDataManager::manager())
        store->removeAllCacheProvider();
}

void RoadViewController::deleteArea(const TerrainDownloadProviderPtr &provider, bool)
{
    // A loading download stops first, so it writes no block after its files went.
    RoadNetworkDownloadManger::sharedInstance().removeCurrentDownloadingProvider(provider);
    // The area's own record is still stored here, so a block counts as shared when a further
    // provider holds it as well. Removing the record first would change what that test sees. The
    // provider must not be null, as its id list is read unchecked.
    removeRoadFileWithroadIDs(provider->alreadyDownIDs);
    if (auto store = RoadDownloadProviderDataManager::manager())
        store->removeRoadDownloadInfo(provider);
}

void RoadViewController::saveProvider(const TerrainDownloadProviderPtr &provider)
{
    if (auto store = RoadDownloadProviderDataManager::manager())
        store->saveRoadDownloadProvider(provider);
}

platform::ViewController *RoadViewController::makeCacheList() const
{
    return new RoadCacheListViewController;
}

platform::ViewController *RoadViewController::makePreview(const TerrainDownloadProviderPtr &provider) const
{
    auto *preview = new RoadPreviewViewController;
    // The same setter takes area downloads here and cached blocks from the cache list; the preview
    // tells them apart by itself.
    preview->setProvider(provider);
    return preview;
}

void RoadViewController::restoreUnfinishedProviders()
{
    RoadNetworkDownloadManger::sharedInstance().restoreUnfinishedProviders();
}

void RoadViewController::postDataDeleted() const
{
    // Deferred to the main thread, so observers run after the deleting call has returned. Nothing
    // is captured, so the post does not depend on this controller still existing.
    platform::Dispatch::asyncOnMain([] { platform::NotificationCenter::defaultCenter().post(kDeleteRoadNetworkNotification); });
}
