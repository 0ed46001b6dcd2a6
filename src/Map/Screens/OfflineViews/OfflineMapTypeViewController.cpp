/*
 * Lists the kinds of offline data with a summary of what is stored and what is still loading, and
 * opens the matching screen on a tap. Section 0 is contour data, section 1 is road data, and the
 * sections after them show the map sources in m_sources. The summaries are not cached: they are
 * computed from the downloader and the terrain stores whenever a cell is filled. Notifications
 * about added, finished or deleted data therefore just rebuild m_sources and reload the table.
 */
#include "Map/Screens/OfflineViews/OfflineMapTypeViewController.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"
#include "Map/Services/Offline/MapDownloader.h"
#include "Map/Screens/OfflineViews/MapDownloadViewController.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Map/Services/Terrain/ContourDownProviderDataManager.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Map/Screens/TerrainViews/ContourLIstViewController.h"
#include "Map/Screens/TerrainViews/RoadViewController.h"
#include "Map/Services/Terrain/TerrainNotes.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"

#include <QLabel>

namespace {
const QString kTerrainCell = QStringLiteral("contourcell");
const QString kSourceCell = QStringLiteral("CellIdentifier");
const StoreRange kEverything{0, std::numeric_limits<qint32>::max()};

// Picks the text by which counts are above zero. With 3 blocks and 1 running it names blocks, size
// and running areas; with 0 blocks and 2 running it gives just "2区域正在下载", without a size. The last
// argument is the untranslated text for when both are zero.
QString terrainSummary(qint64 blocks, qint64 running, qint64 bytes, const QString &nothing)
{
    const QString size = OfflineTexts::sizeText(bytes);
    if (blocks > 0 && running > 0)
        return OfflineTexts::format(QStringLiteral("%ld区块，占用空间%@，%ld区域正在下载"), {blocks, size, running});
    if (blocks > 0)
        return OfflineTexts::format(QStringLiteral("%ld区块,占用空间%@"), {blocks, size});
    if (running > 0)
        return OfflineTexts::format(QStringLiteral("%ld区域正在下载"), {running});
    return KRLocalizedString(nothing);
}
} // namespace

OfflineMapTypeViewController::OfflineMapTypeViewController(QObject *parent) : platform::ViewController(parent) {}

OfflineMapTypeViewController::~OfflineMapTypeViewController()
{
    // Drops the observers registered under this object in viewDidLoad, both the named and the
    // typed ones.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_tableView) {
        // The table was given this object as data source and delegate, so both links are cut
        // before it goes.
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void OfflineMapTypeViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("离线地图")));
    // The sources must be there before the table gets its data source and asks for rows.
    setupDataSource();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    // Both kinds of cell use the Subtitle style, as cellForRowAtIndexPath writes to the detail
    // label of either.
    m_tableView->registerClass(kTerrainCell, [] {
        return new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, kTerrainCell);
    });
    m_tableView->registerClass(kSourceCell, [] {
        return new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, kSourceCell);
    });
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    auto &center = platform::NotificationCenter::defaultCenter();
    QPointer<OfflineMapTypeViewController> self(this);
    // One handler serves all the notes below. It moves to the main thread before touching the
    // table, and the QPointer drops a refresh that arrives after the screen is gone.
    const auto refresh = [self] {
        platform::Dispatch::runOnMain([self] {
            if (self)
                self->refreashView();
        });
    };
    for (const QString &name : {kMapDownloaderAddTask, kMapDownloaderDidDeletedTask, kMapDownloaderDidFinishedTask,
                                kDeleteContourNotification, kDidAddContourProviderNotification, kDeleteRoadNetworkNotification,
                                kDidFinishRoadProviderNotification, kDidAddShoudongRoadProviderNotification})
        center.addObserver(this, name, nullptr, [refresh](const platform::Notification &) { refresh(); });
    // These two are typed notes and are observed by type, so they cannot join the list of names
    // above.
    center.observe<DidFinishContourProviderNote>(this, [refresh](const DidFinishContourProviderNote &) { refresh(); });
    center.observe<DidAddRoadCacheProviderNote>(this, [refresh](const DidAddRoadCacheProviderNote &) { refresh(); });
}

void OfflineMapTypeViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect().adjusted(0, topInsetBelowNavigationBar(), 0, 0));
}

// Sources with an empty URL template get no row. Row numbers are indexes into m_sources, so once
// the table is in use a rebuild has to be followed by a reload, as refreashView does.
void OfflineMapTypeViewController::setupDataSource()
{
    m_sources.clear();
    for (const KRMapSourcePtr &source : KRMapSourceManager::defaultManager().allMapSources())
        if (!source->tileUrlTemplate().isEmpty())
            m_sources.append(source);
}

void OfflineMapTypeViewController::refreashView()
{
    setupDataSource();
    if (m_tableView)
        m_tableView->reloadData();
}

// Sums up the tasks of one source. With two finished tasks of 600 MiB each and one unfinished task
// of 10000 tiles at 20000 bytes, the result is "2个已下载,总计1.2GB,1个正在下载,预计190.7MB".
QString OfflineMapTypeViewController::numAndSizeOfOfflineMapWithMapSource(const KRMapSource &source)
{
    qint64 finished = 0, running = 0;
    quint64 stored = 0, estimated = 0;
    const double bytesPerTile = MapDownloader::sizeOfTileWithMapSource(source);
    for (const MapDownloadTaskProviderPtr &task : MapDownloader::sharedInstance().providers()) {
        // Tasks are matched to the source by uuid, not by object; a task without a source counts
        // for none.
        if (!task->mapType() || task->mapType()->uuid() != source.uuid())
            continue;
        if (task->state() == MapDownloadTaskProvider::Finished) {
            ++finished;
            stored += task->downloadFileSize();
        } else {
            // Every state other than Finished lands here, so paused and failed tasks are counted
            // as running too.
            ++running;
            // Uses the task's full tile count, including the tiles it already has.
            estimated = quint64(double(estimated) + bytesPerTile * double(task->totalTiles()));
        }
    }
    if (finished == 0 && running == 0)
        return KRLocalizedString(QStringLiteral("尚未下载地图"));
    QString summary;
    if (finished > 0) {
        const double mib = double(stored) / 1024 / 1024;
        const QString total = mib > 1024 ? OfflineTexts::format(QStringLiteral("总计%.1lfGB"), {mib / 1024})
                                         : OfflineTexts::format(QStringLiteral("总计%.1lfMB"), {mib});
        summary = OfflineTexts::format(QStringLiteral("%ld个已下载,%@"), {finished, total});
    }
    if (running > 0) {
        // The comma is needed only when the finished part comes before it.
        if (finished > 0)
            summary += u',';
        const double mib = double(estimated) / 1024 / 1024;
        const QString estimate = mib > 1024 ? OfflineTexts::format(QStringLiteral("预计%.1lfGB"), {mib / 1024})
                                            : OfflineTexts::format(QStringLiteral("预计%.1lfMB"), {mib});
        summary += OfflineTexts::format(QStringLiteral("%ld个正在下载,%@"), {running, estimate});
    }
    return summary;
}

// Adds up two stores: the contour region files and the blocks of the area downloads. If either
// store is unavailable, the row reads as if nothing had been downloaded.
QString OfflineMapTypeViewController::contourSummary()
{
    auto regions = ContourRegionFileInfoDataManager::manager();
    auto tasks = ContourDownProviderDataManager::manager();
    if (!regions || !tasks)
        return KRLocalizedString(QStringLiteral("尚未下载等高线"));
    const qint64 blocks = regions->countOfContourRegionFileInfo() + tasks->getAreaBlockNum();
    const qint64 running = tasks->countOfUnFinishedContourDownloadProvider();
    // Without blocks the summary shows no size, so the file sizes are not looked up.
    qint64 bytes = 0;
    if (blocks > 0)
        bytes = ShapefileDataManager::fileSizeWithTifIDs(regions->allTifIDArray() + tasks->allTifIDArray());
    return terrainSummary(blocks, running, bytes, QStringLiteral("尚未下载等高线"));
}

// Collects the ids whose files make up the stored road data. A cache entry contributes its one
// file id, while a finished area contributes its whole list of downloaded ids. A query that
// returns no value counts as an empty list.
QList<qint64> OfflineMapTypeViewController::getRoadIDs()
{
    QList<qint64> ids;
    auto store = RoadDownloadProviderDataManager::manager();
    if (!store)
        return ids;
    for (const RoadDownloadProviderPtr &cache : store->roadFinishedCacheDataInRange(kEverything).value_or(QList<RoadDownloadProviderPtr>{}))
        ids.append(cache->cacheFileID);
    for (const RoadDownloadProviderPtr &area : store->roadFinishedDownloadListDataInRange(kEverything).value_or(QList<RoadDownloadProviderPtr>{}))
        ids += area->alreadyDownIDs;
    return ids;
}

// Works like contourSummary, but a single store supplies both block counts, and the ids for the
// size come from getRoadIDs.
QString OfflineMapTypeViewController::roadSummary()
{
    auto store = RoadDownloadProviderDataManager::manager();
    if (!store)
        return KRLocalizedString(QStringLiteral("尚未下载路网数据"));
    const qint64 blocks = store->countOfAreaNumOfShoudongDownload() + store->countOfCacheProvider();
    const qint64 running = store->countOfUnFinishedDownloadProvider();
    // The ids are gathered only when there are blocks, since the size is not shown otherwise.
    const qint64 bytes = blocks > 0 ? ShapefileDataManager::fileSizeWithRoadIDs(getRoadIDs()) : 0;
    return terrainSummary(blocks, running, bytes, QStringLiteral("尚未下载路网数据"));
}

int OfflineMapTypeViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    // The two terrain sections have one fixed row each.
    return section < 2 ? 1 : int(m_sources.size());
}

platform::TableViewCell *OfflineMapTypeViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                             const platform::IndexPath &indexPath)
{
    const bool terrain = indexPath.section < 2;
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(terrain ? kTerrainCell : kSourceCell);
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->setTintColor(OfflineTexts::green());
    cell->detailTextLabel()->setWordWrap(true);
    // Arguments are filled in by number, not by position: the font size goes into %1 at the end
    // and the colour into %2 at the front.
    cell->detailTextLabel()->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Detail)).arg(Palette::css(PaletteRole::TertiaryText)));
    if (terrain) {
        cell->textLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Brand)));
        cell->textLabel()->setText(KRLocalizedString(indexPath.section == 0 ? QStringLiteral("等高线叠加数据")
                                                                            : QStringLiteral("路网叠加数据")));
        // Both terrain rows share a reuse identifier, so title and summary are set anew each time
        // a cell is handed out.
        cell->detailTextLabel()->setText(indexPath.section == 0 ? contourSummary() : roadSummary());
    } else {
        const KRMapSourcePtr &source = m_sources.at(indexPath.row);
        cell->textLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Text)));
        cell->textLabel()->setText(source->name());
        // Walks the downloader's whole task list for this one row.
        cell->detailTextLabel()->setText(numAndSizeOfOfflineMapWithMapSource(*source));
    }
    return cell;
}

void OfflineMapTypeViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                           const platform::IndexPath &indexPath)
{
    // Clears the highlight whether or not a screen opens.
    tableView->deselectRowAtIndexPath(indexPath, true);
    platform::ViewController *screen = nullptr;
    if (indexPath.section == 0) {
        screen = new ContourLIstViewController;
    } else if (indexPath.section == 1) {
        screen = new RoadViewController;
    } else if (indexPath.row < m_sources.size()) {
        auto *list = new MapDownloadViewController;
        // The list gets its source before it is pushed, so it is in place when the screen appears.
        list->setMapSource(m_sources.at(indexPath.row));
        screen = list;
    }
    if (!screen)
        return;
    // Without a navigation controller nothing would take the new screen, so it is deleted here.
    if (navigationController())
        navigationController()->pushViewController(screen, true);
    else
        delete screen;
}
