/*
 * Offers terrain data for the map's centre and starts contour and road network downloads, whether
 * accepted from an offer or asked for by hand. A region change schedules a delayed check; the
 * check converts the centre to WGS-84, asks m_terrain for an offer and shows it in an alert. Both
 * ways end in the two download methods, which first subscribe the screen to progress and then
 * queue the work in the background. Progress comes back through a relay object to the main thread
 * and is written to the map view.
 */
#include "Map/Kit/MapScreen/KorvaMapViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Screens/MapScreen/RoadContourRemindView.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"

namespace {

constexpr quint32 kWgs84 = 0;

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
    // The relay is captured weakly and locked only once the block runs on the main thread. A
    // report still waiting after the screen has gone, or after the relay has been released, is
    // therefore dropped instead of reaching a dead object.
    void deliver(std::function<void(KorvaMapViewController &)> report)
    {
        platform::Dispatch::asyncOnMain([weak = weak_from_this(), report = std::move(report)] {
            const auto self = weak.lock();
            if (self && self->m_screen)
                report(*self->m_screen);
        });
    }

    QPointer<KorvaMapViewController> m_screen; // read on the main thread only
};

// One relay serves both queues and is kept for later calls, so listening again passes the same
// object to follow rather than a second listener.
void KorvaMapViewController::listenToDownloadProgress()
{
    if (!m_progressRelay)
        m_progressRelay = std::make_shared<DownloadProgressRelay>(this);
    m_terrain.follow(m_progressRelay, m_progressRelay);
}

void KorvaMapViewController::stopListeningToDownloadProgress()
{
    if (!m_progressRelay)
        return;
    // unfollow identifies the listener by its raw pointers, so it must run before reset gives up
    // the screen's hold on the relay.
    m_terrain.unfollow(m_progressRelay.get(), m_progressRelay.get());
    m_progressRelay.reset();
}

// On the main thread the values go straight to the map view. On any other thread the call posts
// itself to the main thread and takes the first branch there, provided the screen still exists.
// Reports from the relay are already on the main thread, so they are not posted twice.
void KorvaMapViewController::tifFileDownloadManager(qint64 tifID, qint64 downloadStatus, double progress)
{
    if (platform::Dispatch::isMainThread()) {
        if (!m_mapView)
            return;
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

// Works like tifFileDownloadManager, with the road block's own progress, id and status on the map
// view.
void KorvaMapViewController::roadNetworkDownloadManger(qint64 roadID, qint64 downloadStatus, double progress)
{
    if (platform::Dispatch::isMainThread()) {
        if (!m_mapView)
            return;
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
    // The pointer clears itself when the alert is destroyed, but a dismissed alert may still
    // exist, so visibility is tested too.
    return m_remindAlert && m_remindAlert->isVisibleAlert() ? m_remindAlert.data() : nullptr;
}

bool KorvaMapViewController::hasPendingDownloadCheck() const
{
    return m_downloadCheck && platform::RunLoop::main().isScheduled(m_downloadCheck);
}

void KorvaMapViewController::scheduleDownloadCheck()
{
    // Only the last of a series of moves is checked.
    if (m_downloadCheck)
        platform::RunLoop::main().cancel(m_downloadCheck);
    // Each call restarts the delay: moves ending at 0, 0.4 and 0.9 seconds give a single check at
    // about 1.9 seconds.
    m_downloadCheck = platform::RunLoop::main().schedule(
        kDownloadCheckDelay,
        [this] {
            // Cleared before the check runs, so the finished id no longer counts as pending and is
            // not cancelled by the next schedule.
            m_downloadCheck = 0;
            checkConfigurationToDownloadContour();
        },
        platform::RunLoopMode::Default, this);
}

void KorvaMapViewController::checkConfigurationToDownloadContour()
{
    if (!m_mapView)
        return;
    // The map reports its centre in its source's coordinate system, while the offer logic works in
    // WGS-84. Without a source the centre is taken as WGS-84 already.
    const quint32 system = m_mapView->mapSource() ? m_mapView->mapSource()->coordinateSystem() : kWgs84;
    checkConfigurationToDownloadWithCoordinate(
        KRMapViewData::convertCoordinate(m_mapView->centerCoordinate(), system, kWgs84));
}

void KorvaMapViewController::checkConfigurationToDownloadWithCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    // One offer at a time: a check while one is open waits for the next move.
    if (!m_mapView || downloadRemindAlert())
        return;
    const TerrainOfferLogic::Offer offer = m_terrain.offerAt(
        coordinate, {m_mapView->zoomLevelFloat(), m_mapView->ignoreContourShouldDisplay(), m_mapView->ignoreRoadShouldDisplay()});
    if (offer.kind == TerrainOfferLogic::Nothing)
        return;
    showDownloadRemind(offer);
    // Only an offer that was put on screen is marked; a result of Nothing has returned before this
    // point.
    m_terrain.markOffered(offer);
}

void KorvaMapViewController::showDownloadRemind(const TerrainOfferLogic::Offer &offer)
{
    auto *content = new RoadContourRemindView;
    content->setRemindType(offer.kind);
    content->setContourRemind(offer.contourSize, offer.roadSize);

    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")), QString(),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
    alert->setContentView(content);
    alert->setDismissWhenTouchedBackground(true);
    // The buttons do not close the alert by themselves, so each action must call dismiss. This
    // lets the confirm button keep the alert open when nothing has been chosen.
    alert->setDismissWhenTouchedButton(false);
    alert->setDimBackgroundWhenShowInWindow(true);
    const QPointer<RoadContourRemindView> choice(content);
    alert->setCancelButtonAction([](AlertView *shown) { shown->dismiss(); });
    // The offer is captured by value because the caller's object is gone by the time the user
    // taps. The screen and the content view are held weakly, as either may be destroyed while the
    // alert is open; a missing content view counts as type 0.
    alert->setOtherButtonAction([self = QPointer<KorvaMapViewController>(this), choice, offer](AlertView *shown) {
        const std::optional<TerrainOfferLogic::Chosen> chosen = TerrainOfferLogic::chosen(choice ? choice->type() : 0, offer);
        if (!chosen) {
            if (self)
                self->showToast(TerrainOfferLogic::nothingChosenText());
            return;
        }
        if (self) {
            // An id of 0 means that kind was not chosen. The two tests are independent, so one tap
            // can start both downloads.
            if (chosen->contourId != 0)
                self->downloadContourWithTifID(chosen->contourId);
            if (chosen->roadId != 0)
                self->downloadRoadNetworkWithRoadID(chosen->roadId);
        }
        // Reached even when the screen is gone, so the alert still closes.
        shown->dismiss();
    });
    m_remindAlert = alert;
    alert->showInWindow(view());
}

// ---- manual downloads -----------------------------------------------------------------------

std::optional<QString> KorvaMapViewController::contourStateMessageWithGpsCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    // A temporary logic object over the app's sources answers the question, so this static method
    // needs no screen and leaves every screen's m_terrain alone.
    return TerrainOfferLogic(TerrainOfferSources::app()).contourStateMessage(coordinate);
}

std::optional<QString> KorvaMapViewController::roadNetworkStateMessageWithGpsCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    return TerrainOfferLogic(TerrainOfferSources::app()).roadStateMessage(coordinate);
}

// Offline and NoData both return false without subscribing, and NoData does so without a toast.
// Present subscribes and returns false, since there is nothing left to queue; Download subscribes
// and returns true, which tells the caller to queue answer.id.
bool KorvaMapViewController::startManualDownload(const TerrainOfferLogic::ManualAnswer &answer)
{
    switch (answer.answer) {
    case TerrainOfferLogic::Manual::Offline:
        showToast(TerrainOfferLogic::offlineText());
        return false;
    case TerrainOfferLogic::Manual::NoData:
        return false;
    case TerrainOfferLogic::Manual::Present:
    case TerrainOfferLogic::Manual::Download:
        break;
    }
    // Queued already (perhaps by another screen): this screen follows its progress too.
    listenToDownloadProgress();
    return answer.answer == TerrainOfferLogic::Manual::Download;
}

void KorvaMapViewController::checkToShouDongDownloadContourWithCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    const TerrainOfferLogic::ManualAnswer answer = m_terrain.manualContour(coordinate);
    if (startManualDownload(answer))
        downloadContourWithTifID(answer.id);
}

void KorvaMapViewController::checkToShouDongDownloadRoadNetworkWithCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    const TerrainOfferLogic::ManualAnswer answer = m_terrain.manualRoad(coordinate);
    if (startManualDownload(answer))
        downloadRoadNetworkWithRoadID(answer.id);
}

// Subscribing comes before queueing so that the first progress reports are not missed.
void KorvaMapViewController::downloadContourWithTifID(qint64 tifID)
{
    // Every screen that asks hears the progress, also of a tile another screen queued first.
    listenToDownloadProgress();
    // The queueing function is fetched here and copied into the block with the id. The block does
    // not capture the screen, so it can run after the screen has been destroyed.
    platform::Dispatch::async(platform::QueuePriority::Default, [tifID, queue = m_terrain.contourQueuer()] { queue(tifID); });
}

void KorvaMapViewController::downloadRoadNetworkWithRoadID(qint64 roadID)
{
    listenToDownloadProgress();
    platform::Dispatch::async(platform::QueuePriority::Default, [roadID, queue = m_terrain.roadQueuer()] { queue(roadID); });
}
