/*
 * Keeps a rewritable list of points apart from the line built from it. Changing the points alone
 * leaves the shown line as it is; setOverlayNeedsUpdate copies them into a fresh line through
 * makePolyline, dresses it through configurePolyline, swaps it in and signals the change. Tag and
 * reverse live in the wrapper, so they go to the current line at once and to each rebuilt one as
 * well.
 */
#include "Map/Services/Overlays/KRPolylineWrapper.h"

#include "Map/Services/Overlays/PolylineTag.h"

#include <algorithm>
#include <utility>

using platform::MapPoint;

KRPolylineWrapper::KRPolylineWrapper(std::vector<MapPoint> points, QObject *parent)
    : KRPolylineWrapper(NoBuild{}, std::move(points), parent)
{
    // No line exists yet, so this first build emits no signal.
    setOverlayNeedsUpdate();
}

KRPolylineWrapper::KRPolylineWrapper(NoBuild, std::vector<MapPoint> points, QObject *parent)
    : platform::MultiPoint(std::move(points), parent)
{
}

KRPolylineWrapper::~KRPolylineWrapper() = default;

KRPolylineWrapper *KRPolylineWrapper::polylineWithPoints(const std::vector<MapPoint> &points)
{
    return new KRPolylineWrapper(points);
}

KRPolylineWrapper *KRPolylineWrapper::polylineWithCoordinates(const std::vector<platform::LocationCoordinate2D> &coordinates)
{
    return new KRPolylineWrapper(KRPolyline::mapPointsForCoordinates(coordinates));
}

void KRPolylineWrapper::setPoints(std::vector<MapPoint> points)
{
    platform::MultiPoint::setPoints(std::move(points));
}

void KRPolylineWrapper::setPointCount(qsizetype count)
{
    // Only shrinking is done: with 5 points, a count of 5 or more returns here, while 0 empties
    // the list.
    if (count < 0 || count >= pointCount())
        return;
    std::vector<MapPoint> kept(points().begin(), points().begin() + count);
    platform::MultiPoint::setPoints(std::move(kept));
}

void KRPolylineWrapper::setTag(qint64 tag)
{
    m_tag = tag;
    // The line stores 32 bits while the wrapper keeps all 64, so 4294967301 stays whole here but
    // becomes 5 on the line.
    if (m_polyline)
        setPolylineTag(*m_polyline, qint32(tag));
}

std::shared_ptr<KRPolyline> KRPolylineWrapper::makePolyline(std::vector<MapPoint> points) const
{
    return std::make_shared<KRPolyline>(std::move(points));
}

void KRPolylineWrapper::configurePolyline(KRPolyline &line) const
{
    setPolylineTag(line, qint32(m_tag));
}

void KRPolylineWrapper::setOverlayNeedsUpdate()
{
    std::shared_ptr<KRPolyline> fresh = makePolyline(points());
    configurePolyline(*fresh);
    // Swapping before the signal lets a slot that asks for polyline() get the new line, while old
    // keeps the replaced one alive until the slots called directly have returned.
    std::shared_ptr<KRPolyline> old = std::exchange(m_polyline, std::move(fresh));
    if (old)
        emit polylineReplaced(old.get(), m_polyline.get());
}

KRArrowPolylineWrapper::KRArrowPolylineWrapper(std::vector<MapPoint> points, QObject *parent)
    : KRPolylineWrapper(NoBuild{}, std::move(points), parent)
{
    // Called from this body, the virtual makePolyline resolves to the arrow version; from the base
    // constructor it would build a plain line, and the cast in arrowPolyline would be invalid.
    setOverlayNeedsUpdate();
}

KRArrowPolylineWrapper::~KRArrowPolylineWrapper() = default;

KRArrowPolylineWrapper *KRArrowPolylineWrapper::polylineWithPoints(const std::vector<MapPoint> &points)
{
    return new KRArrowPolylineWrapper(points);
}

KRArrowPolylineWrapper *
KRArrowPolylineWrapper::polylineWithCoordinates(const std::vector<platform::LocationCoordinate2D> &coordinates)
{
    return new KRArrowPolylineWrapper(KRPolyline::mapPointsForCoordinates(coordinates));
}

void KRArrowPolylineWrapper::setReverse(bool reverse)
{
    m_reverse = reverse;
    if (KRArrowPolyline *line = arrowPolyline())
        line->setReverse(reverse);
}

std::shared_ptr<KRPolyline> KRArrowPolylineWrapper::makePolyline(std::vector<MapPoint> points) const
{
    return std::make_shared<KRArrowPolyline>(std::move(points));
}

void KRArrowPolylineWrapper::configurePolyline(KRPolyline &line) const
{
    KRPolylineWrapper::configurePolyline(line);
    // The cast relies on makePolyline returning an arrow line, which an override in a subclass
    // must keep to.
    static_cast<KRArrowPolyline &>(line).setReverse(m_reverse);
}
