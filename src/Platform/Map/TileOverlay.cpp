/*
 * Turns a tile's index into a URL, the URL into bytes and the bytes into an image, each step
 * calling the one before. The first two are virtual, so a subclass can replace one and keep the
 * rest. Outcomes travel through callbacks, where empty data or a null image means no tile.
 */
#include "Platform/Map/TileOverlay.h"

#include <QFile>

namespace platform {

TileOverlay::TileOverlay(const QString &urlTemplate, QObject *parent) : Overlay(parent), m_urlTemplate(urlTemplate) {}

TileOverlay::~TileOverlay() = default;

QString TileOverlay::filledTemplate(const QString &urlTemplate, const TileOverlayPath &path)
{
    // With x 3, y 5, z 4 and scale 2, "{z}/{x}/{y}@{scale}x" becomes "4/3/5@2x".
    QString text = urlTemplate;
    text.replace(QStringLiteral("{x}"), QString::number(path.x));
    text.replace(QStringLiteral("{y}"), QString::number(path.y));
    text.replace(QStringLiteral("{z}"), QString::number(path.z));
    text.replace(QStringLiteral("{scale}"), QString::number(path.contentScaleFactor));
    return text;
}

QUrl TileOverlay::URLForTilePath(const TileOverlayPath &path)
{
    if (m_urlTemplate.isEmpty())
        return {};
    return QUrl::fromEncoded(filledTemplate(m_urlTemplate, path).toUtf8(), QUrl::TolerantMode);
}

void TileOverlay::loadTileAtPath(const TileOverlayPath &path, LoadResult result)
{
    if (!result)
        return;
    const QUrl url = URLForTilePath(path);
    if (!url.isLocalFile()) {
        // An empty URL reports no tile without an error; another scheme is named in the message.
        result({}, url.isEmpty() ? QString() : QStringLiteral("no loader for %1").arg(url.scheme()));
        return;
    }
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) {
        result({}, file.errorString());
        return;
    }
    result(file.readAll(), QString());
}

void TileOverlay::loadTileImageAtPath(const TileOverlayPath &path, const WorkerQueue &workers, ImageResult result)
{
    if (!result)
        return;
    // The callbacks are captured by value because a subclass's loader may answer after this call
    // has returned.
    loadTileAtPath(path, [workers, result](const QByteArray &data, const QString &error) {
        if (data.isEmpty()) {
            result({}, error);
            return;
        }
        workers([data, error, result] {
            QImage image = QImage::fromData(data);
            if (image.isNull()) {
                result({}, error.isEmpty() ? QStringLiteral("not an image") : error);
                return;
            }
            // Premultiplied ARGB is a format QPainter composites quickly, so the conversion is
            // paid here on the worker.
            result(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), error);
        });
    });
}

} // namespace platform
