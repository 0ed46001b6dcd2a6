/*
 * Drives the shared track recorder through whole recordings with a frozen clock and checks its
 * live figures, its files and the stored rows. Ticks advance the clock and post heartbeats, fixes
 * arrive as location notifications, and settling lets queued writes and their main-thread work
 * finish before a result is read. Dropping the shared instance stands for a restart: the next
 * access builds a recorder that has to find its state again in the files and defaults left behind.
 * Whatever a new recorder should find must therefore be in place before it is first used.
 */
#include "Tracks/Services/Recording/RecordingFixture.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Tracks/Services/Files/TrackArchiveFiles.h"
#include "Tracks/Services/Files/TrackDataCache.h"
#include "Platform/Store/ObjectId.h"
#include "Tracks/Services/Store/DBTrackInfo.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {
// Keeps what the recorder tells its delegate, so a test can check the order of the status changes
// and not just the last one.
struct StatusLog : TrackRecordingManagerDelegate
{
    QList<quint64> statuses;
    int points = 0;
    void statusDidChange(TrackRecordingManager *, quint64 status) override { statuses.append(status); }
    void didAddNewPoint(TrackRecordingManager *, const platform::Location &) override { ++points; }
};
} // namespace

// A drive through start, pause, auto-pause, resume and stop: what is kept, what is dropped,
// and the figures the stored track ends up with.
TEST_F(RecordingTest, ReplayedDriveThroughEveryStateGivesThePointsAndFiguresItShould)
{
    StatusLog log;
    recorder().setDelegate(&log);
    start();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);

    // 30 fixes, one a second, 10 m apart, climbing 1 m each.
    int second = 0;
    // The tick comes before the fix, so each round adds a second of moving time and then a point.
    // The fixes are stamped 0 to 29 s after the start and their altitudes run from 100 to 129 m.
    for (int i = 0; i < 30; ++i, ++second) {
        tick();
        feed(fix(second, i, 100 + i));
    }
    EXPECT_EQ(recorder().recordedPointsCount(), 30u);
    // Thirty points have 29 gaps of 10 m between them, hence 290 and not 300. The metre of slack
    // is there because the degrees-per-metre constant need not match the recorder's own distance
    // formula exactly.
    EXPECT_NEAR(recorder().totalDistance(), 290, 1.0);
    EXPECT_EQ(recorder().movingTime(), 30);

    // Paused: fixes are not even looked at, and time does not count.
    recorder().pauseRecording();
    // The fix times go on rising to 34 s and the positions keep moving north, so these five fixes
    // would pass the filter in a running recording. The pause is what keeps them out.
    for (int i = 0; i < 5; ++i, ++second) {
        tick();
        feed(fix(second, 30 + i, 130));
    }
    EXPECT_EQ(recorder().recordedPointsCount(), 30u);
    EXPECT_EQ(recorder().movingTime(), 30);

    // The silence is counted afresh from here. Five ticks passed during the pause, and with the 19
    // that follow they would make 24, yet the recorder must still be recording after those 19.
    recorder().continueRecording();
    // Twenty silent ticks auto-pause; the next fix resumes and is kept.
    tick(19);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    tick(1);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::AutoPaused);
    const qint64 movingBefore = recorder().movingTime();
    tick(5);
    EXPECT_EQ(recorder().movingTime(), movingBefore);
    // Catches up with the 19 + 1 + 5 = 25 silent ticks: the counter stood at 35, so the waking fix
    // is stamped 60 s after the start.
    second += 25;
    feed(fix(second, 31, 131));
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    EXPECT_EQ(recorder().recordedPointsCount(), 31u);

    // In order: the start, the manual pause, the continue, the auto-pause and the waking by a fix.
    // A repeated or missing notification would change the list. The point count below is 30 + 1,
    // so the five fixes of the pause were not announced either.
    const QList<quint64> expected{2, 1, 2, 3, 2};
    EXPECT_EQ(log.statuses, expected);
    EXPECT_EQ(log.points, 31);

    // Stop and save as a track: the stored statistics are the live ones.
    const double liveDistance = recorder().totalDistance();
    // Both live figures are read before the stop, so the comparison does not depend on what an
    // idle recorder reports.
    const double liveClimb = recorder().totalClimbUp();
    KorvaTrackDataPtr saved;
    bool called = false;
    recorder().stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveTrackOnly,
                                                       [&](const KorvaTrackDataPtr &data) {
                                                           called = true;
                                                           saved = data;
                                                       });
    // The stop hands work to the background, and its answer is checked once that work and what it
    // passes back to the main thread have run.
    settle();
    ASSERT_TRUE(called);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->trackInfo()->pointNum(), 31u);
    EXPECT_DOUBLE_EQ(saved->trackInfo()->totalMileage(), liveDistance);
    EXPECT_DOUBLE_EQ(saved->trackInfo()->totalClimbUp(), liveClimb);
    // The kept altitudes rise from 100 to 129 and then to 131 m, 31 m in all: one full step is
    // counted, and the 11 m left over do not make a second.
    EXPECT_DOUBLE_EQ(liveClimb, 20.0); // one climb step of 20 m; 130 → 131 is below the step
    EXPECT_FALSE(saved->trackInfo()->isRecording());
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle);
    EXPECT_EQ(recorder().sportType(), -1);
    EXPECT_FALSE(QFileInfo::exists(TrackRecordingManager::trackPointsFilePath()));
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalTracks(), 1);
    // Its files stay behind as a draft.
    const QStringList drafts = QDir(TrackRecordingManager::recordingsFolder()).entryList({QStringLiteral("*.points")});
    EXPECT_EQ(drafts.size(), 1);
    // The log lives on this test's stack while the recorder is a shared object that holds its
    // address, so the recorder has to let go of it before the test returns.
    recorder().setDelegate(nullptr);
}

// Walks along the edges of the fix filter. Both limits include their own value: a gap of exactly
// 1.0 s and an accuracy of exactly 40.0 m are kept, while 0.9 s and 40.1 m are dropped.
TEST_F(RecordingTest, FilterDropsFixesTooSoonTooVagueAtNullIslandOrOutsideRecording)
{
    start();
    feed(fix(0, 0));
    struct Case
    {
        const char *what;
        platform::Location location;
        bool kept;
    };
    // The order matters, since the time gap is measured from the last kept point. The fix at 1.0 s
    // comes 0.1 s after the dropped one at 0.9 s, but a full second after the point at 0 s, and so
    // it is kept.
    const Case cases[] = {
        {"0.9 s after the last point", fix(0.9, 1), false},
        {"1.0 s after the last point", fix(1.0, 1), true},
        {"accuracy 40.0 m", fix(2.0, 2, 100, 40.0), true},
        {"accuracy 40.1 m", fix(3.0, 3, 100, 40.1), false},
        {"at (0, 0)", platform::Location({0, 0}, 0, 5, 5, 0, 1, m_t0.addSecs(4)), false},
        {"the next good fix", fix(5.0, 5), true},
    };
    quint64 count = recorder().recordedPointsCount();
    for (const Case &c : cases) {
        feed(c.location);
        const quint64 now = recorder().recordedPointsCount();
        // Compares the change made by this one fix and then moves the base along, so a case that
        // goes wrong does not make the later ones fail with it.
        EXPECT_EQ(now == count + 1, c.kept) << c.what;
        count = now;
    }

    // In auto-pause a vague fix still wakes the recording but is not kept.
    tick(20);
    // Stops the test here if the recorder is not auto-paused, because the next fix could then not
    // show any waking. That fix has an accuracy of 60 m, beyond the limit of 40 m.
    ASSERT_EQ(recorder().recrodingStatus(), TrackRecordingManager::AutoPaused);
    feed(fix(40, 6, 100, 60));
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    EXPECT_EQ(recorder().recordedPointsCount(), count);
}

// Two separate switches hold auto-pause back: the flag on the recorder itself and the user's
// setting. Each is tried with 40 silent ticks, twice the 20 that would otherwise pause the
// recording.
TEST_F(RecordingTest, AutoPauseFollowsItsSwitchAndTheManualFlag)
{
    start();
    recorder().setDisableAutoPause(true);
    tick(40);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);

    recorder().setDisableAutoPause(false);
    tick(20);
    ASSERT_EQ(recorder().recrodingStatus(), TrackRecordingManager::AutoPaused);
    // Turning the setting off while auto-paused wakes the recording at once. No tick or fix comes
    // between this line and the check, so the recorder has to react to the change of the setting
    // itself.
    SettingManager::defaultManager().setAutoPauseSwitch(false);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    tick(40);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);

    // Pause in idle only stops listening; continue from idle records.
    recorder().stopRecording();
    recorder().pauseRecording();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle);
    // Continuing needs no earlier start: from idle it goes straight to recording, whereas the
    // pause before it left the idle status alone.
    recorder().continueRecording();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
}

// The location service's moving flag and status reach the recorder: moving again ends an
// auto-pause, standing still when asked starts one, and losing location pauses the recording
// and warns about the recording in particular.
TEST_F(RecordingTest, TheLocationServiceMovesTheRecorderInAndOutOfAutoPause)
{
    // Stands in for the alert display and collects the text of the warnings, so the test can tell
    // the recording's own warning from a general one.
    struct Presenter : KRLocationServiceAlertPresenter
    {
        QStringList messages;
        // Serves as the handle for a shown alert. It is a member of the presenter, so whoever
        // receives the pointer must not delete it.
        QObject alert;
        QObject *showAlert(const KRLocationServiceWarning &warning) override
        {
            messages << warning.message;
            return &alert;
        }
        void dismissAlert(QObject *) override {}
    };
    auto presenter = std::make_shared<Presenter>();
    KRLocationService &service = KRLocationService::sharedService();
    service.setAlertPresenter(presenter);
    service.setReachabilityCheck([] { return false; });
    // Location is working before the recording starts, so that switching the services off later is
    // a real change of status.
    service.setStatus(KRLocationStatusLocated);
    start();
    KRUserLocation *user = service.userLocation();

    tick(20);
    ASSERT_EQ(recorder().recrodingStatus(), TrackRecordingManager::AutoPaused);
    user->setIsMoving(true);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    // The moving flag and the request to check it work together. A check while moving changes
    // nothing, and clearing the flag changes nothing until a check is asked for; the two together
    // start the auto-pause.
    recorder().checkMovingStatus();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording) << "still moving";
    user->setIsMoving(false);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording) << "standing still alone does not pause";
    recorder().checkMovingStatus();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::AutoPaused);
    // Wakes the recording again before location is lost. Left in auto-pause, the recorder would
    // already have the status expected below, and the check would prove nothing.
    user->setIsMoving(true);
    ASSERT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);

    service.setStatus(KRLocationStatusServicesOff);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::AutoPaused);
    // The spaces at both ends belong to the key that is looked up, so they have to stay. Comparing
    // localized texts keeps the check independent of the language in use.
    EXPECT_EQ(recorder().currentTrackingStatus(), KRLocalizedString(QStringLiteral(" 定位服务已关闭 ")));
    ASSERT_FALSE(presenter->messages.isEmpty());
    EXPECT_EQ(presenter->messages.first(),
              KRLocalizedString(QStringLiteral("GPS已关闭，将无法继续使用“轨迹记录”功能，现在开启？")));
}

// Covers the answers a stop can give: refused by the user, too short to save, and saved as a sport
// record without a track. The length limit is tried from both sides, with 49.9 m and 50.0 m.
TEST_F(RecordingTest, StopAnswersAndShortTrips)
{
    start();
    feed(fix(0, 0));
    feed(fix(1, 4.99)); // 49.9 m

    // The fixture passes this number on as the button chosen in a two-button alert. With 0 the
    // stop is called off: the callback stays silent and the recording goes on.
    alertAnswer = 0;
    bool called = false;
    recorder().stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveBoth, [&](const KorvaTrackDataPtr &) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);

    alertAnswer = 1;
    // Starts as a real object, so that finding null afterwards proves that the callback ran and
    // handed over null for the trip that was not saved.
    KorvaTrackDataPtr result = KorvaTrackData::create({}, std::nullopt, nullptr);
    recorder().stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveBoth,
                                                       [&](const KorvaTrackDataPtr &data) {
                                                           called = true;
                                                           result = data;
                                                       });
    EXPECT_TRUE(called);
    EXPECT_FALSE(result);
    EXPECT_TRUE(alerts.contains(QStringLiteral("行程太短，不保存")));
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalTracks(), 0);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle);

    // 50.0 m with two points may be saved; save type 1 stores only the sport record.
    start(1, 0);
    feed(fix(10, 0));
    // Five units of 10 m make exactly 50.0 m, and the limit includes that value. The two fixes are
    // a second apart, which is the smallest gap the filter accepts.
    feed(fix(11, 5.0));
    EXPECT_TRUE(recorder().isAvailableToSaveTrack());
    called = false;
    recorder().stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveSportOnly,
                                                       [&](const KorvaTrackDataPtr &data) {
                                                           called = true;
                                                           result = data;
                                                       });
    EXPECT_TRUE(called);
    // Null is no sign of failure here. Saving the sport alone gives no track to hand over, so
    // success shows in the callback having run and in the number of sport rows.
    EXPECT_FALSE(result);
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 1);
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalTracks(), 0);
}

// A stop whose sport row the store refuses says so and keeps recording, files and all, so the
// stop can be tried again and stores the row once.
TEST_F(RecordingTest, AStopWhoseSportRowIsRefusedKeepsTheRecording)
{
    start(1, 0);
    feed(fix(0, 0));
    // Sixty metres and two points are enough to save, so the rule for short trips cannot be what
    // ends this attempt.
    feed(fix(1, 6));
    const quint64 points = recorder().recordedPointsCount();
    bool called = false;
    refuseNewRows(true);
    recorder().stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveSportOnly,
                                                       [&](const KorvaTrackDataPtr &) { called = true; });
    // The trigger goes as soon as the stop returns. The insert therefore has to be tried, and
    // refused, within the call itself; one put off until later would succeed and break the checks
    // below.
    refuseNewRows(false);
    settle();
    // A caller waiting for the callback hears nothing when the save fails. The message and the
    // unchanged recording status are what tell of it.
    EXPECT_FALSE(called);
    EXPECT_TRUE(messages.contains(QStringLiteral("保存失败")));
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    EXPECT_EQ(recorder().recordedPointsCount(), points);
    EXPECT_TRUE(QFile::exists(TrackRecordingManager::trackPointsFilePath()));
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 0);

    recorder().stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveSportOnly,
                                                       [&](const KorvaTrackDataPtr &) { called = true; });
    settle();
    EXPECT_TRUE(called);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle);
    // One row and not two: the refused attempt left nothing behind that the second stop would add
    // to.
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 1);
}

// A restart in the middle of a recording: the new recorder finds the file and the stored
// state, resumes with the stored start and moving time, and goes on counting by the same
// rules so that no figure jumps.
TEST_F(RecordingTest, RestartResumesTheRecordingWithItsTimesAndFigures)
{
    start();
    for (int i = 0; i < 10; ++i) {
        tick();
        feed(fix(i, i * 3, 100 + 3 * i));
    }
    const QDateTime startTime = recorder().startTime();
    const qint64 moving = recorder().movingTime();
    const double distance = recorder().totalDistance();
    const double climb = recorder().totalClimbUp();
    // The points written in the background must be on disk before the recorder is dropped, because
    // the file and the stored state are what the next one has to work from.
    settle();
    platform::Shared<TrackRecordingManager>::reset();

    ASSERT_TRUE(recorder().hasUnfinishedRecordingTask());
    recorder().resumeUnfinishedRecording();
    // Neither a tick nor a fix comes between the new recorder's creation and these checks, so the
    // start, the moving time, the distance and the climb can only be restored values.
    recorder().pauseRecording();
    EXPECT_EQ(recorder().startTime(), startTime);
    EXPECT_EQ(recorder().movingTime(), moving);
    EXPECT_DOUBLE_EQ(recorder().totalDistance(), distance);
    EXPECT_DOUBLE_EQ(recorder().totalClimbUp(), climb);

    recorder().continueRecording();
    for (int i = 10; i < 14; ++i)
        feed(fix(i, i * 3, 100 + 3 * i));
    const double live = recorder().totalDistance();
    const double liveClimb = recorder().totalClimbUp();
    // Builds the track from the ten points of the first recorder and the four of the second
    // without stopping. Its figures are exactly equal to the live ones only if the 30 m step
    // across the restart was counted once, neither lost nor doubled.
    const KorvaTrackDataPtr whole = recorder().generateTrackData();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->trackInfo()->pointNum(), 14u);
    EXPECT_DOUBLE_EQ(whole->trackInfo()->totalMileage(), live);
    EXPECT_DOUBLE_EQ(whole->trackInfo()->totalClimbUp(), liveClimb);
}

// Shows that the points file settles the question. The file made here is empty, so it is its
// existence that counts and not any points in it; once it is gone, a new recorder is idle.
TEST_F(RecordingTest, StoredStateAndFileDecideWhatANewRecorderFinds)
{
    // A points file with status 0 is an interrupted recording; status 2 without a file is not.
    QFile file(TrackRecordingManager::trackPointsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    // Dropping the instance makes the next access look at the disk again. The recorder just asked
    // would still have its status in memory.
    platform::Shared<TrackRecordingManager>::reset();
    QFile::remove(TrackRecordingManager::trackPointsFilePath());
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle);
}

// A mark added while nothing is recorded must not leave a points file behind: the next
// launch would take it for an interrupted recording and offer to continue it.
TEST_F(RecordingTest, MarkWhileIdleLeavesNoPhantomRecording)
{
    auto mark = std::make_shared<TrackPointData>();
    mark->setCoordinate(kLatitude, kLongitude);
    // The refusal comes back as the return value. Both paths are checked afterwards because a mark
    // can touch two files: its own, and the points file when it supplies the first position of a
    // line.
    EXPECT_FALSE(recorder().addRecordedPlaceMark(mark));
    settle();
    EXPECT_FALSE(QFileInfo::exists(TrackRecordingManager::trackPointsFilePath()));
    EXPECT_FALSE(QFileInfo::exists(TrackRecordingManager::placeMarkFilePath()));
    platform::Shared<TrackRecordingManager>::reset();
    EXPECT_FALSE(recorder().hasUnfinishedRecordingTask());
}

// Follows the marks from adding through numbering and updating to deleting, and checks that the
// generated track counts the ones that are left.
TEST_F(RecordingTest, MarksAreNumberedAndTheFirstMarkMakesAFirstPoint)
{
    start();
    auto at = [](double lat) {
        auto mark = std::make_shared<TrackPointData>();
        mark->setCoordinate(lat, kLongitude);
        return mark;
    };
    EXPECT_TRUE(recorder().addRecordedPlaceMark(at(kLatitude)));
    EXPECT_EQ(recorder().recordedPointsCount(), 1u); // the mark's position starts the line
    auto first = recorder().allPlaceMarks();
    ASSERT_TRUE(first);
    // Raises the number by hand so that the batch below has to go on from 7, which a numbering by
    // mere count of marks would not do.
    first->first()->setPointNum(7);
    recorder().updatePlaceMark(first->first());

    auto numbered = at(kLatitude + 0.001);
    numbered->setPointNum(3);
    EXPECT_TRUE(recorder().addRecordedPlaceMarks({at(kLatitude + 0.002), numbered, at(kLatitude + 0.003)}));
    const auto marks = recorder().allPlaceMarks();
    ASSERT_TRUE(marks);
    QList<qint64> numbers;
    for (const auto &m : *marks)
        numbers.append(m->pointNum());
    // A mark with a number of its own keeps it but still uses up a place in the batch. Counting on
    // from 7, the first new mark gets 7 + 1 = 8, the second keeps its 3, and the third gets 7 + 3
    // = 10.
    EXPECT_EQ(numbers, (QList<qint64>{7, 8, 3, 10}));
    EXPECT_TRUE(QFileInfo::exists(TrackRecordingManager::placeMarkFilePath()));

    // Index 1 is the mark numbered 8. Three of the four remain, and the generated track must
    // report the same three.
    EXPECT_TRUE(recorder().deletePlaceMark(marks->at(1)));
    EXPECT_EQ(recorder().allPlaceMarks()->size(), 3);
    const KorvaTrackDataPtr data = recorder().generateTrackData();
    EXPECT_EQ(data->trackInfo()->markPointCount(), 3u);
}

// The mark editors delete a replaced photo only on the recorder's word that the mark is stored.
TEST_F(RecordingTest, AMarkUpdateSaysWhetherTheRecordingStoredIt)
{
    start();
    auto mark = std::make_shared<TrackPointData>();
    mark->setCoordinate(kLatitude, kLongitude);
    mark->setName(QStringLiteral("旧"));
    EXPECT_TRUE(recorder().addRecordedPlaceMark(mark));
    const QDateTime created = recorder().allPlaceMarks()->first()->createTime();

    auto stranger = std::make_shared<TrackPointData>();
    // A creation time that fits no mark of the recording makes this one a stranger. The renamed
    // copy further down is given the stored mark's time for the opposite reason, to be recognised
    // as that mark.
    stranger->setCreateTime(created.addSecs(60));
    EXPECT_FALSE(recorder().updatePlaceMark(stranger)) << "not one of the recording's marks";

    // A folder where the marks file goes makes the write fail.
    const QString marksFile = TrackRecordingManager::placeMarkFilePath();
    ASSERT_TRUE(QFile::remove(marksFile));
    ASSERT_TRUE(QDir().mkpath(marksFile));
    // The new name goes on a copy, so that no object the recorder may share with the test is
    // changed. Otherwise the check for the old name could not tell a rejected update from an
    // accepted one.
    TrackPointDataPtr renamed = mark->copy();
    renamed->setCreateTime(created);
    renamed->setName(QStringLiteral("新"));
    EXPECT_FALSE(recorder().updatePlaceMark(renamed));
    // The recorder's list must not run ahead of the file: a failed write leaves the old name in
    // memory too, so both still agree.
    EXPECT_EQ(recorder().allPlaceMarks()->first()->name(), QStringLiteral("旧")) << "the recorder keeps what is stored";
    // Adding and deleting answer the same way, and the recorder keeps the one stored mark.
    auto another = std::make_shared<TrackPointData>();
    another->setCoordinate(kLatitude + 0.001, kLongitude);
    EXPECT_FALSE(recorder().addRecordedPlaceMark(another));
    EXPECT_FALSE(recorder().deletePlaceMark(recorder().allPlaceMarks()->first()));
    EXPECT_EQ(recorder().allPlaceMarks()->size(), 1);

    ASSERT_TRUE(QDir(marksFile).removeRecursively());
    EXPECT_TRUE(recorder().updatePlaceMark(renamed));
    // Reads the file itself, since the recorder's own list would not prove that the update was
    // written. An unreadable file becomes an empty list, which the size check then reports.
    const TrackPointDataList stored = trackfiles::readPlaceMarks(marksFile).value_or(TrackPointDataList());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first()->name(), QStringLiteral("新"));
}

// A full disk pauses the recording with a message instead of dropping fixes unseen.
TEST_F(RecordingTest, AFullDiskPausesTheRecordingWithAMessage)
{
    // This Linux device can be opened like a file but answers writes with an error for lack of
    // space. Systems without it cannot run the test.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    QFile::remove(TrackRecordingManager::trackPointsFilePath());
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), TrackRecordingManager::trackPointsFilePath()));
    recorder().startRecordWithSportType(-1, 8, {});
    settle();
    // The start turned the link into a draft; point the fresh file at the full device again.
    {
        QFile::remove(TrackRecordingManager::trackPointsFilePath());
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), TrackRecordingManager::trackPointsFilePath()));
        // Makes the recorder open the path again. It could otherwise go on writing to the file it
        // opened at the start, which stays usable on such systems even after its name is removed.
        recorder().prepareForWriteData();
    }
    feed(fix(0, 0));
    settle();
    // This is the manual kind of pause, not the automatic one, so later fixes do not wake the
    // recording and run into the same error again.
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Paused);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("存储空间不足")));
    EXPECT_DOUBLE_EQ(recorder().totalDistance(), 0);
}

// Checks when written points are forced to disk and how they are read back, by index as well as by
// time. The 13 fixes are stamped 10, 20 and so on up to 130 s after the start.
TEST_F(RecordingTest, PointsFileIsSyncedEverySixthWriteAndReadBackByRangeAndTime)
{
    start();
    for (int i = 0; i < 13; ++i)
        feed(fix(i * 10 + 10, i));
    // The first write does not trigger a sync; six more lead to the 7th and another six to the
    // 13th.
    EXPECT_EQ(recorder().syncedWrites(), 2); // after the 7th and the 13th

    // Cuts the returned bytes into whole records and gives their times as seconds after the start,
    // so the expected values below can be read directly against the fixes.
    auto times = [this](const QDateTime &from, const QDateTime &to) {
        QList<double> found;
        const QByteArray data = recorder().recordedPointsDataFromDate(from, to);
        for (qsizetype i = 0; i < data.size() / TrackPointRecord::kSize; ++i)
            found.append(TrackPointRecord::fromBytes(data.constData() + i * TrackPointRecord::kSize).time
                         - double(m_t0.toSecsSinceEpoch()));
        return found;
    };
    EXPECT_EQ(times(m_t0.addSecs(15), m_t0.addSecs(35)), (QList<double>{20, 30}));
    // Both ends of the time span are included: points at exactly 20 and 30 s are found. The two
    // spans after this lie past the last point at 130 s and before the first at 10 s, and give
    // nothing.
    EXPECT_EQ(times(m_t0.addSecs(20), m_t0.addSecs(30)), (QList<double>{20, 30}));
    EXPECT_TRUE(times(m_t0.addSecs(141), m_t0.addSecs(150)).isEmpty());
    EXPECT_TRUE(times(m_t0.addSecs(0), m_t0.addSecs(5)).isEmpty());

    // The largest possible number stands for "to the end" and must not overflow when the range is
    // worked out. Of 13 points, the ones at index 11 and 12 are left.
    const auto tail = recorder().recordedLocationsInRange(11, std::numeric_limits<qint64>::max());
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->size(), 2);
    // Index 13 is one past the last point, so there is nothing to return.
    EXPECT_FALSE(recorder().recordedPointsDataInRange(13, 1));

    // A burst crossing three sync points is forced to disk once, all of it.
    std::vector<TrackPointRecord> burst(18);
    for (size_t i = 0; i < burst.size(); ++i) {
        burst[i].latitude = 30.1 + 1e-4 * double(i);
        burst[i].longitude = 120.1;
        // These times lie in 2001, long before the earlier points. A segment is added as it
        // stands, and all 18 records count in spite of that.
        burst[i].time = 1e9 + double(i);
    }
    EXPECT_TRUE(recorder().addSegment(burst.data(), qint32(burst.size())));
    EXPECT_EQ(recorder().syncedWrites(), 3);
    EXPECT_EQ(recorder().recordedPointsCount(), 31u);
}

// A kill in the middle of a write leaves part of a record; the next records must still
// start on a record boundary.
TEST_F(RecordingTest, APartialRecordLeftByAKillIsCutBeforeAppending)
{
    start();
    feed(fix(0, 0));
    settle();
    // The recorder is dropped before the file is touched, so the stray bytes arrive the way a kill
    // would leave them, with no recorder around to notice.
    platform::Shared<TrackRecordingManager>::reset();
    {
        QFile file(TrackRecordingManager::trackPointsFilePath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Twenty bytes are less than a record. Left in place, they would shift the next record,
        // and every later read at a multiple of the record size would mix two records.
        file.write(QByteArray(20, '\x7f'));
    }
    recorder().resumeUnfinishedRecording();
    feed(fix(5, 1));
    settle();
    // Exactly two records: the stray bytes are gone and the new point follows the first directly.
    // The latitude check below then shows that it reads back correctly, to about a tenth of a
    // millimetre.
    EXPECT_EQ(QFileInfo(TrackRecordingManager::trackPointsFilePath()).size(), 2 * TrackPointRecord::kSize);
    const auto points = recorder().recordedLocationsInRange(0, 2);
    ASSERT_TRUE(points);
    EXPECT_NEAR(points->at(1).coordinate().latitude, kLatitude + kDegreesPer10m, 1e-9);
}

// A draft takes its name from the date of the points file. Points and marks share that name, so a
// name counts as taken when either kind of file has it.
TEST_F(RecordingTest, DraftsAreStampedWithTheFileDateAndNumberedWhenTaken)
{
    const QDir folder(TrackRecordingManager::recordingsFolder());
    auto touch = [](const QString &path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(TrackPointRecord::kSize, '\0'));
    };
    touch(TrackRecordingManager::trackPointsFilePath());
    const QFileInfo made(TrackRecordingManager::trackPointsFilePath());
    // Some file systems keep no creation time, and the time of the last change is used there. The
    // test must choose the same way as the recorder, or it would plant its files under another
    // stamp.
    const QDateTime created = made.birthTime().isValid() ? made.birthTime() : made.lastModified();
    const QString stamp = created.toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    // Both names with the plain stamp and "(1)" are taken, one by a marks file only.
    touch(folder.filePath(stamp + QStringLiteral(".points")));
    touch(folder.filePath(stamp + QStringLiteral("(1).marks")));
    EXPECT_TRUE(recorder().renameRecordingFilesToDraft());
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(stamp + QStringLiteral("(2).points"))));
    EXPECT_FALSE(QFileInfo::exists(TrackRecordingManager::trackPointsFilePath()));

    // A marks file without its points file is removed, not kept as a draft.
    touch(TrackRecordingManager::placeMarkFilePath());
    EXPECT_TRUE(recorder().renameRecordingFilesToDraft());
    EXPECT_FALSE(QFileInfo::exists(TrackRecordingManager::placeMarkFilePath()));
    // The one marks file left is the "(1)" planted above. The recording's own was deleted, not
    // moved here under a new name.
    EXPECT_EQ(folder.entryList({QStringLiteral("*.marks")}).size(), 1);
}

// When no draft name is free the recording's files stay where they are, whole, and a new
// recording does not start on top of them.
TEST_F(RecordingTest, ARecordingThatCannotBecomeADraftKeepsItsFiles)
{
    const QDir folder(TrackRecordingManager::recordingsFolder());
    // The size tells the files apart later: the recording has three records and the planted drafts
    // have one, so an overwritten or swapped file would show.
    auto touch = [](const QString &path, int records) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(records * TrackPointRecord::kSize, '\1'));
    };
    touch(TrackRecordingManager::trackPointsFilePath(), 3);
    touch(TrackRecordingManager::placeMarkFilePath(), 1);
    const QFileInfo made(TrackRecordingManager::trackPointsFilePath());
    const QDateTime created = made.birthTime().isValid() ? made.birthTime() : made.lastModified();
    const QString stamp = created.toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    touch(folder.filePath(stamp + QStringLiteral(".points")), 1);
    // Together with the plain stamp this takes 200 names, up to "(199)", and the recorder is
    // expected to give up after them.
    for (int n = 1; n <= 199; ++n)
        touch(folder.filePath(QStringLiteral("%1(%2).points").arg(stamp).arg(n)), 1);
    // Listed after the files are planted, so that the same listing after the failed attempt shows
    // whether anything was added, removed or renamed.
    const QStringList drafts = folder.entryList({QStringLiteral("*.points"), QStringLiteral("*.marks")}, QDir::Files);

    EXPECT_FALSE(recorder().renameRecordingFilesToDraft());
    EXPECT_EQ(QFileInfo(TrackRecordingManager::trackPointsFilePath()).size(), 3 * TrackPointRecord::kSize);
    EXPECT_TRUE(QFileInfo::exists(TrackRecordingManager::placeMarkFilePath())) << "the marks stay with their points";
    EXPECT_EQ(folder.entryList({QStringLiteral("*.points"), QStringLiteral("*.marks")}, QDir::Files), drafts);

    // The start has to clear away the old files first and stops when it cannot. It returns false,
    // does not run its callback and tells the user, and the three old records are untouched.
    EXPECT_FALSE(recorder().startRecordWithSportType(-1, 8, [] { ADD_FAILURE() << "nothing starts"; }));
    settle();
    EXPECT_TRUE(messages.contains(QStringLiteral("无法开始记录")));
    EXPECT_EQ(QFileInfo(TrackRecordingManager::trackPointsFilePath()).size(), 3 * TrackPointRecord::kSize);
}

// The stored name, without its ending, leads to the old points file. Creating a recorder moves
// that file to the current path and removes the name, so a later creation finds nothing more to
// move.
TEST_F(RecordingTest, LegacyRecordingFilesAreMovedOnceAtCreation)
{
    const QDir folder(TrackRecordingManager::recordingsFolder());
    QFile old(folder.filePath(QStringLiteral("old.points")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(TrackPointRecord::kSize, '\0'));
    old.close();
    standard().setObject(QStringLiteral("old"), QStringLiteral("recordingFileName"));
    // The bare call is enough, since the first access builds the recorder and the move is part of
    // that. The file and the stored name have to exist before it.
    recorder();
    EXPECT_TRUE(QFileInfo::exists(TrackRecordingManager::trackPointsFilePath()));
    EXPECT_FALSE(standard().objectForKey(QStringLiteral("recordingFileName")).isValid());
}

// Continuing a stored track extends that track: one row, its server link kept, and the
// recording flag gone once the recording ends.
TEST_F(RecordingTest, ContinuingAStoredTrackExtendsItWithoutADuplicateOrStaleFlag)
{
    auto store = TrackDataManager::manager();
    TrackPointRecord a{kLatitude, kLongitude, 100, 1, 5, double(m_t0.addSecs(-600).toSecsSinceEpoch())};
    TrackPointRecord b{kLatitude + 10 * kDegreesPer10m, kLongitude, 100, 1, 5, double(m_t0.addSecs(-500).toSecsSinceEpoch())};
    TrackPointRecord both[] = {a, b};
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(QStringLiteral("stored"));
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    info->setTrackId(4242);
    info->setTrackType(8);
    KorvaTrackDataPtr stored = KorvaTrackData::create({TrackSegment(both, 2)}, TrackPointDataList(), info);
    // Fills the track's information from its points before saving, so the stored row starts out
    // with figures that match its data.
    stored->updateTrackInfoWithDataStatistics();
    ASSERT_TRUE(store->saveTrackData(stored));
    // Sets the flag in the stored row, so that the last check can see it being cleared by the end
    // of the recording and not merely find it never set.
    info->setIsRecording(true);
    EXPECT_TRUE(store->saveTrackRecord(info));

    bool done = false;
    recorder().startRecordWithTrack(info, [&] { done = true; });
    settle();
    ASSERT_TRUE(done);
    EXPECT_EQ(recorder().recordedPointsCount(), 2u);
    EXPECT_EQ(recorder().startTime(), info->startTime());
    feed(fix(0, 20));
    feed(fix(1, 30));

    KorvaTrackDataPtr saved;
    recorder().stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveTrackOnly,
                                                       [&](const KorvaTrackDataPtr &d) { saved = d; });
    settle();
    ASSERT_TRUE(saved);
    EXPECT_EQ(store->numberOfLocalTracks(), 1);
    const KorvaTrackInfoPtr row = store->trackFromURIRepresentation(info->storeID());
    ASSERT_TRUE(row);
    // Two stored points and two recorded ones in the same row. With the unchanged row count and
    // server number, this shows that the track was extended and not replaced by a copy.
    EXPECT_EQ(row->pointNum(), 4u);
    EXPECT_EQ(row->trackId(), 4242);
    EXPECT_FALSE(row->isRecording());
}

// A stored track of several segments (as tracks read from other programs have) is continued
// whole: the saved row keeps every segment, and what was recorded goes on the last one, also
// when the recording was resumed by a later launch.
TEST_F(RecordingTest, ContinuingATrackOfSeveralSegmentsKeepsEveryOne)
{
    // Both rounds share one store, which is why the tracks have different names and why two rows
    // are expected after the loop.
    for (const bool restarted : {false, true}) {
        auto store = TrackDataManager::manager();
        // Negative distances lie south of the start and the times before it, so the stored points
        // lead up to the recorded ones in place and time.
        auto record = [this](int metres10, int secondsBefore) {
            return TrackPointRecord{kLatitude + metres10 * kDegreesPer10m, kLongitude, 100, 1, 5,
                                    double(m_t0.addSecs(-secondsBefore).toSecsSinceEpoch())};
        };
        TrackPointRecord first[] = {record(-40, 900), record(-30, 800)};
        TrackPointRecord second[] = {record(-20, 700), record(-15, 650), record(-10, 600)};
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(restarted ? QStringLiteral("restarted") : QStringLiteral("continued"));
        info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        info->setTrackType(8);
        KorvaTrackDataPtr stored = KorvaTrackData::create({TrackSegment(first, 2), TrackSegment(second, 3)}, TrackPointDataList(), info);
        stored->updateTrackInfoWithDataStatistics();
        ASSERT_TRUE(store->saveTrackData(stored));

        bool done = false;
        ASSERT_TRUE(recorder().startRecordWithTrack(info, [&] { done = true; }));
        settle();
        ASSERT_TRUE(done);
        EXPECT_EQ(recorder().recordedPointsCount(), 5u);
        feed(fix(0, 0));
        feed(fix(1, 10));
        if (restarted) {
            settle();
            // The border between the segments has to outlive the recorder that loaded the track. A
            // resumed recording that had lost it could no longer save two segments.
            platform::Shared<TrackRecordingManager>::reset();
            ASSERT_TRUE(recorder().hasUnfinishedRecordingTask());
            recorder().resumeUnfinishedRecording();
            settle();
        }
        KorvaTrackDataPtr saved;
        recorder().stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveTrackOnly,
                                                           [&](const KorvaTrackDataPtr &d) { saved = d; });
        settle();
        ASSERT_TRUE(saved) << restarted;
        // Empties the cache so that the track is read from its files. The copy in memory could
        // have the right segments even if the files did not.
        TrackDataCache::shared().removeAll();
        const KorvaTrackDataPtr row = store->trackDataForTrack(store->trackFromURIRepresentation(info->storeID()));
        ASSERT_TRUE(row) << restarted;
        ASSERT_EQ(row->trackSegments().size(), 2) << restarted;
        EXPECT_EQ(row->trackSegments().at(0).pointCount(), 2u) << restarted;
        EXPECT_EQ(row->trackSegments().at(1).pointCount(), 5u) << restarted << ": the new points go on the last";
    }
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalTracks(), 2) << "each continued track is still one row";
}

// A stored track whose points or marks file cannot be read is never continued in place: the
// user is told, the recording is saved as a track of its own, and the stored row and its
// files stay as they were, for the next backup to find them whole.
TEST_F(RecordingTest, ATrackThatCannotBeReadWholeIsNotContinuedInPlace)
{
    enum class Damaged { Points, Marks };
    // Either file alone must be enough to prevent continuing in place, so each is damaged in turn
    // while the other stays intact.
    for (const Damaged damaged : {Damaged::Points, Damaged::Marks}) {
        const char *why = damaged == Damaged::Points ? "points file" : "marks file";
        // Without this, the message from the first round would satisfy the check in the second.
        messages.clear();
        auto store = TrackDataManager::manager();
        TrackPointRecord a{kLatitude, kLongitude, 100, 1, 5, double(m_t0.addSecs(-600).toSecsSinceEpoch())};
        TrackPointRecord b{kLatitude + 10 * kDegreesPer10m, kLongitude, 100, 1, 5, double(m_t0.addSecs(-500).toSecsSinceEpoch())};
        TrackPointRecord both[] = {a, b};
        auto mark = std::make_shared<TrackPointData>();
        mark->setPointType(TrackPointData::kMarkPointType);
        mark->setName(QStringLiteral("spring"));
        mark->setCoordinate(kLatitude, kLongitude);
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setTrackName(QString::fromLatin1(why));
        info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        info->setTrackId(4300 + int(damaged));
        info->setTrackType(8);
        KorvaTrackDataPtr stored = KorvaTrackData::create({TrackSegment(both, 2)}, TrackPointDataList{mark}, info);
        stored->updateTrackInfoWithDataStatistics();
        ASSERT_TRUE(store->saveTrackData(stored)) << why;
        const QString name = store->fileNameForTrackOfStoreID(info->storeID());
        const QString damagedPath = damaged == Damaged::Points ? TrackDataManager::pointsCachePathForTrackFileName(name)
                                                               : TrackDataManager::placeMarksCachePathForTrackFileName(name);
        {
            QFile file(damagedPath);
            // Opening for writing empties the file first, so nothing of the valid content is left
            // behind the text.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << why;
            file.write("not a track file of this program");
        }
        const QString otherPath = damaged == Damaged::Points ? TrackDataManager::placeMarksCachePathForTrackFileName(name)
                                                             : TrackDataManager::pointsCachePathForTrackFileName(name);
        QFile other(otherPath);
        ASSERT_TRUE(other.open(QIODevice::ReadOnly)) << why;
        // The undamaged file is remembered byte for byte, because saving the new recording must
        // not rewrite it either.
        const QByteArray otherBefore = other.readAll();
        other.close();
        // The track was saved a moment ago and may still be in memory, where the damage would not
        // be noticed.
        TrackDataCache::shared().removeAll();
        const qint64 tracksBefore = store->numberOfLocalTracks();

        bool done = false;
        // The damage does not prevent the recording: the start succeeds and its callback runs.
        // What changes is that no old points are loaded and that the result becomes a new track.
        ASSERT_TRUE(recorder().startRecordWithTrack(info, [&] { done = true; })) << why;
        settle();
        ASSERT_TRUE(done) << why;
        EXPECT_TRUE(messages.contains(QStringLiteral("原轨迹无法完整读取，本次记录将另存为新轨迹"))) << why;
        EXPECT_EQ(recorder().recordedPointsCount(), 0u) << why << ": nothing of the unread track";
        feed(fix(0, 20));
        feed(fix(6, 30));
        KorvaTrackDataPtr saved;
        recorder().stopCurrentTrackRecordingTaskBySaveType(TrackRecordingManager::SaveTrackOnly,
                                                           [&](const KorvaTrackDataPtr &d) { saved = d; });
        settle();
        ASSERT_TRUE(saved) << why;
        EXPECT_NE(saved->trackInfo()->storeID(), info->storeID()) << why;
        EXPECT_EQ(saved->trackInfo()->trackId(), 0) << why << ": not linked to the server's copy";
        // Counted from the number before the recording, because in the second round the store
        // already holds the tracks of the first.
        EXPECT_EQ(store->numberOfLocalTracks(), tracksBefore + 1) << why;

        QFile damagedFile(damagedPath);
        ASSERT_TRUE(damagedFile.open(QIODevice::ReadOnly)) << why;
        EXPECT_EQ(damagedFile.readAll(), QByteArray("not a track file of this program")) << why << ": left for repair";
        ASSERT_TRUE(other.open(QIODevice::ReadOnly)) << why;
        EXPECT_EQ(other.readAll(), otherBefore) << why;
        // The row as stored, not the cached summary the recording was started with.
        const platform::ManagedObjectPtr record =
            store->context()->existingObjectWithID(platform::ObjectId::fromUriRepresentation(info->storeID()));
        ASSERT_TRUE(record) << why;
        const KorvaTrackInfoPtr row = DBTrackInfo(record).trackInfo();
        // The pointers must differ. If the store gave back the object the test already holds, the
        // checks of the number and the name would compare it with itself and say nothing about the
        // stored row.
        ASSERT_NE(row, info) << why;
        EXPECT_EQ(row->trackId(), 4300 + int(damaged)) << why;
        EXPECT_EQ(row->trackName(), QString::fromLatin1(why));
        EXPECT_FALSE(store->wholeTrackDataForTrack(store->trackFromURIRepresentation(info->storeID()))) << why;
    }
}

// Giving up a continued recording without saving must still reach the stored row, or the track
// would go on being marked as recording. The flag is set by hand after the start, so there is
// something to clear.
TEST_F(RecordingTest, DiscardingAContinuedTrackClearsItsRecordingFlag)
{
    auto store = TrackDataManager::manager();
    TrackPointRecord a{kLatitude, kLongitude, 100, 1, 5, double(m_t0.addSecs(-600).toSecsSinceEpoch())};
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
    KorvaTrackDataPtr stored = KorvaTrackData::create({TrackSegment(&a, 1)}, TrackPointDataList(), info);
    ASSERT_TRUE(store->saveTrackData(stored));
    recorder().startRecordWithTrack(info, {});
    settle();
    info->setIsRecording(true);
    EXPECT_TRUE(store->saveTrackRecord(info));
    recorder().resetRecordingProcess();
    EXPECT_FALSE(store->trackFromURIRepresentation(info->storeID())->isRecording());
}

namespace {
// What another process (the widget, or the next launch) reads from a store's file.
QVariantMap fileView(const platform::UserDefaults &store, bool shared)
{
    // A second object on the same path sees what has reached the file, but not values the live
    // store still holds in memory.
    return platform::UserDefaults(store.filePath(), shared).dictionaryRepresentation();
}

// Reads the points file without asking the recorder, so the result shows what was written and not
// what the recorder remembers.
QList<TrackPointRecord> recordsOnDisk()
{
    QFile file(TrackRecordingManager::trackPointsFilePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    QList<TrackPointRecord> records;
    // The bound stops before an incomplete record at the end, which would otherwise be read past
    // the data.
    for (qsizetype i = 0; i + TrackPointRecord::kSize <= data.size(); i += TrackPointRecord::kSize)
        records.append(TrackPointRecord::fromBytes(data.constData() + i));
    return records;
}
} // namespace

// The points file has each fix as soon as it is written; both stores' files have its figures and
// last point within a second of its acceptance, with nobody calling synchronize().
TEST_F(RecordingTest, AcceptedFixesReachThePointsFileAndBothStoreFilesWithinASecond)
{
    using namespace todaydata;
    start();
    feed(fix(0, 0, 100));
    feed(fix(1, 10, 130));
    const platform::Location last = fix(1, 10, 130);

    // Checked before the clock moves: the point itself may not wait, while the figures in the two
    // stores have up to a second.
    const QList<TrackPointRecord> records = recordsOnDisk();
    ASSERT_FALSE(records.isEmpty());
    EXPECT_DOUBLE_EQ(records.last().latitude, last.coordinate().latitude);
    EXPECT_DOUBLE_EQ(records.last().altitude, 130);

    // Moves the clock without posting a heartbeat, so the stores have to be written because time
    // has passed and not because the recorder was ticked.
    platform::Clock::advance(1.0);
    const double distance = recorder().totalDistance();
    // The fixes are 100 m apart. Without this check, a distance of 0 in the recorder and in both
    // files would pass as agreement.
    EXPECT_GT(distance, 90);
    const QVariantMap app = fileView(standard(), false);
    const QVariantMap widget = fileView(suite(), true);
    for (const QVariantMap &store : {app, widget}) {
        EXPECT_DOUBLE_EQ(store.value(kTotalDistance).toDouble(), distance);
        EXPECT_DOUBLE_EQ(store.value(kMaxElevation).toDouble(), 130);
        EXPECT_DOUBLE_EQ(store.value(kMinElevation).toDouble(), 100);
    }
    EXPECT_DOUBLE_EQ(app.value(QStringLiteral("currentDayMoveDistance")).toDouble(), distance);
    EXPECT_DOUBLE_EQ(widget.value(kLastPoint).toMap().value(kPointLatitude).toDouble(), last.coordinate().latitude);
    EXPECT_DOUBLE_EQ(widget.value(kLastPoint).toMap().value(kPointAltitude).toDouble(), 130);
}

// Fixes that arrive faster than the writer takes them are still written and counted in the
// order they were accepted.
TEST_F(RecordingTest, ABurstOfFixesIsWrittenInTheOrderAccepted)
{
    start();
    // The expected counts below build on this number, so they hold whatever the start itself has
    // written.
    const quint64 before = recorder().recordedPointsCount();
    for (int i = 0; i < 40; ++i)
        platform::NotificationCenter::defaultCenter().post(LocationDidUpdateNote{fix(i, i)}, &KRLocationService::sharedService());
    settle();
    const QList<TrackPointRecord> records = recordsOnDisk();
    ASSERT_EQ(quint64(records.size()), before + 40);
    // The fixes are stamped a second apart, so strictly rising times prove the order. A fix
    // written twice would show up here as well, as two equal times.
    for (qsizetype i = qsizetype(before) + 1; i < records.size(); ++i)
        EXPECT_LT(records[i - 1].time, records[i].time) << i;
    // Forty points have 39 gaps of 10 m. Two fixes counted in the wrong order would add extra way
    // and push the sum beyond the 3 m allowed.
    EXPECT_NEAR(recorder().totalDistance(), 390, 3.0);
}
