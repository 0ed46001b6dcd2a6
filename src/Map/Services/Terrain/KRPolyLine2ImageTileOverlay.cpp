/*
 * Turns the lines of a map tile into PNG bytes for the map. A request runs from loadTileAtPath
 * through renderTile and drawLines to pngData, and a tile that has nothing to draw leaves
 * renderTile as a null image and pngData as empty data. The drawing steps are static and get the
 * read block as an argument, so a worker can run them without using the overlay object.
 */
#include "Map/Services/Terrain/KRPolyLine2ImageTileOverlay.h"

#include "Map/Services/Tiles/KRMapTile.h"
#include "Platform/Foundation/Dispatch.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>

KRPolyLine2ImageTileOverlay::KRPolyLine2ImageTileOverlay(QObject *parent)
    : platform::TileOverlay(QString(), parent)
{
    setTileSize({kTileSide, kTileSide});
    setMinimumZ(kMinZoom);
    setMaximumZ(kMaxZoom);
    setCanReplaceMapContent(false);
}

double KRPolyLine2ImageTileOverlay::strokeWidthFor(const CombinedPolyLine &lines, int zoom)
{
    return lines.pointCount() >= kDensePointCount && zoom < kThinBelowZoom ? 1.0 : 2.0;
}

int KRPolyLine2ImageTileOverlay::lineStep(qsizetype lineCount, int tileWidth)
{
    if (tileWidth <= 0 || lineCount <= 4 * qsizetype(tileWidth))
        return 1;
    // With a tile 256 across, up to 1024 lines are all drawn; 1025 lines give 1025 / 512 + 1 = 3,
    // so 342 of them are drawn.
    return int(lineCount / (2 * qsizetype(tileWidth))) + 1;
}

QImage KRPolyLine2ImageTileOverlay::imageForTile(qint64 x, qint64 y, int zoom, double scale) const
{
    return renderTile(m_readLine, x, y, zoom, scale);
}

QImage KRPolyLine2ImageTileOverlay::drawLines(const CombinedPolyLine &lines, const platform::MapRect &tileRect,
                                              int zoom, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A side of 512 doubles the stroke, so lines look equally wide on a dense screen. The step
    // below uses kTileSide, so the same lines are picked at each scale.
    const double scale = double(side) / kTileSide;
    lines.draw(painter, tileRect, QSizeF(side, side), strokeWidthFor(lines, zoom) * scale,
               lineStep(lines.records().size(), kTileSide));
    return image;
}

QImage KRPolyLine2ImageTileOverlay::renderTile(const ReadLineBlock &readLine, qint64 x, qint64 y, int zoom, double scale)
{
    if (zoom < kMinZoom || zoom > kMaxZoom || !readLine)
        return {};
    const platform::MapRect rect = KRMapTile::mapRectForTile(x, y, zoom);
    const CombinedPolyLinePtr lines = readLine(zoom, rect);
    if (!lines || lines->pointCount() == 0)
        return {};
    // A scale below 1 still gives the full 256 pixels; 2 gives 512.
    return drawLines(*lines, rect, zoom, int(kTileSide * std::max(scale, 1.0)));
}

namespace {
QByteArray pngData(const QImage &image)
{
    QByteArray png;
    if (image.isNull())
        return png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
} // namespace

void KRPolyLine2ImageTileOverlay::loadTileAtPath(const platform::TileOverlayPath &path, LoadResult result)
{
    // A copy, because the overlay may be gone or have a new block by the time the worker runs.
    const ReadLineBlock readLine = m_readLine;
    if (!platform::Dispatch::isMainThread()) {
        // Already off the main thread: the asking thread does the work and hears at once.
        const QByteArray png = pngData(renderTile(readLine, path.x, path.y, path.z, path.contentScaleFactor));
        if (result)
            result(png, QString());
        return;
    }
    // The result function belongs to the caller; it is only ever called back on the main
    // thread, never on the worker.
    platform::Dispatch::async(platform::QueuePriority::Default, [readLine, path, result] {
        const QByteArray png = pngData(renderTile(readLine, path.x, path.y, path.z, path.contentScaleFactor));
        platform::Dispatch::asyncOnMain([png, result] {
            if (result)
                result(png, QString());
        });
    });
}
