#pragma once

#include <QByteArray>
#include "Platform/Map/Overlay.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>

namespace platform {

// One tile a map asks for: its index at zoom z and the screen's scale (2 on dense screens).
struct TileOverlayPath
{
    qint64 x = 0;
    qint64 y = 0;
    int z = 0;
    double contentScaleFactor = 1;
};

// An overlay of square tiles addressed by a URL template with {x}, {y}, {z} and {scale}.
// Subclasses choose where a tile comes from (URLForTilePath) and how it loads
// (loadTileAtPath); the map asks on any thread and draws what the result brings.
class TileOverlay : public Overlay
{
    Q_OBJECT
public:
    // data empty: no tile; error set when something failed on the way.
    using LoadResult = std::function<void(const QByteArray &data, const QString &error)>;
    // image null: no tile. The image is decoded, at the tile size and ready to composite.
    using ImageResult = std::function<void(const QImage &image, const QString &error)>;
    // Runs work on the map's workers; work for a tile no longer wanted is dropped unrun.
    using WorkerQueue = std::function<void(std::function<void()> work)>;

    explicit TileOverlay(const QString &urlTemplate = QString(), QObject *parent = nullptr);
    ~TileOverlay() override;

    // Tiles cover the whole world.
    MapRect boundingMapRect() const override { return kMapRectWorld; }
    bool canReplaceMapContent() const override { return m_canReplaceMapContent; }

    QString URLTemplate() const { return m_urlTemplate; }
    QSize tileSize() const { return m_tileSize; }
    void setTileSize(const QSize &size) { m_tileSize = size; }
    int minimumZ() const { return m_minimumZ; }
    virtual void setMinimumZ(int z) { m_minimumZ = z; }
    int maximumZ() const { return m_maximumZ; }
    virtual void setMaximumZ(int z) { m_maximumZ = z; }
    void setCanReplaceMapContent(bool replaces) { m_canReplaceMapContent = replaces; }

    // The template with every placeholder filled; empty without a template.
    virtual QUrl URLForTilePath(const TileOverlayPath &path);
    // Reads local files; anything else is left to subclasses and reports no tile.
    virtual void loadTileAtPath(const TileOverlayPath &path, LoadResult result);
    // What the map asks for, on the main thread: the finished image, whose file reading,
    // decoding and scaling run through workers; result may be called on any thread. The
    // default loads through loadTileAtPath and decodes on a worker.
    virtual void loadTileImageAtPath(const TileOverlayPath &path, const WorkerQueue &workers, ImageResult result);

    static QString filledTemplate(const QString &urlTemplate, const TileOverlayPath &path);

private:
    QString m_urlTemplate;
    QSize m_tileSize{256, 256};
    int m_minimumZ = 0;
    int m_maximumZ = 21;
    bool m_canReplaceMapContent = false;
};

} // namespace platform
