// The contour and road-network layers of the map view, and its download banner.
#include "Map/Kit/View/KRMapView.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Services/Terrain/CombinedPolyLine.h"
#include "Map/Services/Terrain/ContourLoadHelper.h"
#include "Map/Kit/Terrain/ContourTaskRemindView.h"
#include "Map/Services/Terrain/KRPolyLine2ImageTileOverlay.h"
#include "Map/Services/Terrain/RoadNetLoadHelper.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/TerrainNotes.h"
#include "Map/Screens/View/_MYMapView.h"

// ---- contours -------------------------------------------------------------------------------

void KRMapView::setShowContourLines(bool show)
{
    // In this mode the view gets no contour loader, and loadRoad and reLoadRoad turn back on the
    // same flag.
    if (m_isAppearance)
        return;
    // Turning contours off replaces the loader with null. The offline switch below lives in the
    // loader, so it can be set only while one exists.
    setContourLoader(show ? ContourLoadHelper::create() : nullptr);
    // The loader is read back and checked because it may be null, and the map source may not be
    // set yet.
    if (const std::shared_ptr<ContourLoadHelper> loader = contourLoader(); loader && mapSource()) {
        loader->setCoordinateSystem(mapSource()->coordinateSystem());
        loader->setUuid(mapSource()->uuid());
    }
}

void KRMapView::setLoadOfflineContour(bool offline)
{
    // Without a loader the request is dropped, not remembered, so call setShowContourLines(true)
    // first.
    if (const std::shared_ptr<ContourLoadHelper> loader = contourLoader())
        loader->setLoadOfflineContour(offline);
}

bool KRMapView::loadOfflineContour() const
{
    const std::shared_ptr<ContourLoadHelper> loader = contourLoader();
    return loader && loader->loadOfflineContour();
}

// ---- road network ---------------------------------------------------------------------------

void KRMapView::loadRoad()
{
    // Installs a new road loader, starts it if roads are wanted, and then listens for anything
    // that should load them again. It may be called repeatedly, since each call clears its earlier
    // subscriptions before adding them anew.
    if (m_isAppearance)
        return;
    setRoadLoader(std::make_shared<RoadNetLoadHelper>());
    roadLoader()->setMapSource(mapSource());
    auto &settings = SettingManager::defaultManager();
    if (settings.shouldDisplayRoadNetwork() || m_mandatoryShowRoadNet)
        roadLoader()->loadRoad();

    // Without this, a second call would leave two observers and each change of the setting would
    // be handled twice.
    for (quint64 token : std::as_const(m_roadObservers))
        settings.removeObserver(token);
    m_roadObservers.clear();
    m_roadObservers << settings.addObserver(QStringLiteral("shouldDisplayRoadNetwork"), [this](const QVariant &, const QVariant &) {
        // Fetched when the setting changes rather than captured, so the handler works on the
        // loader installed at that moment.
        const std::shared_ptr<RoadNetLoadHelper> loader = roadLoader();
        if (!loader)
            return;
        if (SettingManager::defaultManager().shouldDisplayRoadNetwork()) {
            // The map may have switched source since the loader was set up, so the current one is
            // passed on before loading.
            loader->setMapSource(mapSource());
            // Switching the setting off cancels the roads only if m_mandatoryShowRoadNet doesn't
            // demand them.
            loader->loadRoad();
        } else if (!m_mandatoryShowRoadNet) {
            loader->cancelLoadRoad();
        }
    }, this);

    auto &center = platform::NotificationCenter::defaultCenter();
    for (const QString &name : {kDidFinishRoadProviderNotification, kDeleteRoadNetworkNotification,
                                kContourOrTrackNetColorDidChangeNotification}) {
        // Removing before adding keeps a single handler per name, however often loadRoad runs.
        center.removeObserver(this, name);
        center.addObserver(this, name, nullptr, [this](const platform::Notification &) { reLoadRoad(); });
    }
}

void KRMapView::reLoadRoad()
{
    const std::shared_ptr<RoadNetLoadHelper> loader = roadLoader();
    if (!loader || m_isAppearance)
        return;
    // When neither condition holds, the loader is left as it is: this method starts loads but
    // doesn't cancel them.
    if (SettingManager::defaultManager().shouldDisplayRoadNetwork() || m_ignoreRoadShouldDisplay) {
        loader->setMapSource(mapSource());
        loader->loadRoad();
    }
}

// ---- download banner ------------------------------------------------------------------------

void KRMapView::setContourDownloadStatus(int status)
{
    if (!m_contourBanner)
        return;
    // The tile ID and progress are read from the members, so callers must update those before
    // setting the status. They reach the banner ahead of the status, which then applies to the
    // right download.
    m_contourBanner->setTifID(m_downloadingTifID);
    m_contourBanner->setContourDownloadProgress(m_contourProgress);
    m_contourBanner->setContourDownloadStatus(status);
    // The width is taken from the view at each status change, while the banner keeps its own
    // height.
    m_contourBanner->setGeometry(0, 0, width(), m_contourBanner->height());
    m_contourBanner->raise();
}

int KRMapView::contourDownloadStatus() const
{
    // The banner holds the status; with no banner it reads as 0.
    return m_contourBanner ? m_contourBanner->contourDownloadStatus() : 0;
}

void KRMapView::setRoadDownloadStatus(int status)
{
    if (!m_contourBanner)
        return;
    // Same order as for contours, with the road ID and progress. Both downloads share one banner,
    // so either call also resizes and raises it.
    m_contourBanner->setRoadID(m_downloadingRoadID);
    m_contourBanner->setRoadDownloadProgress(m_roadProgress);
    m_contourBanner->setRoadDownloadStatus(status);
    m_contourBanner->setGeometry(0, 0, width(), m_contourBanner->height());
    m_contourBanner->raise();
}

int KRMapView::roadDownloadStatus() const
{
    return m_contourBanner ? m_contourBanner->roadDownloadStatus() : 0;
}

// ---- TerrainMapHost -------------------------------------------------------------------------

void KRMapView::addLineOverlays(const QList<CombinedPolyLinePtr> &overlays)
{
    for (const CombinedPolyLinePtr &line : overlays) {
        // Null entries and lines already listed are skipped, so adding a line twice puts it on the
        // map once.
        if (!line || m_terrainLines.contains(line))
            continue;
        // The map receives a bare pointer, and this list holds the shared reference that keeps the
        // line alive. The line is listed even when there is no base map.
        m_terrainLines.append(line);
        if (m_baseMapView)
            m_baseMapView->addOverlay(line.get());
    }
}

void KRMapView::removeLineOverlays(const QList<CombinedPolyLinePtr> &overlays)
{
    for (const CombinedPolyLinePtr &line : overlays) {
        if (!line)
            continue;
        // Taken off the map before the list gives up its reference, so the map is not left with a
        // pointer to a released line.
        if (m_baseMapView)
            m_baseMapView->removeOverlay(line.get());
        m_terrainLines.removeAll(line);
    }
}

void KRMapView::insertTileOverlay(KRPolyLine2ImageTileOverlay *overlay, int index)
{
    // Unlike lines, tile overlays are not recorded here: without a base map the call has no effect
    // and nothing is kept for later.
    if (m_baseMapView && overlay)
        m_baseMapView->insertOverlay(overlay, index);
}

void KRMapView::removeTileOverlay(KRPolyLine2ImageTileOverlay *overlay)
{
    if (m_baseMapView && overlay)
        m_baseMapView->removeOverlay(overlay);
}
