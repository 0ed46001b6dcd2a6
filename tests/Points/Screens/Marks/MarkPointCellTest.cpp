/*
 * Checks how marks of a track are laid out and drawn: first the pure geometry of a row, then the
 * cell filled from that geometry, then the list screen and the thumbnail row. Marks come from
 * markWith, pass through frameFor into a MarkPointFrame, and the frame drives both the cell and
 * the row height of the list. Video stills go through the shared VideoStillCache, so tests that
 * need one wait until its pending count is zero before looking at the view. The list tests push
 * real screens on a navigation controller and call settle() before reading which one is on top.
 */
#include "Platform/Device/TestVideo.h"
#include "Tracks/Services/Colors/TrackListFixture.h"

#include "Base/Text/ValueFormatting.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Points/Screens/Cells/InterestAttachmentView.h"
#include "Controls/Icons/Icons.h"
#include "Points/Services/Stills/VideoStillCache.h"
#include "Points/Screens/Marks/FileListViewController.h"
#include "Platform/UI/BarItems.h"
#include "Points/Screens/Marks/AddMarkPointToInterestPointViewController.h"
#include "Points/Screens/Marks/MarkPointCell.h"
#include "Points/Screens/Marks/MarkPointThumbnailCell.h"
#include "Points/Screens/Marks/MarkPointViewController.h"
#include "Points/Screens/Marks/MarkPointFrame.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"

#include "support/TestUtilities.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QThread>

#include <atomic>

namespace {

// A negative fileType gives a mark with no attachment at all, which is how the tests ask for a
// plain text mark; zero or more attaches a file record, even if path is empty and fileId is 0. The
// position, 300 metres from the fixture origin, and the altitude 123.45 are relied on by the place
// line test further down.
TrackPointDataPtr markWith(int fileType, const QString &path = {}, qint64 fileId = 0, const QString &name = {})
{
    auto mark = std::make_shared<TrackPointData>();
    mark->setPointType(TrackPointData::kMarkPointType);
    mark->setName(name);
    mark->setCoordinate(fixtures::kLat0 + fixtures::degreesForMetres(300), fixtures::kLon0);
    mark->setAltitude(123.45);
    if (fileType >= 0) {
        MarkAttachment file;
        file.fileType = fileType;
        file.fileId = fileId;
        file.storedPath = path;
        // QFileInfo only takes the path apart here, so the named file need not exist; a test can
        // name a photo that is gone.
        file.storedName = path.isEmpty() ? QString() : QFileInfo(path).fileName();
        mark->setFileInfo(file.toFileInfo());
    }
    return mark;
}

// The default width of 320 leaves a 304-point card after 8 points on either side. Tests that fill
// a cell pass 375 instead, to match the width the cell is resized to.
MarkPointFrame frameFor(const TrackPointDataPtr &mark, double screenWidth = 320)
{
    MarkPointFrame frame;
    frame.setPointData(mark, screenWidth);
    return frame;
}

} // namespace

// The picture height is 0.6 of the card: 304 * 0.6 = 182.4. Below the media come 8 points, the
// name label, 8 points, a 15-point line and 8 points, so an empty name gives 8 + 3 + 8 + 15 + 8 =
// 42. The row adds 13 to the card, 8 of them above it: a voice mark is 50 + 42 = 92 for the card
// and 105 for the row.
TEST(MarkPointFrameTest, RowsAreLaidOutByAttachmentKind)
{
    const double W = 304;
    struct Case
    {
        const char *what;
        int fileType;
        double mediaHeight, cardHeight, rowHeight;
    } cases[] = {
        {"text", -1, 0, 42, 55},
        {"picture", 0, 182.4, 224.4, 237.4},
        {"video", 2, 182.4, 224.4, 237.4},
        {"voice", 1, 50, 92, 105},
        {"other file", 4, 0, 42, 55},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const MarkPointFrame f = frameFor(markWith(c.fileType));
        EXPECT_EQ(f.viewFrame().topLeft(), QPointF(8, 8));
        EXPECT_DOUBLE_EQ(f.viewFrame().width(), W);
        // 182.4 has no exact binary form and is reached by a calculation, so the heights are
        // compared with a small tolerance.
        EXPECT_NEAR(f.mediaViewFrame().height(), c.mediaHeight, 1e-9);
        EXPECT_NEAR(f.viewFrame().height(), c.cardHeight, 1e-9);
        EXPECT_NEAR(f.rowHight(), c.rowHeight, 1e-9);
        EXPECT_EQ(f.textLbFrame(), QRectF(8, c.mediaHeight + 8, 0, 3)) << "an empty name keeps 3 points";
        // The place label ends at 8 + W - 125 = W - 117, just where the time label starts, so the
        // two share the line without overlapping. The time label ends 8 points before the card's
        // right edge.
        EXPECT_EQ(f.locationLbFrame(), QRectF(8, c.mediaHeight + 19, W - 125, 15));
        EXPECT_EQ(f.timeLbFrame(), QRectF(W - 117, c.mediaHeight + 19, 109, 15));
        EXPECT_EQ(f.audioIconFrame().isNull(), c.fileType != 1);
    }

    const MarkPointFrame voice = frameFor(markWith(1));
    // Everything is centred on the middle of the 50-point voice strip: the icon at 12.5 + 25 / 2 =
    // 25 and the bar at 23 + 4 / 2 = 25. The bar runs from 43 to W - 80, where the 80-point time
    // label begins.
    EXPECT_EQ(voice.audioIconFrame(), QRectF(8, 12.5, 25, 25));
    EXPECT_EQ(voice.audioProgressFrame(), QRectF(43, 23, W - 123, 4));
    EXPECT_DOUBLE_EQ(voice.audioProgressFrame().center().y(), 25);
    EXPECT_EQ(voice.audioTimeFrame(), QRectF(W - 80, 0, 80, 50));
}

// The three frames differ in nothing but the name, so a difference in row height can come only
// from the name label.
TEST(MarkPointFrameTest, NameTakesItsMeasuredSizeAndWrappingMakesTheRowTaller)
{
    const MarkPointFrame empty = frameFor(markWith(-1));
    const MarkPointFrame shortName = frameFor(markWith(-1, {}, 0, QStringLiteral("桥")));
    const MarkPointFrame longName = frameFor(markWith(-1, {}, 0, QString(60, QChar(0x6865))));

    EXPECT_GT(shortName.textLbFrame().width(), 0);
    EXPECT_LT(shortName.textLbFrame().width(), 304) << "a short name is as wide as its text, not the card";
    // The label is 3 points taller than its text, as the empty name showed, so the line height is
    // found by taking those 3 away.
    const double line = shortName.textLbFrame().height() - 3;
    EXPECT_GT(line, 10);
    EXPECT_DOUBLE_EQ(shortName.rowHight(), empty.rowHight() + line);

    // 60 characters of 14 points need three or more lines on a 304-point card.
    EXPECT_LE(longName.textLbFrame().width(), 304);
    // 60 * 14 = 840 points of text over 304 is about 2.8, so it wraps to three lines. The bound of
    // 2.5 lines leaves room for fonts whose line spacing does not add up exactly.
    EXPECT_GE(longName.textLbFrame().height() - 3, 2.5 * line);
    EXPECT_DOUBLE_EQ(longName.rowHight() - shortName.rowHight(), longName.textLbFrame().height() - shortName.textLbFrame().height());
    // For a QRectF bottom() is y plus height, so the 8-point gap can be compared directly; the
    // integer QRect would be one less.
    EXPECT_DOUBLE_EQ(longName.locationLbFrame().y(), longName.textLbFrame().bottom() + 8);

    // Without a width argument the frame takes the main screen's width, so this call must not go
    // through frameFor, which always passes one.
    const MarkPointFrame screen = [] {
        MarkPointFrame f;
        f.setPointData(markWith(0));
        return f;
    }();
    EXPECT_DOUBLE_EQ(screen.viewFrame().width(), platform::kDefaultWindowSize.width() - 16) << "the main screen's width";
}

// Acts as the delegate of the cell it builds and collects the links passed on to it, so a test can
// compare the list with what it activated.
class MarkPointCellTest : public TrackListTest, public MarkPointCellDelegate
{
protected:
    void markPointCellDidClickLink(MarkPointCell *, const QString &link) override { m_links << link; }

    // Replaces the previous cell, so a pointer returned by an earlier call dangles after the next
    // one; tests assign the result to the same variable again. The frame is set before the track,
    // and the delegate last, after the cell has its content.
    MarkPointCell *cellFor(const TrackPointDataPtr &mark, const KorvaTrackDataPtr &track = {})
    {
        m_cell = std::make_unique<MarkPointCell>();
        m_cell->resize(375, 300);
        m_cell->setMarkPointFrame(frameFor(mark, 375));
        m_cell->setLocationInfoWithTrackData(track);
        m_cell->setDelegate(this);
        return m_cell.get();
    }

    // The file closes when the function returns, so the bytes are on disk before a cell or the
    // still cache opens the path. The content is arbitrary: tests use it where decoding must fail
    // or where a fake reader never looks at it.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(home()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    std::unique_ptr<MarkPointCell> m_cell;
    QStringList m_links;
};

TEST_F(MarkPointCellTest, ShowsEachAttachmentKindAndWhatIsMissing)
{
    // A voice file that is not AMR has no readable length.
    MarkPointCell *cell = cellFor(markWith(1, writeFile(QStringLiteral("v.amr"), "not a voice")));
    EXPECT_TRUE(cell->mediaImageView()->isHidden());
    EXPECT_FALSE(cell->mediaAudioView()->isHidden());
    EXPECT_EQ(cell->audioTimeLb()->text(), QStringLiteral("语音"));
    // The time label sits at the right end of the card: the card is 375 - 16 = 359 wide and the
    // label 80, so it starts at 279. The card height of 92 is the 50-point voice strip plus 42.
    EXPECT_EQ(cell->audioTimeLb()->geometry(), QRect(375 - 16 - 80, 0, 80, 50));
    EXPECT_EQ(cell->cellView()->geometry(), QRect(8, 8, 359, 92));

    // A photo with neither a local copy nor a server id stays empty.
    cell = cellFor(markWith(0));
    EXPECT_FALSE(cell->mediaImageView()->isHidden());
    EXPECT_TRUE(cell->mediaAudioView()->isHidden());
    EXPECT_TRUE(cell->mediaImageView()->image().isNull());
    EXPECT_EQ(cell->mediaImageView()->fileId(), 0);

    // A 40 by 20 image is unlike the other sizes in the test, so finding that size in the view
    // proves the local file was decoded and not replaced by an icon.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString photo = QDir(home()).filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(red.save(photo));
    cell = cellFor(markWith(0, photo));
    EXPECT_EQ(cell->mediaImageView()->image().size(), QSize(40, 20));

    // A video without a local copy shows the video mark centred.
    cell = cellFor(markWith(2, {}, 77));
    // The content mode tells an icon from a still: the video mark is centred at its own size,
    // while a frame taken from the video fills the view.
    EXPECT_EQ(cell->mediaImageView()->contentMode(), KRImageView::ContentMode::Center);
    EXPECT_FALSE(cell->mediaImageView()->image().isNull());
}

// The two videos lie on either side of the three-second point: 25 frames at 25 a second last one
// second, 100 frames last four. A missing file gives a null image just like a video that is too
// short, so callers need a single check.
TEST_F(MarkPointCellTest, VideoStillIsTakenThreeSecondsIn)
{
    const QString shortVideo = QDir(home()).filePath(QStringLiteral("short.mkv"));
    const QString longVideo = QDir(home()).filePath(QStringLiteral("long.mkv"));
    QString error;
    ASSERT_TRUE(test_video::write(shortVideo, 160, 120, 25, 25, test_video::Audio::None, &error)) << error.toStdString();
    ASSERT_TRUE(test_video::write(longVideo, 160, 120, 100, 25, test_video::Audio::None, &error)) << error.toStdString();

    EXPECT_TRUE(MarkPointCell::getImageFromVideoPath(shortVideo).isNull()) << "a one-second video has no frame at 3 s";
    EXPECT_TRUE(MarkPointCell::getImageFromVideoPath(QDir(home()).filePath(QStringLiteral("missing.mkv"))).isNull());
    const QImage still = MarkPointCell::getImageFromVideoPath(longVideo);
    ASSERT_FALSE(still.isNull());
    // The still may carry a device pixel ratio, so its pixel size is divided by the ratio before
    // it is compared with the 160 by 120 of the video.
    EXPECT_EQ(still.size() / still.devicePixelRatio(), QSize(160, 120));

    // The same failure seen from the cell: once the read has ended without a frame, the video mark
    // is taken away and the mode changes to fill, though there is nothing to draw.
    MarkPointCell *cell = cellFor(markWith(2, shortVideo));
    ASSERT_TRUE(testing_support::waitUntil([] { return VideoStillCache::shared().pendingCount() == 0; }));
    EXPECT_EQ(cell->mediaImageView()->contentMode(), KRImageView::ContentMode::ScaleAspectFill);
    EXPECT_TRUE(cell->mediaImageView()->image().isNull()) << "no still: the view stays empty";
}

// Reads "frames" where the cache asks, counting the threads; a frame waits while held.
struct CountingVideoReader
{
    // The counters and the flag are atomic because the reader touches them on a worker while the
    // test reads or sets them on the main thread. The frame is a plain QImage, so it may be
    // replaced only while no read is pending.
    std::atomic<int> mainReads{0}, workerReads{0};
    std::atomic<bool> held{false};
    QImage frame = [] {
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }();

    void install()
    {
        // The lambda captures this, so the struct has to outlive the reads made through it. A test
        // that starts a read therefore waits for the cache to settle before it ends.
        VideoStillCache::shared().setReader([this](const QString &, double) {
            // The conditional picks one of the two counters itself, not a copy, so the increment
            // lands on the counter of the calling thread. A held read on the main thread would
            // never end, since the test clears the flag from there.
            ++(platform::Dispatch::isMainThread() ? mainReads : workerReads);
            while (held)
                QThread::msleep(1);
            return frame;
        });
    }
};

bool stillsSettled()
{
    // Callers assert the result, so a still that never arrives stops the test here rather than
    // failing later on a half-filled view.
    return testing_support::waitUntil([] { return VideoStillCache::shared().pendingCount() == 0; });
}

TEST_F(MarkPointCellTest, VideoStillsAreReadOnAWorkerOnceAndArriveInTheirOwnCell)
{
    CountingVideoReader reader;
    reader.install();
    const QString video = writeFile(QStringLiteral("walk.mkv"), "a video");
    const TrackPointDataPtr mark = markWith(2, video);

    // The view is examined before the wait, while the still has not been delivered. The main
    // thread count must be 0 already here: a cell that decoded in its own setup would stall
    // scrolling.
    MarkPointCell *cell = cellFor(mark);
    EXPECT_EQ(reader.mainReads.load(), 0);
    EXPECT_EQ(cell->mediaImageView()->contentMode(), KRImageView::ContentMode::Center) << "the video mark meanwhile";
    EXPECT_FALSE(cell->mediaImageView()->image().isNull());
    ASSERT_TRUE(stillsSettled());
    EXPECT_EQ(cell->mediaImageView()->contentMode(), KRImageView::ContentMode::ScaleAspectFill);
    const QImage still = cell->mediaImageView()->image();
    // The still may hold more pixels on a dense screen, so the size is compared in
    // device-independent points.
    EXPECT_EQ(still.deviceIndependentSize().toSize(), QSize(320, 240));
    EXPECT_EQ(reader.workerReads.load(), 1);

    // Built again for the same file: shown at once, not read again.
    cell = cellFor(mark);
    EXPECT_EQ(cell->mediaImageView()->image(), still);
    EXPECT_EQ(reader.workerReads.load(), 1);

    // A file written anew is read anew.
    QFile file(video);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QFileInfo(video).lastModified().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    cell = cellFor(mark);
    ASSERT_TRUE(stillsSettled());
    EXPECT_EQ(reader.workerReads.load(), 2);

    // A cell given another mark before its still came keeps the other mark's look.
    reader.held = true;
    const QString other = writeFile(QStringLiteral("other.mkv"), "another video");
    cell = cellFor(markWith(2, other));
    cell->prepareForReuse();
    cell->setMarkPointFrame(frameFor(markWith(-1), 375));
    reader.held = false;
    ASSERT_TRUE(stillsSettled());
    EXPECT_TRUE(cell->mediaImageView()->image().isNull());
    EXPECT_EQ(reader.mainReads.load(), 0);
}

TEST_F(MarkPointCellTest, APointHeaderKeepsItsPlaceWhileTheVideoStillIsReadThenFallsBackWithoutOne)
{
    CountingVideoReader reader;
    reader.install();
    auto point = std::make_shared<InterestPointData>();
    point->setVedioFileInfo(KorvaFileInfo::initWithFileAtPath(writeFile(QStringLiteral("poi.mkv"), "a video"), 2));

    // One header is used for both points in turn, so the second half also shows that the still of
    // the first point does not linger.
    InterestAttachmentView header(QRect(0, 0, 375, 300));
    header.viewSetupWithPointData(point);
    EXPECT_FALSE(header.hiddenSelfOrNot()) << "the still is on its way";
    EXPECT_EQ(header.imageView()->image(), header.imageView()->placeholderImage());
    ASSERT_TRUE(stillsSettled());
    EXPECT_EQ(header.imageView()->image().size(), QSize(320, 240));
    EXPECT_EQ(reader.mainReads.load(), 0);

    // A video without a frame gives way to the point's picture.
    reader.frame = QImage();
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString photo = QDir(home()).filePath(QStringLiteral("poi.png"));
    ASSERT_TRUE(red.save(photo));
    auto second = std::make_shared<InterestPointData>();
    second->setVedioFileInfo(KorvaFileInfo::initWithFileAtPath(writeFile(QStringLiteral("broken.mkv"), "x"), 2));
    second->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{KorvaFileInfo::initWithFileAtPath(photo, 0)});
    header.viewSetupWithPointData(second);
    ASSERT_TRUE(stillsSettled());
    // 40 by 20 is the size of the point's photo; the earlier still was 320 by 240, so the size
    // alone tells which of the two is on show.
    EXPECT_EQ(header.imageView()->image().size(), QSize(40, 20));
    EXPECT_FALSE(header.hiddenSelfOrNot());
}

TEST_F(MarkPointCellTest, PlaceLineShowsDistanceOnlyOnASingleSegmentTrack)
{
    // The mark lies 300 metres from the origin, so the nearest track point is the one at 250, 50
    // metres away against 200 for the one at 500. The expected text is therefore the distance of
    // that point along the track. With a second segment, or no track, the line keeps the altitude
    // alone.
    const TrackSegment one = fixtures::segment({fixtures::point(0), fixtures::point(250), fixtures::point(500)});
    const KorvaTrackDataPtr single = KorvaTrackData::create({one}, {}, summary(QStringLiteral("one"), KorvaTrackInfo::StoreMarkTrack));
    const KorvaTrackDataPtr several = KorvaTrackData::create(
        {one, fixtures::segment({fixtures::point(600), fixtures::point(700)})}, {},
        summary(QStringLiteral("two"), KorvaTrackInfo::StoreMarkTrack));

    EXPECT_EQ(cellFor(markWith(-1), single)->locationLb()->text(),
              QStringLiteral("距离 %1 海拔 123.5m").arg(StringUtility::formatedStringFromDistance(250.0f, false)));
    EXPECT_EQ(cellFor(markWith(-1), several)->locationLb()->text(), QStringLiteral("海拔 123.5m"));
    EXPECT_EQ(cellFor(markWith(-1), {})->locationLb()->text(), QStringLiteral("海拔 123.5m"));
}

TEST_F(MarkPointCellTest, TimeIsShownAndNotCarriedOverOnReuse)
{
    // The name holds both a web address and a phone number, because the label must turn the first
    // into a link and leave the second as plain text.
    TrackPointDataPtr dated = markWith(-1, {}, 0, QStringLiteral("见 https://example.org/a 和 13800000000"));
    dated->setCreateTime(QDateTime(QDate(2026, 4, 30), QTime(9, 5), Qt::LocalTime));
    MarkPointCell *cell = cellFor(dated);
    EXPECT_EQ(cell->timeLb()->text(), QStringLiteral("2026-04-30 09:05"));

    // The second mark has no create time, so the label would keep the first mark's time unless it
    // is cleared on reuse or overwritten with an empty text.
    cell->prepareForReuse();
    cell->setMarkPointFrame(frameFor(markWith(-1), 375));
    EXPECT_EQ(cell->timeLb()->text(), QString()) << "a mark without time";

    cell->setMarkPointFrame(frameFor(dated, 375));
    EXPECT_TRUE(cell->textLb()->text().contains(QStringLiteral("href=\"https://example.org/a\"")));
    EXPECT_FALSE(cell->textLb()->text().contains(QStringLiteral("href=\"tel")));
    // Both links are activated by hand, including a telephone link the label itself never makes,
    // to show that the cell filters by kind of link before calling the delegate.
    cell->linkActivated(QStringLiteral("https://example.org/a"));
    cell->linkActivated(QStringLiteral("tel:13800000000"));
    EXPECT_EQ(m_links, QStringList{QStringLiteral("https://example.org/a")}) << "only web links reach the delegate";
}

class MarkPointListTest : public TrackListTest
{
protected:
    // Marks alternate: even rows have text only and odd rows have a photo record without a file,
    // so row 1 is taller than row 0. With stored false the track exists in memory but not in the
    // store, like a file opened from outside.
    KorvaTrackDataPtr trackWithMarks(int count, bool stored)
    {
        TrackPointDataList marks;
        for (int i = 0; i < count; ++i)
            marks << markWith(i % 2 ? 0 : -1, {}, 0, QStringLiteral("mark %1").arg(i));
        KorvaTrackDataPtr data = KorvaTrackData::create(
            {fixtures::segment({fixtures::point(0, 0, fixtures::kT0), fixtures::point(500, 0, fixtures::kT0 + 100)})}, marks,
            summary(QStringLiteral("marks"), KorvaTrackInfo::StoreMarkTrack));
        if (stored) {
            EXPECT_TRUE(m_manager->saveTrackData(data));
        }
        return data;
    }

    // The index is set before the screen is shown because the list scrolls when it appears;
    // settle() lets that happen before the test looks. The navigation controller is kept in the
    // fixture so tests can push and pop over the list.
    MarkPointViewController *open(const KorvaTrackDataPtr &data, bool cloud, qint64 displayIndex = 0)
    {
        auto *list = new MarkPointViewController;
        list->setTrackData(data);
        list->setIsCloudInterface(cloud);
        list->setDisplayIndex(displayIndex);
        m_navigation = show(list);
        settle();
        return list;
    }

    platform::NavigationController *m_navigation = nullptr;
};

// Being local takes two things, a track in the store and a screen not in cloud mode, and the table
// turns off one at a time. The title follows that result, while the select button goes away for
// cloud tracks alone.
TEST_F(MarkPointListTest, EmptyListsSayWhetherTheTrackIsLocal)
{
    struct Case
    {
        const char *what;
        bool stored, cloud;
        QString title;
        bool select;
    } cases[] = {
        {"stored track", true, false, QStringLiteral("尚未添加任何标注点"), true},
        {"file opened from outside", false, false, QStringLiteral("该轨迹未添加标注点"), true},
        {"cloud track", true, true, QStringLiteral("该轨迹未添加标注点"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MarkPointViewController *list = open(trackWithMarks(0, c.stored), c.cloud);
        EXPECT_EQ(list->title(), QStringLiteral("标注点"));
        EXPECT_EQ(list->isLocalTrack(), c.stored && !c.cloud);
        EXPECT_FALSE(list->emptyView()->isHidden());
        EXPECT_EQ(list->emptyTitleLabel()->text(), c.title);
        EXPECT_EQ(list->navigationItem()->rightBarButtonItem() != nullptr, c.select);
    }
    testing_support::renderToPng(*m_window, QStringLiteral("Points/MarkPointViewController-empty"));
    {
        // The empty list shows the import picture, not a glyph or a placeholder.
        MarkPointViewController *list = open(trackWithMarks(0, false), false);
        const QImage expected = Icons::image(IconId::ImportPhotos, QSize(80, 70), PaletteRole::DisabledText);
        ASSERT_FALSE(expected.isNull());
        // Guards the loop below: if no label had a pixmap, the comparisons would never run and the
        // test would pass without having seen a picture.
        bool shown = false;
        for (const QLabel *label : list->emptyView()->findChildren<QLabel *>()) {
            if (label->pixmap().isNull())
                continue;
            shown = true;
            EXPECT_TRUE(label->text().isEmpty());
            // QImage comparison fails for images of different formats even when the pixels agree,
            // so both sides are converted to one format first.
            EXPECT_EQ(label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                      expected.convertToFormat(QImage::Format_ARGB32));
        }
        EXPECT_TRUE(shown) << "the empty list has its picture";
    }

    // The order of the two setters does not matter for a cloud track.
    MarkPointViewController later;
    // open() sets the track first and the cloud flag second; here it is the other way round, with
    // a stored track that would count as local without the flag.
    later.setIsCloudInterface(true);
    later.setTrackData(trackWithMarks(1, true));
    EXPECT_FALSE(later.isLocalTrack());
}

TEST_F(MarkPointListTest, RowsFollowTheirLayoutsAndScrollToTheAskedRowOnce)
{
    const KorvaTrackDataPtr data = trackWithMarks(12, true);
    // Row 5 of 12 has enough rows after it to reach the top of the table, so the offset can equal
    // the top of that row exactly. The index falls back to 0 afterwards, which marks the request
    // as used up.
    MarkPointViewController *list = open(data, false, 5);
    ASSERT_EQ(list->numberOfRowsInSection(list->tableView(), 0), 12);
    EXPECT_TRUE(list->emptyView()->isHidden());
    EXPECT_EQ(list->displayIndex(), 0) << "the scroll happens once";
    EXPECT_DOUBLE_EQ(list->tableView()->contentOffset().y(), list->tableView()->rectForRowAtIndexPath({0, 5}).y());
    EXPECT_DOUBLE_EQ(list->heightForRowAtIndexPath(list->tableView(), {0, 1}), list->markPointFrameArray().at(1).rowHight());
    EXPECT_GT(list->markPointFrameArray().at(1).rowHight(), list->markPointFrameArray().at(0).rowHight()) << "a photo row is taller";
    testing_support::renderToPng(*m_window, QStringLiteral("Points/MarkPointViewController-rows"));

    // A mark added by a screen over the list shows when the list is back in view.
    list->tableView()->setContentOffset({0, 0});
    // The mark goes straight into the shared track data and the list is not told. It must rebuild
    // its layouts when it appears again, or the row count would stay at 12.
    data->addPlaceMarks({markWith(-1, {}, 0, QStringLiteral("new"))});
    list->selectButtonDidPressed();
    settle();
    auto *choose = qobject_cast<AddMarkPointToInterestPointViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(choose);
    EXPECT_TRUE(choose->allowDelete());
    m_navigation->popViewController(false);
    settle();
    EXPECT_EQ(list->numberOfRowsInSection(list->tableView(), 0), 13);
    EXPECT_DOUBLE_EQ(list->tableView()->contentOffset().y(), 0) << "no second scroll";
}

// The stack is root, browser, list. A true result leaves the pop to the navigation controller;
// false means the list has done its own pop. With no marks left the browser would have nothing to
// show, so the list goes back to the root directly.
TEST_F(MarkPointListTest, GoingBackFromAnEmptiedListSkipsTheEmptyBrowser)
{
    const KorvaTrackDataPtr data = trackWithMarks(1, true);
    auto *root = new platform::ViewController;
    m_navigation = show(root);
    auto *browser = new FileListViewController;
    browser->setTrackData(data);
    m_navigation->pushViewController(browser, false);
    auto *list = new MarkPointViewController;
    list->setTrackData(data);
    m_navigation->pushViewController(list, false);
    settle();
    EXPECT_TRUE(list->navigationControllerShouldPopBack()) << "marks left: the usual back";
    EXPECT_EQ(m_navigation->topViewController(), list);

    data->setPlaceMarks(std::make_shared<TrackPointDataList>());
    EXPECT_FALSE(list->navigationControllerShouldPopBack());
    settle();
    EXPECT_EQ(m_navigation->topViewController(), root);

    // As a page of a container the back is the container's.
    MarkPointViewController page;
    page.setTrackData(data);
    EXPECT_TRUE(page.navigationControllerShouldPopBack());
}

TEST_F(MarkPointListTest, RowAndLinkOpenTheirScreens)
{
    MarkPointViewController *list = open(trackWithMarks(3, false), true);
    // Row 2 must arrive as index 2 in the browser, together with the cloud flag and the same track
    // object, not a copy; the shared pointers are compared.
    list->didSelectRowAtIndexPath(list->tableView(), {0, 2});
    settle();
    auto *browser = qobject_cast<FileListViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentIndex(), 2);
    EXPECT_TRUE(browser->isCloudTrack());
    EXPECT_EQ(browser->trackData(), list->trackData());
    m_navigation->popViewController(false);
    settle();

    // The list opens the address from the text alone, so the cell argument can be null here.
    list->markPointCellDidClickLink(nullptr, QStringLiteral("https://example.org/a"));
    settle();
    EXPECT_TRUE(qobject_cast<QWebViewController *>(m_navigation->topViewController()));
}

TEST_F(MarkPointCellTest, ThumbnailRowFitsTheScreenAndShowsEachKind)
{
    // The gaps fit four slots of 60 points with five equal gaps: (320 - 4 * 60) / 5 = 16 and (375
    // - 4 * 60) / 5 = 27. The second thumbnail then starts at 27 + 60 + 27 = 114. The views are 65
    // wide, so they reach 5 points into the gap after them.
    EXPECT_EQ(MarkPointThumbnailCell::thumbnailCount(320), 4);
    EXPECT_DOUBLE_EQ(MarkPointThumbnailCell::thumbnailGap(320), 16);
    EXPECT_EQ(MarkPointThumbnailCell::thumbnailCount(375), 4);
    EXPECT_DOUBLE_EQ(MarkPointThumbnailCell::thumbnailGap(375), 27);

    MarkPointThumbnailCell cell(platform::TableViewCell::Style::Default, {}, nullptr, 375);
    ASSERT_EQ(cell.thumbnails().size(), 4);
    EXPECT_EQ(cell.thumbnails().at(1)->geometry(), QRect(27 + 87, 28, 65, 65));
    // Three marks for four places cover the cases in one go: a text mark, a photo whose file is
    // gone, a kind with no icon, and a place with no mark. The title counts marks, not icons, so
    // the third one is included.
    cell.setupCellWithMarkPoints({markWith(-1), markWith(0, QDir(home()).filePath(QStringLiteral("gone.jpg"))), markWith(7)});
    EXPECT_EQ(cell.titleLabel()->text(), QStringLiteral("标注点：3个"));
    EXPECT_FALSE(cell.thumbnails().at(0)->image().isNull()) << "text mark icon";
    EXPECT_FALSE(cell.thumbnails().at(1)->image().isNull()) << "a missing photo shows the picture icon";
    EXPECT_TRUE(cell.thumbnails().at(2)->image().isNull()) << "another file kind shows nothing";
    EXPECT_TRUE(cell.thumbnails().at(3)->image().isNull()) << "beyond the marks";
}
