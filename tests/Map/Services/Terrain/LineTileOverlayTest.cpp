/*
 * Contour lines are drawn into map tile images, and these tests check both the drawing and the
 * thread on which the answer arrives. Synthetic horizontal lines are placed at known pixel rows,
 * so counting the inked pixels in a band of rows shows which lines were drawn. The loading tests
 * give the overlay a block that supplies the lines, ask for a tile, and record where the block ran
 * and where the callback was heard. A request from the main thread is answered later on that
 * thread, while one from a worker thread is answered before the call returns.
 */
#include "Map/Services/Terrain/KRPolyLine2ImageTileOverlay.h"
#include "Map/Services/Tiles/KRMapTile.h"
#include "Platform/Foundation/Dispatch.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QAtomicInt>
#include <QImage>
#include <QThread>

#include <atomic>

using testing_support::waitUntil;

namespace {

constexpr qint64 kTileX = 53960, kTileY = 24830;
constexpr int kZoom = 16;

// A horizontal line across the tile at pixel row `row` (of 256).
QByteArray rowLine(const platform::MapRect &tile, double row)
{
    const double y = tile.minY() + tile.height() * (row + 0.5) / 256.0;
    const double points[] = {tile.minX(), y, tile.maxX(), y};
    return CombinedPolyLine::lineRecord(0, points, 2);
}

// Counts pixels that are not fully transparent, from the first row up to but not including the
// last.
int inkInRows(const QImage &image, int from, int to)
{
    int ink = 0;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y).alpha() > 0;
    return ink;
}

} // namespace

class LineTileOverlayTest : public PendariTest
{
};

TEST_F(LineTileOverlayTest, DenseTilesDrawEveryStepthLineAndThinnerStrokes)
{
    // Up to four lines a pixel the step stays 1. Above that it is the line count divided by twice
    // the width, rounded down, plus one: 1025 / 512 gives 2, so the step is 3. At width 512 the
    // limit is 2048, which 2000 lines do not reach.
    struct StepCase { qsizetype lines; int width; int step; const char *why; };
    const StepCase steps[] = {
        {0, 256, 1, "no lines"},
        {1024, 256, 1, "four lines a pixel still all drawn"},
        {1025, 256, 3, "just past four a pixel"},
        {2000, 256, 4, "2000 / 512 = 3, plus one"},
        {2000, 512, 1, "a wider tile takes them all"},
    };
    for (const StepCase &c : steps)
        EXPECT_EQ(KRPolyLine2ImageTileOverlay::lineStep(c.lines, c.width), c.step) << c.why;

    // 2000 lines: every fourth one (from the first) in the top band, the rest below it.
    const platform::MapRect tile = KRMapTile::mapRectForTile(kTileX, kTileY, kZoom);
    QList<QByteArray> records;
    // Indexes divisible by 4 go to rows 10 to 59, the others to rows 150 to 249. With a step of 4
    // the lower band must stay blank, while the 50 full rows above give more than the 256 * 40
    // pixels asked for.
    for (int i = 0; i < 2000; ++i)
        records.append(rowLine(tile, i % 4 == 0 ? 10 + (i / 4) % 50 : 150 + i % 100));
    const CombinedPolyLine lines(records);
    const QImage image = KRPolyLine2ImageTileOverlay::drawLines(lines, tile, kZoom, 256);
    EXPECT_GT(inkInRows(image, 0, 100), 256 * 40) << "the drawn lines";
    EXPECT_EQ(inkInRows(image, 110, 256), 0) << "the lines between the steps are left out";

    // 1500 points in all: thin up to level 17, normal from 18.
    QList<QByteArray> many;
    for (int i = 0; i < 750; ++i)
        many.append(rowLine(tile, i % 256));
    const CombinedPolyLine dense(many);
    EXPECT_EQ(dense.pointCount(), 1500);
    EXPECT_DOUBLE_EQ(KRPolyLine2ImageTileOverlay::strokeWidthFor(dense, 17), 1.0);
    EXPECT_DOUBLE_EQ(KRPolyLine2ImageTileOverlay::strokeWidthFor(dense, 18), 2.0);
    // Ten lines have 20 points in all and keep the normal width even at level 12, so a low level
    // alone does not thin the stroke.
    EXPECT_DOUBLE_EQ(KRPolyLine2ImageTileOverlay::strokeWidthFor(CombinedPolyLine(records.mid(0, 10)), 12), 2.0);
}

TEST_F(LineTileOverlayTest, LinesAreReadOffTheMainThreadAndAnsweredOnIt)
{
    KRPolyLine2ImageTileOverlay overlay;
    // Starts as true so that the check fails if the block never runs. It is atomic because the
    // block writes it from another thread.
    std::atomic<bool> readOnMain{true};
    std::atomic<int> reads{0};
    overlay.setReadLineBlock([&](int zoom, const platform::MapRect &rect) -> CombinedPolyLinePtr {
        readOnMain = platform::Dispatch::isMainThread();
        ++reads;
        if (zoom != kZoom)
            return nullptr; // only one level has lines
        return std::make_shared<CombinedPolyLine>(QList<QByteArray>{rowLine(rect, 128)});
    });

    struct Answer { bool done = false; bool onMain = false; QByteArray data; QString error; };
    auto load = [&](qint64 x, qint64 y, int z) {
        // The callback shares ownership of the answer, so a late call still writes to valid memory
        // after this lambda has returned.
        auto answer = std::make_shared<Answer>();
        overlay.loadTileAtPath({x, y, z, 1}, [answer](const QByteArray &data, const QString &error) {
            *answer = {true, platform::Dispatch::isMainThread(), data, error};
        });
        EXPECT_FALSE(answer->done) << "the main thread does not wait for the files";
        EXPECT_TRUE(waitUntil([&] { return answer->done; }));
        return *answer;
    };

    const Answer drawn = load(kTileX, kTileY, kZoom);
    EXPECT_FALSE(readOnMain);
    EXPECT_TRUE(drawn.onMain);
    EXPECT_TRUE(drawn.error.isEmpty());
    const QImage image = QImage::fromData(drawn.data, "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(256, 256));
    EXPECT_GT(inkInRows(image, 126, 131), 200);

    // One level deeper the tile numbers double, so this is the same place at level 17, where the
    // block returns no lines.
    const Answer empty = load(kTileX * 2, kTileY * 2, kZoom + 1);
    EXPECT_TRUE(empty.onMain);
    EXPECT_TRUE(empty.data.isEmpty()) << "a tile without lines has no image, not a transparent one";
    EXPECT_TRUE(KRPolyLine2ImageTileOverlay::renderTile(
                    [](int, const platform::MapRect &) { return std::make_shared<CombinedPolyLine>(QList<QByteArray>{}); },
                    kTileX, kTileY, kZoom)
                    .isNull())
        << "lines without points count as none";

    // Outside the overlay's levels the block is not even asked.
    const int before = reads;
    // Six levels up means dividing the tile numbers by 2 to the power of 6, which is 64.
    EXPECT_TRUE(load(kTileX / 64, kTileY / 64, 10).data.isEmpty());
    EXPECT_EQ(reads, before);
}

TEST_F(LineTileOverlayTest, AMapAskingFromItsOwnThreadHearsOnThatThread)
{
    KRPolyLine2ImageTileOverlay overlay;
    overlay.setReadLineBlock([](int, const platform::MapRect &rect) -> CombinedPolyLinePtr {
        return std::make_shared<CombinedPolyLine>(QList<QByteArray>{rowLine(rect, 40)});
    });
    std::atomic<bool> done{false}, sameThread{false}, answeredBeforeReturn{false};
    std::atomic<qsizetype> bytes{0};
    platform::Dispatch::async(platform::QueuePriority::Default, [&] {
        QThread *asking = QThread::currentThread();
        // A plain bool is enough because the callback runs on the asking thread, inside the call.
        // Copying it right after the call proves that the answer did not come later.
        bool answered = false;
        overlay.loadTileAtPath({kTileX, kTileY, kZoom, 1}, [&](const QByteArray &data, const QString &) {
            sameThread = QThread::currentThread() == asking;
            bytes = data.size();
            answered = true;
        });
        answeredBeforeReturn = answered;
        done = true;
    });
    // The worker uses locals of this test by reference, so the test has to wait until it is done;
    // the flag is therefore set last.
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    EXPECT_TRUE(sameThread);
    EXPECT_TRUE(answeredBeforeReturn);
    EXPECT_GT(bytes.load(), 0);
}
