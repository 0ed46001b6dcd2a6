#pragma once

#include "Map/Terrain/CombinedPolyLine.h"
#include "Platform/Map/TileOverlay.h"

#include <QImage>

#include <functional>

// A tile layer drawn from lines: for each 256 x 256 tile of zoom 11 to 20 it asks the read
// block for the lines of the tile's map rectangle and paints them into the tile image over
// the map. A tile without lines stays transparent.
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

    using ReadLineBlock = std::function<CombinedPolyLinePtr(int zoom, const platform::MapRect &tileRect)>;

    explicit KRPolyLine2ImageTileOverlay(QObject *parent = nullptr);

    void setReadLineBlock(ReadLineBlock block) { m_readLine = std::move(block); }

    // The tile as an image; transparent when the block answers no lines.
    QImage imageForTile(qint64 x, qint64 y, int zoom, double scale = 1) const;
    static QImage renderTile(const ReadLineBlock &readLine, qint64 x, qint64 y, int zoom, double scale = 1);
    static double strokeWidthFor(const CombinedPolyLine &lines, int zoom);

    // Draws on a background queue; the result (a PNG, or nothing) comes on the main thread.
    void loadTileAtPath(const platform::TileOverlayPath &path, LoadResult result) override;

private:
    ReadLineBlock m_readLine;
};
