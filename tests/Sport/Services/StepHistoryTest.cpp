/*
 * Fills the simulated pedometer and health store with step samples, asks the engine to turn a time
 * window into step pieces, and checks both the pieces handed to the completion and those left in
 * the store. Pedometer windows are walked in chunks, and the completion may come later, so the
 * tests wait for it before they read anything. The two pure calculations, chunk length and joining
 * of chunks, are called directly without any samples. Clock, sample histories, authorization and
 * login are shared state, set before each test and put back after it.
 */
#include "Sport/Services/QXStepEngine.h"

#include "Platform/Device/HealthStore.h"
#include "Platform/Device/Pedometer.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportTestSupport.h"
#include "support/TestUtilities.h"

#include <atomic>
#include <iterator>
#include <memory>

using platform::Clock;
using platform::HealthStore;
using platform::Pedometer;
using platform::PedometerData;
using sport_test::at;

namespace {

class StepHistoryTest : public SportTest
{
protected:
    // The base class is set up first and torn down last. The clock stands ten minutes after a
    // midnight, so the windows on 5 March are already past and a walk can cross into the current
    // day.
    void SetUp() override
    {
        SportTest::SetUp();
        Clock::setNow(at("2016-03-06 00:10"));
        Pedometer::shared().setAvailable(true);
        Pedometer::shared().setAuthorizationStatus(Pedometer::Authorization::Authorized);
        HealthStore::shared().setAvailable(true);
        sport_test::logIn(7);
    }
    // The pedometer and health store are shared instances that outlive a test. Samples left in
    // them would add steps to the next one, and a test that sets the authorization to Denied would
    // make later walks fail.
    void TearDown() override
    {
        Pedometer::shared().history().setSamples({});
        HealthStore::shared().history().setSamples({});
        Pedometer::shared().setAuthorizationStatus(Pedometer::Authorization::Authorized);
        sport_test::logOut();
        SportTest::TearDown();
    }
    QXStepEngine &engine() { return QXStepEngine::shareStepEngine(); }
    // The range of a hundred years takes in every piece the tests make, so a stray one shows up in
    // the count. A fetch without a value becomes an empty list.
    QList<QXStepObjectPtr> stored()
    {
        return QXStepDataManager::manager()
            ->fetchStepObjectsFrom(at("2000-01-01 00:00"), at("2100-01-01 00:00"))
            .value_or(QList<QXStepObjectPtr>());
    }
    // Runs a pedometer window and waits for its completion.
    struct Result
    {
        // Atomic, because the completion may run on another thread than the one that waits.
        std::atomic<bool> done{false};
        QList<QXStepObjectPtr> pieces;
    };
    // The completion holds its own reference to the result, so it can still write to it after a
    // test has ended early. The request must also be accepted, which is checked here and not in
    // each test.
    std::shared_ptr<Result> translate(const char *from, const char *to)
    {
        auto result = std::make_shared<Result>();
        EXPECT_TRUE(engine().pedometerTranslateStepDataFrom(at(from), at(to), [result](QList<QXStepObjectPtr> pieces) {
            // The pieces are written before the flag. A waiter that sees done can then read the
            // list without a lock; in the other order it could read a half-written one.
            result->pieces = pieces;
            result->done = true;
        }));
        return result;
    }
    static bool finished(const std::shared_ptr<Result> &result)
    {
        return testing_support::waitUntil([result] { return result->done.load(); }, 20000);
    }
};

TEST_F(StepHistoryTest, ChunksGrowWithTheWindowWithinAMinuteAndTenMinutes)
{
    struct Case
    {
        const char *from, *to;
        qint64 seconds;
    };
    // The first two rows lie just below and at one hour, and both stay at the lower bound of 60 s.
    // A full day is 86400 s and gets 180 s, which makes 480 chunks. Seven days reach the upper
    // bound of 600 s, and 33 days do not go beyond it.
    const Case cases[] = {
        {"2016-03-05 09:00", "2016-03-05 09:59", 60},
        {"2016-03-05 09:00", "2016-03-05 10:00", 60},
        {"2016-03-04 10:00", "2016-03-05 10:00", 180},
        {"2016-02-27 10:00", "2016-03-05 10:00", 600},
        {"2016-02-01 10:00", "2016-03-05 10:00", 600},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXStepEngine::pedometerChunkSeconds(at(c.from), at(c.to)), c.seconds) << c.from << " " << c.to;
}

TEST_F(StepHistoryTest, ChunksJoinAcrossShortGapsOfOneDayOnly)
{
    // Distance is optional here: std::nullopt stands for a chunk whose distance was not measured,
    // which differs from a measured 0.
    auto chunk = [](const char *from, const char *to, qint64 steps, std::optional<double> metres) {
        return PedometerData{at(from), at(to), steps, metres};
    };
    // Newest first, as a walk collects them.
    const auto pieces = QXStepEngine::analysisPedometerData(
        {chunk("2016-03-05 10:05", "2016-03-05 10:06", 60, 45.5),
         chunk("2016-03-05 10:03", "2016-03-05 10:04", 50, 38.25), // 60 s before: joins
         chunk("2016-03-05 09:57", "2016-03-05 10:00", 40, std::nullopt), // 180 s before: a piece of its own
         chunk("2016-03-05 00:00", "2016-03-05 00:01", 30, 22.0),
         chunk("2016-03-04 23:58", "2016-03-04 23:59:59", 20, std::nullopt)}, // one second, but the day before
        7);
    struct Expected
    {
        const char *start, *end;
        qint64 steps;
        double metres;
    };
    // The result is newest first, like the input. The first piece runs from the older chunk's
    // start to the newer one's end, with 50 + 60 = 110 steps and 38.25 + 45.5 = 83.75 metres.
    // Those fractions are exact in a 32-bit float too, so narrowing does not disturb the
    // comparison.
    const Expected expected[] = {
        {"2016-03-05 10:03", "2016-03-05 10:06", 110, 83.75}, // the joined chunks' distances add up
        {"2016-03-05 09:57", "2016-03-05 10:00", 40, 0},      // no distance measured
        {"2016-03-05 00:00", "2016-03-05 00:01", 30, 22},
        {"2016-03-04 23:58", "2016-03-04 23:59:59", 20, 0},
    };
    // The loop below indexes pieces by the expected rows, so a wrong size has to stop the test
    // here.
    ASSERT_EQ(pieces.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected &e = expected[i];
        SCOPED_TRACE(e.start);
        EXPECT_EQ(pieces[i]->startTime(), at(e.start));
        EXPECT_EQ(pieces[i]->endTime(), at(e.end));
        EXPECT_EQ(pieces[i]->stepCount(), e.steps);
        EXPECT_DOUBLE_EQ(pieces[i]->totalMileage(), e.metres);
        EXPECT_GT(pieces[i]->caloriesExhausted(), 0) << "calories come from the steps, with or without a distance";
        EXPECT_EQ(pieces[i]->ownerId(), 7);
    }
    // The platform's distance is a 32-bit float.
    const auto odd = QXStepEngine::analysisPedometerData({chunk("2016-03-05 10:05", "2016-03-05 10:06", 60, 0.1)}, 7);
    ASSERT_EQ(odd.size(), 1);
    // 0.1 has no exact binary form, so 0.1f widened to double differs from the double 0.1. The
    // exact comparison therefore shows that the value went through a float.
    EXPECT_EQ(odd[0]->totalMileage(), double(0.1f));
}

TEST_F(StepHistoryTest, AWalkOverMidnightStoresOnePiecePerDay)
{
    // One sample on each side of midnight, with a single second between them. By distance in time
    // alone they would join, so only the change of day can keep them apart.
    Pedometer::shared().history().setSamples({{at("2016-03-05 23:58"), at("2016-03-05 23:59:59"), 100, 70.5},
                                              {at("2016-03-06 00:00"), at("2016-03-06 00:02"), 120, 84}});
    const auto result = translate("2016-03-05 23:50", "2016-03-06 00:10");
    ASSERT_TRUE(finished(result));
    ASSERT_EQ(result->pieces.size(), 2);
    // Pieces come newest first, so index 0 is the part after midnight. Distances are compared with
    // a tolerance because they are added up from 32-bit floats.
    EXPECT_EQ(result->pieces[0]->startTime(), at("2016-03-06 00:00"));
    EXPECT_EQ(result->pieces[0]->stepCount(), 120);
    EXPECT_NEAR(result->pieces[0]->totalMileage(), 84, 1e-3);
    EXPECT_EQ(result->pieces[1]->endTime(), at("2016-03-05 23:59:59"));
    EXPECT_EQ(result->pieces[1]->stepCount(), 100);
    EXPECT_NEAR(result->pieces[1]->totalMileage(), 70.5, 1e-3);
    const auto kept = stored();
    ASSERT_EQ(kept.size(), 2);
    // The sum does not depend on the order in which the store returns its rows: 84 + 70.5 = 154.5.
    double metres = 0;
    for (const auto &piece : kept)
        metres += piece->totalMileage();
    EXPECT_NEAR(metres, 154.5, 1e-3) << "the distance walked while the application was away is stored";
    EXPECT_FALSE(engine().pedometerCursor().isValid()) << "the walk is over";
}

TEST_F(StepHistoryTest, AWindowAskedForDuringAWalkWaitsForIt)
{
    // Each sample lies in just one of the two windows, so steps that reach the wrong completion
    // would change both sums.
    Pedometer::shared().history().setSamples({{at("2016-03-04 08:00"), at("2016-03-04 08:30"), 1500},
                                              {at("2016-03-05 21:00"), at("2016-03-05 21:05"), 300}});
    const auto first = translate("2016-03-03 00:10", "2016-03-05 00:10"); // hundreds of chunks
    // Asked for without waiting for the first. Its window is 48 hours, or 172800 s, which even at
    // 600 s a chunk takes 288 chunks, so that walk is still under way.
    const auto second = translate("2016-03-05 20:00", "2016-03-05 22:00");
    ASSERT_TRUE(finished(first));
    ASSERT_TRUE(finished(second));
    // Steps are summed so that the test does not depend on how many pieces a sample ends up in.
    qint64 firstSteps = 0, secondSteps = 0;
    for (const auto &p : first->pieces)
        firstSteps += p->stepCount();
    for (const auto &p : second->pieces)
        secondSteps += p->stepCount();
    EXPECT_EQ(firstSteps, 1500);
    EXPECT_EQ(secondSteps, 300);
    // Equal counts show that the store holds each window's pieces once, with none dropped or
    // written twice.
    EXPECT_EQ(stored().size(), first->pieces.size() + second->pieces.size());
}

TEST_F(StepHistoryTest, ChunksThatKeepFailingAreSyncedAtTheNextMark)
{
    Pedometer::shared().history().setSamples({{at("2016-03-05 22:00"), at("2016-03-05 22:10"), 800}});
    // With access denied the chunks fail, yet the completion must still run, with an empty list,
    // or the caller would wait for ever.
    Pedometer::shared().setAuthorizationStatus(Pedometer::Authorization::Denied);
    const auto failed = translate("2016-03-05 21:00", "2016-03-05 23:00");
    ASSERT_TRUE(finished(failed));
    EXPECT_TRUE(failed->pieces.isEmpty());
    EXPECT_TRUE(stored().isEmpty());

    Pedometer::shared().setAuthorizationStatus(Pedometer::Authorization::Authorized);
    // The saved date is only thirty seconds old, so the time since then cannot bring back the
    // steps of 22:00. They can come only from the failed window that the engine remembered.
    platform::UserDefaults::standardUserDefaults().setObject(Clock::now().addSecs(-30), QStringLiteral("terminaterTime"));
    engine().markNowDate(); // no new gap, but the failed one is taken up again
    ASSERT_TRUE(testing_support::waitUntil([this] { return !engine().isSyncingGap(); }, 20000));
    // markNowDate takes no completion, so the result is read from the store once the engine
    // reports that syncing has ended.
    qint64 steps = 0;
    for (const auto &p : stored())
        steps += p->stepCount();
    EXPECT_EQ(steps, 800) << "no step of the failed window is lost";
}

TEST_F(StepHistoryTest, HealthStoreSamplesAreClippedToTheWindowAndToTheirDay)
{
    // The window opens at 10:00, halfway through the first sample: 3600 of 7200 s remain, so 1000
    // steps become 500. The second sample lies wholly inside the window but crosses midnight, so
    // its end is cut while its 600 steps stay.
    HealthStore::shared().history().setSamples({{at("2016-02-20 09:00"), at("2016-02-20 11:00"), 1000},
                                                {at("2016-02-20 23:30"), at("2016-02-21 00:30"), 600}});
    std::atomic<bool> done{false};
    QList<QXStepObjectPtr> pieces;
    QXStepEngine::translateAppleStepDataToLocalByStartTime(at("2016-02-20 10:00"), at("2016-02-21 12:00"),
                                                           [&](QList<QXStepObjectPtr> result) {
                                                               pieces = result;
                                                               done = true;
                                                           });
    ASSERT_TRUE(testing_support::waitUntil([&] { return done.load(); }));
    ASSERT_EQ(pieces.size(), 2);
    // Here the oldest piece comes first, unlike the pieces of a pedometer walk.
    EXPECT_EQ(pieces[0]->startTime(), at("2016-02-20 10:00"));
    EXPECT_EQ(pieces[0]->stepCount(), 500) << "half the sample lies in the window";
    EXPECT_EQ(pieces[1]->endTime(), at("2016-02-20 23:59:59"));
    EXPECT_EQ(pieces[1]->stepCount(), 600) << "cut at midnight, every step kept";
    EXPECT_EQ(stored().size(), 2);

    // Starts at -2 so that the -1 below proves the callback ran. There is no wait, so an empty
    // interval has to be answered before the call returns.
    std::atomic<qint64> count{-2};
    QXStepEngine::countOfStepByStartTime(at("2016-02-20 10:00"), at("2016-02-20 10:00"), [&](qint64 c) { count = c; });
    EXPECT_EQ(count, -1) << "an empty interval";
}

} // namespace
