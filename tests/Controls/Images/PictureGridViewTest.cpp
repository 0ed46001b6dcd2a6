/*
 * Checks a grid of picture tiles: its layout for one to nine pictures, reuse of tiles, touch
 * handling, and what a tile shows when a slow download ends after the tile has moved on. Layout
 * and reuse tests use records without an id or path, since the number of records is what matters
 * there. Rendering uses files in a temporary folder. The last fixture runs a loopback server that
 * can hold its replies, so a test decides when the late picture arrives.
 */
#include "Controls/Images/MorePicCountView.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/Views/ImageViewRemoteImage.h"

#include "Core/Files/LocalFileManager.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Device/TestVideo.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/LoopbackHttpServer.h"

#include "Platform/UI/UiTestSupport.h"
#include "Controls/Style/ControlsTest.h"
#include "Core/Files/KorvaFileDto.h"
#include "support/TestUtilities.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The file type given to picture records; the video record further down carries 2 instead.
constexpr int kPictureType = 1;

// Records of local pictures in distinct colours, so a rendered grid shows each tile.
PictureGridView::Pictures localPictures(const QTemporaryDir &dir, int count)
{
    PictureGridView::Pictures pictures;
    for (int i = 0; i < count; ++i) {
        QImage image(120, 90, QImage::Format_RGB32);
        // Hue steps of 40 keep nine tiles distinct, from 0 to 320; a tenth would repeat the first.
        // The files live as long as the caller's temporary folder.
        image.fill(QColor::fromHsv((i * 40) % 360, 160, 220));
        const QString path = dir.filePath(QStringLiteral("p%1.png").arg(i));
        image.save(path);
        pictures.append(KorvaFileInfo::initWithFileAtPath(path, kPictureType));
    }
    return pictures;
}

// An id of 0 and no path leave the tiles with their placeholder, so the tests built on these
// records need no server.
PictureGridView::Pictures serverPictures(int count)
{
    PictureGridView::Pictures pictures;
    for (int i = 0; i < count; ++i)
        pictures.append(KorvaFileInfo::initWithFileId(0, kPictureType));
    return pictures;
}

} // namespace

class PictureGridViewTest : public ControlsTest
{
protected:
    // Gives the grid the height it reserves for this count, with a gap of 2 and no fixed single
    // height, before the pictures are set. The window owns the grid, though a test may delete it
    // earlier.
    PictureGridView *gridOf(int count, double width = 300)
    {
        auto *grid = new PictureGridView(window.get());
        const double height = PictureGridView::heightForPictureCount(count, 2, width, 0);
        grid->setGeometry(QRectF(10, 80, width, height).toRect());
        grid->show();
        grid->setPictures(serverPictures(count));
        return grid;
    }
};

TEST_F(PictureGridViewTest, LaysOutOneToNinePicturesInTheirShapes)
{
    const double third = std::ceil(296.0 / 3); // 99
    const double half = std::ceil(298.0 / 2);  // 149
    // The reserved height keeps the unrounded third, 2 × 98.67 + 2 = 199.33, while the tiles
    // themselves are rounded up to 99.
    const double twoRows = 2 * 296.0 / 3 + 2;
    struct Case {
        int count;
        // Tiles stop at 6, so from 7 pictures on this is smaller than the count. Four pictures
        // form a 2 × 2 square instead of filling a row of three.
        int tiles, rows, cols;
        double side; // 0: the tile is the grid's own size
        double reserved;
        bool pill;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 0, 300, false},        {2, 2, 1, 2, half, 149, false},
        {3, 3, 1, 3, third, 296.0 / 3, false}, {4, 4, 2, 2, half, 300, false},
        {5, 5, 2, 3, third, twoRows, false}, {6, 6, 2, 3, third, twoRows, false},
        {7, 6, 2, 3, third, twoRows, true},  {8, 6, 2, 3, third, twoRows, true},
        {9, 6, 2, 3, third, twoRows, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_DOUBLE_EQ(PictureGridView::heightForPictureCount(c.count, 2, 300, 0), c.reserved);
        PictureGridView *grid = gridOf(c.count);
        ASSERT_EQ(grid->gridCells().size(), c.tiles);
        int rows = 0, cols = 0;
        // The size is asked for the tiles shown, not for the picture count, and the call also
        // fills in the rows and columns.
        const QSizeF tile = grid->cellSizeForPicCount(c.tiles, &rows, &cols);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(cols, c.cols);
        const QSizeF want = c.side > 0 ? QSizeF(c.side, c.side) : QSizeF(grid->size());
        EXPECT_EQ(tile, want);
        for (int i = 0; i < c.tiles; ++i) {
            const QRect frame = grid->gridCells()[i]->geometry();
            // The index runs row by row: in three columns tile 4 has column 1 and row 1, so it
            // starts at (1 × 101, 1 × 101).
            EXPECT_EQ(frame, QRectF(QPointF((i % c.cols) * (want.width() + 2), (i / c.cols) * (want.height() + 2)), want).toRect())
                << "tile " << i;
            // The tag mirrors the tile's index.
            EXPECT_EQ(grid->gridCells()[i]->property("tag").toInt(), i);
        }
        MorePicCountView *pill = grid->findChild<MorePicCountView *>();
        if (c.pill) {
            ASSERT_NE(pill, nullptr);
            EXPECT_TRUE(pill->isVisible());
            EXPECT_EQ(pill->picsCount(), c.count);
            // The pill ends at the right edge, 300 − 50 = 250. It starts 18 above the bottom but
            // is 20 high, so in a grid 199 high it runs from 181 to 201.
            EXPECT_EQ(pill->geometry(), QRect(250, grid->height() - 18, 50, 20));
        } else {
            // The pill may be missing or merely hidden; both count as not shown.
            EXPECT_TRUE(!pill || !pill->isVisible());
        }
        // The next grid takes the same place in the window, so this one goes first.
        delete grid;
    }
    EXPECT_DOUBLE_EQ(PictureGridView::heightForPictureCount(0, 2, 300, 0), 0);
    EXPECT_DOUBLE_EQ(PictureGridView::heightForPictureCount(1, 2, 300, 180), 180) << "a given single height wins";
}

TEST_F(PictureGridViewTest, OnePictureOfKnownSizeKeepsItsAspectAtTheGridHeight)
{
    auto dto = std::make_shared<KorvaFileDto>();
    dto->setWidth(400);
    dto->setHeight(300);
    PictureGridView grid(window.get());
    grid.setGeometry(0, 0, 300, 150);
    grid.setPictures({dto});
    ASSERT_EQ(grid.gridCells().size(), 1);
    // The height of 150 decides the width: 150 × 400 / 300 = 200, which leaves the right third of
    // the grid empty.
    EXPECT_EQ(grid.gridCells()[0]->geometry(), QRect(0, 0, 200, 150));
}

TEST_F(PictureGridViewTest, KeepsItsTilesAndOnlyAddsOrRemovesTheDifference)
{
    PictureGridView grid(window.get());
    grid.setGeometry(0, 0, 300, 200);
    grid.setPictures(serverPictures(5));
    // A copy of the list, so the pointers can still be compared after the grid has changed its
    // own.
    const QList<KRImageView *> first = grid.gridCells();
    grid.setPictures(serverPictures(3));
    ASSERT_EQ(grid.gridCells().size(), 3);
    // Counted without running the event loop, so a surplus tile that was still a child and waiting
    // for deletion would be found here.
    EXPECT_EQ(grid.findChildren<KRImageView *>().size(), 3) << "surplus tiles leave the view";
    EXPECT_EQ(grid.gridCells(), first.mid(0, 3)) << "the first tiles are kept";
    grid.setPictures(serverPictures(5));
    ASSERT_EQ(grid.gridCells().size(), 5);
    // Tiles added later continue the numbering after the kept ones.
    EXPECT_EQ(grid.gridCells()[3]->property("tag").toInt(), 3);
    EXPECT_EQ(grid.gridCells()[4]->property("tag").toInt(), 4);
    grid.setPictures({});
    EXPECT_TRUE(grid.gridCells().isEmpty());
}

TEST_F(PictureGridViewTest, HighlightFollowsTheFingerAndALiftOnATileReportsItsIndex)
{
    PictureGridView *grid = gridOf(4);
    QList<int> taps;
    grid->setTapPicBlock([&](PictureGridView *from, int index) {
        EXPECT_EQ(from, grid);
        taps.append(index);
    });
    // Touches are sent to the window, so tile centres are given in its coordinates.
    const auto inWindow = [&](int tile) { return ui_testing::centreInWindow(grid->gridCells()[tile]); };
    const auto &tiles = grid->gridCells();

    ui_testing::press(window.get(), inWindow(0));
    EXPECT_TRUE(tiles[0]->highlight());
    ui_testing::move(window.get(), inWindow(3));
    EXPECT_FALSE(tiles[0]->highlight()) << "the highlight moves with the finger";
    EXPECT_TRUE(tiles[3]->highlight());
    ui_testing::release(window.get(), inWindow(3));
    // The report names the tile under the lift, 3, not the one first pressed, 0.
    EXPECT_EQ(taps, QList<int>{3});
    EXPECT_FALSE(tiles[3]->highlight());

    // Lifted in the gap between tiles: no tile, no report.
    const QPointF gap = grid->mapTo(window.get(), QPointF(150, 10));
    // The gap lies between x 149 and 151, as two tiles of 149 and a space of 2 make up the width
    // of 300; x 150 is inside it.
    ui_testing::press(window.get(), inWindow(1));
    ui_testing::move(window.get(), gap);
    ui_testing::release(window.get(), gap);
    EXPECT_EQ(taps, QList<int>{3});
    for (KRImageView *tile : tiles)
        EXPECT_FALSE(tile->highlight());

    // Called directly, the handler takes a point in the grid's own coordinates, which is what a
    // tile's geometry gives.
    grid->handleTapGesture(QPointF(grid->gridCells()[2]->geometry().center()));
    EXPECT_EQ(taps, (QList<int>{3, 2}));
}

TEST_F(PictureGridViewTest, RendersLocalPicturesWithThePillOverTheLastTile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int count : {1, 2, 4, 9}) {
        PictureGridView grid(window.get());
        grid.setGeometry(0, 0, 300, int(PictureGridView::heightForPictureCount(count, 2, 300, 200)));
        grid.setPictures(localPictures(dir, count));
        grid.show();
        // Checked before any event loop runs, so the file must have been loaded during
        // setPictures.
        ASSERT_FALSE(grid.gridCells()[0]->image().isNull()) << "a local file shows at once";
        EXPECT_FALSE(testing_support::renderToPng(grid, QStringLiteral("Images/PictureGridView-%1").arg(count)).isEmpty());
    }
}

namespace {

// Encodes a small picture in memory, as the body the file server answers with.
QByteArray pngOf(const QColor &color)
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// A grid whose server pictures come from a loopback file server that can hold its answers.
class PictureGridReuseTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // With the clock stopped, a wait that depends on a time-out could not end.
        platform::Clock::resume(); // network time-outs run on the real clock here
        ServerEnvironment::registerDefaultNetworkSetting();
        ASSERT_TRUE(server.listen());
        server.route("GET", QStringLiteral("/f/dn1"), [this](const testing_support::HttpRequestRecord &request) {
            // The request carries its parameters encrypted, and the text before the first
            // underscore is the file id: plain text beginning with "12_" asks for file 12. A
            // missing or undecryptable parameter becomes an empty string and so id 0.
            const auto params = request.queryValue(QStringLiteral("downParams"));
            const QString plain = params ? DesUtility::decryptStr(*params).value_or(QString()) : QString();
            const auto stored = server.file(plain.section(u'_', 0, 0).toLongLong());
            if (!stored)
                return testing_support::HttpResponse::text("404", "text/html", 404);
            const auto reply = testing_support::HttpResponse::text(*stored, "image/png");
            // The flag is read when a request arrives, so changing it later does not free replies
            // already held; releaseHeld does that.
            return holding ? reply.held() : reply;
        });
        // Points downloads at the route above, so pictures asked for by id come to this server.
        platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/f/dn1")),
                                                                 kDownloadBaseUrlSetting);
    }

    // Lets the held answer go and waits until the picture's flight is over: a second view
    // asking for the same picture hears back only after it.
    void releaseAndSettle(qint64 fileId)
    {
        // Has to be false before the probe asks, since a new request would otherwise be held as
        // well and the wait would fail.
        holding = false;
        server.releaseHeld();
        KRImageView probe;
        probe.resize(20, 20);
        bool done = false;
        probe.setFileId(fileId, 91, [&done](bool) { done = true; });
        ASSERT_TRUE(testing_support::waitUntil([&] { return done; }));
        // Runs what is still queued, so a late change to the grid's tiles would have happened
        // before the caller looks.
        QApplication::processEvents();
    }

    testing_support::LoopbackHttpServer server;
    bool holding = true;
};

} // namespace

// A reused cell whose tile was waiting for a slow server picture shows the new post's own
// picture, and the late answer never covers it: a local picture, a local video's first frame,
// and a record with neither id nor path (the placeholder).
TEST_F(PictureGridReuseTest, ALateServerPictureNeverCoversTheNextPostsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage blue(120, 90, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString picturePath = dir.filePath(QStringLiteral("own.png"));
    ASSERT_TRUE(blue.save(picturePath));
    const QString videoPath = dir.filePath(QStringLiteral("own.mkv"));
    QString error;
    ASSERT_TRUE(test_video::write(videoPath, 64, 48, 4, 4, test_video::Audio::None, &error)) << error.toStdString();

    // The record is a function so that it is built when the tile is reused, and anew for both
    // tiles.
    struct Case { const char *name; std::function<KorvaFileInfoPtr()> record; bool placeholder; };
    const Case cases[] = {
        {"a local picture", [&] { return KorvaFileInfo::initWithFileAtPath(picturePath, kPictureType); }, false},
        {"a local video", [&] {
             auto video = KorvaFileDto::initWithDict({{QStringLiteral("fileType"), 2}});
             video->setLocalFilePath(videoPath);
             return std::static_pointer_cast<KorvaFileInfo>(video);
         }, false},
        {"neither id nor path", [] { return KorvaFileInfo::initWithFileId(0, kPictureType); }, true},
    };
    for (const Case &c : cases) {
        holding = true;
        // Red appears in none of the records that follow, so a red tile can be traced to the late
        // answer. Storing a new picture for every case avoids asking for one that an earlier case
        // has already loaded.
        const qint64 slow = server.addFile(pngOf(Qt::red), "image/png");
        PictureGridView grid(window.get());
        grid.setGeometry(0, 0, 300, 200);
        grid.show();
        grid.setPictures({KorvaFileInfo::initWithFileId(slow, kPictureType), KorvaFileInfo::initWithFileId(slow, kPictureType)});
        // The reuse below proves something only once the request is on its way, so wait until the
        // server holds it.
        ASSERT_TRUE(testing_support::waitUntil([&] { return server.heldCount() > 0; })) << c.name;
        KRImageView *tile = grid.gridCells()[0];
        EXPECT_EQ(tile->image(), tile->placeholderImage()) << c.name << ": waiting for the server";

        // The cell is reused for the next post.
        grid.setPictures({c.record(), c.record()});
        // Two records replace two, so the grid keeps its tiles and the pointer still refers to the
        // first. The picture is taken before the event loop runs again, as the state the late
        // answer must leave alone.
        const QImage shown = tile->image();
        if (c.placeholder) {
            EXPECT_EQ(shown, tile->placeholderImage()) << c.name;
        } else {
            EXPECT_NE(shown, tile->placeholderImage()) << c.name << ": the post's own picture at once";
            EXPECT_EQ(tile->contentMode(), KRImageView::ContentMode::ScaleAspectFill) << c.name;
        }

        releaseAndSettle(slow);
        // Compared with the picture taken at reuse, which covers the placeholder case as well as
        // the two local files.
        EXPECT_EQ(tile->image(), shown) << c.name << ": the late answer changed nothing";
        EXPECT_NE(tile->image().pixelColor(0, 0), QColor(Qt::red)) << c.name;
    }
}
