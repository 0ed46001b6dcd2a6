/*
 * Supplies the contour side of the cached terrain list: texts, rows, deletion and preview. Rows
 * come from the region records, one record fetched per row, and are turned into TerrainCacheItem
 * values whose blockID is the tile id. The later steps take such an item and look the record up
 * again by that id, so they don't depend on row numbers that shift after a deletion.
 */
#include "Map/Screens/TerrainViews/ContourCacheListViewController.h"

#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/ContourDownProviderDataManager.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Screens/TerrainViews/ContourPreviewViewController.h"
#include "Map/Services/Terrain/TerrainNotes.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"

ContourCacheListViewController::ContourCacheListViewController(QObject *parent) : TerrainCacheListViewController(parent) {}

QString ContourCacheListViewController::screenTitle() const
{
    return KRLocalizedString(QStringLiteral("等高线叠加缓存数据"));
}

QString ContourCacheListViewController::deleteQuestion() const
{
    return KRLocalizedString(QStringLiteral("确定要删除该等高线缓存数据吗?"));
}

// Has to use the same search filter as getRegionInfoWithIndexPath, or the row count and the rows
// would disagree while a search is active. No manager means an empty list.
int ContourCacheListViewController::getRowNum() const
{
    auto regions = ContourRegionFileInfoDataManager::manager();
    if (!regions)
        return 0;
    return int(searchString().isEmpty() ? regions->countOfContourRegionFileInfo()
                                        : regions->countOfContourRegionFileInfoWithPredicate(
                                              ContourRegionFileInfoDataManager::searchPredicate(searchString())));
}

std::optional<ContourRegionFileInfo> ContourCacheListViewController::getRegionInfoWithIndexPath(int row) const
{
    auto regions = ContourRegionFileInfoDataManager::manager();
    if (!regions)
        return std::nullopt;
    const platform::Predicate filter = searchString().isEmpty() ? platform::Predicate()
                                                                : ContourRegionFileInfoDataManager::searchPredicate(searchString());
    // Reads a single record at the row's position, so a long list is never loaded whole. A row
    // past the end comes back as nullopt.
    const auto found = regions->getContourRegionFileInfosWithRange({row, 1}, filter);
    if (!found || found->isEmpty())
        return std::nullopt;
    return found->first();
}

std::optional<TerrainCacheItem> ContourCacheListViewController::itemAtRow(int row) const
{
    const auto info = getRegionInfoWithIndexPath(row);
    if (!info)
        return std::nullopt;
    TerrainCacheItem item;
    item.blockID = info->tifID;
    item.address = info->address;
    item.bytes = ShapefileDataManager::fileSizeWithTifIDs({info->tifID});
    item.storeID = info->storeID;
    // The centre is the midpoint of the tile's box, y before x: yMin 30 and yMax 31 give 30.5. If
    // the catalogue doesn't know the tile, the item keeps its default centre and the row is still
    // shown.
    if (auto catalogue = ContourConfigDataManager::manager())
        if (const auto block = catalogue->contourConfigWithFid(info->tifID))
            item.centre = {(block->yMin + block->yMax) / 2, (block->xMin + block->xMax) / 2};
    return item;
}

void ContourCacheListViewController::storeAddress(const TerrainCacheItem &item, const QString &address)
{
    auto regions = ContourRegionFileInfoDataManager::manager();
    if (!regions)
        return;
    // The record is read afresh and saved back with only the address changed, so its other fields
    // are kept. A record that has gone is not created again.
    if (auto info = regions->regionFileInfoWithTifID(item.blockID)) {
        info->address = address;
        regions->saveContourRegionFileInfo(*info);
    }
}

void ContourCacheListViewController::removeTifAndShapfileWithTifID(qint64 tifID)
{
    // If the task store can't be opened, the files stay, since nothing can tell whether a download
    // still uses them.
    auto tasks = ContourDownProviderDataManager::manager();
    if (tasks && !tasks->existTifIDInDownloadListWithTifID(tifID))
        ShapefileDataManager::removeTifRelatedFileWith(tifID);
}

// The record goes even when the files are kept for a download, so the row leaves the list in both
// cases.
void ContourCacheListViewController::deleteItem(const TerrainCacheItem &item)
{
    removeTifAndShapfileWithTifID(item.blockID);
    if (auto regions = ContourRegionFileInfoDataManager::manager())
        regions->removeRegionFileInfoWithTifId(item.blockID);
}

platform::ViewController *ContourCacheListViewController::makePreview(const TerrainCacheItem &item) const
{
    auto regions = ContourRegionFileInfoDataManager::manager();
    const auto info = regions ? regions->regionFileInfoWithTifID(item.blockID) : std::nullopt;
    if (!info)
        return nullptr;
    auto *preview = new ContourPreviewViewController;
    preview->setRegionInfo(*info);
    return preview;
}

void ContourCacheListViewController::postDeleted() const
{
    // Posted later on the main thread. The lambda captures nothing, so it still works if this
    // controller is gone by then.
    platform::Dispatch::asyncOnMain([] {
        auto &center = platform::NotificationCenter::defaultCenter();
        center.post(kDeleteContourNotification);
        center.post(kDeleteContourCacheDataNotification);
    });
}
