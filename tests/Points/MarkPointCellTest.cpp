/*
 * Checks how a marked point is shown as a list row. MarkPointFrame turns a mark and a screen width
 * into rectangles, and MarkPointCell places its views by them and fills in media, text, place and
 * time. The frame tests compare plain arithmetic, while the cell tests put files into the test's
 * home directory and read the results from the views. The cell gets its frame first, then the
 * track that the place line needs for its distance.
 */
#include "../Platform/Device/TestVideo.h"
#include "../Tracks/List/TrackListFixture.h"

#include "Controls/Extensions/ValueFormatting.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Marks/MarkPointCell.h"
#include "Points/Marks/MarkPointFrame.h"
#include "Tracks/FileFormats/MarkAttachment.h"

#include <QDir>
#include <QFile>
#include <QLabel>

namespace {

// A negative file type gives a mark without attachment. An empty path means there is no local
// copy, and a file id of 0 means there is none on the server either.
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
        file.storedName = path.isEmpty() ? QString() : QFileInfo(path).fileName();
        mark->setFileInfo(file.toFileInfo());
    }
    return mark;
}

MarkPointFrame frameFor(const TrackPointDataPtr &mark, double screenWidth = 320)
{
    MarkPointFrame frame;
    frame.setPointData(mark, screenWidth);
    return frame;
}

} // namespace

TEST(MarkPointFrameTest, RowsAreLaidOutByAttachmentKind)
{
    // The default screen width of 320 less a margin of 8 on both sides.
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
    // A picture or video is 0.6 of the card's width high, 304 * 0.6 = 182.4, and a voice bar is
    // 50. The card adds 42 below that: 8, the text's 3, 8, a line of 15 and 8. The row adds 13
    // more, 8 above the card and 5 below it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const MarkPointFrame f = frameFor(markWith(c.fileType));
        EXPECT_EQ(f.viewFrame().topLeft(), QPointF(8, 8));
        EXPECT_DOUBLE_EQ(f.viewFrame().width(), W);
        EXPECT_NEAR(f.mediaViewFrame().height(), c.mediaHeight, 1e-9);
        EXPECT_NEAR(f.viewFrame().height(), c.cardHeight, 1e-9);
        EXPECT_NEAR(f.rowHight(), c.rowHeight, 1e-9);
        EXPECT_EQ(f.textLbFrame(), QRectF(8, c.mediaHeight + 8, 0, 3)) << "an empty name keeps 3 points";
        // Place and time share one line without overlapping: the place runs from 8 to 187, where
        // the time begins, and the time ends at 296, 8 short of the card's edge.
        EXPECT_EQ(f.locationLbFrame(), QRectF(8, c.mediaHeight + 19, W - 125, 15));
        EXPECT_EQ(f.timeLbFrame(), QRectF(W - 117, c.mediaHeight + 19, 109, 15));
        EXPECT_EQ(f.audioIconFrame().isNull(), c.fileType != 1);
    }

    const MarkPointFrame voice = frameFor(markWith(1));
    // The icon of 25 is centred in the bar of 50, hence 12.5. The progress line starts 10 after
    // the icon, at 43, and ends at 224, exactly where the time box begins.
    EXPECT_EQ(voice.audioIconFrame(), QRectF(8, 12.5, 25, 25));
    EXPECT_EQ(voice.audioProgressFrame(), QRectF(43, 23, W - 123, 4));
    EXPECT_DOUBLE_EQ(voice.audioProgressFrame().center().y(), 25);
    EXPECT_EQ(voice.audioTimeFrame(), QRectF(W - 80, 0, 80, 50));
}

TEST(MarkPointFrameTest, NameTakesItsMeasuredSizeAndWrappingMakesTheRowTaller)
{
    const MarkPointFrame empty = frameFor(markWith(-1));
    const MarkPointFrame shortName = frameFor(markWith(-1, {}, 0, QStringLiteral("桥")));
    const MarkPointFrame longName = frameFor(markWith(-1, {}, 0, QString(60, QChar(0x6865))));

    EXPECT_GT(shortName.textLbFrame().width(), 0);
    EXPECT_LT(shortName.textLbFrame().width(), 304) << "a short name is as wide as its text, not the card";
    // The label is 3 points taller than its measured text, so taking 3 away leaves the height of
    // one line.
    const double line = shortName.textLbFrame().height() - 3;
    EXPECT_GT(line, 10);
    EXPECT_DOUBLE_EQ(shortName.rowHight(), empty.rowHight() + line);

    // 60 characters of 14 points need three or more lines on a 304-point card.
    EXPECT_LE(longName.textLbFrame().width(), 304);
    // 60 characters of 14 points make 840 points, about 2.8 card widths, so three lines. The
    // factor of 2.5 leaves room for differences in font metrics.
    EXPECT_GE(longName.textLbFrame().height() - 3, 2.5 * line);
    EXPECT_DOUBLE_EQ(longName.rowHight() - shortName.rowHight(), longName.textLbFrame().height() - shortName.textLbFrame().height());
    EXPECT_DOUBLE_EQ(longName.locationLbFrame().y(), longName.textLbFrame().bottom() + 8);

    // Without a width argument the frame falls back to the default window width.
    const MarkPointFrame screen = [] {
        MarkPointFrame f;
        f.setPointData(markWith(0));
        return f;
    }();
    EXPECT_DOUBLE_EQ(screen.viewFrame().width(), platform::kDefaultWindowSize.width() - 16) << "the main screen's width";
}

// The fixture is its own delegate and collects the links that the cell reports.
class MarkPointCellTest : public TrackListTest, public MarkPointCellDelegate
{
protected:
    void markPointCellDidClickLink(MarkPointCell *, const QString &link) override { m_links << link; }

    MarkPointCell *cellFor(const TrackPointDataPtr &mark, const KorvaTrackDataPtr &track = {})
    {
        // This destroys the previous cell, so a pointer from an earlier call must not be used
        // after the next one.
        m_cell = std::make_unique<MarkPointCell>();
        m_cell->resize(375, 300);
        m_cell->setMarkPointFrame(frameFor(mark, 375));
        m_cell->setLocationInfoWithTrackData(track);
        m_cell->setDelegate(this);
        return m_cell.get();
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(home()).filePath(name);
        QFile file(path);
        // An ASSERT cannot be used here, since it returns without a value. The file is closed when
        // it goes out of scope, so the bytes are on disk before the caller uses the path.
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
    // The label falls back to the word for "voice" when no length can be read.
    EXPECT_EQ(cell->audioTimeLb()->text(), QStringLiteral("语音"));
    EXPECT_EQ(cell->audioTimeLb()->geometry(), QRect(375 - 16 - 80, 0, 80, 50));
    // 359 is the width of 375 less two margins of 8, and 92 is the voice bar of 50 plus 42 for
    // text and place.
    EXPECT_EQ(cell->cellView()->geometry(), QRect(8, 8, 359, 92));

    // A photo with neither a local copy nor a server id stays empty.
    cell = cellFor(markWith(0));
    EXPECT_FALSE(cell->mediaImageView()->isHidden());
    EXPECT_TRUE(cell->mediaAudioView()->isHidden());
    EXPECT_TRUE(cell->mediaImageView()->image().isNull());
    EXPECT_EQ(cell->mediaImageView()->fileId(), 0);

    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString photo = QDir(home()).filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(red.save(photo));
    cell = cellFor(markWith(0, photo));
    EXPECT_EQ(cell->mediaImageView()->image().size(), QSize(40, 20));

    // A video without a local copy shows the video mark centred.
    cell = cellFor(markWith(2, {}, 77));
    // Centring keeps the mark at its own size; a video with a local copy uses the filling mode
    // instead, as the next test shows.
    EXPECT_EQ(cell->mediaImageView()->contentMode(), KRImageView::ContentMode::Center);
    EXPECT_FALSE(cell->mediaImageView()->image().isNull());
}

TEST_F(MarkPointCellTest, VideoStillIsTakenThreeSecondsIn)
{
    const QString shortVideo = QDir(home()).filePath(QStringLiteral("short.mkv"));
    const QString longVideo = QDir(home()).filePath(QStringLiteral("long.mkv"));
    QString error;
    // 25 frames at 25 per second last one second, and 100 frames last four, so only the long video
    // has a picture at the three-second point.
    ASSERT_TRUE(test_video::write(shortVideo, 160, 120, 25, 25, test_video::Audio::None, &error)) << error.toStdString();
    ASSERT_TRUE(test_video::write(longVideo, 160, 120, 100, 25, test_video::Audio::None, &error)) << error.toStdString();

    EXPECT_TRUE(MarkPointCell::getImageFromVideoPath(shortVideo).isNull()) << "a one-second video has no frame at 3 s";
    EXPECT_TRUE(MarkPointCell::getImageFromVideoPath(QDir(home()).filePath(QStringLiteral("missing.mkv"))).isNull());
    const QImage still = MarkPointCell::getImageFromVideoPath(longVideo);
    ASSERT_FALSE(still.isNull());
    // The still may carry a device pixel ratio, so its size is divided by that before it is
    // compared with the video's.
    EXPECT_EQ(still.size() / still.devicePixelRatio(), QSize(160, 120));

    MarkPointCell *cell = cellFor(markWith(2, shortVideo));
    EXPECT_EQ(cell->mediaImageView()->contentMode(), KRImageView::ContentMode::ScaleAspectFill);
    EXPECT_TRUE(cell->mediaImageView()->image().isNull()) << "no still: the view stays empty";
}

TEST_F(MarkPointCellTest, PlaceLineShowsDistanceOnlyOnASingleSegmentTrack)
{
    // The mark lies 300 m from the base point, but the expected distance is 250: it is that of a
    // recorded point, not the mark's own position.
    const TrackSegment one = fixtures::segment({fixtures::point(0), fixtures::point(250), fixtures::point(500)});
    const KorvaTrackDataPtr single = KorvaTrackData::create({one}, {}, summary(QStringLiteral("one"), KorvaTrackInfo::StoreMarkTrack));
    const KorvaTrackDataPtr several = KorvaTrackData::create(
        {one, fixtures::segment({fixtures::point(600), fixtures::point(700)})}, {},
        summary(QStringLiteral("two"), KorvaTrackInfo::StoreMarkTrack));

    EXPECT_EQ(cellFor(markWith(-1), single)->locationLb()->text(),
              QStringLiteral("距离 %1 海拔 123.5m").arg(StringUtility::formatedStringFromDistance(250.0f, false)));
    // With two segments, or with no track at all, the distance is left out and only the altitude
    // remains, rounded from 123.45 to one decimal.
    EXPECT_EQ(cellFor(markWith(-1), several)->locationLb()->text(), QStringLiteral("海拔 123.5m"));
    EXPECT_EQ(cellFor(markWith(-1), {})->locationLb()->text(), QStringLiteral("海拔 123.5m"));
}

TEST_F(MarkPointCellTest, TimeIsShownAndNotCarriedOverOnReuse)
{
    // The name holds both a web address and a phone number, and only the address may become a
    // link.
    TrackPointDataPtr dated = markWith(-1, {}, 0, QStringLiteral("见 https://example.org/a 和 13800000000"));
    dated->setCreateTime(QDateTime(QDate(2026, 4, 30), QTime(9, 5), Qt::LocalTime));
    MarkPointCell *cell = cellFor(dated);
    EXPECT_EQ(cell->timeLb()->text(), QStringLiteral("2026-04-30 09:05"));

    // The same cell now receives a mark without time, so the old time would stay visible if it
    // were not cleared.
    cell->prepareForReuse();
    cell->setMarkPointFrame(frameFor(markWith(-1), 375));
    EXPECT_EQ(cell->timeLb()->text(), QString()) << "a mark without time";

    cell->setMarkPointFrame(frameFor(dated, 375));
    EXPECT_TRUE(cell->textLb()->text().contains(QStringLiteral("href=\"https://example.org/a\"")));
    EXPECT_FALSE(cell->textLb()->text().contains(QStringLiteral("href=\"tel")));
    // The handler is called directly, without a click, so the phone link is tried even though the
    // label never offers one.
    cell->linkActivated(QStringLiteral("https://example.org/a"));
    cell->linkActivated(QStringLiteral("tel:13800000000"));
    EXPECT_EQ(m_links, QStringList{QStringLiteral("https://example.org/a")}) << "only web links reach the delegate";
}
