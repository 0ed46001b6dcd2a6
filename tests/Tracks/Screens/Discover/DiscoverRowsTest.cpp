/*
 * These tests check the rows for found and downloading tracks, mostly as bare cells that are never
 * put on screen. A search row is filled from a track and its labels are read back. A download row
 * is bound to one task and follows it through reports of the shared download queue, which also
 * reach a recording delegate. Since that queue is shared, tests refuse or hold the transfers to
 * decide when a task changes, and the last one checks the same row inside the local track list.
 */
#include "Tracks/Services/Cloud/DiscoverFixture.h"

#include "Tracks/Screens/Discover/DownloadTrackCell.h"
#include "Tracks/Screens/Discover/SearchTrackCell.h"
#include "Tracks/Screens/List/NewLocalTrackViewController.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Tracks/Services/Types/TypeModelsManager.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Each call gives a new track with the same id 501 and type 2. A test that needs two tasks at once
// must change one id, because queue and rows tell tasks apart by it.
KorvaTrackInfoPtr cloudTrack(double metres, quint64 marks = 0)
{
    KorvaTrackInfoPtr track = KorvaTrackInfo::create();
    track->setTrackId(501);
    track->setTrackName(QStringLiteral("西山穿越"));
    track->setCreaterName(QStringLiteral("山友"));
    track->setTotalMileage(metres);
    track->setMarkPointCount(marks);
    track->setTrackType(2);
    return track;
}

// Keeps the reported statuses in order of arrival and counts the stop taps.
struct Recorder : DownloadTrackCellDelegate
{
    QList<qint32> statuses;
    int stops = 0;
    void cellUpdateTaskLoadStatus(DownloadTrackCell *, qint32 status) override { statuses.append(status); }
    void cellStopDownloadButtonClick(DownloadTrackCell *cell, QPushButton *) override
    {
        // The task is taken out of the queue here, in the delegate, using the id of the task the
        // cell shows at the time of the tap.
        ++stops;
        TrackDownloadManager::sharedInstance().removeDownloadForTaskOfTrack(cell->trackTaskInfo()->trackId());
    }
};

} // namespace

class DiscoverRowsTest : public DiscoverTest
{
};

TEST_F(DiscoverRowsTest, SearchRowShowsMileageMarksAndDistanceFromTheUser)
{
    // The values sit around the changes of format: 999.9 stays in metres, 1000 becomes 1.0 km, and
    // 150000 loses its decimal. For the distance, 300 is shown only as below 500 m, 800 exactly,
    // and 4200 as 4 km.
    struct Case { double metres; quint64 marks; qint64 fromUser; const char *mileage; bool marksShown; const char *distance; };
    const Case cases[] = {
        {999.9, 0, 300, "999.9米", false, "距离<500m"},
        {1000, 12, 800, "1.0公里", true, "距离800米"},
        {150000, 3, 4200, "150公里", true, "距离4km"},
    };
    for (const Case &c : cases) {
        SearchTrackCell cell;
        cell.resize(375, 130);
        KorvaTrackInfoPtr track = cloudTrack(c.metres, c.marks);
        // The distance is stored on the track, and both it and the switch are set before
        // setTrackInfo, after which the labels are read.
        CloudTrackInfo::setDistanceFromUser(*track, c.fromUser);
        cell.setIsShowDistanceToUser(true);
        cell.setTrackInfo(track);
        EXPECT_EQ(cell.trackInfoLabel()->text(), QString::fromUtf8(c.mileage)) << c.metres;
        // The cell is never shown, so isVisible would be false for all its children. isVisibleTo
        // asks whether the label would show if the cell did.
        EXPECT_EQ(cell.lablesLabel()->isVisibleTo(&cell), c.marksShown) << c.marks;
        EXPECT_EQ(cell.distanceToUser()->text(), QString::fromUtf8(c.distance));
        if (c.marksShown) {
            EXPECT_TRUE(cell.lablesLabel()->text().contains(QString::number(c.marks)));
            EXPECT_TRUE(cell.lablesLabel()->text().contains(QStringLiteral("标注点")));
        }
    }
}

TEST_F(DiscoverRowsTest, SearchRowHidesTheDistanceUnlessAskedAndPassesTheAuthorTap)
{
    // Declared before the cell, so it is destroyed after it and the cell's delegate stays valid
    // for the cell's whole life.
    struct Tap : SearchTrackCellDelegate
    {
        int taps = 0;
        void searchTrackCellUserButtonClick(SearchTrackCell *, QPushButton *) override { ++taps; }
    } tap;
    SearchTrackCell cell;
    cell.resize(375, 130);
    cell.setDelegate(&tap);
    KorvaTrackInfoPtr track = cloudTrack(1200, 12);
    track->setLabel(true);
    cell.setTrackInfo(track);
    EXPECT_FALSE(cell.distanceToUser()->isVisibleTo(&cell));
    EXPECT_EQ(cell.guanfangLab()->text(), QStringLiteral("官方"));
    // QRect::right() is x + width - 1. A mark at x 10 that is 30 wide ends at 39, so the title may
    // start at 49 or later.
    EXPECT_GE(cell.titleLabel()->x(), cell.guanfangLab()->geometry().right() + 10) << "the title starts after the mark";
    EXPECT_EQ(cell.userNameButton()->text(), QStringLiteral("山友"));
    EXPECT_EQ(cell.styleLabel()->text(), KorvaTrackInfo::nameOfTrackType(2));
    cell.userNameButton()->click();
    EXPECT_EQ(tap.taps, 1);
    testing_support::renderToPng(cell, QStringLiteral("Tracks/SearchTrackCell"));
}

TEST_F(DiscoverRowsTest, DownloadRowFollowsItsOwnTaskOnly)
{
    KorvaTrackInfoPtr first = cloudTrack(1000);
    // Type 0 stands for a track without a type, which the row must draw with the image of type 7.
    first->setTrackType(0);
    KorvaTrackInfoPtr second = cloudTrack(2000);
    second->setTrackId(502);
    // The server refuses both transfers; once both failed the test drives the tasks itself.
    server().route("GET", "/downtrack2", [](const HttpRequestRecord &) { return HttpResponse::text("602", "text/plain"); });
    TrackDownloadManager &queue = TrackDownloadManager::sharedInstance();
    DownloadTrackTaskInfoPtr taskA = queue.addDownloadForTrackInfo(first, false);
    DownloadTrackTaskInfoPtr taskB = queue.addDownloadForTrackInfo(second, false);
    ASSERT_TRUE(taskA && taskB);
    ASSERT_TRUE(waitUntil([&] {
        return taskA->taskStatus() == DownloadTrackTaskInfo::Failed && taskB->taskStatus() == DownloadTrackTaskInfo::Failed;
    }));
    // Leaves time for what the two failures still have to deliver, so that the recorder created
    // next hears only the steps below.
    settle(0.1);

    Recorder recorder;
    DownloadTrackCell cell;
    cell.resize(375, 70);
    cell.setDelegate(&recorder);
    cell.setTrackTaskInfo(taskA);
    EXPECT_EQ(cell.typeImageName(),
              TypeModelsManager::shareTypeModelsManager().imageNameWithType(7, QStringLiteral("TrackConfig")))
        << "a task without a type shows type 7";

    // The real transfer is over, so the task is put back to Downloading by hand to give the stop
    // call something to pause. The progress 0.453 is shown as a percentage with two decimals,
    // 45.30%.
    taskA->setTaskStatus(DownloadTrackTaskInfo::Downloading);
    taskA->setProgress(0.453f);
    queue.stopDownloadForTaskOfTrack(taskA->trackId());
    ASSERT_TRUE(waitUntil([&] { return !recorder.statuses.isEmpty(); }));
    EXPECT_EQ(recorder.statuses.last(), DownloadTrackTaskInfo::Paused);
    EXPECT_EQ(cell.statuLabel()->text(), QStringLiteral("已暂停"));
    EXPECT_TRUE(cell.progressView()->isVisibleTo(&cell));
    EXPECT_EQ(cell.progressLabel()->text(), QStringLiteral("45.30%"));
    testing_support::renderToPng(cell, QStringLiteral("Tracks/DownloadTrackCell-paused"));

    // Setting the status directly does not redraw the row. If the row wrongly answered the other
    // task's report, it would read Failed from its own task and the label would change; it must
    // still say paused.
    taskA->setTaskStatus(DownloadTrackTaskInfo::Failed);
    queue.stopDownloadForTaskOfTrack(taskB->trackId()); // another task's report changes nothing here
    settle(0.1);
    EXPECT_EQ(cell.statuLabel()->text(), QStringLiteral("已暂停"));

    // Reused for the second task, the row no longer hears the first.
    cell.setTrackTaskInfo(taskB);
    // The count so far is the baseline: pausing the first task again must add nothing to it.
    const int heard = int(recorder.statuses.size());
    taskA->setTaskStatus(DownloadTrackTaskInfo::Downloading);
    queue.stopDownloadForTaskOfTrack(taskA->trackId());
    settle(0.1);
    EXPECT_EQ(recorder.statuses.size(), heard);
    EXPECT_EQ(cell.titleLabel()->text(), second->trackName());
}

TEST_F(DiscoverRowsTest, DownloadRowBarShowsItsTrackBeforeAnyProgress)
{
    // The task is made directly and never queued, so no request is sent and its progress stays at
    // 0.
    DownloadTrackTaskInfoPtr task = DownloadTrackTaskInfo::initWithTrackInfo(cloudTrack(1000), false);
    task->setTaskStatus(DownloadTrackTaskInfo::Downloading);
    task->setProgress(0);
    DownloadTrackCell cell;
    cell.resize(375, 70);
    cell.setTrackTaskInfo(task);
    EXPECT_EQ(cell.progressLabel()->text(), QStringLiteral("0.00%"));

    // Sampled in the bar's middle and just above it inside the progress view: at 0 % the
    // light grey track must still stand out from the white row.
    const QImage row = cell.grab().toImage();
    // The bar's rectangle is brought into the cell's coordinates, because the image was grabbed
    // from the whole cell.
    const QRect bar(cell.progressBar()->mapTo(&cell, QPoint(0, 0)), cell.progressBar()->size());
    // A bar that was not laid out would make the samples below meaningless.
    ASSERT_GT(bar.width(), 100);
    // The image is in device pixels. At a ratio of 2 the logical point (180, 40) is read at (360,
    // 80).
    const QColor track = row.pixelColor(row.devicePixelRatio() * bar.center());
    const QColor around = row.pixelColor(row.devicePixelRatio() * QPoint(bar.center().x(), bar.top() - 8));
    // Lightness runs from 0 to 255, so on a pure white row, 255, the track may be at most 235.
    EXPECT_GE(around.lightness() - track.lightness(), 20)
        << "track " << track.name().toStdString() << " on " << around.name().toStdString();
    EXPECT_EQ(track.red(), track.green()) << "a grey, not a tint";
}

TEST_F(DiscoverRowsTest, DownloadRowShowsFailureAndItsStopControlTakesTheTaskOut)
{
    server().route("GET", "/downtrack2", [](const HttpRequestRecord &) { return HttpResponse::text("602", "text/plain"); });
    TrackDownloadManager &queue = TrackDownloadManager::sharedInstance();
    KorvaTrackInfoPtr track = cloudTrack(1000);
    DownloadTrackTaskInfoPtr task = queue.addDownloadForTrackInfo(track, false);
    ASSERT_TRUE(task);
    // Recorder and row are attached before the test waits, so the refusal is reported while they
    // listen.
    Recorder recorder;
    DownloadTrackCell cell;
    cell.resize(375, 70);
    cell.setDelegate(&recorder);
    cell.setTrackTaskInfo(task);
    // The server's refusal fails the transfer: the bar goes and the row says so.
    ASSERT_TRUE(waitUntil([&] { return recorder.statuses.contains(DownloadTrackTaskInfo::Failed); }));
    EXPECT_EQ(cell.statuLabel()->text(), QStringLiteral("下载失败"));
    EXPECT_FALSE(cell.progressView()->isVisibleTo(&cell));
    EXPECT_FALSE(cell.progressLabel()->isVisibleTo(&cell));

    // The click runs through cell, delegate and queue within this call, so the checks after it
    // need no wait.
    cell.stopButton()->click();
    EXPECT_EQ(recorder.stops, 1);
    EXPECT_FALSE(queue.isTrackInDownloadQueue(track->trackId()));
}

TEST_F(DiscoverRowsTest, TheLocalListShowsADownloadAndItsRowStopsIt)
{
    // The transfer is held, so the task stays in the queue while the row shows it.
    server().route("GET", "/downtrack2", [](const HttpRequestRecord &) { return HttpResponse::text("602", "text/plain").held(); });
    auto manager = TrackDataManager::manager();
    ASSERT_TRUE(manager);
    auto *list = new NewLocalTrackViewController;
    list->setCurrentDirectory(manager->trackTopDirectory());
    show(list);
    EXPECT_EQ(list->numberOfRowsInSection(list->tableView(), 0), 0) << "no download, no row";

    KorvaTrackInfoPtr track = cloudTrack(1000);
    ASSERT_TRUE(TrackDownloadManager::sharedInstance().addDownloadForTrackInfo(track, false));
    ASSERT_TRUE(waitUntil([&] { return list->numberOfRowsInSection(list->tableView(), 0) == 1; }));
    // The dynamic cast makes sure that the one row is a download row and not the row of a stored
    // track.
    auto *row = dynamic_cast<DownloadTrackCell *>(list->cellForRowAtIndexPath(list->tableView(), {0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel()->text(), track->trackName());
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/NewLocalTrackViewController-download"));

    row->stopButton()->click();
    // The queue drops the task at once, while the list removes its row later and has to be
    // awaited.
    EXPECT_FALSE(TrackDownloadManager::sharedInstance().isTrackInDownloadQueue(track->trackId()));
    ASSERT_TRUE(waitUntil([&] { return list->numberOfRowsInSection(list->tableView(), 0) == 0; }));
    // Lets the held reply go, so that no request is left waiting on the server after the test.
    server().releaseHeld();
}
