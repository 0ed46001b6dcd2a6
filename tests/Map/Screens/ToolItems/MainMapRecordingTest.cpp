/*
 * Drives the main map screen through whole recordings with simulated fixes and checks that the
 * recorder, the line on the map, the bar, the strip and the panel agree at each stage. A test
 * opens the screen with openMainMap, feeds or walks fixes, presses a button or calls a screen
 * method, and then calls drain so that queued work is done before anything is read. The fixture's
 * seconds and northMetres carry the simulated time and position from one step to the next, so the
 * order of feeds and walks matters. Two parameterised suites repeat the check of the drawn line
 * for several recording lengths and for two ways of changing the coordinate system.
 */
#include "Map/Kit/MainMap/MainMapTestSupport.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Base/Text/ValueFormatting.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Screens/ToolItems/MapStatusView.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Map/Screens/MainMap/MovingStatusView.h"
#include "Map/Screens/MainMap/RecordingDataItems.h"
#include "Map/Screens/MainMap/RoundIconButton.h"
#include "Map/Screens/MainMap/SportTypePopView.h"
#include "Map/Screens/MainMap/TrackAndSportChoiceView.h"
#include "Map/Screens/MainMap/TrackRecordPannelDataView.h"
#include "Map/Screens/MainMap/TrackRecordPannelViewController.h"
#include "Map/Screens/MainMap/TrackRecordingControlView.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Screens/View/_MYMapView.h"
#include "Map/Screens/LayerPanels/SetMapLayerView.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Sport/Screens/QXSportMainViewController.h"
#include "Tracks/Kit/Recording/RecordingDraftViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Window.h"
#include "Tracks/Services/Recording/SportTypeLocalSelHelper.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Map/OverlayPathRenderer.h"
#include "Platform/UI/NavigationController.h"
#include "Sport/Kit/Views/QXSportButton.h"
#include "support/TestUtilities.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace main_map_testing;
using platform::NotificationCenter;

namespace {

// The inked boxes of a value label's runs (the value, then its unit), laid out as the label
// lays out its rich text, on one line and in x from the line's start.
QList<QRectF> runInk(const QLabel *label, QList<int> *pixelSizes)
{
    // A separate document is laid out because QLabel does not expose where its rich text runs end
    // up. It has to take the label's font first, since any run without a size of its own inherits
    // it.
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setHtml(label->text());
    document.size(); // lays the document out
    QList<QRectF> boxes;
    const QTextBlock block = document.begin();
    // Only the first line is measured. The document has no text width set, so it does not wrap,
    // and the value and unit share this line unless the markup itself breaks it.
    const QTextLine line = block.layout()->lineAt(0);
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Each run is measured with its own font, because the value and its unit are set in
        // different pixel sizes.
        const QFont font = fragment.charFormat().font();
        // The ink starts after any leading space, which the box of the whole text would hold.
        const QString text = fragment.text();
        qsizetype blank = 0;
        while (blank < text.size() && text.at(blank).isSpace())
            ++blank;
        const QFontMetricsF metrics(font);
        QRectF ink = metrics.tightBoundingRect(text.mid(blank));
        // Fragment positions count from the start of the document and cursorToX counts from the
        // start of the block, hence the subtraction. For a unit run " m" the blank count is 1, so
        // the box starts one space width after the run does, and the distance from the digits' box
        // includes that space. Shifting down by the ascent puts the ink on the baseline.
        ink.translate(line.cursorToX(fragment.position() - block.position()) + metrics.horizontalAdvance(text.left(blank)),
                      line.ascent());
        boxes << ink;
        // Kept in step with the boxes, so sizes[i] belongs to box i. The figure is meaningful only
        // for fonts sized in pixels, as Qt returns -1 for fonts sized in points.
        pixelSizes->append(font.pixelSize());
    }
    return boxes;
}

// Sums the points piece by piece, so a point that ends one chunk and starts the next is counted
// twice. Callers therefore compare the result with a lower bound and not with an exact number.
quint64 pointsOnLine(const QList<std::shared_ptr<TrackPolyline>> &pieces)
{
    quint64 count = 0;
    for (const auto &piece : pieces)
        count += piece->points().size();
    return count;
}

} // namespace

// The whole path a user takes: start, type, walk, panel, pause, resume, mark, stop and save,
// every step through the screen's own buttons.
TEST_F(MainMapTest, ReplayedRecordingThroughTheButtonsFromStartToSave)
{
    // The user's id is 42 so that the last checks can tell it from the fixed creator id 999999
    // stored with the mark.
    loggedInUser = RecordingUser{42, QStringLiteral("walker"), QStringLiteral("walker")};
    openMainMap();
    TrackRecordingControlView *bar = screen->trackRecordingControlView();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->startButton()->isVisibleTo(bar));
    EXPECT_FALSE(bar->recordBgView()->isVisibleTo(bar));
    // One fix arrives before the recording starts, which gives the start a position to take as its
    // first point. That is why the count is read into atStart later and not assumed to be zero.
    feed(seconds++, northMetres);
    waitForMaps(*windows.last());
    testing_support::renderToPng(*windows.last(), QStringLiteral("Map/TrackMainViewController-idle"));

    bar->startButton()->click();
    drain();
    ASSERT_TRUE(windows.last()->findChild<TrackAndSportChoiceView *>());
    testing_support::renderToPng(*windows.last(), QStringLiteral("Map/TrackMainViewController-typeMenu"));
    ASSERT_TRUE(tapMenuEntry(0, 8));
    // Once an entry is tapped the menu may be either gone or merely hidden, and both count as
    // closed.
    EXPECT_FALSE(windows.last()->findChild<TrackAndSportChoiceView *>() && windows.last()->findChild<TrackAndSportChoiceView *>()->isVisible());
    ASSERT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    EXPECT_EQ(recorder().trackType(), 8);
    EXPECT_TRUE(screen->isOnlyTrackRecord());
    // The choice is also written to the user defaults, so it has to be checked there as well as on
    // the screen. Stopping clears it again further down.
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(kIsOnlyTrackRecordDefault));
    EXPECT_TRUE(bar->recordBgView()->isVisibleTo(bar));
    // The same button pauses and resumes, and its image name is what shows which of the two the
    // next click will do.
    EXPECT_EQ(bar->pauseButton()->imageName(), QStringLiteral("pause_record_btn_img.png"));
    ASSERT_TRUE(screen->movingStatusView());
    EXPECT_TRUE(screen->movingStatusView()->isRecording());

    // The position at the start is the first point.
    const quint64 atStart = recorder().recordedPointsCount();
    walk(30);
    EXPECT_EQ(recorder().recordedPointsCount(), atStart + 30);
    // The live chunk holds every point drawn, and only one piece is redrawn per point.
    ASSERT_TRUE(screen->refreshingSegment());
    // liveLineIndex is the index of the last filled slot and not a count, so a chunk whose index
    // is 30 holds 31 points.
    EXPECT_EQ(screen->refreshingSegment()->points().size(), size_t(screen->liveLineIndex() + 1));
    EXPECT_GE(pointsOnLine(screen->recordingLinePieces()), 30u);
    {
        // The status line shows the newest fix, not the dashes.
        const platform::LocationCoordinate2D last = map_screen_testing::originPlus(northMetres - 10);
        // The expected text uses the coordinate format currently set in SettingManager, so the
        // check holds whichever format is the default.
        const auto shown = StringMap::formatedStringFromCoordinate(
            last.latitude, last.longitude, int(SettingManager::defaultManager().jingweduFormat()));
        ASSERT_TRUE(shown);
        EXPECT_EQ(screen->mapStatusView()->coordinateLabel()->text(), QStringLiteral("%1, 100m").arg(*shown));
    }
    testing_support::renderToPng(*windows.last(), QStringLiteral("Map/TrackMainViewController-recording"));

    screen->trackRecordDetailOpen();
    drain();
    TrackRecordPannelViewController *panel = screen->dataRecordPannelVc();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->isViewLoaded());
    testing_support::renderToPng(*panel->navigationController()->view(), QStringLiteral("Map/TrackRecordPannelViewController"));
    panel->pannelCTrDisBtnClick();
    drain();

    bar->pauseButton()->click();
    drain();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Paused);
    // A manual pause also switches auto-pause off, and resuming by the same button switches it
    // back on. Both halves are checked, since a flag left set would keep later auto-pauses from
    // happening.
    EXPECT_TRUE(recorder().disableAutoPause());
    EXPECT_EQ(bar->pauseButton()->imageName(), QStringLiteral("reStart_record_btn_img.png"));
    testing_support::renderToPng(*windows.last(), QStringLiteral("Map/TrackMainViewController-paused"));
    bar->pauseButton()->click();
    drain();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    EXPECT_FALSE(recorder().disableAutoPause());

    walk(5);
    screen->addTextAnnotationButtonTapped();
    QXMultilineAlertView *alert = screen->markNameAlert();
    ASSERT_TRUE(alert);
    // A name made only of spaces counts as empty, so the confirm button must leave the alert open
    // and add no mark. The same alert is then reused for the valid name, which is stored trimmed:
    // "  Viewpoint " becomes "Viewpoint".
    alert->textView()->setPlainText(QStringLiteral("   "));
    alert->tapOtherButton();
    EXPECT_TRUE(alert->isVisibleAlert()) << "an empty name keeps the alert open";
    alert->textView()->setPlainText(QStringLiteral("  Viewpoint "));
    alert->tapOtherButton();
    drain();
    ASSERT_EQ(screen->recordingTrackMarkPoints().size(), 1);
    EXPECT_EQ(screen->recordingTrackMarkPoints().first()->name(), QStringLiteral("Viewpoint"));
    EXPECT_TRUE(screen->mapView()->annotationsInGroup(TrackMainViewController::kMarkPointGroup)
                    .contains(screen->recordingMarkAnnotations().first()));
    testing_support::renderToPng(*windows.last(), QStringLiteral("Map/TrackMainViewController-mark"));

    walk(3);
    // The stop is confirmed here because alertAnswer keeps the fixture's default; the next test
    // sets it to 0 to decline. A confirmed stop shows the editor once and empties everything the
    // screen held for the recording: pieces, marks, last point and strip.
    bar->stopButton()->click();
    drain();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle);
    EXPECT_EQ(editorsShown, 1);
    EXPECT_TRUE(screen->recordingLinePieces().isEmpty());
    EXPECT_TRUE(screen->recordingTrackMarkPoints().isEmpty());
    EXPECT_FALSE(screen->lastRecordedPoint());
    EXPECT_FALSE(screen->movingStatusView());
    EXPECT_TRUE(bar->startButton()->isVisibleTo(bar));
    EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().boolForKey(kIsOnlyTrackRecordDefault));
    testing_support::renderToPng(*windows.last(), QStringLiteral("Map/TrackMainViewController-saved"));

    // The saved track carries the mark with the recording marks' fixed creator and flag.
    const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
    ASSERT_TRUE(store);
    ASSERT_TRUE(savedTrack);
    // The track is read back from the store, because the screen has already dropped its own marks
    // and could not show what was saved.
    const KorvaTrackDataPtr data = store->trackDataForTrack(savedTrack->trackInfo());
    ASSERT_TRUE(data);
    ASSERT_EQ(data->placeMarks().size(), 1);
    const TrackPointDataPtr mark = data->placeMarks().first();
    EXPECT_EQ(mark->name(), QStringLiteral("Viewpoint"));
    EXPECT_EQ(mark->trackCreaterId(), 999999) << "not the logged-in user's 42";
    EXPECT_TRUE(mark->isRecordingMark());
    EXPECT_EQ(mark->pointType(), TrackPointData::kMarkPointType);
}

// Covers two refusals: a mark asked for while nothing is recorded, and a stop that the user does
// not confirm. No user is logged in, unlike in the test above, which lets the last lines check the
// creator id in that state too.
TEST_F(MainMapTest, DecliningTheStopKeepsRecordingAndMarksAreRefusedWhileIdle)
{
    openMainMap();
    feed(seconds++, 0);
    // While idle the call returns a null mark. The two checks that follow make sure that neither
    // the screen nor the recorder kept one anyway.
    ASSERT_FALSE(screen->addMarkPointWithText(QStringLiteral("idle"), std::nullopt, std::nullopt, false));
    EXPECT_TRUE(screen->recordingTrackMarkPoints().isEmpty());
    EXPECT_FALSE(recorder().allPlaceMarks().value_or(TrackPointDataList()).size());

    // Starting by a sport type leaves isOnlyTrackRecord false, while starting by a track type, as
    // in the first test, sets it.
    screen->chooseSportWithTypeId(2);
    drain();
    ASSERT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    EXPECT_FALSE(screen->isOnlyTrackRecord()) << "a sport recording keeps its sport record";
    walk(10);
    // Has to be set before the click, since the stop button asks its question during the click.
    // The answer 0 declines, so recording goes on, the line stays and no editor appears.
    alertAnswer = 0;
    screen->trackRecordingControlView()->stopButton()->click();
    drain();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    EXPECT_EQ(editorsShown, 0);
    EXPECT_FALSE(screen->recordingLinePieces().isEmpty());

    // Logged out too, a mark's creator is the fixed one.
    const TrackPointDataPtr mark = screen->addMarkPointWithText(QStringLiteral("x"), std::nullopt, std::nullopt, false);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->trackCreaterId(), 999999);
    EXPECT_TRUE(mark->isRecordingMark());
}

// The panel and the strip show the recorder's own figures, refreshed per heartbeat tick.
TEST_F(MainMapTest, PanelAndStripFiguresAreTheRecorders)
{
    openMainMap();
    feed(seconds++, 0);
    screen->chooseTrackWithTypeId(8);
    drain();
    walk(40);
    // The kinds are saved before the panel is opened so that it builds its cells from them: one
    // large cell and four small ones, in the order of the array.
    SportTypeLocalSelHelper::saveTypeArray({0, 3, 1, 4, 10});
    screen->trackRecordDetailOpen();
    drain();
    TrackRecordPannelViewController *panel = screen->dataRecordPannelVc();
    ASSERT_TRUE(panel && panel->pannelDataView());
    // The cells take new figures on a heartbeat, so without this tick they could still show those
    // from before the panel opened. The expected values below are read from the recorder straight
    // after it.
    tick();
    const QList<PannelViewItem *> cells = panel->pannelDataView()->items();
    ASSERT_EQ(cells.size(), 5);
    for (PannelViewItem *cell : cells) {
        const RecordingDataItem item = RecordingDataItems::itemOfKind(cell->dataType(), recorder());
        EXPECT_EQ(cell->valueText(), item.value) << cell->dataType();
        EXPECT_EQ(cell->unitText(), item.unit) << cell->dataType();
    }
    // The large cell is the distance, straight from the recorder.
    EXPECT_EQ(cells.first()->valueText(), QString::number(qint64(recorder().totalDistance())));
    EXPECT_EQ(cells.first()->unitText(), QStringLiteral("m"));
    QString value, unit;
    RecordingDataItems::splitTime(recorder().movingTime(), &value, &unit);
    EXPECT_EQ(cells[3]->valueText(), value);
    EXPECT_EQ(cells[3]->unitText(), unit);

    MovingStatusView *strip = screen->movingStatusView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->titleLabels()[0]->text(), RecordingDataItems::cellTitle(0));
    EXPECT_EQ(strip->titleLabels()[1]->text(), RecordingDataItems::cellTitle(3));
    EXPECT_EQ(strip->titleLabels()[2]->text(), RecordingDataItems::cellTitle(1));
    EXPECT_TRUE(strip->valueLabels()[0]->text().contains(QString::number(qint64(recorder().totalDistance()))));
    // The figures are rich text. Once rendered, a label is narrower than its raw string measured
    // as plain characters, tags included; if the markup were shown literally, the label would be
    // at least about as wide as that string.
    for (const QLabel *figure : strip->valueLabels())
        EXPECT_LT(figure->sizeHint().width(), QFontMetrics(figure->font()).horizontalAdvance(figure->text()))
            << "the value and unit runs are drawn, not their markup";

    // Choosing kind 5 for place 3 stores it and the cell shows it at once.
    panel->pannelDataView()->PannelViewItemAction(cells[3]);
    SportTypePopView *chooser = panel->pannelDataView()->popView();
    ASSERT_TRUE(chooser);
    // imageArr is indexed by kind and not by place. The kind that place 3 shows now has the image
    // ending in "sel", and kind 0, which belongs to another place, has the one ending in "nor".
    EXPECT_TRUE(chooser->imageArr().at(cells[3]->dataType()).endsWith(QStringLiteral("sel")));
    EXPECT_TRUE(chooser->imageArr().at(0).endsWith(QStringLiteral("nor")));
    // Every kind has a glyph of its own; first characters repeat ("平均…"), glyphs do not.
    QList<qint64> seen;
    for (int kind = 0; kind < RecordingDataItems::kKindCount; ++kind) {
        // The selected kind is left out because its picture is the "sel" variant, while this loop
        // compares the "nor" pictures with each other.
        if (kind == cells[3]->dataType())
            continue;
        const auto *picture = chooser->findChild<QLabel *>(chooser->imageArr().at(kind));
        ASSERT_TRUE(picture) << kind;
        const QImage image = picture->pixmap().toImage();
        ASSERT_FALSE(image.isNull()) << kind;
        // The raw pixels are hashed, so two kinds with different image names but the same drawing
        // are still caught as duplicates.
        const qint64 key = qHash(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
        EXPECT_FALSE(seen.contains(key)) << "kind " << kind << " looks like another";
        seen << key;
    }
    chooser->itemViewClick(5);
    EXPECT_EQ(SportTypeLocalSelHelper::sportTypeArray().value_or(QVariantList()).value(3).toInt(), 5);
    // unitLab holds the cell's title in spite of its name; the value and its unit are both in
    // itemLab. A new kind therefore shows up here first, without waiting for a tick.
    EXPECT_EQ(cells[3]->unitLab()->text(), RecordingDataItems::cellTitle(5));

    // The panel's pause shows continue and stop; its continue resumes.
    panel->pauseBtn()->click();
    drain();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Paused);
    ASSERT_TRUE(panel->continueBtn() && panel->stopBtn());
    EXPECT_TRUE(panel->continueBtn()->isVisible());
    EXPECT_FALSE(panel->pauseBtn()->isVisible());
    testing_support::renderToPng(*panel->navigationController()->view(), QStringLiteral("Map/TrackRecordPannelViewController-paused"));
    panel->continueBtn()->click();
    drain();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    EXPECT_TRUE(panel->pauseBtn()->isVisible());
}

// The large figure and the four small ones show whole: each value line fits its label, no label
// reaches out of its cell or into the title under it, and a unit never runs into the digits.
TEST_F(MainMapTest, PanelFiguresShowWholeWithTheirUnitsApart)
{
    openMainMap();
    feed(seconds++, 0);
    screen->chooseTrackWithTypeId(8);
    drain();
    walk(40);
    // Distance large; calorie, moving time, altitude and average speed in the grid.
    SportTypeLocalSelHelper::saveTypeArray({0, 3, 1, 2, 7});
    screen->trackRecordDetailOpen();
    drain();
    TrackRecordPannelViewController *panel = screen->dataRecordPannelVc();
    ASSERT_TRUE(panel && panel->pannelDataView());
    tick();
    TrackRecordPannelDataView *area = panel->pannelDataView();
    const QList<PannelViewItem *> cells = area->items();
    ASSERT_EQ(cells.size(), 5);
    for (int place = 0; place < cells.size(); ++place) {
        SCOPED_TRACE(place);
        const PannelViewItem *cell = cells[place];
        const QLabel *value = cell->itemLab();
        QList<int> sizes;
        const QList<QRectF> ink = runInk(value, &sizes);
        // Exactly two runs are required before the boxes are used, because the gap below is taken
        // between ink[0], the digits, and ink[1], the unit.
        ASSERT_EQ(ink.size(), 2) << value->text().toStdString();
        EXPECT_EQ(sizes.first(), place == 0 ? 98 : 32) << "the value font for a 667-point screen";
        EXPECT_GE(value->height(), sizes.first()) << "the label is as tall as its font";
        EXPECT_GE(value->height(), value->sizeHint().height()) << "the whole line fits, nothing is cut";
        EXPECT_LE(value->sizeHint().width(), value->width());
        EXPECT_TRUE(cell->rect().contains(value->geometry())) << "the cell does not clip its value";
        EXPECT_TRUE(area->rect().contains(cell->geometry())) << "the area does not clip the cell";
        EXPECT_FALSE(value->geometry().intersects(cell->unitLab()->geometry())) << "the value stays above its title";
        EXPECT_EQ(cell->geometry().bottom(), cell->frame().bottom()) << "the cell keeps the bottom of its frame";
        // runInk leaves leading spaces out of its boxes, so this gap is what the eye sees between
        // the last digit and the unit. With a unit set at 20 pixels it must be at least 6. Seconds
        // such as ":05" belong to the clock, have no space before them and only need to stay clear
        // of the digits.
        const double gap = ink[1].left() - ink[0].right();
        if (cell->unitText().startsWith(u':'))
            EXPECT_GT(gap, 0) << "the seconds follow the clock without touching it";
        else
            EXPECT_GE(gap, 0.3 * sizes[1]) << "a space between the digits and " << cell->unitText().toStdString();
    }
    EXPECT_EQ(cells[0]->unitText(), QStringLiteral("m"));
    EXPECT_TRUE(cells[2]->unitText().startsWith(u':')) << "the moving time's seconds";
    testing_support::renderToPng(*panel->navigationController()->view(), QStringLiteral("Map/TrackRecordPannelViewController-figures"));
}

// Points of a chunk: the 2,500th slot starts a new chunk with the old one's last point.
TEST_F(MainMapTest, LiveLineStartsANewChunkAtTheCapacityAndKeepsTheOldOne)
{
    openMainMap();
    // One point more than a chunk can hold. With a capacity of 2500, the first chunk takes points
    // 0 to 2499, and point 2500 opens a second chunk that begins with a copy of point 2499. The
    // new chunk thus has 2 points and liveLineIndex is 1.
    const int total = TrackMainViewController::kLiveLineCapacity + 1;
    for (int i = 0; i < total; ++i)
        screen->updateLineWithNewPoint(platform::Location(map_screen_testing::originPlus(i), 0, 5, 5, 0, 1, t0));
    // Live points are held back by this delay before they are drawn. The clock is moved on first
    // and the queue drained second, so that the held points are on the line when the pieces are
    // read.
    platform::Clock::advance(TrackMainViewController::kLivePointDelay);
    drain();
    const QList<std::shared_ptr<TrackPolyline>> pieces = screen->recordingLinePieces();
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(screen->liveLineIndex(), 1);
    // The order of the pieces is not relied on: the one with 2 points must be the new chunk. Both
    // references point into pieces, which has to stay alive as long as they are used.
    const auto &old = pieces.first()->points().size() == 2 ? pieces.last() : pieces.first();
    const auto &fresh = pieces.first()->points().size() == 2 ? pieces.first() : pieces.last();
    EXPECT_EQ(old->points().size(), size_t(TrackMainViewController::kLiveLineCapacity));
    ASSERT_EQ(fresh->points().size(), 2u);
    EXPECT_EQ(fresh->points().front(), old->points().back()) << "the line stays unbroken";
    EXPECT_EQ(screen->refreshingSegment(), fresh);
}

// Finished chunks join into one line, so a long recording stays a few layers on the map; the
// joined line runs on unbroken into the live chunk.
TEST_F(MainMapTest, FinishedChunksJoinIntoOneLineBesideTheLiveChunk)
{
    openMainMap();
    const int capacity = TrackMainViewController::kLiveLineCapacity;
    // With a capacity of 2500 this gives 5000 points. The first chunk ends at point 2499, the
    // second runs from 2499 to 4998, and the third holds 4998 and 4999. Joining the first two
    // gives 2500 + 2500 - 1 = 4999 points, one less than twice the capacity.
    for (int i = 0; i < 2 * capacity; ++i)
        screen->updateLineWithNewPoint(platform::Location(map_screen_testing::originPlus(i), 0, 5, 5, 0, 1, t0));
    platform::Clock::advance(TrackMainViewController::kLivePointDelay);
    drain();
    const QList<std::shared_ptr<TrackPolyline>> pieces = screen->recordingLinePieces();
    ASSERT_EQ(pieces.size(), 2) << "two finished chunks are one line";
    const auto &joined = pieces.first()->points().size() == 2 ? pieces.last() : pieces.first();
    const auto &live = pieces.first()->points().size() == 2 ? pieces.first() : pieces.last();
    EXPECT_EQ(joined->points().size(), size_t(2 * capacity - 1)) << "the shared point once";
    ASSERT_EQ(live->points().size(), 2u);
    EXPECT_EQ(live->points().front(), joined->points().back());
    EXPECT_EQ(screen->refreshingSegment(), live);
    // The joined line must itself be an overlay on the map; being listed among the pieces would
    // not prove that it is drawn.
    EXPECT_TRUE(screen->mapView()->baseMapView()->containsOverlay(joined.get()));
}

// One recording length with the pieces a full redraw should give. wantLastPiecePoints is compared
// with the smallest piece, whatever its position in the list, so a new case must give the size of
// its shortest piece.
struct RedrawCase
{
    quint64 points;
    int wantPieces;
    size_t wantLastPiecePoints;
    const char *why;
};

// Stable, readable names for the discovered test cases.
static void PrintTo(const RedrawCase &c, std::ostream *os)
{
    *os << c.points << " points";
}

class RedrawTest : public MainMapTest, public ::testing::WithParamInterface<RedrawCase>
{
};

TEST_P(RedrawTest, FullRedrawReadsBatchesThatShareAPoint)
{
    const RedrawCase c = GetParam();
    openMainMap();
    // No fix is fed before this start, unlike in the other tests. The recording therefore begins
    // without a first point, and the recorded count can be compared exactly with c.points.
    screen->chooseTrackWithTypeId(8);
    drain();
    std::vector<TrackPointRecord> records(c.points);
    for (quint64 i = 0; i < c.points; ++i)
        records[i] = map_screen_testing::northOf(double(i), 0, 1714550400 + double(i));
    // With no points the vector is empty and its data pointer may be null, so the segment is added
    // only when there is something in it.
    if (!records.empty())
        EXPECT_TRUE(recorder().addSegment(records.data(), qint32(records.size())));
    drain();
    ASSERT_EQ(recorder().recordedPointsCount(), c.points);
    // The segment went straight into the recorder and not through live fixes, so the line is
    // rebuilt here from what was recorded.
    screen->refreshRecordingTrackOverlay();
    drain();
    const QList<std::shared_ptr<TrackPolyline>> pieces = screen->recordingLinePieces();
    ASSERT_EQ(pieces.size(), c.wantPieces) << c.why;
    // Starts at the largest value so that the first piece always replaces it. The size check above
    // ensures at least one piece, even for an empty recording, whose single piece has 0 points.
    size_t smallest = SIZE_MAX;
    for (const auto &piece : pieces)
        smallest = std::min(smallest, piece->points().size());
    EXPECT_EQ(smallest, c.wantLastPiecePoints) << c.why;
    EXPECT_FALSE(screen->hasLiveLineBuffer()) << "the next live point starts a fresh chunk";
}

// The three lengths cover none, part of a batch and exactly one batch. In the last case the first
// piece takes all kRedrawBatch points, and the next batch starts again at the shared last point
// and finds nothing after it, which leaves a second piece of 1 point.
INSTANTIATE_TEST_SUITE_P(Batches, RedrawTest,
                         ::testing::Values(RedrawCase{0, 1, 0, "no point yields one empty piece"},
                                           RedrawCase{100, 1, 100, "one short batch"},
                                           RedrawCase{TrackMainViewController::kRedrawBatch, 2, 1,
                                                      "a full batch is followed by the shared last point"}));

// The widget's actions reach the screen and act on the recorder's status, not their names.
TEST_F(MainMapTest, WidgetActionsReachTheScreen)
{
    openMainMap();
    feed(seconds++, 0);
    auto &center = NotificationCenter::defaultCenter();
    center.post(QStringLiteral("todayExtentionStartRecord"));
    drain();
    auto *menu = windows.last()->findChild<TrackAndSportChoiceView *>();
    ASSERT_TRUE(menu && menu->isVisible()) << "start opens the type menu while idle";
    ASSERT_TRUE(tapMenuEntry(0, 8));
    ASSERT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);

    center.post(QStringLiteral("todayExtentionStartRecord"));
    drain();
    auto *again = windows.last()->findChild<TrackAndSportChoiceView *>();
    EXPECT_FALSE(again && again->isVisible()) << "start does nothing while recording";

    // The status is read right after each post without a drain, so the handler has to act before
    // post returns. Queuing that work would break these checks.
    center.post(QStringLiteral("todayExtentionResumeRecord"));
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Paused) << "resume while recording pauses: one toggle";
    center.post(QStringLiteral("todayExtentionPauseRecord"));
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);

    center.post(QStringLiteral("todayExtentionAddImageMark"));
    ASSERT_TRUE(screen->markMenu());
    EXPECT_TRUE(screen->markMenu()->isVisible());
}

TEST_F(MainMapTest, ResumingFromAutoPauseSaysSoAndAResumedRecordingShowsAtOnce)
{
    openMainMap();
    feed(seconds++, 0);
    screen->chooseTrackWithTypeId(8);
    drain();
    walk(5);
    // Looks through all the HUDs under the screen's view, as several may exist at once. The
    // message is in a label set as the custom view, and only a visible HUD counts, so one already
    // hidden does not give a false match.
    auto resumedMessage = [this] {
        for (ProgressHUD *hud : screen->view()->findChildren<ProgressHUD *>()) {
            auto *label = qobject_cast<QLabel *>(hud->customView());
            if (hud->isVisible() && label && label->text() == QStringLiteral("继续记录"))
                return true;
        }
        return false;
    };
    // Two identical calls, since this method toggles: the first pauses the recording and the
    // second resumes it.
    screen->pauseRecordTheTrackWithLocationRemind(false);
    screen->pauseRecordTheTrackWithLocationRemind(false);
    EXPECT_FALSE(resumedMessage()) << "a manual resume says nothing";
    // The recorder is driven directly here, so the screen has to notice the change by itself. The
    // screen keeps the status it saw last, and the step from AutoPaused to Recording is what
    // brings up the message; a manual pause does not pass through AutoPaused.
    recorder().autoPause();
    drain();
    EXPECT_EQ(screen->lastRecordingStatus(), TrackRecordingManager::AutoPaused);
    recorder().continueRecording();
    drain();
    EXPECT_EQ(screen->lastRecordingStatus(), TrackRecordingManager::Recording);
    EXPECT_TRUE(resumedMessage()) << "leaving auto-pause says so";

    // A second screen set up while the recording runs draws its line and marks at once.
    screen->addMarkPointWithText(QStringLiteral("m"), std::nullopt, std::nullopt, false);
    // The first window is let go while the recorder keeps running, so the next openMainMap builds
    // a screen that finds a recording already in progress. No new fix is fed afterwards, which
    // proves that the line and the mark come from the recorder.
    windows.clear();
    drain();
    openMainMap();
    EXPECT_EQ(screen->lastRecordingStatus(), TrackRecordingManager::Recording);
    EXPECT_FALSE(screen->recordingLinePieces().isEmpty());
    EXPECT_EQ(screen->recordingTrackMarkPoints().size(), 1);
}

namespace {

// How the map's coordinate system changes under a running recording.
struct SystemChangeCase
{
    const char *how;
    bool bySwitch; // another source chosen on the layer panel, else the shown one edited
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as SystemChangeCase; otherwise a failing case would be printed as raw bytes.
void PrintTo(const SystemChangeCase &c, std::ostream *os)
{
    *os << c.how;
}

class RecordingSystemChangeTest : public MainMapTest, public ::testing::WithParamInterface<SystemChangeCase>
{
};

} // namespace

// Every point of the recording line, the stretch being drawn when the system changed included,
// lies where the recorded fix is in the new system: the line does not jump back by the offset.
TEST_P(RecordingSystemChangeTest, TheWholeRecordingLineMovesIntoTheNewSystem)
{
    const SystemChangeCase c = GetParam();
    // The shown source is the catalogue's, as the maps' sources are in the application.
    ASSERT_TRUE(KRMapSourceManager::defaultManager().addOrUpdateMapSource(source));
    openMainMap();
    ASSERT_EQ(screen->mapView()->mapSource(), source);
    feed(seconds++, northMetres);
    screen->chooseTrackWithTypeId(8);
    drain();
    walk(10);
    // The change of system has to come while a chunk is still being drawn, as that chunk is the
    // part most easily left in the old coordinates. Without it the rest of the test would prove
    // much less.
    ASSERT_TRUE(screen->refreshingSegment()) << "a stretch is being drawn live";

    if (c.bySwitch) {
        KRMapSourcePtr gcj = source->copy();
        // A uuid of its own makes the copy count as another source. The edited copy in the other
        // branch keeps its identity, so that saving it updates the source already shown.
        gcj->setUuid(QStringLiteral("loopback-gcj"));
        gcj->setCoordinateSystem(1);
        SetMapLayerView panel(QRectF(0, 0, 280, 667));
        // The panel needs the map view before a source is chosen, because choosing one is what
        // puts it on that map.
        panel.setMapView(screen->mapView());
        panel.setSelMapSource(gcj);
        ASSERT_EQ(screen->mapView()->mapSource(), gcj);
    } else {
        // What the source editor saves: its own copy of the shown source, another system.
        KRMapSourcePtr edited = source->copy();
        edited->setCoordinateSystem(1);
        ASSERT_TRUE(KRMapSourceManager::defaultManager().addOrUpdateMapSource(edited));
        // The map still holds the same source object after the edit, and that object itself now
        // has the new system. The line must therefore follow a change inside the source and not
        // only a change of source.
        ASSERT_EQ(screen->mapView()->mapSource(), source);
        ASSERT_EQ(source->coordinateSystem(), 1u);
    }
    drain();
    // Walking on after the change makes the line hold fixes from both before and after it, so old
    // points left unconverted would lie apart from the new ones.
    walk(10);

    QList<platform::MapPoint> expected;
    // Rebuilds the walked fixes in 10-metre steps and converts each to GCJ-02. The end is excluded
    // because northMetres is already one step ahead: at 200 the last fix is the one at 190.
    for (double north = 0; north < northMetres; north += 10)
        expected.append(platform::MapPointForCoordinate(KRLocationConverter::wgs84ToGcj02(map_screen_testing::originPlus(north))));
    const QList<std::shared_ptr<TrackPolyline>> pieces = screen->recordingLinePieces();
    ASSERT_FALSE(pieces.isEmpty());
    quint64 drawn = 0;
    for (const auto &piece : pieces) {
        for (const platform::MapPoint &point : piece->points()) {
            ++drawn;
            // Each drawn point is matched with the nearest expected fix and not by index, since
            // pieces may share end points and come in any order.
            double nearest = std::numeric_limits<double>::max();
            for (const platform::MapPoint &want : expected)
                nearest = std::min(nearest, std::hypot(point.x - want.x, point.y - want.y));
            // A map point is a few centimetres here; the offset is hundreds of metres.
            EXPECT_LT(nearest, 10.0) << "a point drawn off its fix in the new system";
        }
    }
    EXPECT_GE(drawn, 20u);
    ASSERT_TRUE(screen->refreshingSegment());
    // The nearest-fix check would also pass for a line that stopped early, so the end of the live
    // chunk is compared with the newest fix separately.
    const platform::MapPoint last = screen->refreshingSegment()->points().back();
    EXPECT_LT(std::hypot(last.x - expected.last().x, last.y - expected.last().y), 10.0) << "the line reaches the newest fix";
}

INSTANTIATE_TEST_SUITE_P(Changes, RecordingSystemChangeTest,
                         ::testing::Values(SystemChangeCase{"switch", true}, SystemChangeCase{"edit", false}));

// A sport started on the sport page is the map's recording: shown as recording at once and not
// started a second time, which would set the running one aside as a draft.
TEST_F(MainMapTest, ASportStartedOnTheSportPageIsTakenOverNotStartedAgain)
{
    // The map screen obtains its sport page from this factory, so it has to be set before
    // showSportMainViewController is called.
    TrackMainViewController::links().makeSportMainViewController = [] { return new QXSportMainViewController; };
    openMainMap();
    feed(seconds++, northMetres);
    screen->showSportMainViewController();
    drain();
    auto *page = qobject_cast<QXSportMainViewController *>(screen->navigationController()->topViewController());
    ASSERT_NE(page, nullptr);

    page->startSport(2);
    // The start on the sport page does not finish within the call, so the queue is drained
    // repeatedly until the recorder reports Recording. If the wait runs out, the status it stopped
    // at is printed.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        drain();
        return recorder().recrodingStatus() == TrackRecordingManager::Recording;
    })) << recorder().recrodingStatus();
    // The panel is presented inside a navigation controller of its own, so the check looks at that
    // controller's top screen and not at the presented one.
    auto *presented = qobject_cast<platform::NavigationController *>(tabs->presentedViewController());
    EXPECT_TRUE(presented && qobject_cast<TrackRecordPannelViewController *>(presented->topViewController()))
        << "the sport page opened the recording panel";
    drain();
    EXPECT_EQ(recorder().sportType(), 2);
    EXPECT_EQ(screen->lastRecordingStatus(), TrackRecordingManager::Recording);
    EXPECT_FALSE(screen->isOnlyTrackRecord());
    TrackRecordingControlView *bar = screen->trackRecordingControlView();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->recordBgView()->isVisibleTo(bar)) << "the bar shows the running recording";
    ASSERT_TRUE(screen->movingStatusView());
    EXPECT_TRUE(screen->movingStatusView()->isRecording());
    // A second start would have put the running recording among the drafts. The list is filled
    // only by reading the history files, so that call comes before the check that it is empty.
    RecordingDraftViewController drafts;
    drafts.readRecordingHistoryFiles();
    EXPECT_TRUE(drafts.historyRecordings().isEmpty()) << "no recording was set aside: " << drafts.historyRecordings().join(u' ').toStdString();

    // The map draws the recording it took over.
    walk(5);
    EXPECT_GE(pointsOnLine(screen->recordingLinePieces()), 5u);
}
