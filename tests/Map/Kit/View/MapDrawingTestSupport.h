#pragma once

#include "Map/Kit/View/KRMapView.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Platform/Map/MapTileCompositor.h"
#include "Platform/Map/MapViewBase.h"
#include "Platform/Map/Overlay.h"
#include "support/TestUtilities.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHash>
#include <QImage>

#include <cstdlib>

// What a map really shows: its overlays are drawn into tiles on workers, so a screen's map is
// only worth a picture, or a look at its pixels, once those tiles are finished.
namespace map_drawing_testing {

// Asks for the tiles of the map's current camera and waits until none is still being drawn.
inline bool waitForMapDrawn(platform::MapViewBase &map, int timeoutMs = 5000)
{
    QCoreApplication::processEvents();
    map.tileCompositor().requestTiles(map.camera());
    const bool drawn = testing_support::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return map.tileCompositor().pendingCount() == 0;
        },
        timeoutMs);
    QCoreApplication::processEvents();
    return drawn;
}

// The map's own drawing (background and overlay tiles), without the annotation views and
// controls laid over it.
inline QImage mapDrawing(platform::MapViewBase &map)
{
    QImage image(map.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    map.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

// The colour most of the picture has: the empty map around what is drawn.
inline QRgb backgroundOf(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    return most;
}

inline bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 40;
}

// How many of the given map points, inside the view, have something other than the
// background within radius pixels; outside counts the points that fall outside the view.
inline int pointsDrawn(const QImage &image, platform::MapViewBase &map, const std::vector<platform::MapPoint> &points,
                       int *inside = nullptr, int radius = 2)
{
    const QRgb background = backgroundOf(image);
    int drawn = 0, seen = 0;
    for (const platform::MapPoint &point : points) {
        const QPoint at = map.pointForMapPoint(point).toPoint();
        if (!image.rect().adjusted(radius, radius, -radius, -radius).contains(at))
            continue;
        ++seen;
        bool found = false;
        for (int dy = -radius; dy <= radius && !found; ++dy)
            for (int dx = -radius; dx <= radius && !found; ++dx)
                found = differs(image.pixel(at.x() + dx, at.y() + dy), background);
        drawn += found ? 1 : 0;
    }
    if (inside)
        *inside = seen;
    return drawn;
}

// The points of a line, with points put in between so a long straight piece is looked at
// along its length and not only at its ends.
inline std::vector<platform::MapPoint> alongLine(const platform::MultiPoint &line, int between = 4)
{
    std::vector<platform::MapPoint> out;
    const std::vector<platform::MapPoint> &points = line.points();
    for (size_t i = 0; i < points.size(); ++i) {
        out.push_back(points[i]);
        if (i + 1 == points.size())
            break;
        for (int k = 1; k <= between; ++k) {
            const double t = double(k) / (between + 1);
            out.push_back({points[i].x + (points[i + 1].x - points[i].x) * t, points[i].y + (points[i + 1].y - points[i].y) * t});
        }
    }
    return out;
}

// Waits for the map to draw, then expects every line and area outline on it to show along
// its whole length; lines is how many of them the map should hold (negative: at least one).
inline void expectLinesDrawn(KRMapView &mapView, int lines)
{
    platform::MapViewBase &map = *mapView.baseMapView();
    ASSERT_TRUE(waitForMapDrawn(map)) << "the map finishes its tiles";
    const QImage drawing = mapDrawing(map);
    int found = 0;
    for (const KROverlayPtr &overlay : mapView.overlays()) {
        const auto *line = dynamic_cast<const platform::MultiPoint *>(overlay.get());
        if (!line || line->pointCount() < 2)
            continue;
        ++found;
        int inside = 0;
        const int drawn = pointsDrawn(drawing, map, alongLine(*line), &inside);
        EXPECT_GT(inside, 0) << "line " << found << " lies in the map's view";
        EXPECT_EQ(drawn, inside) << "line " << found << " shows along its whole length";
    }
    if (lines < 0)
        EXPECT_GT(found, 0) << "the map holds a line";
    else
        EXPECT_EQ(found, lines);
}

} // namespace map_drawing_testing
