#include "Map/Services/Overlays/KRArrowPolylineRender.h"

#include "Map/Services/Overlays/KRPolyline.h"
#include "Map/Services/Overlays/ColouredStrokes.h"
#include "Controls/Icons/Icons.h"
#include "Map/Services/Overlays/MapOverlayDrawings.h"
#include "Tracks/Services/Model/KRGeoFunctions.h"

#include <QMutexLocker>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>

using platform::MapRect;

namespace {

constexpr int kArrowImageCount = 128;
constexpr double kArrowImageStepDegrees = 2.8125; // 360 / 128
// Screen points between arrows, and the side of the square an arrow is drawn into.
constexpr double kArrowSpacing = 100;
constexpr double kArrowSide = 16;
// Far more than a screen shows; guards memory against a straight line across the world at
// the deepest zoom.
constexpr size_t kMaxArrows = size_t(1) << 20;
// A blend over fewer device pixels, or changing by fewer 8-bit levels, shows no gradient.
constexpr double kShortBlendPixels = 2;
constexpr float kFaintBlendLevels = 2;

QColor colorOf(const KRArrowPolylineRender::Color &c)
{
    return QColor::fromRgbF(std::clamp(c[0], 0.f, 1.f), std::clamp(c[1], 0.f, 1.f), std::clamp(c[2], 0.f, 1.f),
                            std::clamp(c[3], 0.f, 1.f));
}

} // namespace

KRArrowPolylineRender::KRArrowPolylineRender(platform::Polyline *polyline, QObject *parent)
    : platform::PolylineRenderer(polyline, parent)
{
}

KRArrowPolylineRender::KRArrowPolylineRender(platform::Polyline *polyline, const Color *pointsColors,
                                             qsizetype colorCount, QObject *parent)
    : platform::PolylineRenderer(polyline, parent)
{
    setPointsColors(pointsColors, colorCount);
}

KRArrowPolylineRender::~KRArrowPolylineRender() = default;

void KRArrowPolylineRender::setPointsColors(const Color *colors, qsizetype count)
{
    Colors held;
    if (colors && count > 0)
        held = std::make_shared<const std::vector<Color>>(colors, colors + count);
    QMutexLocker locker(&m_colorsMutex);
    m_colors = std::move(held);
}

KRArrowPolylineRender::Colors KRArrowPolylineRender::colors() const
{
    QMutexLocker locker(&m_colorsMutex);
    return m_colors;
}

std::vector<KRArrowPolylineRender::Color> KRArrowPolylineRender::pointsColors() const
{
    const Colors held = colors();
    return held ? *held : std::vector<Color>{};
}

qsizetype KRArrowPolylineRender::colorCount() const
{
    const Colors held = colors();
    return held ? qsizetype(held->size()) : 0;
}

bool KRArrowPolylineRender::canDrawMapRect(const MapRect &mapRect, double zoomScale) const
{
    m_zoomScale = float(zoomScale);
    return platform::PolylineRenderer::canDrawMapRect(mapRect, zoomScale);
}

double KRArrowPolylineRender::reachInPoints() const
{
    return std::max(platform::PolylineRenderer::reachInPoints() * std::max(contentScaleFactor(), 1.0), kArrowSide / 2 + 1);
}

bool KRArrowPolylineRender::shouldReverseArrow() const
{
    const auto *arrowLine = qobject_cast<const KRArrowPolyline *>(overlay());
    return arrowLine && arrowLine->reverse();
}

void KRArrowPolylineRender::drawMapRect(const MapRect &mapRect, double zoomScale, QPainter &context)
{
    const platform::Overlay *line = overlay();
    if (!line || !(zoomScale > 0))
        return;
    // Strokes and arrows beside the tile still reach into it.
    const double reach = std::max(lineWidth() * std::max(contentScaleFactor(), 1.0), kArrowSide / 2) / zoomScale;
    if (!line->intersectsMapRect(platform::MapRectMake(mapRect.minX() - reach, mapRect.minY() - reach,
                                                       mapRect.width() + 2 * reach, mapRect.height() + 2 * reach)))
        return;
    if (colorCount() > 0)
        drawGradualLineForMapRect(mapRect, zoomScale, context);
    else
        platform::PolylineRenderer::drawMapRect(mapRect, zoomScale, context);
    if (zoomScale > 0.001 && lineWidth() >= 3)
        drawArrows(mapRect, zoomScale, context);
}

QRgb KRArrowPolylineRender::rgbaOf(const Color &color)
{
    // QColor keeps 16 bits a channel, rounded, and gives 8 of them back divided by 257, rounded.
    const auto level = [](float channel) {
        const int wide = qRound(std::clamp(channel, 0.f, 1.f) * float(USHRT_MAX));
        return (wide + 128 - ((wide + 128) >> 8)) >> 8;
    };
    return qRgba(level(color[0]), level(color[1]), level(color[2]), level(color[3]));
}

qsizetype KRArrowPolylineRender::thinningStep(double zoomScale, qsizetype pointCount)
{
    qsizetype step = 1;
    if (zoomScale <= 0.015625 && pointCount > 8000 && zoomScale > 0) {
        step = qsizetype(0.03125 / zoomScale);
        if (pointCount / step < 2000)
            step = pointCount / 2000;
    }
    return std::max<qsizetype>(step, 1);
}

void KRArrowPolylineRender::drawGradualLineForMapRect(const MapRect &mapRect, double zoomScale, QPainter &context)
{
    if (!(zoomScale > 0))
        return;
    const platform::PolylineDrawingPointsPtr drawing = drawingPoints();
    const std::vector<QPointF> &p = drawing->points;
    const qsizetype n = qsizetype(p.size());
    const Colors held = colors();
    const qsizetype count = held ? qsizetype(held->size()) : 0;
    const double width = lineWidth() / zoomScale * contentScaleFactor() * 0.8;
    const QColor base = strokeColor();
    const bool smooth = smoothColorJoin();

    QPen pen(base, width, Qt::SolidLine, lineCap(), lineJoin());
    pen.setMiterLimit(miterLimit());
    // A segment just beyond the tile still reaches into it with half its width.
    const QRectF tile = rectForMapRect(mapRect).adjusted(-width, -width, width, width);
    const qsizetype k = thinningStep(zoomScale, n);

    const double deviceScale = std::sqrt(std::abs(context.transform().determinant()));
    // The strokes are gathered first and drawn after, so that they can be shared out among
    // threads; the threads are woken while the strokes are gathered.
    ColouredStrokes strokes;
    StrokeCrew crew;
    const bool share = StrokeCrew::canShare(context);
    bool blends = false;
    // Neighbouring segments of one colour (to the 8 bits a pixel holds) are stroked as one
    // polyline: far fewer strokes, and joins instead of overlapping caps. A blend over a
    // segment whose ends differ by less than one such step is that one colour.
    qsizetype runStart = -1;
    QRgb runColor = 0;
    auto flush = [&] {
        if (runStart >= 0 && qsizetype(strokes.points.size()) - runStart >= 2) {
            strokes.strokes.push_back({runStart, qsizetype(strokes.points.size()) - runStart, runColor, {}, {}});
            if (share && !blends)
                crew.gathered(strokes.strokes.size());
        }
        else if (runStart >= 0)
            strokes.points.resize(size_t(runStart));
        runStart = -1;
    };
    auto solid = [&](const QPointF &start, const QPointF &end, QRgb color) {
        if (runStart < 0 || strokes.points.back() != start || color != runColor) {
            flush();
            runStart = qsizetype(strokes.points.size());
            strokes.points.push_back(start);
            runColor = color;
        }
        strokes.points.push_back(end);
    };
    qsizetype j = 0, steps = 0;
    while ((j + 1) * k < n) {
        // The map no longer wants this tile (it moved to another zoom): a long pass gives way.
        if ((++steps & 255) == 0 && n / k > 5000 && isTileDrawingCancelled())
            break;
        const qsizetype a = j * k, b = a + k;
        const qsizetype runOfA = a / platform::PolylineRunIndex::kRunLength;
        const qsizetype runEnd = (runOfA + 1) * platform::PolylineRunIndex::kRunLength;
        if (b <= runEnd && !drawing->index.mayMeet(a, b, tile)) {
            // Every segment up to the run's end lies beside the tile too: go on with the
            // first that leaves the run.
            j = runEnd / k;
            continue;
        }
        ++j;
        const QPointF &start = p[size_t(a)], &end = p[size_t(b)];
        if (!segmentIntersectsRect(tile.x(), tile.y(), tile.width(), tile.height(), start.x(), start.y(), end.x(),
                                   end.y()))
            continue;
        if (b >= count) {
            solid(start, end, base.rgba());
            continue;
        }
        const Color &fromColor = (*held)[size_t(a)];
        if (!smooth) {
            solid(start, end, rgbaOf(fromColor));
            continue;
        }
        const Color &toColor = (*held)[size_t(b)];
        // A blend too short or too faint to show a step is drawn in its middle colour.
        float change = 0;
        for (size_t c = 0; c < 4; ++c)
            change = std::max(change, std::abs(toColor[c] - fromColor[c]));
        const double dx = end.x() - start.x(), dy = end.y() - start.y();
        const double pixels = std::sqrt(dx * dx + dy * dy) * deviceScale;
        if (change * 255 <= kFaintBlendLevels || pixels <= kShortBlendPixels) {
            const Color middle{(fromColor[0] + toColor[0]) / 2, (fromColor[1] + toColor[1]) / 2,
                               (fromColor[2] + toColor[2]) / 2, (fromColor[3] + toColor[3]) / 2};
            solid(start, end, rgbaOf(middle));
            continue;
        }
        flush();
        blends = true; // drawn by one painter: no helper is woken for it
        strokes.strokes.push_back({qsizetype(strokes.points.size()), 2, 0, colorOf(fromColor), colorOf(toColor)});
        strokes.points.push_back(start);
        strokes.points.push_back(end);
    }
    flush();
    drawColouredStrokes(strokes, pen, context, crew);
}

int KRArrowPolylineRender::arrowCacheKey(double zoomScale)
{
    return zoomScale > 0 ? int(std::lround(std::log2(zoomScale) * 64)) : 0;
}

KRArrowPolylineRender::ArrowPoints KRArrowPolylineRender::arrowPointsAtZoomScale(double zoomScale) const
{
    if (!(zoomScale > 0))
        return std::make_shared<const std::vector<KRArrowPoint>>();
    const int key = arrowCacheKey(zoomScale);
    const platform::PolylineDrawingPointsPtr drawing = drawingPoints();
    QMutexLocker locker(&m_arrowsMutex);
    auto found = std::find_if(m_arrows.begin(), m_arrows.end(), [key](const auto &entry) { return entry.first == key; });
    if (found != m_arrows.end()) {
        std::rotate(m_arrows.begin(), found, found + 1);
        return m_arrows.front().second;
    }
    // Spaced for the key's own zoom, so that every zoom sharing the key gets the same arrows.
    auto arrows = std::make_shared<const std::vector<KRArrowPoint>>(
        arrowPointsForPoints(drawing->points, std::exp2(key / 64.0), shouldReverseArrow()));
    m_arrows.insert(m_arrows.begin(), {key, arrows});
    if (m_arrows.size() > size_t(kCachedArrowLevels))
        m_arrows.pop_back();
    return arrows;
}

std::vector<KRArrowPoint> KRArrowPolylineRender::arrowPointsForPoints(const std::vector<QPointF> &points,
                                                                      double zoomScale, bool reverse)
{
    std::vector<KRArrowPoint> arrows;
    if (!(zoomScale > 0) || points.size() < 2)
        return arrows;
    // The walk keeps single precision, as the arrows have always been placed.
    const float spacing = float(kArrowSpacing / zoomScale);
    float walked = 0, lastArrow = 0;
    for (size_t i = 1; i < points.size() && arrows.size() < kMaxArrows; ++i) {
        const QPointF &previous = points[i - 1], &current = points[i];
        const double dx = previous.x() - current.x(), dy = previous.y() - current.y();
        const double d = std::sqrt(dx * dx + dy * dy);
        const float walkedAfter = walked + float(d);
        if (walkedAfter - lastArrow >= spacing) {
            double angle = double(float(-std::atan2(dx, dy)));
            if (reverse)
                angle += M_PI;
            // The next arrow lies one spacing past the last. Counting it from the whole part of
            // the distance walked instead would lose an arrow whenever the truncated place
            // falls beyond the segment that crossed the spacing.
            float offset = lastArrow + spacing - walked;
            while (offset < d && arrows.size() < kMaxArrows) {
                const float f = float(offset / d);
                arrows.push_back({QPointF(previous.x() - dx * f, previous.y() - dy * f), angle});
                const float next = offset + spacing;
                if (next <= offset)
                    break;
                offset = next;
            }
            lastArrow = walked + offset - spacing;
        }
        walked = walkedAfter;
    }
    return arrows;
}

void KRArrowPolylineRender::drawArrows(const MapRect &mapRect, double zoomScale, QPainter &context) const
{
    const ArrowPoints arrows = arrowPointsAtZoomScale(zoomScale);
    if (arrows->empty())
        return;
    const double side = kArrowSide / zoomScale;
    const QRectF tile = rectForMapRect(mapRect);
    // An arrow on the tile's edge is drawn by both tiles it straddles.
    const QRectF near = tile.adjusted(-side / 2, -side / 2, side / 2, side / 2);
    context.save();
    context.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const KRArrowPoint &arrow : *arrows) {
        if (!near.contains(arrow.point))
            continue;
        const QRectF square(arrow.point.x() - side / 2, arrow.point.y() - side / 2, side, side);
        context.drawImage(square, arrowImageAtRadians(arrow.angle));
    }
    context.restore();
}

int KRArrowPolylineRender::arrowImageIndexForRadians(double radians)
{
    int degrees = int(radians * 57.29577951308232);
    if (degrees < 0)
        degrees += 360;
    else if (degrees >= 360)
        degrees -= 360;
    return std::clamp(degrees * kArrowImageCount / 360, 0, kArrowImageCount - 1);
}

QImage KRArrowPolylineRender::arrowImageAtRadians(double radians)
{
    static std::once_flag built;
    static std::vector<QImage> images;
    std::call_once(built, [] {
        MapOverlayDrawings::ensureRegistered();
        const QImage arrow = Icons::image(IconId::TrackDirection, 16);
        images.reserve(kArrowImageCount);
        for (int i = 0; i < kArrowImageCount; ++i)
            images.push_back(rotatedImage(arrow, float(DegreesToRadians(i * kArrowImageStepDegrees))));
    });
    return images[size_t(arrowImageIndexForRadians(radians))];
}

QImage KRArrowPolylineRender::rotatedImage(const QImage &image, float angleInRadians)
{
    if (image.isNull())
        return {};
    const double scale = image.devicePixelRatio();
    const QSizeF size = image.deviceIndependentSize();
    const QRectF box = QTransform().rotateRadians(angleInRadians).mapRect(QRectF(QPointF(0, 0), size));
    const int width = int(box.width()), height = int(box.height());
    QImage rotated(int(width * scale), int(height * scale), QImage::Format_ARGB32_Premultiplied);
    rotated.fill(Qt::transparent);
    rotated.setDevicePixelRatio(scale);
    QPainter painter(&rotated);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.translate(width / 2.0, height / 2.0);
    painter.rotate(RadiansToDegrees(angleInRadians));
    painter.drawImage(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()), image);
    return rotated;
}

double KRArrowPolylineRender::DegreesToRadians(double degrees)
{
    return degrees * M_PI / 180;
}

double KRArrowPolylineRender::RadiansToDegrees(double radians)
{
    return radians * 180 / M_PI;
}
