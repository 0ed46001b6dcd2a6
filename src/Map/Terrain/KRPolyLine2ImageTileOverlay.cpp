/*
 * Paints line data into map tiles and hands them over as PNG data. loadTileAtPath moves the work
 * to a background queue, where renderTile asks the read block for the lines in the tile's
 * rectangle and draws them; the encoded bytes then return to the main thread. imageForTile does
 * the same drawing directly on the caller's thread.
 */
#include "Map/Terrain/KRPolyLine2ImageTileOverlay.h"

#include "Map/Tiles/KRMapTile.h"
#include "Platform/Foundation/Dispatch.h"

#include <QBuffer>
#include <QPainter>
#include <QPointer>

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
    // Both conditions must hold for the thin line: 1500 points at zoom 17 give 1.0, while 1499
    // points, or zoom 18, give 2.0.
    return lines.pointCount() >= kDensePointCount && zoom < kThinBelowZoom ? 1.0 : 2.0;
}

QImage KRPolyLine2ImageTileOverlay::imageForTile(qint64 x, qint64 y, int zoom, double scale) const
{
    return renderTile(m_readLine, x, y, zoom, scale);
}

QImage KRPolyLine2ImageTileOverlay::renderTile(const ReadLineBlock &readLine, qint64 x, qint64 y, int zoom, double scale)
{
    // Scales below 1 count as 1; scale 2 gives 512 pixels, and the stroke below doubles with it.
    const int side = int(kTileSide * std::max(scale, 1.0));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (zoom < kMinZoom || zoom > kMaxZoom || !readLine)
        return image;
    const platform::MapRect rect = KRMapTile::mapRectForTile(x, y, zoom);
    const CombinedPolyLinePtr lines = readLine(zoom, rect);
    if (!lines || lines->pointCount() == 0)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    lines->draw(painter, rect, QSizeF(side, side), strokeWidthFor(*lines, zoom) * std::max(scale, 1.0));
    return image;
}

void KRPolyLine2ImageTileOverlay::loadTileAtPath(const platform::TileOverlayPath &path, LoadResult result)
{
    QPointer<KRPolyLine2ImageTileOverlay> self(this);
    // The worker gets its own copy of the block and calls the static renderTile, so drawing needs
    // nothing from the overlay, which may be gone by then.
    ReadLineBlock readLine = m_readLine;
    platform::Dispatch::async(platform::QueuePriority::Default, [self, readLine, path, result] {
        const QImage image = renderTile(readLine, path.x, path.y, path.z, path.contentScaleFactor);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        platform::Dispatch::runOnMain([self, png, result] {
            if (self && result)
                result(png, QString());
        });
    });
}
