#pragma once

#include "Map/Services/Terrain/CombinedPolyLine.h"
#include "Platform/Map/TileOverlay.h"

#include <QImage>

#include <functional>

// A tile layer drawn from lines: for each 256 x 256 tile of zoom 11 to 20 it asks the read
// block for the lines of the tile's map rectangle and paints them into the tile image over
// the map. A tile without lines has no image at all, so the map draws nothing there.
class KRPolyLine2ImageTileOverlay : public platform::TileOverlay
{
    Q_OBJECT
public:
    static constexpr int kMinZoom = 11;
    static constexpr int kMaxZoom = 20;
    static constexpr int kTileSide = 256;
    // Dense lines are drawn thinner below this zoom level.
    static constexpr qint64 kDensePointCount = 1500;
    static constexpr int kThinBelowZoom = 18;

    // Called on a worker thread: it reads files and must not touch the main thread's objects.
    using ReadLineBlock = std::function<CombinedPolyLinePtr(int zoom, const platform::MapRect &tileRect)>;

    explicit KRPolyLine2ImageTileOverlay(QObject *parent = nullptr);

    void setReadLineBlock(ReadLineBlock block) { m_readLine = std::move(block); }

    // The tile as an image; a null image when the block answers no lines.
    QImage imageForTile(qint64 x, qint64 y, int zoom, double scale = 1) const;
    static QImage renderTile(const ReadLineBlock &readLine, qint64 x, qint64 y, int zoom, double scale = 1);
    // The lines into a tile of that many pixels across; dense tiles draw every step-th line.
    static QImage drawLines(const CombinedPolyLine &lines, const platform::MapRect &tileRect, int zoom, int side);
    static double strokeWidthFor(const CombinedPolyLine &lines, int zoom);
    // Every step-th line from the first is drawn, so a tile shows about twice as many lines as
    // it has pixels across.
    static int lineStep(qsizetype lineCount, int tileWidth);

    // The lines are read and drawn on a worker; the PNG (or no data for a tile without lines)
    // comes back on the main thread when the map asks from there. A map that asks from a
    // thread of its own gets the answer on that thread, before the call returns.
    void loadTileAtPath(const platform::TileOverlayPath &path, LoadResult result) override;

private:
    ReadLineBlock m_readLine;
};
