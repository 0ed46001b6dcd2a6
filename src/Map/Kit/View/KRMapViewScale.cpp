// The scale bar and the radar rings of the map view.
#include "Map/Kit/View/KRMapView.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Screens/View/MapScaleBar.h"
#include "Map/Screens/View/RadarView.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Foundation/Timer.h"
#include "Tracks/Services/Model/KRGeoFunctions.h"

#include <QAbstractButton>

#include <cmath>

namespace {
// Width in pixels of the stretch of map that is measured. Both meterPerPixel and
// ruleLengthForMeterPerPixel use it, so they must keep sharing one value.
constexpr double kScaleProbePoints = 60;
} // namespace

double KRMapView::meterPerPixel()
{
    // With no base map there is nothing to measure, so the last measured value is returned.
    if (!m_baseMapView)
        return m_meterPerPixel;
    // Across the middle of this map, whatever the screen: a map shorter or taller than the
    // screen has its own scale there (Mercator stretches with latitude).
    const double w = m_baseMapView->width(), h = m_baseMapView->height();
    const platform::LocationCoordinate2D a =
        m_baseMapView->convertPointToCoordinate(QPointF((w - kScaleProbePoints) / 2, h / 2), m_baseMapView);
    const platform::LocationCoordinate2D b =
        m_baseMapView->convertPointToCoordinate(QPointF((w + kScaleProbePoints) / 2, h / 2), m_baseMapView);
    const double meters = geoDistanceBetweenCoordinates(a.latitude, a.longitude, b.latitude, b.longitude);
    // A distance of 120 m between the two probe points gives 120 / 60 = 2 m per pixel. A distance
    // that isn't finite becomes 0, which callers treat as no scale.
    m_meterPerPixel = std::isfinite(meters) ? meters / kScaleProbePoints : 0;
    return m_meterPerPixel;
}

// Rounds the ground length of 60 pixels down to 10, 20 or 50 times a power of ten, and never below
// 10 m. At 2 m per pixel v is 120, one pass leaves v = 12 and e = 1, and the rule is 10 * 10 = 100
// m.
double KRMapView::ruleLengthForMeterPerPixel(double meterPerPixel)
{
    // Written as a negated comparison so that NaN is turned away too.
    if (!(meterPerPixel > 0) || !std::isfinite(meterPerPixel))
        return 0;
    qint64 v = qint64(meterPerPixel * kScaleProbePoints);
    int e = 0;
    if (v > 100) {
        qint64 remembered = 0;
        // Divides until v is at most 100. The limit is 1010 because 1010 / 10 = 101 still needs
        // another pass, while 1009 / 10 = 100 does not.
        do {
            ++e;
            remembered = v;
            v /= 10;
        } while (remembered >= 1010);
    }
    const double factor = v < 20 ? 10 : v < 50 ? 20 : 50;
    return std::pow(10.0, e) * factor;
}

double KRMapView::meterPerRule()
{
    const double rule = ruleLengthForMeterPerPixel(meterPerPixel());
    if (rule <= 0)
        return 0;
    // Stored only when the scale is valid, so a failed measurement leaves the previous rule in
    // place.
    m_meterPerRule = rule;
    return rule;
}

void KRMapView::reloadMapScaleView()
{
    if (m_mapScaleView) {
        m_mapScaleView->setMeterPerPixel(meterPerPixel());
        m_mapScaleView->setMeterPerRule(meterPerRule());
        m_mapScaleView->setZoomlevel(zoomLevelFloat());
    }
    updateUserAccuracyView();
}

platform::Timer *KRMapView::scaleViewDisplaylink()
{
    // Created paused: it runs only between the start and the end of a region change.
    if (!m_scaleDisplayLink)
        m_scaleDisplayLink = new platform::Timer(this);
    return m_scaleDisplayLink;
}

bool KRMapView::isScaleDisplayLinkRunning() const
{
    return m_scaleDisplayLink && m_scaleDisplayLink->isValid();
}

void KRMapView::invalidateScaleDisplayLink()
{
    if (!m_scaleDisplayLink)
        return;
    m_scaleDisplayLink->invalidate();
    delete m_scaleDisplayLink;
    m_scaleDisplayLink = nullptr;
    m_scaleDisplayLinkRunning = false;
}

void KRMapView::setShowRadar(bool show)
{
    m_showRadar = show;
    if (m_isAppearance)
        return;
    if (!show) {
        delete m_radarView;
        m_radarView = nullptr;
        return;
    }
    if (!m_radarView) {
        m_radarView = new RadarView(this);
        m_radarView->setGeometry(rect());
    }
    const double perPixel = meterPerPixel();
    // Distance in pixels covered by one rule: 100 m at 2 m per pixel gives 50.
    m_radarView->setScale(perPixel > 0 ? meterPerRule() / perPixel : 0);
    // Directly above the map, below every decoration.
    m_radarView->show();
    // Order matters: lowering the map after the radar puts the map at the very bottom and the
    // radar just above it.
    m_radarView->lower();
    if (m_baseMapView)
        m_baseMapView->lower();
}

void KRMapView::refreshRadar()
{
    // Deleting the radar first makes the second call build one with the current bounds, since
    // geometry is set only on creation.
    setShowRadar(false);
    setShowRadar(SettingManager::defaultManager().shouldDisplayRadar());
}

void KRMapView::setHideMapScaleView(bool hide)
{
    m_hideMapScaleView = hide;
    if (m_mapScaleView)
        m_mapScaleView->setVisible(!hide);
}

void KRMapView::setMapScaleFrame(const QRectF &frame)
{
    m_mapScaleFrame = frame;
    if (m_mapScaleView && !frame.isNull())
        m_mapScaleView->setGeometry(frame.toRect());
}
