/*
 * Runs MainMapRecordingLogic against the application's recorder, location service, step engine and
 * defaults. The fixture builds the step counter, then the logic, and attaches a StatusForwarder;
 * from there a start, pause or stop made through the logic comes back as a status change, which
 * the forwarder passes to statusChanged and keeps for the checks. A start is followed by settle
 * before its result is read. Cases that need a clean history build a second logic, which is not
 * attached and hears only what the case tells it.
 */
#include "Tracks/Services/Recording/RecordingFixture.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Map/Logic/MainMap/MainMapRecordingLogic.h"
#include "Navigation/Services/Speech/TextSpeaker.h"
#include "Map/Logic/MainMap/MainMapStepCounter.h"
#include "Sport/Services/QXStepEngine.h"
#include "Tracks/Services/Model/TrackPointRecord.h"

#include <QtEndian>

#include <cstring>
#include <optional>

namespace {

using State = MainMapRecordingLogic::State;

// Hands the recorder's status to the logic, as the screen does.
struct StatusForwarder : TrackRecordingManagerDelegate
{
    // Not owned, and used without a null check: it must be set before the forwarder is attached,
    // and the forwarder must be detached before the logic goes.
    MainMapRecordingLogic *logic = nullptr;
    QList<MainMapRecordingLogic::StatusChange> changes;
    void statusDidChange(TrackRecordingManager *, quint64 status) override { changes.append(logic->statusChanged(status)); }
};

double latitudeOfRecord(const QByteArray &batch, qsizetype index)
{
    // A record begins with its latitude as a little-endian double. The bytes are copied out
    // because a record inside the batch need not be aligned for a double. The index is not checked
    // against the batch, so the caller compares the sizes first.
    double latitude = 0;
    std::memcpy(&latitude, batch.constData() + index * TrackPointRecord::kSize, sizeof latitude);
    return qFromLittleEndian(latitude);
}

} // namespace

// The main map's recording rules over the application's recorder, location service, step
// engine and defaults, without a window.
class MainMapRecordingLogicTest : public RecordingTest
{
protected:
    void SetUp() override
    {
        RecordingTest::SetUp();
        // The step counter comes first because the logic works on it by reference. Attaching comes
        // last, when the forwarder already points to the logic.
        steps.emplace(QXStepEngine::shareStepEngine());
        logic.emplace(recorder(), KRLocationService::sharedService(), *steps, standard(),
                      SettingManager::defaultManager(), TextSpeaker::sharedInstance());
        forwarder.logic = &*logic;
        logic->attach(&forwarder);
    }

    void TearDown() override
    {
        // Undone in reverse: detach while the logic still lives, drop an unfinished recording so
        // that it does not reach the next test, then free the logic before the step counter it
        // uses. The logic may already be gone, as one case resets it itself.
        if (logic)
            logic->detach(&forwarder);
        if (recorder().hasUnfinishedRecordingTask())
            recorder().resetRecordingProcess();
        logic.reset();
        steps.reset();
        RecordingTest::TearDown();
    }

    // Over the application's shared instances, as the screen makes it.
    MainMapRecordingLogic makeLogic()
    {
        return MainMapRecordingLogic(recorder(), KRLocationService::sharedService(), *steps, standard(),
                                     SettingManager::defaultManager(), TextSpeaker::sharedInstance());
    }

    void startThroughLogic(qint64 sportType, qint8 trackType)
    {
        logic->start(sportType, trackType);
        settle();
        ASSERT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    }

    // count fixes 10 m apart, a second apart.
    void walk(int count)
    {
        // m_second is kept between calls, so a further walk carries on in time and place where the
        // last one ended.
        for (int i = 0; i < count; ++i, ++m_second) {
            tick();
            feed(fix(m_second, m_second));
        }
    }

    std::optional<MainMapStepCounter> steps;
    std::optional<MainMapRecordingLogic> logic;
    StatusForwarder forwarder;
    int m_second = 0;
};

TEST_F(MainMapRecordingLogicTest, RecorderStatusValuesAndMenuTypesMapToNamedValues)
{
    const struct { quint64 stored; State state; } statuses[] = {
        {0, State::Idle}, {1, State::Paused}, {2, State::Recording}, {3, State::AutoPaused}};
    for (const auto &row : statuses) {
        EXPECT_EQ(MainMapRecordingLogic::stateOf(row.stored), row.state) << row.stored;
        EXPECT_EQ(MainMapRecordingLogic::recorderStatusOf(row.state), row.stored) << row.stored;
    }
    // A status outside the known four falls back to Idle, while an unknown menu type below gives
    // no choice at all.
    EXPECT_EQ(MainMapRecordingLogic::stateOf(7), State::Idle);

    EXPECT_EQ(MainMapRecordingLogic::choiceKindOf(0), MainMapRecordingLogic::ChoiceKind::Track);
    EXPECT_EQ(MainMapRecordingLogic::choiceKindOf(1), MainMapRecordingLogic::ChoiceKind::Sport);
    EXPECT_FALSE(MainMapRecordingLogic::choiceKindOf(2));
}

// The answer depends on the state shown before and the new one. Leaving Idle for one of the other
// three states is a first show; going from AutoPaused to Recording is a resume to announce. So 2,
// 3, 2 announces and 2, 1, 2 does not, and in 2, 0, 2 the stop in between makes the last 2 a first
// show again.
TEST_F(MainMapRecordingLogicTest, StatusChangesSayWhenToDrawAfreshAndWhenToAnnounceTheResume)
{
    const struct {
        const char *name;
        QList<quint64> statuses;
        bool firstShow;
        bool resumedFromAutoPause;
    } cases[] = {
        {"recording after idle", {2}, true, false},
        {"paused after idle (a resumed draft)", {1}, true, false},
        {"auto-paused after idle", {3}, true, false},
        {"resumed after an automatic pause", {2, 3, 2}, false, true},
        {"resumed after the user's pause", {2, 1, 2}, false, false},
        {"auto-paused while recording", {2, 3}, false, false},
        {"a new recording after a stop", {2, 0, 2}, true, false},
        {"idle", {2, 0}, false, false},
    };
    for (const auto &c : cases) {
        MainMapRecordingLogic fresh = makeLogic();
        MainMapRecordingLogic::StatusChange last;
        for (quint64 status : c.statuses)
            last = fresh.statusChanged(status);
        EXPECT_EQ(last.state, MainMapRecordingLogic::stateOf(c.statuses.last())) << c.name;
        EXPECT_EQ(fresh.lastShownState(), last.state) << c.name;
        EXPECT_EQ(last.firstShow, c.firstShow) << c.name;
        EXPECT_EQ(last.resumedFromAutoPause, c.resumedFromAutoPause) << c.name;
    }
}

// The flag is what the sport screens read from the defaults; the save type follows it.
TEST_F(MainMapRecordingLogicTest, TheOnlyTrackFlagFollowsTheRecordingAndPicksWhatTheStopSaves)
{
    const struct {
        const char *name;
        qint64 sportType;
        qint8 trackType;
        bool onlyTrack;
        int sportsSaved;
    } cases[] = {
        {"a track-only recording", MainMapRecordingLogic::kNoSport, 8, true, 0},
        {"a sport recording", 1, 0, false, 1},
    };
    for (const auto &c : cases) {
        const int sportsBefore = TrackDataManager::manager()->numberOfLocalSports();
        const int tracksBefore = TrackDataManager::manager()->numberOfLocalTracks();
        // The opposite value was left by an earlier recording.
        logic->setOnlyTrackRecord(!c.onlyTrack);
        startThroughLogic(c.sportType, c.trackType);
        ASSERT_FALSE(forwarder.changes.isEmpty()) << c.name;
        EXPECT_TRUE(forwarder.changes.last().firstShow) << c.name;
        EXPECT_EQ(logic->isOnlyTrackRecord(), c.onlyTrack) << c.name;
        EXPECT_EQ(standard().boolForKey(kIsOnlyTrackRecordDefault), c.onlyTrack) << c.name;
        walk(10);

        bool finished = false;
        // The flag has to survive until this function has run and is cleared once the stop has
        // settled, as the checks below show. Cleared earlier, it would make a sport screen take a
        // track-only recording for a sport.
        ASSERT_TRUE(logic->stop([&] {
            // The sport screens still read the flag while the screen closes the recording.
            EXPECT_EQ(standard().boolForKey(kIsOnlyTrackRecordDefault), c.onlyTrack);
            finished = true;
        })) << c.name;
        settle();
        EXPECT_TRUE(finished) << c.name;
        EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle) << c.name;
        // Differences are compared because both rows save into the same store. A sport recording
        // adds a sport and a track, a track-only one just the track.
        EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports() - sportsBefore, c.sportsSaved) << c.name;
        EXPECT_EQ(TrackDataManager::manager()->numberOfLocalTracks() - tracksBefore, 1) << c.name;
        EXPECT_FALSE(logic->isOnlyTrackRecord()) << c.name;
        EXPECT_FALSE(standard().boolForKey(kIsOnlyTrackRecordDefault)) << c.name;
    }
}

// The day's steps are closed before the recording starts; only a walking kind of sport counts
// steps, once the recorder has started.
TEST_F(MainMapRecordingLogicTest, AStartClosesTheDaysStepsAndCountsStepsOnlyForAWalkingSport)
{
    struct FakeSteps : RecordingStepCounter
    {
        QStringList calls;
        void stopSportRecording() override { calls.append(QStringLiteral("stop")); }
        void closeStepRunsUntil(const QDateTime &date) override
        {
            calls.append(date == platform::Clock::now() ? QStringLiteral("close now") : QStringLiteral("close other"));
        }
        // The returned function keeps a pointer to the fake, so the fake has to outlive the
        // recording that may call it. Each row therefore resets the recorder before the fake goes
        // out of scope.
        std::function<void(qint64)> sportStarter() override
        {
            return [this](qint64 sportType) { calls.append(QStringLiteral("count %1").arg(sportType)); };
        }
    };
    const struct {
        const char *name;
        qint64 sportType;
        qint8 trackType;
        QStringList calls;
    } cases[] = {
        {"walking", 1, 0, {QStringLiteral("stop"), QStringLiteral("close now"), QStringLiteral("count 1")}},
        {"a sport without steps", 2, 0, {QStringLiteral("stop"), QStringLiteral("close now")}},
        {"a track alone", MainMapRecordingLogic::kNoSport, 8, {QStringLiteral("stop"), QStringLiteral("close now")}},
    };
    for (const auto &c : cases) {
        FakeSteps fake;
        MainMapRecordingLogic withFake(recorder(), KRLocationService::sharedService(), fake, standard(),
                                       SettingManager::defaultManager(), TextSpeaker::sharedInstance());
        withFake.start(c.sportType, c.trackType); // the fixture's clock stands still
        settle();
        EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording) << c.name;
        EXPECT_EQ(fake.calls, c.calls) << c.name;
        recorder().resetRecordingProcess();
        settle();
    }
}

TEST_F(MainMapRecordingLogicTest, StopAsksNothingWhileIdleAndAnAnswerAfterTheScreenWentIsDropped)
{
    EXPECT_FALSE(logic->stop([] { ADD_FAILURE() << "nothing was recording"; }));
    EXPECT_TRUE(alerts.isEmpty());

    std::function<void(int)> pendingAnswer;
    // Keeps the first question open instead of answering it, so that the screen can go away in
    // between. Later questions are answered 0 at once, because pendingAnswer stays set even after
    // it has been called.
    TrackRecordingManager::links().showAlert = [&](const QString &, const QString &message, const QString &, const QString &,
                                                   std::function<void(int)> answer) {
        alerts.append(message);
        if (!pendingAnswer)
            pendingAnswer = std::move(answer);
        else if (answer)
            answer(0);
    };
    logic->setOnlyTrackRecord(true);
    startThroughLogic(MainMapRecordingLogic::kNoSport, 8);
    walk(10);
    bool finished = false;
    ASSERT_TRUE(logic->stop([&] { finished = true; }));
    ASSERT_TRUE(pendingAnswer);
    // Detached first, since the recorder would otherwise report the end of the recording through a
    // forwarder whose logic is gone.
    logic->detach(&forwarder);
    logic.reset();
    // The answer arrives after the logic that asked has been destroyed. The recorder still
    // finishes and turns idle, but the function given to stop is not run.
    pendingAnswer(1);
    settle();
    EXPECT_FALSE(finished);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle) << "the recorder still saves";
}

// The status picks the direction: Recording pauses, Paused and AutoPaused resume, Idle gives
// NothingToToggle. The argument tells whether a resume must first find the location available:
// with the services off, true is refused and leaves the pause in place, while false resumes.
TEST_F(MainMapRecordingLogicTest, PauseTogglesByTheRecordersStatusAndResumingNeedsTheLocation)
{
    EXPECT_EQ(logic->togglePause(true), MainMapRecordingLogic::ToggleResult::NothingToToggle);
    startThroughLogic(MainMapRecordingLogic::kNoSport, 8);

    EXPECT_EQ(logic->togglePause(true), MainMapRecordingLogic::ToggleResult::Paused);
    EXPECT_EQ(logic->state(), State::Paused);
    // A pause by the user also switches automatic pausing off, and the resume below lifts that
    // again.
    EXPECT_TRUE(recorder().disableAutoPause());

    KRLocationService::sharedService().setStatus(KRLocationStatusServicesOff);
    EXPECT_EQ(logic->togglePause(true), MainMapRecordingLogic::ToggleResult::LocationRefused);
    EXPECT_EQ(logic->state(), State::Paused);
    // The widget's toggle does not ask.
    EXPECT_EQ(logic->togglePause(false), MainMapRecordingLogic::ToggleResult::Resumed);
    EXPECT_EQ(logic->state(), State::Recording);
    EXPECT_FALSE(recorder().disableAutoPause());

    KRLocationService::sharedService().setStatus(KRLocationStatusLocated);
    SettingManager::defaultManager().setAutoPauseSwitch(true);
    recorder().autoPause();
    ASSERT_EQ(logic->state(), State::AutoPaused);
    EXPECT_TRUE(logic->redrawsOnForeground());
    EXPECT_EQ(logic->togglePause(true), MainMapRecordingLogic::ToggleResult::Resumed);
    EXPECT_EQ(logic->state(), State::Recording);
    EXPECT_TRUE(logic->redrawsOnForeground());
    logic->togglePause(true);
    EXPECT_FALSE(logic->redrawsOnForeground()) << "a paused line does not grow";
}

TEST_F(MainMapRecordingLogicTest, WidgetActionsByStatus)
{
    using Action = MainMapRecordingLogic::WidgetAction;
    // The pause and resume names both lead to TogglePause, so the recorder's real status decides,
    // even if the widget shows an older one. Start is the one name here whose answer depends on
    // the status: it opens the menu when idle and does nothing during a recording.
    const struct { QString name; Action idle; Action recording; } cases[] = {
        {QStringLiteral("todayExtentionStartRecord"), Action::OpenTypeMenu, Action::None},
        {QStringLiteral("todayExtentionPauseRecord"), Action::TogglePause, Action::TogglePause},
        {QStringLiteral("todayExtentionResumeRecord"), Action::TogglePause, Action::TogglePause},
        {QStringLiteral("todayExtentionAddImageMark"), Action::AddPhotoMark, Action::AddPhotoMark},
        {QStringLiteral("somethingElse"), Action::None, Action::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(logic->widgetAction(c.name), c.idle) << c.name.toStdString();
    startThroughLogic(MainMapRecordingLogic::kNoSport, 8);
    for (const auto &c : cases)
        EXPECT_EQ(logic->widgetAction(c.name), c.recording) << c.name.toStdString();
}

TEST_F(MainMapRecordingLogicTest, TheConnectorIsDrawnOnlyBetweenARecordedPointAndAnotherPosition)
{
    using Action = MainMapRecordingLogic::ConnectorAction;
    const platform::Location recorded = fix(0, 0);
    // The last two rows both come two seconds after the recorded point, so the place alone
    // decides: step 0 is the same place and removes the connector, step 3 draws it. In the first
    // three rows something needed for the decision is missing, and the connector is left as it is.
    const struct {
        const char *name;
        bool recording;
        std::optional<platform::Location> last;
        platform::Location here;
        Action expected;
    } cases[] = {
        {"nothing shown yet", false, recorded, fix(1, 3), Action::Keep},
        {"no point recorded", true, std::nullopt, fix(1, 3), Action::Keep},
        {"a fix without a position", true, recorded, platform::Location({0, 120}, 0, 5, 5, 0, 0, QDateTime()), Action::Keep},
        {"standing on the last point", true, recorded, fix(2, 0), Action::Remove},
        {"moved on", true, recorded, fix(2, 3), Action::Draw},
    };
    for (const auto &c : cases) {
        MainMapRecordingLogic fresh = makeLogic();
        // Telling the logic is enough: the recorder itself is not started in this case, so
        // connectorAction goes by the last state shown.
        if (c.recording)
            fresh.statusChanged(TrackRecordingManager::Recording);
        EXPECT_EQ(fresh.connectorAction(c.here, c.last), c.expected) << c.name;
    }
}

TEST_F(MainMapRecordingLogicTest, LineBatchesShareAPointAndTheNewChunkStartsBeforeTheNewestPoint)
{
    startThroughLogic(MainMapRecordingLogic::kNoSport, 8);
    EXPECT_FALSE(logic->chunkStartPoint());
    walk(5);
    ASSERT_EQ(recorder().recordedPointsCount(), 5u);

    // With five points and batches of three, a batch begins at the last point of the one before:
    // points 0 to 2, 2 to 4, and then 4 alone. Each step forward is the batch size less one, which
    // is why a size of one gives no batches. Without the shared point the drawn line would have
    // gaps.
    const QList<QByteArray> batches = logic->lineBatches(3);
    ASSERT_EQ(batches.size(), 3);
    const qsizetype size = TrackPointRecord::kSize;
    EXPECT_EQ(batches[0].size(), 3 * size);
    EXPECT_EQ(batches[1].size(), 3 * size);
    EXPECT_EQ(batches[2].size(), 1 * size);
    EXPECT_DOUBLE_EQ(latitudeOfRecord(batches[1], 0), latitudeOfRecord(batches[0], 2));
    EXPECT_DOUBLE_EQ(latitudeOfRecord(batches[2], 0), latitudeOfRecord(batches[1], 2));
    EXPECT_DOUBLE_EQ(latitudeOfRecord(batches[2], 0), fix(0, 4).coordinate().latitude);
    // One batch holds them all when it is large enough.
    EXPECT_EQ(logic->lineBatches(100).size(), 1);
    // A batch of one record could never move on.
    EXPECT_TRUE(logic->lineBatches(1).isEmpty());

    // The newest point is at step 4, so the chunk starts at step 3 and overlaps the last stretch
    // of the line.
    const std::optional<platform::Location> start = logic->chunkStartPoint();
    ASSERT_TRUE(start);
    EXPECT_NEAR(start->coordinate().latitude, fix(0, 3).coordinate().latitude, 1e-9);
}

TEST_F(MainMapRecordingLogicTest, GuidesShowOnceAndTheWeakSignalWarningOncePerProcess)
{
    for (const QString &key : {kGuideToStartDefault, kGuidetapToAddPicDefault})
        standard().setBool(false, key);
    EXPECT_TRUE(logic->takeStartGuide());
    EXPECT_FALSE(logic->takeStartGuide());
    logic->forgetStartGuide();
    EXPECT_FALSE(standard().boolForKey(kGuideToStartDefault));
    EXPECT_TRUE(logic->takePhotoGuide());
    EXPECT_FALSE(logic->takePhotoGuide());

    startThroughLogic(MainMapRecordingLogic::kNoSport, 8);
    // A refusal must not use up the guide: the key stays false, so the guide can still be shown
    // after the recording.
    EXPECT_FALSE(logic->takeStartGuide()) << "the start guide points at the start button";
    EXPECT_FALSE(standard().boolForKey(kGuideToStartDefault));

    KRLocationService::sharedService().setStatus(KRLocationStatusLocated);
    EXPECT_FALSE(logic->takeBadSignalWarning());
    KRLocationService::sharedService().setStatus(KRLocationStatusFailed);
    // Not asserted, since the warning is given once per process and another test may already have
    // taken it. In both cases the second call must give none.
    const bool first = logic->takeBadSignalWarning();
    EXPECT_FALSE(logic->takeBadSignalWarning()) << "shown at most once (first: " << first << ")";
}
