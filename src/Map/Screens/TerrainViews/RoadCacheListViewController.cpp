/*
 * Lists the cached road blocks as rows, with search, address storing, preview and deletion. Row
 * count and row contents come from the same predicate, so an index within the count finds its
 * record as long as the store does not change in between. A row is handed out as a
 * TerrainCacheItem, a copy that carries the record's storeID. Later actions use that id to fetch
 * the live record again instead of relying on the row, which may have moved.
 */
#include "Map/Screens/TerrainViews/RoadCacheListViewController.h"

#include "Map/Services/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Screens/TerrainViews/RoadPreviewViewController.h"
#include "Map/Services/Terrain/TerrainNotes.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"

using platform::Predicate;

RoadCacheListViewController::RoadCacheListViewController(QObject *parent) : TerrainCacheListViewController(parent) {}

QString RoadCacheListViewController::screenTitle() const
{
    return KRLocalizedString(QStringLiteral("路网叠加缓存数据"));
}

QString RoadCacheListViewController::deleteQuestion() const
{
    return KRLocalizedString(QStringLiteral("确定要删除该路网缓存数据吗?"));
}

Predicate RoadCacheListViewController::filter() const
{
    const Predicate cache = RoadDownloadProviderDataManager::isCache(true);
    if (searchString().isEmpty())
        return cache;
    // The cache condition holds for both search alternatives, so a search for 12 finds cached
    // records with 12 in the address or in the file id, and no area download.
    return cache && (Predicate::compare(QStringLiteral("address"), Predicate::Op::Contains, searchString())
                     || Predicate::compare(QStringLiteral("cacheFileID"), Predicate::Op::Contains, searchString()));
}

int RoadCacheListViewController::getRowNum() const
{
    auto store = RoadDownloadProviderDataManager::manager();
    return store ? int(store->countWithPredicate(filter())) : 0;
}

RoadDownloadProviderPtr RoadCacheListViewController::getProviderInfoWithIndexPath(int row) const
{
    auto store = RoadDownloadProviderDataManager::manager();
    // Reads a single record at the row's offset; a missing store, a failed query or an empty
    // result gives null.
    const auto found = store ? store->getProvidersWithRange({row, 1}, filter()) : std::nullopt;
    return found && !found->isEmpty() ? found->first() : nullptr;
}

std::optional<TerrainCacheItem> RoadCacheListViewController::itemAtRow(int row) const
{
    const RoadDownloadProviderPtr provider = getProviderInfoWithIndexPath(row);
    if (!provider)
        return std::nullopt;
    TerrainCacheItem item;
    item.blockID = provider->cacheFileID;
    item.address = provider->address;
    item.bytes = ShapefileDataManager::fileSizeWithRoadIDs({provider->cacheFileID});
    item.storeID = provider->storeID;
    // The centre is the middle of the block's box: y 30 to 31 and x 110 to 112 give 30.5, 111. If
    // the catalogue or the block is missing, the item keeps its default centre.
    if (auto catalogue = RoadNetworkConfigDataManager::manager())
        if (const auto block = catalogue->roadConfigWithFid(provider->cacheFileID))
            item.centre = {(block->yMin + block->yMax) / 2, (block->xMin + block->xMax) / 2};
    return item;
}

void RoadCacheListViewController::storeAddress(const TerrainCacheItem &item, const QString &address)
{
    auto store = RoadDownloadProviderDataManager::manager();
    if (!store)
        return;
    // The record may have been deleted since the item was made; then nothing is saved, so the
    // address does not bring it back.
    if (RoadDownloadProviderPtr provider = store->providerWithStoreID(item.storeID)) {
        provider->address = address;
        store->saveRoadDownloadProvider(provider);
    }
}

void RoadCacheListViewController::removeTrackNetFileWithTrackNetID(qint64 roadID)
{
    auto store = RoadDownloadProviderDataManager::manager();
    if (store && store->cacheDataExistWithFileID(roadID) && !store->downLoadDataExistFileID(roadID))
        ShapefileDataManager::removeRoadFileWithRoadID(roadID);
}

void RoadCacheListViewController::deleteItem(const TerrainCacheItem &item)
{
    auto store = RoadDownloadProviderDataManager::manager();
    if (!store)
        return;
    // Must come before the record is removed: the check inside needs the cache record to exist,
    // and without it the files would stay. The record itself goes even when an area download keeps
    // the files.
    removeTrackNetFileWithTrackNetID(item.blockID);
    if (RoadDownloadProviderPtr provider = store->providerWithStoreID(item.storeID))
        store->removeRoadDownloadInfo(provider);
}

platform::ViewController *RoadCacheListViewController::makePreview(const TerrainCacheItem &item) const
{
    auto store = RoadDownloadProviderDataManager::manager();
    RoadDownloadProviderPtr provider = store ? store->providerWithStoreID(item.storeID) : nullptr;
    // Null tells the caller there is nothing to show, because the record is gone or the store is
    // unavailable.
    if (!provider)
        return nullptr;
    auto *preview = new RoadPreviewViewController;
    preview->setProvider(provider);
    return preview;
}

void RoadCacheListViewController::postDeleted() const
{
    platform::Dispatch::asyncOnMain([] {
        auto &center = platform::NotificationCenter::defaultCenter();
        center.post(kDeleteRoadNetworkNotification);
        // RoadViewController observes this one to refresh its rows. Both posts wait for the main
        // thread, so they arrive after the current call has returned.
        center.post(kDeleteRoadCacheDataNotification);
    });
}
