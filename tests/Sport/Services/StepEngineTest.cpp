/*
 * Drives the shared step engine with a simulated clock, hand-fed steps and heart-beat
 * notifications, then checks the pieces it keeps, archives and stores. A piece collects steps
 * while the engine listens, becomes a walk or is dropped, and goes to the data manager's store
 * when the walk, sport or day ends. Resetting the shared instance plays a restart, so what
 * survives must come from the archive files. The gap tests fill time away from simulated pedometer
 * and health store samples, which needs waiting because the sync goes on after the call returns.
 * The closing test runs the detector alone on a sine wave.
 */
#include "Sport/Services/QXStepEngine.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Device/HealthStore.h"
#include "Platform/Device/Pedometer.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportRecorderLink.h"
#include "Sport/Services/SportTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/RefusedTable.h"
#include "support/TestUtilities.h"

#include <QFile>

#include <atomic>
#include <optional>
#include <cmath>

using platform::Clock;
using platform::NotificationCenter;
using sport_test::at;
using sport_test::piece;

namespace {

class StepEngineTest : public SportTest
{
protected:
    // The zone is a parameter because the day boundaries under test are local ones; a derived
    // fixture can pick another zone.
    explicit StepEngineTest(const char *zone = "Asia/Shanghai") : SportTest(zone) {}

    void SetUp() override
    {
        SportTest::SetUp();
        Clock::setNow(at("2016-03-05 10:00"));
        // Keeps just the address of the piece each notification carries. The tests compare these
        // addresses and never follow them.
        NotificationCenter::defaultCenter().addObserver(stepEngineCurrentStepDidChanged, nullptr,
                                                        [this](const platform::Notification &n) {
                                                            m_changedPieces.append(n.object);
                                                        });
    }

    // Fetched anew on each use, since a test may reset the shared instance; a stored reference
    // would then point to the destroyed engine.
    QXStepEngine &engine() { return QXStepEngine::shareStepEngine(); }
    // The clock moves before each step, so the last step falls exactly on Clock::now(). With the
    // default spacing, steps(20) takes ten seconds.
    void steps(int count, double secondsApart = 0.5)
    {
        for (int i = 0; i < count; ++i) {
            Clock::advance(secondsApart);
            engine().foundNewStep(nullptr, 1);
        }
    }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            Clock::advance(1);
            NotificationCenter::defaultCenter().post(kHeartBeatNote);
        }
    }
    // The range spans a century to catch whatever a test stored. A fetch without a value reads as
    // an empty list, so an empty result alone does not show that the fetch worked.
    QList<QXStepObjectPtr> stored()
    {
        auto store = QXStepDataManager::manager();
        return store->fetchStepObjectsFrom(at("2000-01-01 00:00"), at("2100-01-01 00:00")).value_or(QList<QXStepObjectPtr>());
    }
    bool waitForGaps() { return testing_support::waitUntil([this] { return !engine().isSyncingGap(); }, 20000); }

    QList<const void *> m_changedPieces;
};

TEST_F(StepEngineTest, ListeningPiecesArePromotedDroppedOrKept)
{
    engine().startEngine();
    ASSERT_EQ(engine().state(), QXStepEngine::Listening);

    steps(4);
    // Holding the pointer keeps the dropped piece alive. Otherwise the new piece could be
    // allocated at the same address and the comparison below would mean nothing.
    const QXStepObjectPtr fourSteps = engine().currentStep();
    ticks(2);
    EXPECT_EQ(engine().currentStep()->stepCount(), 0) << "four steps and two quiet ticks: dropped";
    ASSERT_FALSE(m_changedPieces.isEmpty());
    EXPECT_NE(m_changedPieces.last(), fourSteps.get());
    EXPECT_EQ(m_changedPieces.last(), engine().currentStep().get()) << "the notification carries the new, empty piece";

    steps(5);
    // Five is the border case: two ticks were enough to drop four steps, yet ten leave five
    // untouched.
    ticks(10);
    EXPECT_EQ(engine().currentStep()->stepCount(), 5) << "exactly five steps: neither dropped";
    EXPECT_EQ(engine().state(), QXStepEngine::Listening) << "nor promoted";

    // The sixth step finds five counted before it, which is not enough; the seventh finds six, and
    // the piece becomes a walk.
    steps(1);
    EXPECT_EQ(engine().state(), QXStepEngine::Listening) << "the check counts the steps before the new one";
    steps(1);
    EXPECT_EQ(engine().state(), QXStepEngine::Walking);

    ticks(2);
    EXPECT_TRUE(stored().isEmpty()) << "two quiet ticks do not end a walk";
    ticks(1);
    ASSERT_EQ(stored().size(), 1) << "three do";
    EXPECT_EQ(stored().first()->stepCount(), 7);
    EXPECT_EQ(engine().state(), QXStepEngine::Listening);
    EXPECT_EQ(engine().currentStep()->stepCount(), 0);
    EXPECT_FALSE(QFile::exists(QXStepEngine::currentStepArchivePath()));
}

TEST_F(StepEngineTest, FirstStepStartsThePieceASecondEarlierAndIsArchived)
{
    engine().startEngine();
    steps(1);
    const QXStepObjectPtr piece = engine().currentStep();
    // The first step comes at 10:00:00.5, so the piece runs from 09:59:59.5. It has a length of
    // one second from the start instead of zero.
    EXPECT_EQ(piece->startTime(), Clock::now().addSecs(-1));
    EXPECT_EQ(piece->endTime(), Clock::now());
    EXPECT_NEAR(piece->totalMileage(), 0.68, 1e-9);
    steps(3);
    ASSERT_TRUE(QFile::exists(QXStepEngine::currentStepArchivePath()));

    // The application is killed: the next engine picks the walk up.
    platform::Shared<QXStepEngine>::reset();
    EXPECT_EQ(engine().currentStep()->stepCount(), 4);
    // `piece` is still the old engine's object, kept alive by this test's pointer, so the restored
    // start can be compared with the original.
    EXPECT_EQ(engine().currentStep()->startTime(), piece->startTime());
}

// A quiet listening engine writes nothing and tells nobody; a walk's piece reaches its file at
// once, then at most once a second, and whatever waited when the engine goes.
TEST_F(StepEngineTest, ThePieceFileChangesOnlyWithTheSteps)
{
    engine().startEngine();
    // Forgets whatever starting the engine announced, so that the check covers the quiet ticks
    // alone.
    m_changedPieces.clear();
    ticks(9);
    EXPECT_TRUE(m_changedPieces.isEmpty());
    EXPECT_FALSE(QFile::exists(QXStepEngine::currentStepArchivePath()));
    EXPECT_GE(engine().currentStep()->startTime(), Clock::now().addSecs(-2)) << "the empty piece still starts anew";

    // Reads the file afresh on each call and gives -1 when there is none, which keeps a missing
    // file apart from a piece with zero steps.
    const auto archivedSteps = [] {
        const auto root = platform::KeyedArchiver::unarchiveObjectWithFile(QXStepEngine::currentStepArchivePath());
        return root ? QXStepObject::decode(root->toMap())->stepCount() : -1;
    };
    steps(1);
    EXPECT_EQ(archivedSteps(), 1) << "the first step at once";
    steps(1);
    EXPECT_EQ(archivedSteps(), 1) << "half a second later the save waits";
    // Now 1.1 s have passed since the first save. No step or tick follows, so the waiting save has
    // to happen by itself; hence the polling.
    Clock::advance(0.6);
    EXPECT_TRUE(testing_support::waitUntil([&] { return archivedSteps() == 2; })) << "and follows within the second";
    steps(1);
    platform::Shared<QXStepEngine>::reset();
    EXPECT_EQ(archivedSteps(), 3) << "the engine's end saves what waited";
}

// The accelerometer runs only while steps are counted (all day or for a step sport) and the
// machine has one to read.
TEST_F(StepEngineTest, TheAccelerometerRunsOnlyWhileCountingAndPresent)
{
    KorvaStepDetector &detector = engine().stepDetector();
    // Depends on the machine running the test: the first check is made just where no accelerometer
    // exists. The replay file loaded below then gives the detector a source on any machine.
    if (!detector.motionManager().isAccelerometerAvailable()) {
        engine().startEngine();
        EXPECT_FALSE(detector.isRunning()) << "no accelerometer, nothing started";
        engine().stopEngine();
    }
    const QString replay = home() + QStringLiteral("/motion.txt");
    QFile file(replay);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 0 0 1\n0.5 0 0 1\n");
    file.close();
    ASSERT_TRUE(detector.motionManager().loadReplayFile(replay));

    SettingManager::defaultManager().setAutoRecordingStep(false);
    engine().startEngine();
    EXPECT_FALSE(detector.isRunning()) << "all-day counting off";
    engine().startSportRecording(1);
    EXPECT_TRUE(detector.isRunning()) << "a step sport counts";
    engine().stopSportRecording();
    EXPECT_FALSE(detector.isRunning());
    // The engine is already running here, so the changed setting has to take effect at once,
    // without another startEngine().
    SettingManager::defaultManager().setAutoRecordingStep(true);
    EXPECT_TRUE(detector.isRunning()) << "all-day counting switched on";
    engine().stopEngine();
    EXPECT_FALSE(detector.isRunning());
}

TEST_F(StepEngineTest, AllDayCountingOffIgnoresStepsButStillMarksTheTime)
{
    SettingManager::defaultManager().setAutoRecordingStep(false);
    engine().startEngine();
    // Eight steps would be enough for a walk, which begins at the seventh. They are handed
    // straight to the engine, so it has to ignore them itself, whether or not the detector runs.
    steps(8);
    // The gap tests write this same key to play the end of the last run. If ignored steps left it
    // old, the time spent walking would later look like a gap.
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().objectForKey("terminaterTime").toDateTime(), Clock::now())
        << "every step still marks the time";
    ticks(5);
    EXPECT_EQ(engine().currentStep()->stepCount(), 0);
    EXPECT_EQ(engine().state(), QXStepEngine::Listening);
    EXPECT_EQ(engine().startCheck(), 0) << "ticks count nothing";
}

// A height of 0 means logged out, so the engine falls back on its defaults: a stride of 0.68 m and
// a weight of 60 kg.
struct CostCase { qint64 steps; double seconds; int height; double weight; double miles, calories; const char *why; };
// Mileage is steps times stride, and the stride is 0.4 of the height: 180 cm gives 0.72 m, so 200
// steps make 144 m. Calories are steps * weight * coefficient / divisor, at most 0.06 a step. In
// the first row 100 steps in 50 s are a cadence of 120 a minute, which is also the divisor: 100 *
// 60 * 0.071 / 120 = 3.55. In the second the cadence is far lower and the divisor stays at 100: 60
// * 0.071 / 100 = 0.0426.
const CostCase kCosts[] = {
    {100, 50, 0, 0, 68, 3.55, "a stroll without body data"},
    {1, 600, 0, 0, 0.68, 0.0426, "one step after a long pause: cadence raised to 1, divisor 100"},
    {200, 60, 180, 80, 144, 12.0, "a run, limited to 0.06 kcal a step"},
    // Stride 1.2 m, 36 km/h: coefficient 0.194, inside the bounds so the weight shows.
    {500, 60, 300, 130, 600, 500 * 130 * 0.194 / 500, "300 cm and 130 kg are used in full, not wrapped to a byte"},
    {10, 0, 0, 0, 6.8, 10 * 60 * 0.194 / 500, "no time counts as one second; the cadence is limited to 500"},
    {10, -5, 0, 0, 6.8, 10 * 60 * 0.194 / 500, "a negative time too"},
    {-10, 5, 0, 0, -6.8, -10 * 60 * 0.071 / 120, "a negative count stays between its bounds"},
};

TEST_F(StepEngineTest, CaloriesAndMileageOfSteps)
{
    // Logging in or out for each row replaces the body data of the row before, so the order of the
    // rows does not matter.
    for (const CostCase &c : kCosts) {
        if (c.height)
            sport_test::logIn(3, c.height, c.weight);
        else
            sport_test::logOut();
        const auto cost = QXStepEngine::inputStepCount(c.steps, c.seconds);
        EXPECT_NEAR(cost.miles, c.miles, 1e-9) << c.why;
        EXPECT_NEAR(cost.calories, c.calories, 1e-9) << c.why;
    }
}

TEST_F(StepEngineTest, StoredPiecesEndOnTheirFirstDay)
{
    struct Case { const char *start, *end, *stored; const char *why; };
    const Case cases[] = {
        {"2016-03-04 23:50", "2016-03-05 00:10", "2016-03-04 23:59:59", "over midnight"},
        {"2016-03-03 23:50", "2016-03-05 00:10", "2016-03-04 23:59:59", "two days later: the day before the end's"},
        {"2016-03-05 08:00", "2016-03-05 08:10", "2016-03-05 08:10", "within one day"},
    };
    for (const Case &c : cases) {
        // saveStepInfo() shortens the very object it is given, so the new end can be read from `p`
        // without a fetch. The cut depends on the end's day, not the start's: a piece from the 3rd
        // to the 5th ends late on the 4th.
        auto p = piece(c.start, c.end, 50);
        ASSERT_TRUE(engine().saveStepInfo(p)) << c.why;
        EXPECT_EQ(p->endTime(), at(c.stored)) << c.why;
    }
    EXPECT_FALSE(engine().saveStepInfo(piece("2016-03-05 09:00", "2016-03-05 09:10", 5))) << "five steps are dropped";
    auto negative = piece("2016-03-05 09:00", "2016-03-05 09:10", 50);
    negative->setCaloriesExhausted(-1);
    EXPECT_FALSE(engine().saveStepInfo(negative));
    // The three table rows and nothing else: the two refused pieces left no trace in the store.
    EXPECT_EQ(stored().size(), 3);
}

TEST_F(StepEngineTest, TheFirstStepOfANewDaySavesTheDayBefore)
{
    Clock::setNow(at("2016-03-04 23:59:30"));
    engine().startEngine();
    steps(20);
    Clock::setNow(at("2016-03-05 00:00:30")); // less than a minute later: no gap to fill
    // Called directly because steps(1) would first move the clock by half a second, and the
    // expected start of 00:00:29 would no longer hold.
    engine().foundNewStep(nullptr, 1);
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().first()->endTime(), at("2016-03-04 23:59:59"));
    EXPECT_EQ(stored().first()->stepCount(), 20);
    EXPECT_EQ(engine().currentStep()->stepCount(), 1);
    EXPECT_EQ(engine().currentStep()->startTime(), at("2016-03-05 00:00:29")) << "a second before its first step";
}

// A midnight save the store refuses (refused rows, a full disk) keeps the day before's steps
// apart from today's, across a restart too, and stores them as that day's once it can.
TEST_F(StepEngineTest, TheDayBeforeRefusedAtMidnightNeverCountsForToday)
{
    enum class Refusal { RefusedRows, FullDisk };
    const auto when = [](const QString &local) { return at(local.toUtf8().constData()); };
    for (const Refusal kind : {Refusal::RefusedRows, Refusal::FullDisk}) {
        const char *why = kind == Refusal::RefusedRows ? "refused rows" : "full disk";
        auto store = QXStepDataManager::manager();
        // Both rounds share one store, so counts are taken relative to what is already there: the
        // first round leaves two pieces and the second expects four.
        const qsizetype before = stored().size();
        // The second round plays one day later, so the clock never runs backwards and its new
        // pieces sort behind those of the first, as mid(before) below needs.
        const QString day = kind == Refusal::RefusedRows ? QStringLiteral("2016-03-04") : QStringLiteral("2016-03-05");
        const QString next = kind == Refusal::RefusedRows ? QStringLiteral("2016-03-05") : QStringLiteral("2016-03-06");
        Clock::setNow(when(day + QStringLiteral(" 23:59:30")));
        engine().startEngine();
        steps(20);
        {
            // Optionals, because just one obstacle is built in each round. Both end with this
            // block, so the store accepts rows again before the checks and later saves.
            std::optional<testing_support::RefusedTable> refused;
            std::optional<testing_support::FileSizeLimit> full;
            if (kind == Refusal::RefusedRows)
                refused.emplace(store->persistentStoreCoordinator(), QString::fromLatin1(QXStepDataManager::kEntityName));
            else
                full.emplace(16);
            Clock::setNow(when(next + QStringLiteral(" 00:00:30")));
            // A heart beat alone has to notice the new day; no step has come since midnight.
            NotificationCenter::defaultCenter().post(kHeartBeatNote);
        }
        EXPECT_EQ(stored().size(), before) << why;
        ASSERT_EQ(engine().heldDayPieces().size(), 1) << why;
        EXPECT_EQ(engine().heldDayPieces().first()->stepCount(), 20) << why;
        EXPECT_EQ(engine().currentStep()->stepCount(), 0) << why << ": today starts with none of them";
        EXPECT_EQ(engine().currentStep()->startTime().toLocalTime().date(), when(next + QStringLiteral(" 00:00")).toLocalTime().date()) << why;

        // A restart keeps them apart still (the held file was written, or the disk was full
        // and they are only in memory: the restart is tried with room).
        if (kind == Refusal::RefusedRows) {
            // Stopping and resetting discards what was in memory, so the held piece found
            // afterwards must have been read back from its file.
            engine().stopEngine();
            platform::Shared<QXStepEngine>::reset();
            ASSERT_EQ(engine().heldDayPieces().size(), 1) << why;
            engine().startEngine();
        }
        // Thirty steps differ from the twenty held and are well above the five that would be
        // dropped, so a mix-up between the days would show in the sums below.
        steps(30);
        engine().saveCurrentStepData();
        const QList<QXStepObjectPtr> all = stored();
        ASSERT_EQ(all.size(), before + 2) << why;
        EXPECT_TRUE(engine().heldDayPieces().isEmpty()) << why;
        qint64 dayBefore = 0, today = 0;
        for (const QXStepObjectPtr &p : all.mid(before)) {
            // Noon serves only to name the local day; it lies far from the midnight borders being
            // tested.
            if (p->endTime().toLocalTime().date() == when(day + QStringLiteral(" 12:00")).toLocalTime().date())
                dayBefore += p->stepCount();
            else
                today += p->stepCount();
        }
        EXPECT_EQ(dayBefore, 20) << why;
        EXPECT_EQ(today, 30) << why;
        EXPECT_FALSE(QFile::exists(QXStepEngine::heldDayPiecesArchivePath())) << why;
        engine().stopEngine();
    }
}

// Where the clocks go forward at midnight the new day starts at 01:00.
class StepEngineMidnightChangeTest : public StepEngineTest
{
protected:
    // In this zone the clocks skip from 24:00 on 7 September 2024 to 01:00 on the 8th, so that day
    // has no 00:00.
    StepEngineMidnightChangeTest() : StepEngineTest("America/Santiago") {}
};

TEST_F(StepEngineMidnightChangeTest, ThePieceOfTheDayBeforeEndsASecondBeforeTheNewDay)
{
    Clock::setNow(at("2024-09-07 23:58"));
    engine().startEngine();
    steps(20);
    Clock::setNow(at("2024-09-08 01:00:30")); // 00:00 to 01:00 does not exist that night
    NotificationCenter::defaultCenter().post(kHeartBeatNote);
    ASSERT_EQ(stored().size(), 1);
    // Subtracting a second from the first moment that exists gives 23:59:59 on the 7th. Working
    // from a midnight that does not exist could land on the wrong side of the change.
    EXPECT_EQ(stored().first()->endTime(), at("2024-09-08 01:00").addSecs(-1));
    EXPECT_EQ(stored().first()->endTime().toLocalTime().date(), QDate(2024, 9, 7));
    // No step has come yet, so the empty piece starts one second into the new day, not at the
    // tick's 01:00:30.
    EXPECT_EQ(engine().currentStep()->startTime(), at("2024-09-08 01:00:01"));
}

TEST_F(StepEngineTest, SportModeTakesTheRecordersFiguresAndEndsOnlyWithTheRecording)
{
    SportRecorderLink &recorder = SportRecorderLink::shared();
    recorder.currentDayMoveDistance = [] { return 1234.0; };
    recorder.currentDayCalories = [] { return 88.0; };
    engine().startEngine();
    steps(7);
    ASSERT_EQ(engine().state(), QXStepEngine::Walking);
    const void *walk = engine().currentStep().get();
    engine().startSportRecording(1);
    EXPECT_EQ(engine().currentStep().get(), walk) << "the walk goes on as the sport";
    steps(3);
    // Three quiet ticks would end a walk; twenty must not end a sport.
    ticks(20);
    EXPECT_TRUE(stored().isEmpty()) << "quiet ticks do not end a sport";
    // The recorder's distance replaces the engine's own figure, which would be 6.8 for ten steps
    // of 0.68.
    EXPECT_EQ(engine().currentStep()->totalMileage(), 1234.0);
    engine().stopSportRecording();
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().first()->stepCount(), 10);
    EXPECT_FLOAT_EQ(float(stored().first()->caloriesExhausted()), 88.0f);
    EXPECT_EQ(engine().state(), QXStepEngine::Listening);
    EXPECT_EQ(engine().sportType(), -1);
}

class StepEngineGapTest : public StepEngineTest
{
protected:
    void SetUp() override
    {
        StepEngineTest::SetUp();
        platform::Pedometer::shared().setAvailable(true);
        platform::HealthStore::shared().setAvailable(true);
    }
    // Plays an earlier run that ended at `when`: markNowDate() takes the time from this mark to
    // now as the gap.
    void markLastRun(const QDateTime &when)
    {
        platform::UserDefaults::standardUserDefaults().setObject(when, QStringLiteral("terminaterTime"));
    }
    // Adds up steps instead of counting pieces, so the tests do not depend on how a gap is
    // divided.
    qint64 storedSteps()
    {
        qint64 total = 0;
        for (const auto &p : stored())
            total += p->stepCount();
        return total;
    }
};

TEST_F(StepEngineGapTest, AGapOfMoreThanAMinuteIsFilledFromThePedometer)
{
    platform::Pedometer::shared().history().setSamples({{at("2016-03-05 09:58:50"), at("2016-03-05 09:59:50"), 90}});
    engine();
    // Exactly 60 s is not yet a gap. The sample overlaps this minute by 50 s, so a sync would have
    // found steps; the empty store shows that none ran.
    markLastRun(Clock::now().addSecs(-60));
    engine().markNowDate();
    ASSERT_TRUE(waitForGaps());
    EXPECT_TRUE(stored().isEmpty()) << "60 s away syncs nothing";

    markLastRun(Clock::now().addSecs(-61 * 60));
    engine().markNowDate();
    ASSERT_TRUE(waitForGaps());
    EXPECT_EQ(storedSteps(), 90);
}

TEST_F(StepEngineGapTest, EightDaysAwayReadThePedometerWeekAndTheHealthStoreBefore)
{
    const QDateTime away = at("2016-02-26 10:00");
    // The pedometer's part begins at 2016-02-28 00:00. The 2000 steps of that morning are in both
    // sources on purpose: reading both would give 7700 instead of 3000 + 2000 + 700 = 5700.
    platform::HealthStore::shared().history().setSamples(
        {{at("2016-02-26 12:00"), at("2016-02-26 13:00"), 3000}, // before the pedometer week
         {at("2016-02-28 08:00"), at("2016-02-28 09:00"), 2000}});
    platform::Pedometer::shared().history().setSamples(
        {{at("2016-02-28 08:00"), at("2016-02-28 09:00"), 2000}, // six days before today's midnight
         {at("2016-03-05 09:00"), at("2016-03-05 09:10"), 700}});
    engine();
    markLastRun(away);
    engine().markNowDate();
    ASSERT_TRUE(waitForGaps());
    EXPECT_EQ(storedSteps(), 5700) << "no step counted twice, none lost";
}

TEST_F(StepEngineGapTest, AGapArrivingDuringASyncIsQueued)
{
    platform::Pedometer::shared().history().setSamples(
        {{at("2016-03-01 08:00"), at("2016-03-01 08:30"), 1500}, {at("2016-03-05 10:30"), at("2016-03-05 10:40"), 400}});
    engine();
    markLastRun(at("2016-02-29 10:00")); // a long gap: hundreds of slices to read
    engine().markNowDate();
    // If the first sync were already over, the second gap would not have to queue and the test
    // would prove nothing.
    ASSERT_TRUE(engine().isSyncingGap());

    Clock::setNow(at("2016-03-05 11:00"));
    markLastRun(at("2016-03-05 10:20"));
    engine().markNowDate(); // arrives while the first sync runs
    EXPECT_TRUE(engine().isSyncingGap());
    // isSyncingGap() has to stay true while the first sync hands over to the second, or this wait
    // could end before the 400 later steps are stored.
    ASSERT_TRUE(waitForGaps());
    EXPECT_EQ(storedSteps(), 1900) << "the second gap was synced after the first";
}

TEST_F(StepEngineGapTest, APedometerThatIsNotAllowedAsksOnce)
{
    platform::Pedometer::shared().setAuthorizationStatus(platform::Pedometer::Authorization::Denied);
    // `allowed` starts as true, so the false checked below can come only from the callback.
    bool answered = false, allowed = true;
    QXStepEngine::isPedometerAuthered([&](bool ok) {
        allowed = ok;
        answered = true;
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return answered; }));
    EXPECT_FALSE(allowed);

    qint64 count = 0;
    answered = false;
    QXStepEngine::countOfStepByStartTime(at("2016-03-05 10:00"), at("2016-03-05 09:00"), [&](qint64 c) {
        count = c;
        answered = true;
    });
    // Checked without waiting: the callback must run before the call returns. Its -1 keeps "no
    // count" apart from a true count of zero.
    EXPECT_TRUE(answered) << "a reversed range answers at once";
    EXPECT_EQ(count, -1);
}

TEST_F(StepEngineGapTest, CountsOfAGapComeInProportion)
{
    platform::HealthStore::shared().history().setSamples({{at("2016-02-01 08:00"), at("2016-02-01 09:00"), 600}});
    // -2 stands for "not answered yet", because -1 is already an answer, as a reversed range
    // shows.
    qint64 count = -2;
    QXStepEngine::countOfStepByStartTime(at("2016-02-01 08:30"), at("2016-02-01 10:00"), [&](qint64 c) { count = c; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return count != -2; }));
    EXPECT_EQ(count, 300) << "half the sample lies in the range";
}

} // namespace

namespace {

// Sums the reported steps in an atomic, as they may arrive on a thread other than the one that
// reads them.
class CountingDelegate : public KorvaStepDetectorDelegate
{
public:
    void foundNewStep(KorvaStepDetector *, quint64 count) override { steps += count; }
    std::atomic<quint64> steps{0};
};

// Walking at two steps a second swings the acceleration around 1 g twice a second.
quint64 stepsIn(double amplitude, double frequency, double seconds)
{
    KorvaStepDetector detector;
    CountingDelegate delegate;
    detector.setDelegate(&delegate);
    detector.start();
    // Sixty readings a second, the rate the detector counts by; ten seconds give 600.
    for (int i = 0; i < int(seconds * 60); ++i) {
        const double time = i / 60.0;
        detector.motionManager().deliver({time, 0.1, 0.05, 1.0 + amplitude * std::sin(2 * M_PI * frequency * time)});
    }
    // Drains the queue before stopping, so that readings still waiting are counted.
    detector.waitForQueue();
    detector.stop();
    return delegate.steps;
}

TEST(KorvaStepDetectorTest, CountsStepsOfAWalkAndNoneAtRest)
{
    // The swing reaches about 1.3 g, above the 1.22 g a peak needs. One step of tolerance allows
    // for a swing cut off at either end.
    EXPECT_NEAR(double(stepsIn(0.3, 2.0, 10)), 20, 1) << "two steps a second for ten seconds";
    EXPECT_EQ(stepsIn(0.0, 2.0, 10), 0u) << "lying still";
    EXPECT_EQ(stepsIn(0.05, 2.0, 10), 0u) << "a tremor below the thresholds";
    // Eight swings a second make 80 in ten seconds, while one step per quarter second allows 40.
    // This is an upper bound only; fewer steps pass too.
    EXPECT_LE(stepsIn(0.3, 8.0, 10), 40u) << "at most one step a quarter second";
}

} // namespace
