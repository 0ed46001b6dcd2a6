/*
 * Helpers shared by map tests: a tile overlay that loads over HTTP, tile images whose solid colour
 * tells neighbouring tiles apart, a renderer that fills an overlay's shape, and a routine that
 * puts a map at a known camera position.
 */
#include "MapViewTestSupport.h"

#include "Platform/Map/Overlay.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkReply>
#include <QPainterPath>

namespace map_testing {

void HttpTileOverlay::loadTileAtPath(const platform::TileOverlayPath &path, LoadResult result)
{
    QNetworkReply *reply = m_network.get(QNetworkRequest(URLForTilePath(path)));
    // The reply is also the connection's context, so the callback cannot outlive it; deleteLater
    // defers deletion to the event loop, which keeps the reads below valid.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, result] {
        reply->deleteLater();
        const bool ok = reply->error() == QNetworkReply::NoError;
        result(ok ? reply->readAll() : QByteArray(), ok ? QString() : reply->errorString());
    });
}

QColor tileColour(qint64 x, qint64 y, int z)
{
    // x = 5 gives 20 + 60 * 1 = 80, as x = 1 does; for non-negative input the channels stay
    // between 20 and 200.
    return QColor(int(20 + 60 * (x % 4)), int(20 + 60 * (y % 4)), 20 + 40 * (z % 5));
}

QByteArray tilePng(qint64 x, qint64 y, int z)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(tileColour(x, y, z));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

void FillRenderer::drawMapRect(const platform::MapRect &, double, QPainter &context)
{
    QPainterPath path;
    if (auto *ring = qobject_cast<platform::MultiPoint *>(overlay())) {
        const auto &points = ring->points();
        for (size_t i = 0; i < points.size(); ++i) {
            const QPointF p = pointForMapPoint(points[i]);
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        path.closeSubpath();
    } else {
        path.addRect(rectForMapRect(overlay()->boundingMapRect()));
    }
    context.fillPath(path, m_colour);
}

void prepareMap(platform::MapViewBase &map, const platform::LocationCoordinate2D &centre, double zoom, QSize size)
{
    map.resize(size);
    map.show();
    // Fields not set below keep the map's current values.
    platform::MapCamera camera = map.camera();
    camera.center = platform::MapPointForCoordinate(centre);
    camera.zoomLevel = zoom;
    camera.heading = 0;
    map.setCamera(camera);
}

} // namespace map_testing
