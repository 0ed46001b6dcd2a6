#pragma once

#include "Platform/Map/ClusteringMapView.h"

#include <QHash>
#include <QMetaObject>

#include <memory>

class KRPolyline;
class KRPolylineWrapper;

// The clustering platform map a KRMapView draws into. A polyline wrapper is shown through
// its inner line, and when the wrapper rebuilds that line the map swaps the new one in at
// the same place, so a rebuilt wrapper never leaves its old line behind.
class _MYMapView : public platform::ClusteringMapView
{
    Q_OBJECT
public:
    explicit _MYMapView(QWidget *parent = nullptr);
    ~_MYMapView() override;

    // All overlays go into one level, so an index is a place in the whole drawing order.
    void addOverlay(platform::Overlay *overlay);
    void addOverlays(const QList<platform::Overlay *> &overlays);
    void insertOverlay(platform::Overlay *overlay, qsizetype index);
    void removeOverlay(platform::Overlay *overlay);
    void removeOverlays(const QList<platform::Overlay *> &overlays);
    // The overlay itself, or for a wrapper the line shown for it.
    platform::Overlay *shownOverlay(platform::Overlay *overlay) const;
    bool containsOverlay(platform::Overlay *overlay) const;

    // While set, touches on annotation views reach the map and its gestures instead.
    bool igoreAnnotationTouchEvent() const { return ignoresAnnotationTouches(); }
    void setIgoreAnnotationTouchEvent(bool ignore) { setIgnoresAnnotationTouches(ignore); }

    // The zoom extension: whole levels, rounded halves away from zero.
    unsigned int wholeZoomLevel() const;
    double zoomLevelFloat() const { return zoomLevel(); }
    // Keeps the centre.
    void setWholeZoomLevel(unsigned int level, bool animated);

private:
    void wrapperRebuilt(KRPolylineWrapper *wrapper, KRPolyline *oldLine, KRPolyline *newLine);
    void forgetWrapper(KRPolylineWrapper *wrapper);

    struct Wrapped
    {
        std::shared_ptr<KRPolyline> line; // kept alive while shown
        QMetaObject::Connection rebuilt;
        QMetaObject::Connection destroyed;
    };
    QHash<KRPolylineWrapper *, Wrapped> m_wrapped;
};
