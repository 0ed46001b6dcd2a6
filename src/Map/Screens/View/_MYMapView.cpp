/*
 * Shows overlays on the platform map, putting a wrapper's inner line there in place of the
 * wrapper. insertOverlay records that line in m_wrapped with two signal connections; from then on
 * a rebuild swaps the line and the wrapper's destruction takes it off. m_wrapped therefore decides
 * what shownOverlay and containsOverlay answer for a wrapper, and forgetWrapper ends the record.
 */
#include "Map/Screens/View/_MYMapView.h"

#include "Map/Services/Overlays/KRPolylineWrapper.h"

#include <cmath>

_MYMapView::_MYMapView(QWidget *parent) : ClusteringMapView(parent)
{
    setObjectName(QStringLiteral("baseMapView"));
}

// The lambdas use m_wrapped, which is gone before the QObject base would cut their connections, so
// they are cut here by hand.
_MYMapView::~_MYMapView()
{
    for (auto it = m_wrapped.begin(); it != m_wrapped.end(); ++it) {
        disconnect(it->rebuilt);
        disconnect(it->destroyed);
    }
}

void _MYMapView::addOverlay(platform::Overlay *overlay)
{
    insertOverlay(overlay, -1);
}

void _MYMapView::addOverlays(const QList<platform::Overlay *> &overlays)
{
    for (platform::Overlay *overlay : overlays)
        addOverlay(overlay);
}

void _MYMapView::insertOverlay(platform::Overlay *overlay, qsizetype index)
{
    if (!overlay)
        return;
    auto *wrapper = qobject_cast<KRPolylineWrapper *>(overlay);
    if (!wrapper) {
        MapViewBase::insertOverlay(overlay, index, platform::OverlayLevel::AboveLabels);
        return;
    }
    // A wrapper still shown keeps its place; one whose line has left the map is recorded afresh
    // and goes in at the new index.
    if (m_wrapped.contains(wrapper)) {
        if (containsOverlay(wrapper))
            return;
        forgetWrapper(wrapper); // its line was taken off directly
    }
    Wrapped entry;
    entry.line = wrapper->sharedPolyline();
    entry.rebuilt = connect(wrapper, &KRPolylineWrapper::polylineReplaced, this,
                            [this, wrapper](KRPolyline *oldLine, KRPolyline *newLine) {
                                wrapperRebuilt(wrapper, oldLine, newLine);
                            });
    entry.destroyed = connect(wrapper, &QObject::destroyed, this,
                              [this, wrapper] { forgetWrapper(wrapper); });
    KRPolyline *line = entry.line.get();
    m_wrapped.insert(wrapper, entry);
    MapViewBase::insertOverlay(line, index, platform::OverlayLevel::AboveLabels);
}

void _MYMapView::removeOverlay(platform::Overlay *overlay)
{
    if (!overlay)
        return;
    auto *wrapper = qobject_cast<KRPolylineWrapper *>(overlay);
    if (!wrapper) {
        MapViewBase::removeOverlay(overlay);
        return;
    }
    forgetWrapper(wrapper);
}

void _MYMapView::removeOverlays(const QList<platform::Overlay *> &overlays)
{
    for (platform::Overlay *overlay : overlays)
        removeOverlay(overlay);
}

platform::Overlay *_MYMapView::shownOverlay(platform::Overlay *overlay) const
{
    if (auto *wrapper = qobject_cast<KRPolylineWrapper *>(overlay)) {
        const auto it = m_wrapped.constFind(wrapper);
        return it == m_wrapped.constEnd() ? nullptr : it->line.get();
    }
    return overlay;
}

bool _MYMapView::containsOverlay(platform::Overlay *overlay) const
{
    platform::Overlay *shown = shownOverlay(overlay);
    return shown && overlays().contains(shown);
}

void _MYMapView::wrapperRebuilt(KRPolylineWrapper *wrapper, KRPolyline *oldLine, KRPolyline *newLine)
{
    const auto it = m_wrapped.find(wrapper);
    // Acts only on a swap of the line recorded here; a signal about another line is ignored.
    if (it == m_wrapped.end() || it->line.get() != oldLine)
        return;
    // Keeps the old line alive while the base still works with its raw pointer, since the next
    // assignment drops this map's share.
    const std::shared_ptr<KRPolyline> keptTillReplaced = it->line;
    it->line = wrapper->sharedPolyline();
    // The new line takes the old one's place and shows its tiles until its own are drawn.
    if (newLine && it->line.get() == newLine)
        replaceOverlays({oldLine}, newLine);
    else
        MapViewBase::removeOverlay(oldLine);
}

void _MYMapView::forgetWrapper(KRPolylineWrapper *wrapper)
{
    // Also runs from the destroyed signal, so the wrapper pointer serves as a key and is not
    // dereferenced.
    const auto it = m_wrapped.find(wrapper);
    if (it == m_wrapped.end())
        return;
    disconnect(it->rebuilt);
    disconnect(it->destroyed);
    // Copied out because erase drops the record's share before the base has removed the line.
    const std::shared_ptr<KRPolyline> line = it->line;
    m_wrapped.erase(it);
    MapViewBase::removeOverlay(line.get());
}

unsigned int _MYMapView::wholeZoomLevel() const
{
    const double level = zoomLevel();
    // Catches NaN and negative levels before the unsigned conversion; 14.5 becomes 15.
    if (!(level > 0))
        return 0;
    return unsigned(std::lround(level));
}

void _MYMapView::setWholeZoomLevel(unsigned int level, bool animated)
{
    setZoomLevel(double(level), animated);
}
