/*
 * Offers contour tiles and road blocks for the place at the map's centre, and runs the downloads
 * asked for by hand. A delayed check looks up both blocks, filters them by layer, network, zoom,
 * earlier offers and what is already stored or queued, and opens one alert; a confirmed choice is
 * queued from a background thread. Progress returns through a relay registered with both download
 * managers, which passes it on the main thread to the map view. The manual path shares the
 * presence tests and download methods but skips the layer, zoom and earlier-offer filters.
 */
#include "Map/Kit/Screens/KorvaMapViewController.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Base/Text/ValueFormatting.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Screens/Screens/RoadContourRemindView.h"
#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/ContourDownProviderDataManager.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"

namespace {

constexpr quint32 kWgs84 = 0;

bool internetReachable()
{
    return InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
}

// Generated, in an area download, or queued as a single tile.
bool contourTilePresent(qint64 tifID)
{
    if (ContourRegionFileInfoDataManager::manager()->regionFileInfoWithTifID(tifID))
        return true;
    if (ContourDownProviderDataManager::manager()->existTifIDInDownloadListWithTifID(tifID))
        return true;
    return TifFileDownloadManager::sharedInstance().allTaskTifIDArray().contains(tifID);
}

// Stored as a single block, in an area download, in the area loading now, or waiting in the
// queue (a single block asked for a moment ago is not stored yet but must not be asked again).
bool roadBlockPresent(qint64 roadID)
{
    const auto store = RoadDownloadProviderDataManager::manager();
    if (store->cacheDataExistWithFileID(roadID) || store->downLoadDataExistFileID(roadID))
        return true;
    // No area may be loading, so the pointer is tested before its block list is read.
    if (const RoadDownloadProviderPtr loading = store->downloadingProvider(); loading && loading->blockIDArray.contains(roadID))
        return true;
    const QList<RoadDownloadProviderPtr> queued = RoadNetworkDownloadManger::sharedInstance().downloadQueque();
    for (const RoadDownloadProviderPtr &provider : queued) {
        // cacheFileID counts only on a provider marked cacheData, while the block list is searched
        // on every queued provider.
        if ((provider->cacheData && provider->cacheFileID == roadID) || provider->blockIDArray.contains(roadID))
            return true;
    }
    return false;
}

} // namespace

// Hears both download queues for one screen. The queues hold it weakly and may call from any
// thread; each report moves to the main thread and reaches the screen's map only while both
// still exist.
class KorvaMapViewController::DownloadProgressRelay : public TifFileDownloadManagerDelegate,
                                                      public RoadNetworkDownloadMangerDelegate,
                                                      public std::enable_shared_from_this<DownloadProgressRelay>
{
public:
    explicit DownloadProgressRelay(KorvaMapViewController *screen) : m_screen(screen) {}

    void tifFileDownloadManager(qint64 tifID, qint64 downloadStatus, double progress) override
    {
        deliver([tifID, downloadStatus, progress](KorvaMapViewController &screen) {
            screen.tifFileDownloadManager(tifID, downloadStatus, progress);
        });
    }
    void roadNetworkDownloadManger(qint64 roadID, qint64 downloadStatus, double progress) override
    {
        deliver([roadID, downloadStatus, progress](KorvaMapViewController &screen) {
            screen.roadNetworkDownloadManger(roadID, downloadStatus, progress);
        });
    }

private:
    void deliver(std::function<void(KorvaMapViewController &)> report)
    {
        // The queued report holds the relay weakly: once stopListeningToDownloadProgress has
        // dropped it, lock() fails and a late report is discarded. weak_from_this() works here
        // because the relay is created with make_shared.
        platform::Dispatch::asyncOnMain([weak = weak_from_this(), report = std::move(report)] {
            const auto self = weak.lock();
            if (self && self->m_screen)
                report(*self->m_screen);
        });
    }

    QPointer<KorvaMapViewController> m_screen; // read on the main thread only
};

void KorvaMapViewController::listenToDownloadProgress()
{
    // The screen has to own the relay, since the managers hold it weakly. Later calls reuse the
    // same object and register it again.
    if (!m_progressRelay)
        m_progressRelay = std::make_shared<DownloadProgressRelay>(this);
    TifFileDownloadManager::sharedInstance().addDelegate(m_progressRelay);
    RoadNetworkDownloadManger::sharedInstance().addDelegate(m_progressRelay);
}

void KorvaMapViewController::stopListeningToDownloadProgress()
{
    if (!m_progressRelay)
        return;
    // Each manager is asked for only if it already exists, so stopping does not create one just to
    // unregister from it.
    if (platform::Shared<TifFileDownloadManager>::exists())
        TifFileDownloadManager::sharedInstance().removeDelegate(m_progressRelay.get());
    if (platform::Shared<RoadNetworkDownloadManger>::exists())
        RoadNetworkDownloadManger::sharedInstance().removeDelegate(m_progressRelay.get());
    // Comes last because both removals need the relay's address.
    m_progressRelay.reset();
}

// On the main thread the report goes straight to the map view; from another thread the method
// posts itself to the main thread and is dropped if the screen has gone by then.
void KorvaMapViewController::tifFileDownloadManager(qint64 tifID, qint64 downloadStatus, double progress)
{
    if (platform::Dispatch::isMainThread()) {
        if (!m_mapView)
            return;
        // Progress and id go in before the status. A banner such as ContourTaskRemindView writes
        // its text when its status is set, from the id and progress it holds at that moment, so a
        // status sent first would show the previous figures.
        m_mapView->setContourProgress(progress);
        m_mapView->setDownloadingTifID(tifID);
        m_mapView->setContourDownloadStatus(int(downloadStatus));
        return;
    }
    platform::Dispatch::asyncOnMain([self = QPointer<KorvaMapViewController>(this), tifID, downloadStatus, progress] {
        if (self)
            self->tifFileDownloadManager(tifID, downloadStatus, progress);
    });
}

void KorvaMapViewController::roadNetworkDownloadManger(qint64 roadID, qint64 downloadStatus, double progress)
{
    if (platform::Dispatch::isMainThread()) {
        if (!m_mapView)
            return;
        // Same order as for contours: figures and id first, status last.
        m_mapView->setRoadProgress(progress);
        m_mapView->setDownloadingRoadID(roadID);
        m_mapView->setRoadDownloadStatus(int(downloadStatus));
        return;
    }
    platform::Dispatch::asyncOnMain([self = QPointer<KorvaMapViewController>(this), roadID, downloadStatus, progress] {
        if (self)
            self->roadNetworkDownloadManger(roadID, downloadStatus, progress);
    });
}

// ---- the offer after a region change ---------------------------------------------------------

QXAlertView *KorvaMapViewController::downloadRemindAlert() const
{
    // An alert that is destroyed or no longer visible counts as none, which lets the next check
    // open a new offer.
    return m_remindAlert && m_remindAlert->isVisibleAlert() ? m_remindAlert.data() : nullptr;
}

bool KorvaMapViewController::hasPendingDownloadCheck() const
{
    // A stored handle is not enough; the run loop must still have it scheduled.
    return m_downloadCheck && platform::RunLoop::main().isScheduled(m_downloadCheck);
}

void KorvaMapViewController::scheduleDownloadCheck()
{
    // Only the last of a series of moves is checked.
    if (m_downloadCheck)
        platform::RunLoop::main().cancel(m_downloadCheck);
    m_downloadCheck = platform::RunLoop::main().schedule(
        kDownloadCheckDelay,
        [this] {
            // Cleared before the check runs, so hasPendingDownloadCheck is already false during it
            // and a later move does not cancel a spent handle.
            m_downloadCheck = 0;
            checkConfigurationToDownloadContour();
        },
        platform::RunLoopMode::Default, this);
}

void KorvaMapViewController::checkConfigurationToDownloadContour()
{
    if (!m_mapView)
        return;
    // The centre is in the coordinate system of the map source, while the block lookups take GPS
    // coordinates, so it is converted first. Without a source the centre is taken as GPS already.
    const quint32 system = m_mapView->mapSource() ? m_mapView->mapSource()->coordinateSystem() : kWgs84;
    checkConfigurationToDownloadWithCoordinate(
        KRMapViewData::convertCoordinate(m_mapView->centerCoordinate(), system, kWgs84));
}

void KorvaMapViewController::checkConfigurationToDownloadWithCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    // One offer at a time: a check while one is open waits for the next move.
    if (!m_mapView || downloadRemindAlert())
        return;
    SettingManager &settings = SettingManager::defaultManager();
    // A layer counts as on through the user's setting or through the map's own flag that ignores
    // the setting.
    const bool contoursOn = settings.shouldDisplayContours() || m_mapView->ignoreContourShouldDisplay();
    const bool roadsOn = settings.shouldDisplayRoadNetwork() || m_mapView->ignoreRoadShouldDisplay();
    if (!contoursOn && !roadsOn)
        return;
    // Offline the check ends silently and marks nothing, so the area can still be offered later;
    // the manual path shows a toast instead.
    if (!internetReachable())
        return;
    const bool zoomedIn = m_mapView->zoomLevelFloat() >= kRemindMinZoomLevel;

    const std::optional<ContourConfig> contour = ContourConfigDataManager::manager()->contourConfigWithGpsCoordinate(coordinate);
    const std::optional<RoadNetworkConfig> road =
        RoadNetworkConfigDataManager::manager()->roadConfigWithGpsCoordinate(coordinate);

    // Decides whether a block may be offered, before the presence tests. Suppose block 42 is
    // already marked as offered: a map that follows the setting does not offer it again, while a
    // map that ignores the setting does, unless 42 was also the last block this screen offered.
    // That exception keeps small moves within one block from reopening the alert.
    const auto wanted = [&](const std::optional<TerrainBlock> &block, bool layerOn, bool ignoresSetting, qint64 lastId) {
        if (!block || !zoomedIn || !layerOn)
            return false;
        return !block->alreadyRemind || (ignoresSetting && lastId != block->fid);
    };
    // wanted() is false for an empty lookup, so the && also guards the dereference of contour. The
    // presence test runs only for a block that passed the other filters.
    const bool offerContour = wanted(contour, contoursOn, m_mapView->ignoreContourShouldDisplay(), m_lastContourRemindID)
                              && !contourTilePresent(contour->fid);
    const bool offerRoad = wanted(road, roadsOn, m_mapView->ignoreRoadShouldDisplay(), m_lastRoadRemindID)
                           && !roadBlockPresent(road->fid);
    // The two kinds are separate bits, which the confirm action tests with masks, so their sum
    // stands for both.
    const int remindType = (offerContour ? RoadContourRemindView::Contour : 0) + (offerRoad ? RoadContourRemindView::Road : 0);
    if (remindType == RoadContourRemindView::Nothing)
        return;

    // An id is passed for each block found, even one that is not offered; remindType tells the
    // content which kinds the offer is about.
    showDownloadRemind(remindType, contour ? contour->fid : 0, road ? road->fid : 0);

    // Marked as soon as it is shown, whatever the answer: an area is offered once.
    if (offerContour) {
        // The lookup result is const, so a copy carries the mark into the store.
        ContourConfig marked = *contour;
        marked.alreadyRemind = true;
        ContourConfigDataManager::manager()->saveContourConfig(marked);
        // Remembered per screen for the repeat test in wanted(), which the stored mark alone
        // cannot answer.
        m_lastContourRemindID = marked.fid;
    }
    if (offerRoad) {
        RoadNetworkConfig marked = *road;
        marked.alreadyRemind = true;
        RoadNetworkConfigDataManager::manager()->saveRoadNetworkConfig(marked);
        m_lastRoadRemindID = marked.fid;
    }
}

void KorvaMapViewController::showDownloadRemind(int remindType, qint64 contourId, qint64 roadId)
{
    auto *content = new RoadContourRemindView;
    content->setRemindType(remindType);
    // Id 0 means that no block was found, and its size is then given as 0 without asking the
    // store.
    const qint64 contourSize = contourId ? ContourConfigDataManager::manager()->sizeOfTifIDArray({contourId}) : 0;
    const qint64 roadSize = roadId ? RoadNetworkConfigDataManager::manager()->sizeOfRoadIDArray({roadId}) : 0;
    content->setContourRemind(UnitOfFileSize::sizeStringWithSize(contourSize), UnitOfFileSize::sizeStringWithSize(roadSize));

    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")), QString(),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
    alert->setContentView(content);
    alert->setDismissWhenTouchedBackground(true);
    // Buttons must not close the alert by themselves, because confirming with nothing ticked has
    // to leave it open. Each button action therefore calls dismiss() on its own.
    alert->setDismissWhenTouchedButton(false);
    alert->setDimBackgroundWhenShowInWindow(true);
    // Weak, because the action may outlive the content view; a vanished view reads as nothing
    // chosen.
    const QPointer<RoadContourRemindView> choice(content);
    alert->setCancelButtonAction([](AlertView *shown) { shown->dismiss(); });
    alert->setOtherButtonAction([self = QPointer<KorvaMapViewController>(this), choice, contourId, roadId](AlertView *shown) {
        const int type = choice ? choice->type() : 0;
        // Only a toast here: the alert stays up so the user can tick a kind or cancel.
        if (type == RoadContourRemindView::Nothing) {
            if (self)
                self->showToast(KRLocalizedString(QStringLiteral("请勾选一种数据下载，或者取消下载")));
            return;
        }
        // If the screen is gone nothing is queued, but the alert is still dismissed below.
        if (self) {
            if ((type & RoadContourRemindView::Contour) && contourId != 0)
                self->downloadContourWithTifID(contourId);
            if ((type & RoadContourRemindView::Road) && roadId != 0)
                self->downloadRoadNetworkWithRoadID(roadId);
        }
        shown->dismiss();
    });
    // Kept so that downloadRemindAlert can hold back further offers while this one is visible.
    m_remindAlert = alert;
    alert->showInWindow(view());
}

// ---- manual downloads -----------------------------------------------------------------------

std::optional<QString> KorvaMapViewController::contourStateMessageWithGpsCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    const std::optional<ContourConfig> contour = ContourConfigDataManager::manager()->contourConfigWithGpsCoordinate(coordinate);
    // No block at the place, or id 0, gives no message, the same result as a block that is neither
    // loading nor present.
    if (!contour || contour->fid == 0)
        return std::nullopt;
    // The queue is asked first, so a tile that is both queued and listed in an area download reads
    // as downloading.
    if (TifFileDownloadManager::sharedInstance().allTaskTifIDArray().contains(contour->fid))
        return KRLocalizedString(QStringLiteral("当前区域等高线正在下载"));
    if (ContourRegionFileInfoDataManager::manager()->regionFileInfoWithTifID(contour->fid)
        || ContourDownProviderDataManager::manager()->existTifIDInDownloadListWithTifID(contour->fid))
        return KRLocalizedString(QStringLiteral("当前区域等高线已经下载"));
    return std::nullopt;
}

std::optional<QString> KorvaMapViewController::roadNetworkStateMessageWithGpsCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    const std::optional<RoadNetworkConfig> road = RoadNetworkConfigDataManager::manager()->roadConfigWithGpsCoordinate(coordinate);
    if (!road || road->fid == 0)
        return std::nullopt;
    const qint64 id = road->fid;
    const auto store = RoadDownloadProviderDataManager::manager();
    // The single block loading now, or one asked for a moment ago and still waiting its turn.
    bool downloading = false;
    if (const RoadDownloadProviderPtr loading = store->cacheDownloadingProvider(); loading && loading->blockIDArray.contains(id))
        downloading = true;
    for (const RoadDownloadProviderPtr &queued : RoadNetworkDownloadManger::sharedInstance().downloadQueque()) {
        // Only single-block providers count as downloading here; a waiting area download that
        // contains the block is passed over.
        if (queued->cacheData && (queued->cacheFileID == id || queued->blockIDArray.contains(id)))
            downloading = true;
    }
    if (downloading)
        return KRLocalizedString(QStringLiteral("当前区域路网正在下载"));
    const RoadDownloadProviderPtr area = store->downloadingProvider();
    if (store->cacheDataExistWithFileID(id) || store->downLoadDataExistFileID(id) || (area && area->blockIDArray.contains(id)))
        return KRLocalizedString(QStringLiteral("当前区域路网已经下载"));
    return std::nullopt;
}

// Checks the network first and explains a failure with a toast, since the user asked for this. A
// place without a contour block ends without any message.
void KorvaMapViewController::checkToShouDongDownloadContourWithCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    if (!internetReachable()) {
        showToast(KRLocalizedString(QStringLiteral("网络连接错误，请检查网络设置")));
        return;
    }
    const std::optional<ContourConfig> contour = ContourConfigDataManager::manager()->contourConfigWithGpsCoordinate(coordinate);
    if (!contour || contour->fid == 0)
        return;
    // Queued already (perhaps by another screen): this screen follows its progress too.
    listenToDownloadProgress();
    // A first test on the calling thread; downloadContourWithTifID tests again just before
    // queuing.
    if (!contourTilePresent(contour->fid))
        downloadContourWithTifID(contour->fid);
}

void KorvaMapViewController::checkToShouDongDownloadRoadNetworkWithCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    if (!internetReachable()) {
        showToast(KRLocalizedString(QStringLiteral("网络连接错误，请检查网络设置")));
        return;
    }
    const std::optional<RoadNetworkConfig> road = RoadNetworkConfigDataManager::manager()->roadConfigWithGpsCoordinate(coordinate);
    if (!road || road->fid == 0)
        return;
    // Registered before the presence test, so a block that is already queued still reports its
    // progress to this screen.
    listenToDownloadProgress();
    if (!roadBlockPresent(road->fid))
        downloadRoadNetworkWithRoadID(road->fid);
}

void KorvaMapViewController::downloadContourWithTifID(qint64 tifID)
{
    // Every screen that asks hears the progress, also of a tile another screen queued first.
    listenToDownloadProgress();
    // The presence test is repeated on the background queue because the tile may have been queued
    // since the caller looked. The task captures only the id, so it runs to its end even if the
    // screen closes.
    platform::Dispatch::async(platform::QueuePriority::Default, [tifID] {
        if (!contourTilePresent(tifID))
            TifFileDownloadManager::sharedInstance().addDownloadTask(tifID);
    });
}

void KorvaMapViewController::downloadRoadNetworkWithRoadID(qint64 roadID)
{
    listenToDownloadProgress();
    platform::Dispatch::async(platform::QueuePriority::Default, [roadID] {
        // Repeated here for the same reason as for contours: another request may have queued the
        // block meanwhile.
        if (roadBlockPresent(roadID))
            return;
        const QList<qint64> ids{roadID};
        // Describes a download of exactly one block. cacheData and cacheFileID mark it as a single
        // block, which is what roadBlockPresent and the state message look for in the queue; the
        // block list holds the same id.
        auto provider = std::make_shared<RoadDownloadProvider>();
        provider->blockIDArray = ids;
        provider->cacheData = true;
        provider->totalNum = 1;
        provider->status = 0;
        provider->totalSize = RoadNetworkConfigDataManager::manager()->sizeOfRoadIDArray(ids);
        // The bounds come from a keyed map; a missing key would turn into 0 for that edge.
        const QVariantMap region = RoadNetworkConfigDataManager::manager()->getRegionWithRoadIDs(ids);
        provider->minLat = region.value(QStringLiteral("minLat")).toDouble();
        provider->maxLat = region.value(QStringLiteral("maxLat")).toDouble();
        provider->minLon = region.value(QStringLiteral("minLon")).toDouble();
        provider->maxLon = region.value(QStringLiteral("maxLon")).toDouble();
        provider->cacheFileID = roadID;
        // Queued only when fully filled in, since other threads can read the provider once it is
        // in the queue.
        RoadNetworkDownloadManger::sharedInstance().addDownloadProvider(provider);
    });
}
