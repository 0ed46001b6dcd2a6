/*
 * Draws overlay layers from a cache of tile images and has missing tiles loaded or drawn by worker
 * threads. paint shows what the cache holds and fills gaps with tiles of other zooms, while
 * requestTiles works out the same plan and starts jobs for missing, stale or retried tiles. A
 * finished job goes through post to the owner's thread, where publish stores the image and emits
 * tileReady. Layers, cache and m_inFlight belong to that thread; workers reach the owner through
 * Shared, whose mutex guards the owner pointer.
 */
#include "Platform/Map/MapTileCompositor.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Map/TileOverlayRenderer.h"

#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// A failed tile is asked for again once this long has passed; until then the map shows what
// it has, so a lost network costs one request per tile, not one per frame.
constexpr double kRetrySeconds = 30;
constexpr int kMaxStandInTiles = 16;
constexpr size_t kRecentGrids = 4;
// Screen points around an overlay's bounds that its drawing may still reach (line widths).
constexpr double kStrokeMargin = 24;
constexpr int kMaxLevel = 26;
} // namespace

// Jobs hold Shared by shared pointer, so its mutex and owner field outlive the compositor for a
// loader that answers late.
MapTileCompositor::MapTileCompositor(QObject *parent) : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
    m_cache.setCapacity(kDefaultCacheBytes);
    // One core is left to the main thread, within two to four workers: four cores give three.
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 2, 4));
    m_pool.setObjectName(QStringLiteral("map tiles"));
}

MapTileCompositor::~MapTileCompositor()
{
    {
        // Once owner is null no worker can post or start work here. The lock has to end before
        // waitForDone, or a worker waiting for it in post would never finish.
        QMutexLocker lock(&m_shared->mutex);
        m_shared->owner = nullptr;
    }
    // The flags come before the wait so that running jobs can stop early; clear then drops those
    // that have not begun.
    for (const auto &job : std::as_const(m_inFlight))
        job->cancelled = true;
    m_pool.clear();
    m_pool.waitForDone();
}

void MapTileCompositor::setCacheCapacity(qint64 bytes)
{
    m_cache.setCapacity(std::max<qint64>(1, bytes));
}

void MapTileCompositor::setDevicePixelRatio(double ratio)
{
    // The negated test also turns away a ratio that is not a number.
    if (!(ratio > 0) || ratio == m_devicePixelRatio)
        return;
    m_devicePixelRatio = ratio;
    for (LayerState &state : m_layers)
        if (state.layer.renderer)
            state.layer.renderer->setContentScaleFactor(ratio);
    // The cached images were made for the old pixel density.
    clearCache();
}

void MapTileCompositor::clearCache()
{
    m_cache.clear();
}

qint64 MapTileCompositor::cacheBytes() const
{
    return m_cache.bytes();
}

MapTileCompositor::Statistics MapTileCompositor::statistics() const
{
    Statistics statistics = m_statistics;
    // The workers raise this counter, so it is an atomic in Shared; the other counters change on
    // the owner's thread.
    statistics.jobsDrawn = m_shared->jobsDrawn.load();
    return statistics;
}

void MapTileCompositor::setLayers(const std::vector<Layer> &layers)
{
    std::vector<LayerState> next;
    next.reserve(layers.size());
    for (const Layer &layer : layers) {
        if (!layer.renderer)
            continue;
        auto found = std::find_if(m_layers.begin(), m_layers.end(), [&](const LayerState &state) {
            return state.layer.renderer == layer.renderer;
        });
        if (found != m_layers.end()) {
            // A layer that stays keeps its id, and with it its cached tiles, running jobs and
            // recent grids. Moving it out of m_layers leaves there just the layers that are going.
            next.push_back(std::move(*found));
            m_layers.erase(found);
            continue;
        }
        LayerState state;
        state.id = m_nextLayerId++;
        state.layer = layer;
        OverlayRenderer *renderer = layer.renderer.get();
        renderer->setContentScaleFactor(m_devicePixelRatio);
        // Renderers may ask from their workers: the connection queues to this thread then.
        connect(renderer, &OverlayRenderer::needsDisplay, this,
                [this, renderer](const platform::MapRect &rect) { invalidate(renderer, rect); });
        next.push_back(std::move(state));
    }
    // A new layer taking over leaving ones shows their tiles, stale, until it draws its own.
    for (LayerState &taker : next) {
        // The pointer is compared and not followed, so it may name a renderer that no longer
        // exists.
        for (const OverlayRenderer *from : taker.layer.takesTilesOf) {
            const auto gone = std::find_if(m_layers.begin(), m_layers.end(), [&](const LayerState &state) {
                return state.layer.renderer.get() == from;
            });
            if (gone == m_layers.end() || gone->id == taker.id)
                continue;
            for (const Grid &grid : gone->recentGrids)
                if (std::find(taker.recentGrids.begin(), taker.recentGrids.end(), grid) == taker.recentGrids.end())
                    taker.recentGrids.push_back(grid);
            // A copy of the keys, since the loop takes entries out of the cache and puts others
            // in.
            const auto cached = m_cache.keys();
            for (const TileKey &key : cached) {
                if (key.layer != gone->id)
                    continue;
                std::optional<CachedTile> old = m_cache.take(key);
                if (!old)
                    continue; // made room for the tiles taken over before it
                TileKey mine = key;
                mine.layer = taker.id;
                // An earlier leaving layer may already have filled this key; its pictures stay and
                // the next ones are drawn over them.
                CachedTile tile = m_cache.take(mine).value_or(CachedTile{});
                if (!old->image.isNull())
                    tile.standIns.push_back(old->image);
                else
                    tile.standIns.insert(tile.standIns.end(), old->standIns.begin(), old->standIns.end());
                tile.image = QImage();
                tile.stale = true;
                tile.retryAfter = 0;
                // The on-screen mark moves before the insert, because insert trims the cache and
                // could otherwise drop the tile just taken over.
                m_cache.moveOnScreen(key, mine);
                m_cache.insert(mine, std::move(tile));
            }
        }
        while (taker.recentGrids.size() > kRecentGrids)
            taker.recentGrids.erase(taker.recentGrids.begin());
        taker.layer.takesTilesOf.clear();
    }
    // What is left was removed.
    for (const LayerState &gone : m_layers) {
        // From here on a leaving renderer can no longer call invalidate on this object.
        if (gone.layer.renderer)
            disconnect(gone.layer.renderer.get(), nullptr, this, nullptr);
        const auto inFlight = m_inFlight.keys();
        for (const TileKey &key : inFlight)
            if (key.layer == gone.id)
                cancelJob(key);
        const auto cached = m_cache.keys();
        for (const TileKey &key : cached)
            if (key.layer == gone.id)
                m_cache.remove(key);
        // A tile being drawn still reads the overlay; wait for it before the owner may drop it.
        if (gone.layer.renderer)
            QWriteLocker wait(&gone.layer.renderer->drawingLock());
    }
    m_layers = std::move(next);
}

MapRect MapTileCompositor::tileRect(const Grid &grid, qint64 x, qint64 y)
{
    // At level 2 the edge is 2^28 / 4 = 67108864 map points. An x of -1 or 4 gives a rect in the
    // neighbouring copy of the world.
    const double edge = kMapWorldEdge / std::exp2(grid.level);
    return MapRectMake(double(x) * edge, double(y) * edge, edge, edge);
}

MapTileCompositor::Plan MapTileCompositor::planFor(const LayerState &state, const MapCamera &camera) const
{
    Plan plan;
    Overlay *overlay = state.layer.overlay.data();
    OverlayRenderer *renderer = state.layer.renderer.get();
    if (!overlay || !renderer)
        return plan;
    if (auto *tiles = dynamic_cast<TileOverlayRenderer *>(renderer)) {
        TileOverlay *tileOverlay = tiles->tileOverlay();
        if (!tileOverlay)
            return plan;
        // A tile of T pixels covers T points at its own level: 512-point tiles sit one level
        // below 256-point ones at the same zoom.
        const double shift = std::log2(std::max(1, tileOverlay->tileSize().width()) / 256.0);
        // Zoom 14.6 with 512-pixel tiles gives 13.6, so level 14. Below the overlay's minimum
        // nothing is shown; above its maximum the deepest tiles are shown enlarged.
        const long level = std::lround(camera.zoomLevel - shift);
        if (level < tileOverlay->minimumZ() || level < 0)
            return plan;
        plan.grid = {int(std::min<long>(std::min(level, long(tileOverlay->maximumZ())), kMaxLevel)), 0};
        plan.raster = true;
        plan.wraps = true;
    } else {
        // Drawn tiles follow the zoom in quarter levels, so lines keep their width on screen
        // while a zoom in between shows the nearest quarter scaled.
        const int variant = int(std::lround(camera.zoomLevel * 4));
        const double quarter = variant / 4.0;
        const int level = std::clamp(int(std::floor(quarter)), 0, kMaxLevel);
        plan.grid = {level, variant};
        plan.drawScale = MapCamera::zoomScaleForLevel(quarter);
        plan.imagePixels = int(std::ceil(256.0 * std::exp2(quarter - level) * m_devicePixelRatio));
    }
    const MapRect visible = camera.visibleMapRect();
    const qint64 count = qint64(1) << plan.grid.level;
    const double edge = kMapWorldEdge / double(count);
    qint64 x0 = qint64(std::floor(visible.minX() / edge)), x1 = qint64(std::floor(visible.maxX() / edge));
    const qint64 y0 = std::max<qint64>(0, qint64(std::floor(visible.minY() / edge)));
    const qint64 y1 = std::min<qint64>(count - 1, qint64(std::floor(visible.maxY() / edge)));
    // Raster layers repeat around the world, so their x may run outside the grid; drawn layers
    // stop at its edges.
    if (!plan.wraps) {
        x0 = std::max<qint64>(0, x0);
        x1 = std::min<qint64>(count - 1, x1);
    }
    // Too many tiles leave the plan empty but with its grid set, so requestTiles still cancels
    // work for other grids.
    if (x1 < x0 || y1 < y0 || (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxTilesPerLayer)
        return plan;
    // Screen points become map points here: at a draw scale of 0.25 the 24 points are 96 map
    // points. Without the margin a tile reached only by the edge of a thick line would be left
    // out.
    const double margin = plan.raster ? 0 : kStrokeMargin / plan.drawScale;
    for (qint64 y = y0; y <= y1; ++y) {
        for (qint64 x = x0; x <= x1; ++x) {
            const MapRect rect = tileRect(plan.grid, x, y);
            if (!plan.raster) {
                const MapRect grown = MapRectMake(rect.minX() - margin, rect.minY() - margin,
                                                  rect.width() + 2 * margin, rect.height() + 2 * margin);
                if (!overlay->intersectsMapRect(grown))
                    continue;
            }
            // The remainder of a negative x is negative: with 4 columns -1 becomes 3. The key uses
            // the wrapped column, so copies of the world share one image, while the rect keeps the
            // real place.
            const qint64 wrapped = ((x % count) + count) % count;
            plan.tiles.push_back({x, y, wrapped, rect});
        }
    }
    const MapPoint centre = camera.center;
    // Nearest to the centre first, so requestTiles starts the jobs from the middle of the view
    // outwards.
    std::sort(plan.tiles.begin(), plan.tiles.end(), [&](const Plan::Tile &a, const Plan::Tile &b) {
        const auto distance = [&](const MapRect &r) {
            const double dx = r.minX() + r.width() / 2 - centre.x, dy = r.minY() + r.height() / 2 - centre.y;
            return dx * dx + dy * dy;
        };
        return distance(a.mapRect) < distance(b.mapRect);
    });
    return plan;
}

void MapTileCompositor::paint(QPainter &painter, const MapCamera &camera)
{
    painter.save();
    // With the origin at the view's centre and the painter turned once, tiles can be placed as
    // plain upright rects of scaled offsets from the camera's centre.
    painter.translate(camera.viewSize.width() / 2, camera.viewSize.height() / 2);
    painter.rotate(-camera.heading);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double scale = camera.zoomScale();
    const MapPoint centre = camera.center;
    for (const LayerState &state : m_layers) {
        const Plan plan = planFor(state, camera);
        if (plan.tiles.empty())
            continue;
        // Drawn tiles carry their renderer's alpha already.
        painter.setOpacity(plan.raster ? state.layer.renderer->alpha() : 1.0);
        for (const Plan::Tile &tile : plan.tiles) {
            const QRectF target((tile.mapRect.minX() - centre.x) * scale, (tile.mapRect.minY() - centre.y) * scale,
                                tile.mapRect.width() * scale, tile.mapRect.height() * scale);
            const TileKey key{state.id, plan.grid.level, plan.grid.variant, tile.wrappedX, tile.y};
            if (const CachedTile *cached = m_cache.object(key)) {
                // An entry without an image shows the pictures taken over from another layer, if
                // it has some. drawStandIns is for tiles that have no entry at all.
                if (!cached->image.isNull()) {
                    painter.drawImage(target, cached->image);
                    ++m_statistics.tilesComposited;
                } else {
                    for (const QImage &standIn : cached->standIns)
                        painter.drawImage(target, standIn);
                }
                continue;
            }
            drawStandIns(painter, state, plan, tile.mapRect, target, camera);
        }
    }
    painter.restore();
}

void MapTileCompositor::drawStandIns(QPainter &painter, const LayerState &state, const Plan &plan,
                                     const MapRect &tile, const QRectF &target, const MapCamera &camera)
{
    std::vector<Grid> candidates;
    // Raster layers try up to four coarser levels, the closest first, and then one finer level.
    // Drawn layers try the grids they used lately, newest first.
    if (plan.raster) {
        for (int up = 1; up <= 4 && plan.grid.level - up >= 0; ++up)
            candidates.push_back({plan.grid.level - up, 0});
        if (plan.grid.level + 1 <= kMaxLevel)
            candidates.push_back({plan.grid.level + 1, 0});
    } else {
        for (auto it = state.recentGrids.rbegin(); it != state.recentGrids.rend(); ++it)
            if (!(*it == plan.grid))
                candidates.push_back(*it);
    }
    const double scale = camera.zoomScale();
    const MapPoint centre = camera.center;
    for (const Grid &grid : candidates) {
        const qint64 count = qint64(1) << grid.level;
        const double edge = kMapWorldEdge / double(count);
        const qint64 x0 = qint64(std::floor(tile.minX() / edge));
        // The small step back keeps the neighbour out: a tile ending exactly on a grid line would
        // otherwise count the tile beyond that line too.
        const qint64 x1 = qint64(std::floor((tile.maxX() - edge * 1e-9) / edge));
        const qint64 y0 = std::max<qint64>(0, qint64(std::floor(tile.minY() / edge)));
        const qint64 y1 = std::min<qint64>(count - 1, qint64(std::floor((tile.maxY() - edge * 1e-9) / edge)));
        // A grid two levels finer needs 16 tiles and is still used; three levels finer would need
        // 64 and is passed over.
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxStandInTiles)
            continue;
        bool drewAny = false;
        for (qint64 y = y0; y <= y1; ++y) {
            for (qint64 x = x0; x <= x1; ++x) {
                const qint64 wrapped = ((x % count) + count) % count;
                if (!plan.raster && wrapped != x)
                    continue;
                const CachedTile *cached = m_cache.object({state.id, grid.level, grid.variant, wrapped, y});
                if (!cached || cached->image.isNull())
                    continue;
                if (!drewAny) {
                    painter.save();
                    // A coarser tile reaches past the target, and without the clip it would paint
                    // over neighbours that are already sharp.
                    painter.setClipRect(target, Qt::IntersectClip);
                    drewAny = true;
                }
                const MapRect rect = tileRect(grid, x, y);
                painter.drawImage(QRectF((rect.minX() - centre.x) * scale, (rect.minY() - centre.y) * scale,
                                         rect.width() * scale, rect.height() * scale),
                                  cached->image);
            }
        }
        // The first grid with something to show ends the search, even if it covers just part of
        // the tile, so pictures of different zooms do not mix.
        if (drewAny) {
            painter.restore();
            return;
        }
    }
}

void MapTileCompositor::requestTiles(const MapCamera &camera)
{
    const double now = Clock::currentTime();
    QSet<TileKey> onScreen;
    for (LayerState &state : m_layers) {
        const Plan plan = planFor(state, camera);
        // An empty plan goes on while the overlay lives, so that jobs for the previous zoom are
        // still cancelled below.
        if (plan.tiles.empty() && !state.layer.overlay)
            continue;
        if (state.recentGrids.empty() || !(state.recentGrids.back() == plan.grid)) {
            // Erasing before appending keeps each grid in the list once, ordered from oldest to
            // newest.
            std::erase(state.recentGrids, plan.grid);
            state.recentGrids.push_back(plan.grid);
            if (state.recentGrids.size() > kRecentGrids)
                state.recentGrids.erase(state.recentGrids.begin());
        }
        // Work for another zoom of this layer is no longer wanted.
        const auto inFlight = m_inFlight.keys();
        for (const TileKey &key : inFlight)
            if (key.layer == state.id && (key.level != plan.grid.level || key.variant != plan.grid.variant))
                cancelJob(key);
        for (const Plan::Tile &tile : plan.tiles) {
            const TileKey key{state.id, plan.grid.level, plan.grid.variant, tile.wrappedX, tile.y};
            // Marked before the checks below, so tiles already cached or on their way are also
            // kept from being trimmed.
            onScreen.insert(key);
            if (m_inFlight.contains(key))
                continue;
            if (const CachedTile *cached = m_cache.object(key)) {
                // A retryAfter of 0 means that the tile did not fail. A failed tile is left alone
                // until its time has come.
                const bool retry = cached->retryAfter > 0 && now >= cached->retryAfter;
                if (!cached->stale && !retry)
                    continue;
            }
            if (plan.raster)
                startRaster(state, key, tile);
            else
                startDrawing(state, key, plan, tile);
        }
    }
    m_cache.setOnScreen(std::move(onScreen));
}

void MapTileCompositor::post(const std::shared_ptr<Shared> &shared, std::function<void(MapTileCompositor &)> fn)
{
    // The mutex is held until the call is queued. The destructor needs it to clear owner, so the
    // compositor cannot go away in between, and Qt drops queued calls to an object that has been
    // destroyed.
    QMutexLocker lock(&shared->mutex);
    MapTileCompositor *owner = shared->owner;
    if (!owner)
        return;
    QMetaObject::invokeMethod(owner, [owner, fn = std::move(fn)] { fn(*owner); }, Qt::QueuedConnection);
}

void MapTileCompositor::startRaster(const LayerState &state, const TileKey &key, const Plan::Tile &tile)
{
    auto *overlay = qobject_cast<TileOverlay *>(state.layer.overlay.data());
    if (!overlay)
        return;
    auto job = std::make_shared<Job>();
    job->mapRect = tile.mapRect;
    // Registered under its key before loading starts: publish accepts a result just for the job it
    // finds there.
    m_inFlight.insert(key, job);
    ++m_statistics.jobsStarted;
    jobAdded();
    const TileOverlayPath path{tile.wrappedX, tile.y, key.level, m_devicePixelRatio};
    const std::shared_ptr<Shared> shared = m_shared;
    // Reading, decoding and scaling go to this map's workers; the main thread only takes the
    // finished image.
    const TileOverlay::WorkerQueue workers = [shared, job](std::function<void()> work) {
        // The loader may call this from another thread or after the compositor is gone, so both
        // the job and the owner are checked before the pool is touched. The work checks again, as
        // it may have waited in the queue.
        if (job->cancelled)
            return;
        QMutexLocker lock(&shared->mutex);
        if (!shared->owner)
            return;
        shared->owner->m_pool.start([job, work = std::move(work)] {
            if (!job->cancelled)
                work();
        });
    };
    overlay->loadTileImageAtPath(path, workers, [shared, key, job](const QImage &image, const QString &error) {
        if (job->cancelled)
            return;
        // An error counts just when there is no image. A null image without an error is stored as
        // an empty tile and is not retried.
        const QString failure = image.isNull() ? error : QString();
        post(shared, [key, job, image, failure](MapTileCompositor &self) { self.publish(key, job, image, failure); });
    });
}

void MapTileCompositor::startDrawing(const LayerState &state, const TileKey &key, const Plan &plan,
                                     const Plan::Tile &tile)
{
    auto job = std::make_shared<Job>();
    job->mapRect = tile.mapRect;
    m_inFlight.insert(key, job);
    ++m_statistics.jobsStarted;
    jobAdded();
    // The worker gets its own copies and a share in the renderer, since the layer's state may move
    // or go while it runs.
    const std::shared_ptr<OverlayRenderer> renderer = state.layer.renderer;
    const std::shared_ptr<Shared> shared = m_shared;
    const MapRect mapRect = tile.mapRect;
    const double drawScale = plan.drawScale;
    const int pixels = plan.imagePixels;
    // Image pixels per screen point, taken from the rounded size so that the drawing fills the
    // whole image: 305 / 304.4 is slightly more than the pixel ratio of 1.
    const double imageScale = pixels / (mapRect.width() * drawScale);
    m_pool.start([shared, key, job, renderer, mapRect, drawScale, pixels, imageScale] {
        QImage image;
        bool empty = false;
        {
            // Checked under the lock: a removal cancels first, then waits for the lock.
            QReadLocker drawing(&renderer->drawingLock());
            if (job->cancelled)
                return;
            // A tile the overlay does not reach is a flag, not a transparent picture.
            empty = !renderer->drawsInMapRect(mapRect, drawScale);
            if (!empty) {
                image = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                OverlayRenderer::prepareContext(painter, *renderer, mapRect, drawScale, imageScale);
                const OverlayRenderer::TileDrawingScope scope(&job->cancelled);
                // When the renderer declines, the image stays transparent and is still published,
                // so the tile is not asked for again.
                if (renderer->canDrawMapRect(mapRect, drawScale))
                    renderer->drawMapRect(mapRect, drawScale, painter);
            }
        }
        if (!empty)
            ++shared->jobsDrawn;
        // Saves a needless call to the owner; publish checks once more, since a cancellation can
        // still come while the call is queued.
        if (job->cancelled)
            return;
        post(shared, [key, job, image, empty](MapTileCompositor &self) {
            if (empty)
                ++self.m_statistics.tilesEmpty;
            self.publish(key, job, image, QString());
        });
    });
}

void MapTileCompositor::cancelJob(const TileKey &key)
{
    const auto it = m_inFlight.find(key);
    if (it == m_inFlight.end())
        return;
    it.value()->cancelled = true;
    // With the key free at once, a new job for the same tile can start while the old one is still
    // winding down.
    m_inFlight.erase(it);
    ++m_statistics.jobsCancelled;
    jobRemoved();
}

void MapTileCompositor::publish(const TileKey &key, const std::shared_ptr<Job> &job, const QImage &image,
                                const QString &error)
{
    const auto it = m_inFlight.find(key);
    // Comparing the job as well as the key refuses a late result when a newer job has taken over
    // the same tile.
    if (it == m_inFlight.end() || it.value() != job || job->cancelled)
        return; // cancelled, and already counted
    m_inFlight.erase(it);
    CachedTile entry{image, false, 0, {}};
    if (!error.isEmpty()) {
        // A tile that fails at second 100 is asked for again by the first requestTiles call from
        // second 130 on.
        entry.retryAfter = Clock::currentTime() + kRetrySeconds;
        ++m_statistics.loadErrors;
        // Of several failures in one batch the first is kept for loadingFinished.
        if (m_batchError.isEmpty())
            m_batchError = error;
    }
    m_cache.insert(key, std::move(entry));
    m_statistics.peakCacheBytes = std::max(m_statistics.peakCacheBytes, cacheBytes());
    ++m_statistics.tilesPublished;
    // Emitted once the tile is in the cache, so a repaint finds it, and before jobRemoved may
    // announce the end of the batch.
    emit tileReady();
    jobRemoved();
}

void MapTileCompositor::invalidate(const OverlayRenderer *renderer, const MapRect &rect)
{
    const auto state = std::find_if(m_layers.begin(), m_layers.end(),
                                    [&](const LayerState &s) { return s.layer.renderer.get() == renderer; });
    if (state == m_layers.end())
        return;
    const auto touches = [&](const TileKey &key) {
        // An empty rect stands for the whole overlay.
        return rect.isEmpty() || tileRect({key.level, key.variant}, key.x, key.y).intersects(rect);
    };
    const auto cached = m_cache.keys();
    for (const TileKey &key : cached)
        if (key.layer == state->id && touches(key))
            if (CachedTile *tile = m_cache.find(key))
                tile->stale = true;
    // A drawing under way may have read the old state.
    const auto inFlight = m_inFlight.keys();
    for (const TileKey &key : inFlight)
        if (key.layer == state->id && touches(key))
            cancelJob(key);
    // No tile is new here; the signal tells listeners that the layer has changed and tiles need
    // asking for again.
    emit tileReady();
}

void MapTileCompositor::TileCache::setCapacity(qint64 bytes)
{
    m_capacity = bytes;
    trim();
}

MapTileCompositor::CachedTile *MapTileCompositor::TileCache::object(const TileKey &key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    // splice moves the list node without copying it, so the iterator kept in the entry stays
    // valid.
    m_uses.splice(m_uses.end(), m_uses, it->use);
    return &it->tile;
}

MapTileCompositor::CachedTile *MapTileCompositor::TileCache::find(const TileKey &key)
{
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->tile;
}

qint64 MapTileCompositor::TileCache::bytesOf(const CachedTile &tile)
{
    // A flag still costs its entry.
    qint64 bytes = 64 + tile.image.sizeInBytes();
    for (const QImage &standIn : tile.standIns)
        bytes += standIn.sizeInBytes();
    return bytes;
}

void MapTileCompositor::TileCache::insert(const TileKey &key, CachedTile tile)
{
    // Replacing a key has to drop its old size and its place in the use list first, or both would
    // count twice.
    remove(key);
    Entry entry;
    entry.bytes = bytesOf(tile);
    entry.tile = std::move(tile);
    entry.use = m_uses.insert(m_uses.end(), key);
    m_bytes += entry.bytes;
    m_entries.insert(key, std::move(entry));
    // Trimming comes after the entry is complete. A tile that is off screen and larger than the
    // capacity can be dropped again right here.
    trim();
}

std::optional<MapTileCompositor::CachedTile> MapTileCompositor::TileCache::take(const TileKey &key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return std::nullopt;
    CachedTile tile = std::move(it->tile);
    m_bytes -= it->bytes;
    m_uses.erase(it->use);
    m_entries.erase(it);
    return tile;
}

void MapTileCompositor::TileCache::remove(const TileKey &key)
{
    take(key);
}

void MapTileCompositor::TileCache::clear()
{
    m_entries.clear();
    m_uses.clear();
    m_bytes = 0;
}

void MapTileCompositor::TileCache::setOnScreen(QSet<TileKey> keys)
{
    m_onScreen = std::move(keys);
    // Tiles that have just left the screen lose their protection, so this is where a cache over
    // its capacity can shrink.
    trim();
}

void MapTileCompositor::TileCache::moveOnScreen(const TileKey &from, const TileKey &to)
{
    if (m_onScreen.remove(from))
        m_onScreen.insert(to);
}

void MapTileCompositor::TileCache::trim()
{
    // Goes from the least recently used tile on and passes over those on screen, so the total may
    // stay above the capacity. With a capacity of 1000 and tiles A, B and C of 400 each, A on
    // screen, B goes and 800 remain.
    for (auto use = m_uses.begin(); use != m_uses.end() && m_bytes > m_capacity;) {
        if (m_onScreen.contains(*use)) {
            ++use;
            continue;
        }
        // Needs no check for a missing entry: insert, take and clear change the list and the table
        // together.
        const auto it = m_entries.find(*use);
        m_bytes -= it->bytes;
        m_entries.erase(it);
        use = m_uses.erase(use);
    }
}

void MapTileCompositor::jobAdded()
{
    // Has to be called after the job is inserted: a size of 1 then means that a new batch begins,
    // and the last batch's error is cleared.
    if (m_inFlight.size() == 1) {
        m_batchError.clear();
        emit loadingStarted();
    }
}

void MapTileCompositor::jobRemoved()
{
    // Has to be called after the job is erased. Cancelled jobs count too, so a batch ends when the
    // last one is published or cancelled.
    if (m_inFlight.isEmpty())
        emit loadingFinished(m_batchError);
}

} // namespace platform
