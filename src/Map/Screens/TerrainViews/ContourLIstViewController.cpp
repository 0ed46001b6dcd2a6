/*
 * Supplies the contour side of the terrain data screen by overriding the base class's hooks. Two
 * stores lie behind it: region records describe the single cached tiles, and download providers
 * describe the areas. The tile files on disk are handled by tile id through ShapefileDataManager.
 * Both ways of deleting use the records to decide which files go, so files are removed before
 * records. Each store may be unavailable, in which case counts and sizes read 0 and removals do
 * nothing.
 */
#include "Map/Screens/TerrainViews/ContourLIstViewController.h"

#include "Platform/UI/TableView.h"
#include "Map/Services/Terrain/ContourDownProviderDataManager.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Map/Screens/TerrainViews/ContourCacheListViewController.h"
#include "Map/Screens/TerrainViews/ContourPreviewViewController.h"
#include "Map/Services/Terrain/TerrainNotes.h"
#include "Map/Screens/TerrainViews/TerrainProviderCell.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"

ContourLIstViewController::ContourLIstViewController(QObject *parent) : TerrainDataViewController(parent) {}

QString ContourLIstViewController::screenTitle() const
{
    return KRLocalizedString(QStringLiteral("等高线叠加数据"));
}

TerrainDownloadProviderPtr ContourLIstViewController::providerAtRow(int row) const
{
    auto store = ContourDownProviderDataManager::manager();
    // Asks the store for a range of one record starting at the row. A missing store, a failed
    // query and a row past the end all give null.
    const auto found = store ? store->getAddedDownloadListProvidersWithRange({row, 1}) : std::nullopt;
    return found && !found->isEmpty() ? found->first() : nullptr;
}

qint64 ContourLIstViewController::cachedBlocks() const
{
    auto regions = ContourRegionFileInfoDataManager::manager();
    return regions ? regions->countOfContourRegionFileInfo() : 0;
}

qint64 ContourLIstViewController::cacheBytes() const
{
    auto regions = ContourRegionFileInfoDataManager::manager();
    // Sizes are measured for the ids the region records list, so a file without a record is not
    // counted.
    return regions ? ShapefileDataManager::fileSizeWithTifIDs(regions->allTifIDArray()) : 0;
}

int ContourLIstViewController::areaCount() const
{
    auto store = ContourDownProviderDataManager::manager();
    return store ? int(store->countOfContourDownloadProvider()) : 0;
}

void ContourLIstViewController::registerAreaCell(platform::TableView *tableView)
{
    tableView->registerClass(ContourListCell::kReuseIdentifier, [] { return new ContourListCell; });
}

platform::TableViewCell *ContourLIstViewController::areaCell(platform::TableView *tableView, int row)
{
    auto *cell = static_cast<ContourListCell *>(tableView->dequeueReusableCellWithIdentifier(ContourListCell::kReuseIdentifier));
    if (!cell)
        cell = new ContourListCell;
    // The provider is null if the record vanished between the row count and this call.
    cell->setProvider(providerAtRow(row));
    return cell;
}

QString ContourLIstViewController::clearCacheQuestion() const
{
    return KRLocalizedString(QStringLiteral("确定要清空等高线缓存数据吗？"));
}

QString ContourLIstViewController::deleteAreaQuestion() const
{
    return KRLocalizedString(QStringLiteral("确定要删除该等高线数据吗?"));
}

void ContourLIstViewController::observeRowChanges(const std::function<void()> &refresh)
{
    auto &center = platform::NotificationCenter::defaultCenter();
    // The failed and finished events carry a typed note and are observed through observe below, so
    // this object's plain observers under those two names are taken off first.
    for (const QString &name : {kDidFailedContourProviderNotification, kDidFinishContourProviderNotification})
        center.removeObserver(this, name);
    // Each observer captures its own copy of refresh, so the caller's function object need not
    // outlive this call.
    for (const QString &name : {kDidAddContourProviderNotification, kDeleteContourCacheDataNotification})
        center.addObserver(this, name, nullptr, [refresh](const platform::Notification &) { refresh(); });
    center.observe<DidFailedContourProviderNote>(this, [refresh](const DidFailedContourProviderNote &) { refresh(); });
    center.observe<DidFinishContourProviderNote>(this, [refresh](const DidFinishContourProviderNote &) { refresh(); });
}

void ContourLIstViewController::removeCacheTifAndShapfile()
{
    if (auto regions = ContourRegionFileInfoDataManager::manager())
        for (qint64 tifID : regions->allTifIDArray())
            ShapefileDataManager::removeTifRelatedFileWith(tifID);
}

void ContourLIstViewController::removeTifAndShapfileWithTifIDs(const QList<qint64> &tifIDs)
{
    auto store = ContourDownProviderDataManager::manager();
    // Without the store there is no telling whether another area shares a tile, so no file is
    // touched.
    if (!store)
        return;
    for (qint64 tifID : tifIDs) {
        // A tile's files go when the download list knows the id and no more than one provider
        // holds it. With tiles 5 and 6 in the deleted area and 6 also in another one, the files of
        // 5 go and those of 6 stay.
        if (store->existTifIDInDownloadListWithTifID(tifID) && !store->existInMultipleProviderWithTifID(tifID))
            ShapefileDataManager::removeTifRelatedFileWith(tifID);
    }
}

void ContourLIstViewController::clearCache()
{
    // The ids come from the region records, so this must run before they are cleared; afterwards
    // the loop would find no ids and the files would stay on disk.
    removeCacheTifAndShapfile();
    if (auto regions = ContourRegionFileInfoDataManager::manager())
        regions->removeAllRegionFileInfo();
}

void ContourLIstViewController::deleteArea(const TerrainDownloadProviderPtr &provider, bool)
{
    // A running or queued download stops first, so it writes no file after its files went.
    TifFileDownloadManager::sharedInstance().removeCurrentProviderFromTaskCurrentProvider(provider);
    // Runs while the area's record is still in the store, because the ownership test looks it up
    // there. With the record gone first, a tile held by this area alone would no longer be in the
    // download list and its files would be left behind. The provider must not be null, as its id
    // list is read unchecked.
    removeTifAndShapfileWithTifIDs(provider->alreadyDownIDs);
    if (auto store = ContourDownProviderDataManager::manager())
        store->removeContourDownloadInfo(provider);
}

void ContourLIstViewController::saveProvider(const TerrainDownloadProviderPtr &provider)
{
    if (auto store = ContourDownProviderDataManager::manager())
        store->saveContourDownloadProvider(provider);
}

platform::ViewController *ContourLIstViewController::makeCacheList() const
{
    return new ContourCacheListViewController;
}

platform::ViewController *ContourLIstViewController::makePreview(const TerrainDownloadProviderPtr &provider) const
{
    auto *preview = new ContourPreviewViewController;
    preview->setProvider(provider);
    return preview;
}

void ContourLIstViewController::restoreUnfinishedProviders()
{
    TifFileDownloadManager::sharedInstance().restoreUnfinishedProviders();
}

void ContourLIstViewController::postDataDeleted() const
{
    // Posted later on the main thread, so observers run after the caller has returned. The lambda
    // captures nothing and does not need this controller to be alive.
    platform::Dispatch::asyncOnMain([] { platform::NotificationCenter::defaultCenter().post(kDeleteContourNotification); });
}
