#pragma once

#include "Platform/Map/MapCamera.h"
#include "Platform/Map/OverlayRenderer.h"
#include "Platform/Map/TileOverlay.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace platform {

// The tiles of a map's overlays: what to show for a camera, what to fetch or draw, and the
// finished images. Tile overlays are read, decoded and scaled on workers through their
// loadTileImageAtPath; every other overlay is drawn by its renderer, one tile image per
// overlay, on workers. The main thread only composites finished images, so a frame never
// waits for a tile: what is missing shows a coarser or finer cached tile, or nothing.
//
// A job is skipped when another for the same tile is in flight, cancelled when its layer
// moves to another zoom or is removed, and its result dropped when it was cancelled. A drawn
// tile its overlay does not reach is kept as a flag without an image; the finished tiles are
// counted in bytes and those on screen never leave, so none is asked for twice.
class MapTileCompositor : public QObject
{
    Q_OBJECT
public:
    struct Layer
    {
        QPointer<Overlay> overlay;
        std::shared_ptr<OverlayRenderer> renderer;
        // Layers leaving in the same change whose finished tiles this new one shows until
        // its own are drawn (a line made again with more points), bottom first.
        std::vector<const OverlayRenderer *> takesTilesOf;
    };

    struct Statistics
    {
        qint64 jobsStarted = 0;   // loads asked for and drawings queued
        qint64 jobsCancelled = 0; // cancelled before their result was taken
        qint64 jobsDrawn = 0;     // drawings a worker ran to the end
        qint64 tilesPublished = 0;
        qint64 tilesComposited = 0;
        qint64 loadErrors = 0;
        qint64 tilesEmpty = 0;     // drawn tiles with nothing on them, kept as flags
        qint64 peakCacheBytes = 0; // the most the finished tiles ever held
    };

    static constexpr qint64 kDefaultCacheBytes = 96LL * 1024 * 1024;
    // More tiles than this for one layer and one frame means a camera far beyond sense.
    static constexpr int kMaxTilesPerLayer = 600;

    explicit MapTileCompositor(QObject *parent = nullptr);
    ~MapTileCompositor() override;

    // The layers from the bottom up. Layers already known keep their tiles; the others'
    // jobs are cancelled and their tiles forgotten.
    void setLayers(const std::vector<Layer> &layers);
    void setDevicePixelRatio(double ratio);
    double devicePixelRatio() const { return m_devicePixelRatio; }
    void setCacheCapacity(qint64 bytes);

    // Draws what is finished for camera into painter, whose origin is the view's top left.
    void paint(QPainter &painter, const MapCamera &camera);
    // Starts the loads and drawings that camera still lacks, nearest the centre first.
    void requestTiles(const MapCamera &camera);
    // Drops every finished tile (each is asked for again).
    void clearCache();

    int pendingCount() const { return int(m_inFlight.size()); }
    // What the finished tiles hold now.
    qint64 cacheBytes() const;
    Statistics statistics() const;
    QThreadPool *threadPool() { return &m_pool; }

signals:
    // A finished tile is ready to composite.
    void tileReady();
    void loadingStarted();
    // error: the first failure of the batch, empty when none failed.
    void loadingFinished(const QString &error);

private:
    struct TileKey
    {
        quint64 layer = 0;
        int level = 0;
        int variant = 0;
        qint64 x = 0;
        qint64 y = 0;
        friend bool operator==(const TileKey &, const TileKey &) = default;
        friend size_t qHash(const TileKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.layer, key.level, key.variant, key.x, key.y);
        }
    };
    struct CachedTile
    {
        QImage image;  // null: the tile has nothing to show
        bool stale = false;
        double retryAfter = 0; // a failed load is tried again after this time
        // Shown while image is null: the tiles of the layers this one took over, bottom first.
        std::vector<QImage> standIns;
    };
    // Finished tiles, the least recently used leaving first, counted in bytes. A tile of the
    // screen last asked for never leaves, so what is on screen is never asked for again: the
    // cache holds more than its capacity while the screen needs it.
    class TileCache
    {
    public:
        void setCapacity(qint64 bytes);
        // Marks the tile used; find does not.
        CachedTile *object(const TileKey &key);
        CachedTile *find(const TileKey &key);
        void insert(const TileKey &key, CachedTile tile);
        std::optional<CachedTile> take(const TileKey &key);
        void remove(const TileKey &key);
        QList<TileKey> keys() const { return m_entries.keys(); }
        void clear();
        qint64 bytes() const { return m_bytes; }
        void setOnScreen(QSet<TileKey> keys);
        // A tile of the screen taken over by another layer stays on screen.
        void moveOnScreen(const TileKey &from, const TileKey &to);

    private:
        struct Entry
        {
            CachedTile tile;
            qint64 bytes = 0;
            std::list<TileKey>::iterator use;
        };
        static qint64 bytesOf(const CachedTile &tile);
        void trim();

        QHash<TileKey, Entry> m_entries;
        std::list<TileKey> m_uses; // least recent first
        QSet<TileKey> m_onScreen;
        qint64 m_bytes = 0;
        qint64 m_capacity = kDefaultCacheBytes;
    };
    struct Job
    {
        std::atomic<bool> cancelled{false};
        MapRect mapRect;
    };
    // A tile grid of one layer: level and variant as in the keys.
    struct Grid
    {
        int level = 0;
        int variant = 0;
        bool operator==(const Grid &) const = default;
    };
    struct Plan
    {
        Grid grid;
        double drawScale = 0;  // screen points per map point the tiles are drawn at
        int imagePixels = 256;
        bool wraps = false;
        bool raster = false;
        struct Tile { qint64 x; qint64 y; qint64 wrappedX; MapRect mapRect; };
        std::vector<Tile> tiles;
    };
    struct LayerState
    {
        quint64 id = 0;
        Layer layer;
        std::vector<Grid> recentGrids; // the newest last, for stand-in tiles
    };
    // What workers share with the compositor; the compositor clears owner when it goes.
    struct Shared
    {
        QMutex mutex;
        MapTileCompositor *owner = nullptr;
        std::atomic<qint64> jobsDrawn{0};
    };

    Plan planFor(const LayerState &state, const MapCamera &camera) const;
    static MapRect tileRect(const Grid &grid, qint64 x, qint64 y);
    void drawStandIns(QPainter &painter, const LayerState &state, const Plan &plan, const MapRect &tile,
                      const QRectF &target, const MapCamera &camera);
    void startRaster(const LayerState &state, const TileKey &key, const Plan::Tile &tile);
    void startDrawing(const LayerState &state, const TileKey &key, const Plan &plan, const Plan::Tile &tile);
    void cancelJob(const TileKey &key);
    void publish(const TileKey &key, const std::shared_ptr<Job> &job, const QImage &image, const QString &error);
    void invalidate(const OverlayRenderer *renderer, const MapRect &rect);
    void jobAdded();
    void jobRemoved();
    static void post(const std::shared_ptr<Shared> &shared, std::function<void(MapTileCompositor &)> fn);

    std::vector<LayerState> m_layers;
    quint64 m_nextLayerId = 1;
    TileCache m_cache;
    QHash<TileKey, std::shared_ptr<Job>> m_inFlight;
    std::shared_ptr<Shared> m_shared;
    QThreadPool m_pool;
    double m_devicePixelRatio = 1;
    Statistics m_statistics;
    QString m_batchError;
};

} // namespace platform
