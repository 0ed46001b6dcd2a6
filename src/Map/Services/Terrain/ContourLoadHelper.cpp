/*
 * Loads contour lines for the visible map area and replaces the old overlays once the new ones are
 * ready. A repeating tick, a notification or a change of coordinate system leads to
 * loadContourMandatoryOrNot(), which decides whether a load is due and for which rectangle;
 * startLoad() then reads on a background queue and hands the result back to the main thread. The
 * current overlays and the last loaded rectangle and level are updated only after that hand-over
 * or when the zoom level rules out a load. A generation number makes the newest load win.
 */
#include "Map/Services/Terrain/ContourLoadHelper.h"

#include "Controls/Style/Palette.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Services/Terrain/TerrainMapHost.h"
#include "Map/Services/Terrain/TerrainNotes.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <cmath>

using platform::Dispatch;

namespace {
// An empty outer rectangle contains nothing, so an empty last-load rectangle never suppresses a
// load. Touching edges still count as inside.
bool rectContains(const platform::MapRect &outer, const platform::MapRect &inner)
{
    return !outer.isEmpty() && inner.minX() >= outer.minX() && inner.minY() >= outer.minY()
        && inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

// Width and height are clamped at zero: spans 0 to 10 and 20 to 30 give x = 20, r = 10 and a width
// of 0 instead of -10.
platform::MapRect intersection(const platform::MapRect &a, const platform::MapRect &b)
{
    const double x = std::max(a.minX(), b.minX()), y = std::max(a.minY(), b.minY());
    const double r = std::min(a.maxX(), b.maxX()), bottom = std::min(a.maxY(), b.maxY());
    return platform::MapRectMake(x, y, std::max(0.0, r - x), std::max(0.0, bottom - y));
}
} // namespace

ContourLoadHelper::ContourLoadHelper()
    : m_timerContext(std::make_unique<QObject>())
{
}

// Ticks and observers are set up here rather than in the constructor because scheduleTick() calls
// weak_from_this(), which yields nothing until a shared_ptr owns the object.
std::shared_ptr<ContourLoadHelper> ContourLoadHelper::create()
{
    auto helper = std::make_shared<ContourLoadHelper>();
    std::weak_ptr<ContourLoadHelper> weak = helper;
    auto refresh = [weak](const platform::Notification &) {
        Dispatch::runOnMain([weak] {
            if (auto self = weak.lock())
                self->refreshContourOnMap();
        });
    };
    auto &center = platform::NotificationCenter::defaultCenter();
    for (const QString &name : {kDeleteContourNotification, kSaveContourNotification,
                                kContourOrTrackNetColorDidChangeNotification})
        helper->m_observers.append(center.addObserver(name, nullptr, refresh));
    helper->m_timerRunning = true;
    helper->scheduleTick();
    return helper;
}

ContourLoadHelper::~ContourLoadHelper()
{
    for (quint64 token : m_observers)
        platform::NotificationCenter::defaultCenter().removeObserver(token);
    invalidateTimer();
}

// Each tick arms the next one after its own work. If loadIntervalHandle() stops the timer, the
// nested call sees the flag cleared and the chain ends.
void ContourLoadHelper::scheduleTick()
{
    if (!m_timerRunning)
        return;
    std::weak_ptr<ContourLoadHelper> weak = weak_from_this();
    Dispatch::after(kReloadInterval, [weak] {
        if (auto self = weak.lock()) {
            self->loadIntervalHandle();
            self->scheduleTick();
        }
    }, m_timerContext.get());
}

// Clears the flag as well as the pending callbacks, because a tick that is running now would
// otherwise arm the next. Only create() sets the flag, so ticking doesn't resume afterwards.
void ContourLoadHelper::invalidateTimer()
{
    m_timerRunning = false;
    if (m_timerContext)
        Dispatch::cancelAll(m_timerContext.get());
}

void ContourLoadHelper::clearUp()
{
    if (m_mapView && !m_contours.isEmpty())
        m_mapView->removeLineOverlays(m_contours);
    m_contours.clear();
    invalidateTimer();
    m_mapView = nullptr;
}

void ContourLoadHelper::loadIntervalHandle()
{
    // A tick without a map ends the ticking for good, so setMapView() has to be called before the
    // first tick fires.
    if (!m_mapView) {
        invalidateTimer();
        return;
    }
    if (m_isLoading)
        return;
    loadContourMandatoryOrNot(false, int(std::lround(m_mapView->zoomLevel())));
}

void ContourLoadHelper::refreshContourOnMap()
{
    if (m_mapView)
        loadContourMandatoryOrNot(true, int(std::lround(m_mapView->zoomLevel())));
}

void ContourLoadHelper::setCoordinateSystem(quint32 system)
{
    const bool changed = system != m_coordinateSystem;
    m_coordinateSystem = system;
    if (changed)
        refreshContourOnMap();
}

// Adds a margin of f times the size on each side, so small pans stay inside the loaded area. At
// level 14 a rectangle starting at x = 1000 with width 100 becomes 1000 - 60 = 940 with width 100
// * 2.2 = 220. Levels up to 12 get no margin.
platform::MapRect ContourLoadHelper::loadRectForVisableRect(int level, const platform::MapRect &rect)
{
    double f = 0;
    if (level == 13)
        f = 0.3;
    else if (level == 14)
        f = 0.6;
    else if (level == 15)
        f = 0.8;
    else if (level >= 16)
        f = 1.0;
    if (f <= 0.00001)
        return rect;
    return platform::MapRectMake(rect.minX() - f * rect.width(), rect.minY() - f * rect.height(),
                                 rect.width() * (1 + 2 * f), rect.height() * (1 + 2 * f));
}

void ContourLoadHelper::loadContourMandatoryOrNot(bool mandatory, int level)
{
    if (!m_mapView)
        return;
    // Too far out for contours: takes the lines off and remembers the level, so that zooming back
    // in to 11 or more differs from it and loads again.
    if (level < kMinZoom) {
        m_preLoadLevel = level;
        if (!m_contours.isEmpty())
            m_mapView->removeLineOverlays(m_contours);
        m_contours.clear();
        return;
    }
    const platform::MapRect visible = m_mapView->visibleMapRect();
    // An unforced call loads only after a zoom change or once the view leaves the last loaded
    // rectangle.
    if (!mandatory && level == m_preLoadLevel && rectContains(m_preLoadRect, visible))
        return;
    platform::MapRect rect = loadRectForVisableRect(level, visible);
    if (m_loadOfflineContour) {
        if (!m_offlineRect.intersects(rect)) {
            m_preLoadLevel = level;
            return;
        }
        rect = intersection(m_offlineRect, rect);
    }
    startLoad(rect, level);
}

void ContourLoadHelper::startLoad(const platform::MapRect &rect, int level)
{
    m_isLoading = true;
    m_loadedLines = 0;
    m_loadedPoints = 0;
    // Forced loads may start while another is running. If load 4 starts during load 3, the counter
    // is 4 when 3 reports back, so 3 returns early and leaves m_isLoading set for 4.
    const quint64 generation = ++m_loadGeneration;
    const Colors colors = colorsOfSource(m_uuid); // the source catalogue is read on the main thread
    const quint32 system = m_coordinateSystem;
    const bool combined = m_loadCombinedLine;
    std::weak_ptr<ContourLoadHelper> weak = weak_from_this();
    Dispatch::async(platform::QueuePriority::Default, [weak, rect, level, system, colors, combined, generation] {
        quint64 lines = 0, points = 0;
        QList<CombinedPolyLinePtr> overlays = loadContourForRect(rect, level, system, colors, &lines, &points);
        if (!combined) {
            // One plain line per run: the records split apart again.
            QList<CombinedPolyLinePtr> plain;
            for (const auto &overlay : overlays) {
                for (const QByteArray &record : overlay->records()) {
                    auto line = std::make_shared<CombinedPolyLine>(QList<QByteArray>{record});
                    line->setLineColor(overlay->lineColor());
                    line->setLineWitdh(overlay->lineWitdh());
                    plain.append(line);
                }
            }
            overlays = plain;
        }
        Dispatch::runOnMain([weak, overlays, rect, level, lines, points, generation] {
            auto self = weak.lock();
            if (!self || generation != self->m_loadGeneration)
                return; // a newer load replaced this one
            if (self->m_mapView) {
                if (!self->m_contours.isEmpty())
                    self->m_mapView->removeLineOverlays(self->m_contours);
                if (!overlays.isEmpty())
                    self->m_mapView->addLineOverlays(overlays);
            }
            self->m_contours = overlays;
            self->m_preLoadRect = rect;
            self->m_preLoadLevel = level;
            self->m_loadedLines = lines;
            self->m_loadedPoints = points;
            self->m_isLoading = false;
        });
    });
}

// The palette is the fallback for each colour separately: a source that sets only the normal one
// keeps the palette's highlight.
ContourLoadHelper::Colors ContourLoadHelper::colorsOfSource(const QString &uuid)
{
    Colors colors{Palette::color(PaletteRole::ContourLine), Palette::color(PaletteRole::ContourHighlight)};
    if (const KRMapSourcePtr source = KRMapSourceManager::defaultManager().getMapSourceWithId(uuid)) {
        colors.normal = source->contourNorColor().value_or(colors.normal);
        colors.highlight = source->contourHighLightColor().value_or(colors.highlight);
    }
    return colors;
}

QList<CombinedPolyLinePtr> ContourLoadHelper::loadContourForRect(const platform::MapRect &rect, int level,
                                                                quint32 coordinateSystem, const Colors &colors,
                                                                quint64 *lines, quint64 *points)
{
    QList<QByteArray> normal, highlight;
    normal.reserve(50);
    highlight.reserve(20);
    quint64 lineCount = 0, pointCount = 0;
    ShapefileDataManager::loadContourForMapRect(
        rect, coordinateSystem, false, level, {},
        [&](const double *runPoints, int count, qint64 altitude, qint64 contourLevel) {
            ++lineCount;
            pointCount += quint64(std::max(count, 0));
            if (count < 1)
                return;
            // Lower levels are the important ones: level 10 goes to highlight, 11 to normal.
            QByteArray record = CombinedPolyLine::lineRecord(qint32(altitude), runPoints, count);
            (contourLevel > kHighlightMaxLevel ? normal : highlight).append(record);
        });
    if (lines)
        *lines = lineCount;
    if (points)
        *points = pointCount;
    QList<CombinedPolyLinePtr> overlays;
    // A group without lines produces no overlay, so the result holds zero, one or two, with the
    // highlight last.
    if (!normal.isEmpty()) {
        auto overlay = std::make_shared<CombinedPolyLine>(normal);
        overlay->setLineColor(colors.normal);
        overlay->setLineWitdh(kNormalWidth);
        overlays.append(overlay);
    }
    if (!highlight.isEmpty()) {
        auto overlay = std::make_shared<CombinedPolyLine>(highlight);
        overlay->setLineColor(colors.highlight);
        overlay->setLineWitdh(kHighlightWidth);
        overlays.append(overlay);
    }
    return overlays;
}
