/*
 * Checks the sources of step and motion data, which are fed from replay text instead of a real
 * device. The parser and the proportional arithmetic of the step samples are tested first, then
 * the pedometer and the health store that answer queries from such samples through callbacks, and
 * finally the accelerometer. Query tests load a file written by the fixture, ask, and wait until
 * the callback has set a flag. The pedometer and health store are shared objects, so authorization
 * changes come last in their tests.
 */
#include "Platform/Device/HealthStore.h"
#include "Platform/Device/MotionManager.h"
#include "Platform/Device/Pedometer.h"
#include "Platform/Device/StepSamples.h"

#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QAccelerometer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSensor>

#include <algorithm>

using namespace platform;

namespace {

// Times are offsets from 1457100000, which is 2016-03-04T14:00:00Z, the same instant the replay
// texts use. So t(600) is 1457100600, the end of many first samples.
QDateTime t(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(1457100000 + seconds, Qt::UTC); }

class StepSourcesTest : public PendariTest
{
protected:
    // Every call writes the same file name, so a second call in one test would replace the first
    // file. The QFile closes on return, which flushes the data before the caller loads the path.
    QString write(const QByteArray &data)
    {
        const QString path = home() + QStringLiteral("/replay.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }
};

TEST_F(StepSourcesTest, ReplayFilesOfStepSamples)
{
    struct Case { const char *text; int samples; const char *why; };
    const Case cases[] = {
        {R"([{"start":"2016-03-04T14:00:00Z","end":"2016-03-04T14:10:00Z","steps":900}])", 1, "JSON with ISO times"},
        {R"([{"start":1457100000,"end":1457100600,"steps":90},{"start":1457099000,"end":1457099600,"steps":10}])", 2,
         "JSON with seconds, out of order"},
        {"# start,end,steps\n1457100000,1457100600,900\n\n1457100600,1457101200,300\n", 2, "CSV with a comment"},
        {"[]", 0, "an empty history"},
        {R"([{"start":1457100000,"end":1457100600,"steps":900,"distance":640.5},{"start":1457100600,"end":1457101200,"steps":3}])", 2,
         "JSON, one sample with its distance"},
        {"1457100000,1457100600,900,640.5\n1457100600,1457101200,300\n", 2, "CSV, one line with its distance"},
    };
    for (const Case &c : cases) {
        QString error;
        const auto samples = StepSamples::parse(c.text, &error);
        ASSERT_TRUE(samples) << c.why << ": " << error.toStdString();
        EXPECT_EQ(samples->size(), c.samples) << c.why;
        // Compares neighbours to prove the order by start. The second case lists its later sample
        // first, so it passes only if the parser sorts; with 0 or 1 samples the loop does not run.
        for (qsizetype i = 1; i < samples->size(); ++i)
            EXPECT_LE(samples->at(i - 1).startDate, samples->at(i).startDate) << c.why;
    }
    // In turn: an unreadable date, an end before its start, a missing step count, steps that are
    // no number, broken JSON, a distance that is no number, and negative distances in CSV and in
    // JSON.
    const char *bad[] = {R"([{"start":"yesterday","end":1,"steps":3}])", R"([{"start":10,"end":5,"steps":3}])",
                         "1457100000,1457100600", "1,2,many", "{not json", "1,2,3,far", "1,2,3,-5",
                         R"([{"start":1,"end":2,"steps":3,"distance":-1}])"};
    for (const char *text : bad) {
        QString error;
        EXPECT_FALSE(StepSamples::parse(text, &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
    QString error;
    EXPECT_FALSE(StepSamples::readFile(home() + "/missing.json", &error));
}

TEST_F(StepSourcesTest, StepsOfARangeComeInProportionAndAddUp)
{
    StepSamples history;
    // One sample spreads 1000 steps over 600 seconds; the other has no length and holds 7 steps at
    // 1200.
    history.setSamples({{t(0), t(600), 1000}, {t(1200), t(1200), 7}});
    // The range covers 300 of the sample's 600 seconds, hence 1000 * 300 / 600 = 500. The rest of
    // it, from 600 to 900, is empty.
    EXPECT_DOUBLE_EQ(history.stepsBetween(t(300), t(900)), 500);
    EXPECT_DOUBLE_EQ(history.stepsBetween(t(1100), t(1300)), 7) << "an instant sample counts whole";
    EXPECT_DOUBLE_EQ(history.stepsBetween(t(700), t(1100)), 0);
    // Thirds of 1000 steps: each rounded alone they would lose a step.
    const qint64 a = history.wholeStepsBetween(t(0), t(200));
    const qint64 b = history.wholeStepsBetween(t(200), t(400));
    const qint64 c = history.wholeStepsBetween(t(400), t(600));
    // Each third is 333.33 steps, and three times 333 is only 999. Ranges that adjoin must share
    // out the remainder so the sum stays 1000.
    EXPECT_EQ(a + b + c, 1000);
}

TEST_F(StepSourcesTest, ThePedometerAnswersOnItsQueueAndHonoursItsState)
{
    Pedometer &pedometer = Pedometer::shared();
    // Holds only while no replay is loaded into the shared pedometer, so it has to come before
    // loadReplayFile.
    EXPECT_FALSE(Pedometer::isStepCountingAvailable()) << "no source, no pedometer";
    struct Answer { bool done = false; std::optional<PedometerData> data; Pedometer::Error error = Pedometer::NoError; };
    auto ask = [&](const QDateTime &from, const QDateTime &to) {
        // Shared with the callback by value, so an answer that arrives after the wait has given up
        // still writes to a live object.
        auto answer = std::make_shared<Answer>();
        pedometer.queryPedometerDataFromDate(from, to, [answer](std::optional<PedometerData> data, Pedometer::Error error) {
            answer->data = data;
            answer->error = error;
            answer->done = true;
        });
        EXPECT_TRUE(testing_support::waitUntil([&] { return answer->done; }));
        return *answer;
    };
    EXPECT_EQ(ask(t(0), t(600)).error, Pedometer::NotAvailable);

    // The first line has a fourth field, the distance 420; the second leaves it out.
    ASSERT_TRUE(pedometer.loadReplayFile(write("1457100000,1457100600,600,420\n1457101200,1457101800,60\n")));
    EXPECT_TRUE(Pedometer::isStepCountingAvailable());
    // Half of the first span: 300 of 600 steps and 210 of 420 distance.
    const Answer half = ask(t(0), t(300));
    ASSERT_TRUE(half.data);
    EXPECT_EQ(half.data->numberOfSteps, 300);
    ASSERT_TRUE(half.data->distance);
    EXPECT_DOUBLE_EQ(*half.data->distance, 210) << "the distance in proportion, as the steps";
    const Answer unmeasured = ask(t(1200), t(1800));
    ASSERT_TRUE(unmeasured.data);
    EXPECT_EQ(unmeasured.data->numberOfSteps, 60);
    EXPECT_FALSE(unmeasured.data->distance) << "a span that measured no distance has none, not 0";
    // The range is reversed while a source is loaded and access is not yet denied, so only the
    // range can be the reason for the error.
    EXPECT_EQ(ask(t(300), t(0)).error, Pedometer::InvalidRange);
    // The replay stays loaded and the range is the valid one from before, so the refusal comes
    // from the authorization alone.
    pedometer.setAuthorizationStatus(Pedometer::Authorization::Denied);
    EXPECT_EQ(ask(t(0), t(300)).error, Pedometer::NotAuthorized);
}

TEST_F(StepSourcesTest, TheHealthStoreGivesTheOverlappingSamples)
{
    HealthStore &store = HealthStore::shared();
    ASSERT_TRUE(store.loadReplayFile(write(R"([{"start":1457100000,"end":1457100600,"steps":600},
                                               {"start":1457103600,"end":1457104200,"steps":60}])")));
    bool done = false, ok = false;
    QList<StepSample> found;
    // The samples cover 0 to 600 and 3600 to 4200, so this range touches only the first, by 100
    // seconds. That sample comes back whole with its 600 steps, not cut in proportion as the
    // pedometer does.
    store.executeStepSampleQuery(t(500), t(1000), [&](QList<StepSample> samples, bool success) {
        found = samples;
        ok = success;
        done = true;
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return done; }));
    EXPECT_TRUE(ok);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().steps, 600);

    store.setAuthorizationStatus(HealthStore::Authorization::SharingDenied);
    // Reset before the second query, or the wait below would end on the first answer.
    done = false;
    // The range covers both samples and found still holds one from before, so an empty list shows
    // that the denied query really delivered nothing.
    store.executeStepSampleQuery(t(0), t(5000), [&](QList<StepSample> samples, bool success) {
        found = samples;
        ok = success;
        done = true;
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return done; }));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(found.isEmpty());
}

TEST_F(StepSourcesTest, AccelerometerReplayPlaysInOrder)
{
    // The second row has only three values where time, x, y and z are needed.
    EXPECT_FALSE(MotionManager::parseReplay("0 0 0 1\n0.5 0 0\n"));
    EXPECT_FALSE(MotionManager::parseReplay("1 0 0 1\n0.5 0 0 1\n")) << "time must not go back";

    MotionManager motion;
    QList<Acceleration> got;
    // No updates have been started, so this reading must not reach anyone.
    motion.deliver({0, 0, 0, 1});
    EXPECT_TRUE(got.isEmpty());
    // The rows mix commas and spaces as separators, and both must be read. The columns are time,
    // x, y and z, so the second reading has x 0.2 and the third z 0.9.
    ASSERT_TRUE(motion.loadReplayFile(write("0,0,0,1\n0.01 0.2 0 1.1\n0.02 0 0 0.9\n")));
    EXPECT_TRUE(motion.isAccelerometerAvailable());
    motion.startAccelerometerUpdates([&](const Acceleration &a) { got.append(a); });
    EXPECT_TRUE(motion.isAccelerometerActive());
    ASSERT_TRUE(testing_support::waitUntil([&] { return got.size() == 3; }));
    EXPECT_DOUBLE_EQ(got[1].x, 0.2);
    EXPECT_DOUBLE_EQ(got[2].z, 0.9);
    motion.stopAccelerometerUpdates();
    motion.deliver({1, 0, 0, 1});
    EXPECT_EQ(got.size(), 3) << "nothing after stopping";
}

// Qt Sensors' stand-in backend, found where the machine has no accelerometer, reports a resting
// device on a timer: it is not one, and nothing reads it.
TEST_F(StepSourcesTest, TheSensorsStandInIsNoAccelerometer)
{
    const QList<QByteArray> sensors = QSensor::sensorsForType(QAccelerometer::sensorType);
    const bool standInOnly = !sensors.isEmpty() && std::all_of(sensors.begin(), sensors.end(), [](const QByteArray &id) {
        return id.startsWith("dummy.");
    });
    if (!standInOnly)
        GTEST_SKIP() << "the machine has no stand-in, or a real accelerometer";
    MotionManager motion;
    EXPECT_FALSE(motion.isAccelerometerAvailable());
    int readings = 0;
    motion.startAccelerometerUpdates([&](const Acceleration &) { ++readings; });
    QElapsedTimer waited;
    waited.start();
    // Runs the event loop for 300 ms, since a sensor driven by a timer could deliver nothing
    // without it and the count of 0 would prove little.
    while (waited.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(readings, 0);
    motion.stopAccelerometerUpdates();
}

} // namespace
