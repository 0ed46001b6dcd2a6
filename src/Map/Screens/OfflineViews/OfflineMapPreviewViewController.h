#pragma once

#include "Map/Services/Offline/MapDownloadTaskProvider.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"

namespace platform {
class Polygon;
}

// A finished offline map task on a map that draws only the tiles stored on the device,
// with the outline of an area task.
class OfflineMapPreviewViewController : public KorvaMapViewController
{
    Q_OBJECT
public:
    explicit OfflineMapPreviewViewController(QObject *parent = nullptr);
    ~OfflineMapPreviewViewController() override;

    MapDownloadTaskProviderPtr provider() const { return m_provider; }
    void setProvider(const MapDownloadTaskProviderPtr &provider) { m_provider = provider; }
    bool hasOutline() const { return m_outline != nullptr; }
    std::vector<platform::LocationCoordinate2D> outlineCoordinates() const;
    // Of the task's levels the one nearest to zoom; the first of two equally near wins.
    static double nearestLevel(const QList<int> &levels, double zoom);

    std::shared_ptr<platform::OverlayRenderer> rendererForOverlay(KRMapView *mapView, platform::Overlay *overlay) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    MapDownloadTaskProviderPtr m_provider;
    std::shared_ptr<platform::Polygon> m_outline;
};
