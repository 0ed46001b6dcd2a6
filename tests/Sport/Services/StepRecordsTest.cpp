/*
 * Stores step pieces with fixed times and checks what the engine makes of them: automatic sport
 * records, merged pieces for upload, and condensed older days. Runs are built from the pieces
 * after a saved time cursor, which moves on when records are made. Uploads go through a link whose
 * send function is replaced by one that notes the piece and answers at once, so most results can
 * be read right after the call. The last tests switch logins to check that steps are sent only
 * under the account that owns them. Clock, login and link are shared, so each test sets them
 * before it calls the engine.
 */
#include "Sport/Services/QXStepEngine.h"

#include "Account/Services/UserAccountHttpHelper.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportBackupLink.h"
#include "Sport/Services/SportRecorderLink.h"
#include "Sport/Services/SportTestSupport.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/TestUtilities.h"

using platform::Clock;
using platform::NotificationCenter;
using sport_test::at;
using sport_test::piece;

namespace {

class StepRecordsTest : public SportTest
{
protected:
    // The clock has to be set before the engine is first used, because the tests count on a cursor
    // of 07:00 and on pieces later than that.
    void SetUp() override
    {
        SportTest::SetUp();
        Clock::setNow(at("2016-03-05 07:00"));
        engine(); // the cursor starts at the engine's creation
        m_steps = QXStepDataManager::manager();
        m_tracks = TrackDataManager::manager();
        ASSERT_TRUE(m_steps && m_tracks);
    }
    // The fixture gives up its references to both managers before the base class tears down what
    // they work on.
    void TearDown() override
    {
        m_steps.reset();
        m_tracks.reset();
        SportTest::TearDown();
    }
    QXStepEngine &engine() { return QXStepEngine::shareStepEngine(); }
    // Read from the user defaults and not from the engine, so the tests see the value that is
    // saved.
    QDateTime cursor() { return platform::UserDefaults::standardUserDefaults().objectForKey("timeCursor").toDateTime(); }
    // The automatic records, oldest first.
    QList<KorvaTrackInfoPtr> records()
    {
        // Reading empties the store: the newest record is taken and removed until none is left,
        // and prepending turns the order round. A second call therefore returns only records made
        // since the first, which the tests with several steps rely on.
        QList<KorvaTrackInfoPtr> found;
        for (KorvaTrackInfoPtr last = m_tracks->lastSportInfo(); last;) {
            found.prepend(last);
            EXPECT_TRUE(m_tracks->removeTrack(last, KorvaTrackInfo::StoreMarkSport));
            last = m_tracks->lastSportInfo();
        }
        return found;
    }
    // Uploads answer at once with ids from 500 on.
    QList<QXStepObjectPtr> &fakeUploads()
    {
        // The answer comes inside the call, so a merge that waits for its server id is complete
        // when the engine returns. Ids count up in the order of sending: 500, then 501.
        SportBackupLink::shared().uploadStepData = [this](const QXStepObjectPtr &p, SportBackupLink::IdCompletion done) {
            m_uploaded.append(p);
            done(m_nextId++);
        };
        return m_uploaded;
    }

    std::shared_ptr<QXStepDataManager> m_steps;
    std::shared_ptr<TrackDataManager> m_tracks;
    QList<QXStepObjectPtr> m_uploaded;
    qint64 m_nextId = 500;
};

TEST_F(StepRecordsTest, WalksSeparatedByHalfAnHourBecomeSeparateRecords)
{
    // The first two pieces are ten minutes apart and join into one run of 600 steps. The next gap,
    // 08:30 to 09:10, is forty minutes and starts a new run.
    EXPECT_TRUE(m_steps->saveMoreStepObjects({piece("2016-03-05 08:00", "2016-03-05 08:10", 300),
                                  piece("2016-03-05 08:20", "2016-03-05 08:30", 300),
                                  piece("2016-03-05 09:10", "2016-03-05 09:20", 300)}));
    Clock::setNow(at("2016-03-05 09:30"));
    engine().tryAutoCreatSportRecordUntilDate(Clock::now());
    const auto made = records();
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made[0]->startTime(), at("2016-03-05 08:00"));
    EXPECT_EQ(made[0]->endTime(), at("2016-03-05 08:30"));
    EXPECT_EQ(made[0]->stepCount(), 600u);
    EXPECT_EQ(made[0]->sportType(), 19);
    EXPECT_EQ(made[0]->fragmentId(), -1);
    // The distance is 0.68 a step, and the time is the whole span from 08:00 to 08:30, 1800 s with
    // the pause included: 408 / 1800, about 0.227.
    EXPECT_NEAR(made[0]->avgSpeed(), 600 * 0.68 / 1800, 1e-6);
    EXPECT_EQ(made[1]->stepCount(), 300u);
    // The cursor moves to the end of the last recorded run, not to the date passed in, which was
    // 09:30.
    EXPECT_EQ(cursor(), at("2016-03-05 09:20"));
}

TEST_F(StepRecordsTest, ARunMustExceedTwoHundredSteps)
{
    // Exactly 200 is not enough, as the limit itself does not count. With no record made, the
    // cursor must not pass these steps.
    EXPECT_TRUE(m_steps->saveStepInfo(piece("2016-03-05 08:00", "2016-03-05 08:10", 200)));
    Clock::setNow(at("2016-03-05 09:00"));
    engine().tryAutoCreatSportRecordUntilDate(Clock::now());
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(cursor(), at("2016-03-05 07:00")) << "the cursor stays";

    // One step over the limit. The gap of an hour keeps this piece apart from the 200 steps before
    // it, which are looked at again because the cursor stayed, and again give no record.
    EXPECT_TRUE(m_steps->saveStepInfo(piece("2016-03-05 09:10", "2016-03-05 09:20", 201)));
    Clock::setNow(at("2016-03-05 10:00"));
    engine().tryAutoCreatSportRecordUntilDate(Clock::now());
    const auto made = records();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first()->stepCount(), 201u);
    EXPECT_EQ(cursor(), at("2016-03-05 09:20"));
}

TEST_F(StepRecordsTest, TheLastRunStaysOpenUntilItCanNoLongerGrow)
{
    EXPECT_TRUE(m_steps->saveStepInfo(piece("2016-03-05 08:00", "2016-03-05 08:10", 400)));
    Clock::setNow(at("2016-03-05 08:30"));
    // Without a date the engine judges by the clock whether the last run may still grow. Twenty
    // minutes is less than the half hour that separates runs, so a new piece could still join it.
    engine().tryAutoCreatSportRecordUntilDate(std::nullopt);
    EXPECT_TRUE(records().isEmpty()) << "ended 20 minutes ago: it may go on";
    engine().tryAutoCreatSportRecordUntilDate(Clock::now());
    EXPECT_EQ(records().size(), 1u) << "a date given closes it";

    // The run stored next has 400 steps and ended almost two hours before the call, so it would
    // become a record if the recorder were idle. Only the status keeps it back.
    SportRecorderLink::shared().recrodingStatus = [] { return 2u; };
    EXPECT_TRUE(m_steps->saveStepInfo(piece("2016-03-05 09:00", "2016-03-05 09:10", 400)));
    Clock::setNow(at("2016-03-05 11:00"));
    engine().tryAutoCreatSportRecordUntilDate(Clock::now());
    EXPECT_TRUE(records().isEmpty()) << "nothing while a track is recorded";
}

TEST_F(StepRecordsTest, MidnightClosesARun)
{
    // The gap from 23:55 to 00:00:05 is 305 s, far below half an hour, so only the change of day
    // can part the two runs.
    EXPECT_TRUE(m_steps->saveMoreStepObjects({piece("2016-03-05 23:40", "2016-03-05 23:55", 300),
                                  piece("2016-03-06 00:00:05", "2016-03-06 00:10", 300)}));
    Clock::setNow(at("2016-03-06 01:00"));
    // No date is given, yet the second run is closed as well: it ended at 00:10, fifty minutes
    // before the clock's 01:00.
    engine().tryAutoCreatSportRecordUntilDate(std::nullopt);
    const auto made = records();
    ASSERT_EQ(made.size(), 2) << "ten seconds apart, but on two days";
    EXPECT_EQ(made[0]->endTime(), at("2016-03-05 23:55"));
    EXPECT_EQ(made[1]->startTime(), at("2016-03-06 00:00:05"));
}

TEST_F(StepRecordsTest, ALoginReplyTurnsEveryWaitingWalkIntoRecords)
{
    // The engine is started before the reply is posted, since a notification reaches only those
    // already listening.
    engine().startEngine();
    // The second walk ends at 09:05, five minutes before the reply. By the clock alone it would
    // stay open, so its record shows that the login closes it.
    EXPECT_TRUE(m_steps->saveMoreStepObjects({piece("2016-03-05 08:00", "2016-03-05 08:10", 300),
                                  piece("2016-03-05 09:00", "2016-03-05 09:05", 300)}));
    Clock::setNow(at("2016-03-05 09:10"));
    sport_test::logIn(12, 170, 65, "hiker");
    NotificationCenter::defaultCenter().post(DidReceivedUserLogResponseNote{});
    const auto made = records();
    ASSERT_EQ(made.size(), 2) << "the last run included";
    // The records carry the id and name of the login that has just arrived, although the pieces
    // were stored before it.
    EXPECT_EQ(made[1]->createrId(), 12);
    EXPECT_EQ(made[1]->createrName(), QStringLiteral("hiker"));
    // After a login the cursor goes to the current time, 09:10, and not to the end of the last run
    // at 09:05.
    EXPECT_EQ(cursor(), Clock::now());
}

TEST_F(StepRecordsTest, TodaysRunIsUploadedAsOneMergedPiece)
{
    sport_test::logIn(12);
    fakeUploads();
    // The first two pieces are ten minutes apart and form one run. The third follows ninety
    // minutes later and stands alone.
    EXPECT_TRUE(m_steps->saveMoreStepObjects({piece("2016-03-05 08:00", "2016-03-05 08:10", 300, 101, 12),
                                  piece("2016-03-05 08:20", "2016-03-05 08:30", 200, 102, 12),
                                  piece("2016-03-05 10:00", "2016-03-05 10:10", 100, 0, 12)}));
    Clock::setNow(at("2016-03-05 11:00"));
    const auto entries = engine().mergeTodayStepData();
    ASSERT_EQ(entries.size(), 2);
    // A run of several pieces gives an entry with the merged piece and the old ones it replaces. A
    // lone piece is passed on in the entry's piece field.
    EXPECT_EQ(entries[0].old.size(), 2);
    EXPECT_EQ(entries[0].merged->stepCount(), 500);
    EXPECT_EQ(entries[0].merged->startTime(), at("2016-03-05 08:00"));
    EXPECT_EQ(entries[0].merged->endTime(), at("2016-03-05 08:30"));
    EXPECT_EQ(entries[1].piece->stepCount(), 100);

    engine().mergedTodayStepDataAndUploadToServer();
    // Two uploads for three stored pieces: the merged 300 + 200 = 500 steps, then the single 100.
    // The merged piece goes first and so gets id 500.
    ASSERT_EQ(m_uploaded.size(), 2);
    const auto left = m_steps->fetchStepObjectsFrom(at("2016-03-05 00:00"), Clock::now()).value();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0]->stepCount(), 500);
    EXPECT_EQ(left[0]->serverId(), 500) << "the run is replaced by its merged piece";
    EXPECT_EQ(left[1]->serverId(), 501);
}

TEST_F(StepRecordsTest, HistoryMergeCondensesOlderDaysOnly)
{
    sport_test::logIn(12);
    fakeUploads();
    Clock::setNow(at("2016-03-20 12:00"));
    QList<QXStepObjectPtr> pieces;
    // Nine days with two pieces each (the 1st to the 9th), and one day with a single piece.
    for (int day = 1; day <= 9; ++day) {
        const QDateTime morning = at("2016-03-01 08:00").addDays(day - 1);
        // Two pieces a day, 08:00 to 08:10 and 09:00 to 09:10, give each of the nine days
        // something to condense.
        for (int i = 0; i < 2; ++i) {
            auto p = QXStepObject::create();
            p->setStartTime(morning.addSecs(i * 3600));
            p->setEndTime(morning.addSecs(i * 3600 + 600));
            p->setStepCount(100);
            p->setOwnerId(12);
            pieces.append(p);
        }
    }
    pieces.append(piece("2016-02-20 08:00", "2016-02-20 08:10", 50, 0, 12));
    EXPECT_TRUE(m_steps->saveMoreStepObjects(pieces));

    // The offset counts days that have pieces, not calendar days. It is the 20th, so seven
    // calendar days would spare none of these; counted by data, the 9th back to the 3rd are
    // spared.
    engine().mergeHistoryStepDataByDayOffset(7);
    // The seven newest days keep their pieces; the 2nd and the 1st are condensed.
    EXPECT_EQ(m_uploaded.size(), 2u);
    // Fetches the 24 hours from the given midnight. A fetch without a value counts as no rows, so
    // the size checks fail plainly.
    auto dayRows = [&](const char *day) {
        const QDateTime start = at(day);
        return m_steps->fetchStepObjectsFrom(start, start.addSecs(86400)).value_or(QList<QXStepObjectPtr>());
    };
    EXPECT_EQ(dayRows("2016-03-09 00:00").size(), 2);
    EXPECT_EQ(dayRows("2016-03-03 00:00").size(), 2);
    const auto second = dayRows("2016-03-02 00:00");
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second.first()->stepCount(), 200);
    // The condensed piece starts at the midnight of its day, not at 08:00 when the first walk
    // began, and holds 100 + 100 steps.
    EXPECT_EQ(second.first()->startTime(), at("2016-03-02 00:00"));
    EXPECT_GT(second.first()->serverId(), 0);
    EXPECT_EQ(dayRows("2016-02-20 00:00").size(), 1) << "a day of one piece is left as it is";
}

// Steps counted under one account stay that account's: after a change of login they are
// neither uploaded nor merged into the new user's pieces.
TEST_F(StepRecordsTest, OneAccountsUnsentStepsAreNeverUploadedUnderAnother)
{
    Clock::setNow(at("2016-03-05 08:00"));
    sport_test::logIn(7);
    engine().startEngine();
    // Twelve steps half a second apart make a walk of six seconds through the engine itself, so
    // the piece gets its owner from the login and not from the test.
    for (int i = 0; i < 12; ++i) {
        Clock::advance(0.5);
        engine().foundNewStep(nullptr, 1);
    }
    // Four heartbeats with no new step let the engine end the walk and store it. The check below
    // makes sure that there is something to hold back.
    for (int i = 0; i < 4; ++i) {
        Clock::advance(1);
        engine().heartBeat();
    }
    ASSERT_EQ(m_steps->allNeedBackStepInfo(7).size(), 1) << "user 7's walk waits for its upload";
    EXPECT_TRUE(m_steps->saveStepInfo(piece("2016-03-05 07:00", "2016-03-05 07:10", 80))); // counted while logged out

    sport_test::logIn(8);
    fakeUploads();
    // Both ways of sending are tried under user 8, the merge of today's pieces and the pass over
    // everything not yet backed up, as each has to respect the owner.
    engine().mergedTodayStepDataAndUploadToServer();
    bool passEnded = false;
    SportBackupLink::shared().tryUploadAllUnBackupStepData([&] { passEnded = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return passEnded; }));
    for (const auto &sent : m_uploaded)
        EXPECT_NE(sent->ownerId(), 7) << "user 7's steps went out under user 8";
    // One upload in all: the 80 steps counted while logged out go to the account now logged in,
    // and the second pass does not send them again.
    ASSERT_EQ(m_uploaded.size(), 1);
    EXPECT_EQ(m_uploaded.first()->stepCount(), 80);

    bool completed = false;
    // Starts at -1 so that the 0 below is known to come from the completion, which must run before
    // the call returns.
    qint64 id = -1;
    SportBackupLink::shared().tryBackupStepData(m_steps->allNeedBackStepInfo(7).first(), [&](qint64 serverId) {
        completed = true;
        id = serverId;
    });
    EXPECT_TRUE(completed);
    EXPECT_EQ(id, 0) << "offered directly it is refused too";

    sport_test::logIn(7);
    // The flag is still true from the pass under user 8, and without this reset the wait would end
    // at once.
    passEnded = false;
    SportBackupLink::shared().tryUploadAllUnBackupStepData([&] { passEnded = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return passEnded; }));
    EXPECT_EQ(m_uploaded.size(), 2) << "back under its own login it goes";
    EXPECT_EQ(m_uploaded.last()->ownerId(), 7);
}

TEST_F(StepRecordsTest, LoggedOutNothingIsSent)
{
    fakeUploads();
    // A piece is stored first, so the empty upload list at the end is not just the result of
    // having nothing to send.
    EXPECT_TRUE(m_steps->saveStepInfo(piece("2016-03-05 07:00", "2016-03-05 07:10", 80)));
    // An optional tells an answer of 0 from no answer at all.
    std::optional<qint64> answered;
    SportBackupLink::shared().tryBackupStepData(piece("2016-03-05 07:00", "2016-03-05 07:10", 80),
                                                [&](qint64 serverId) { answered = serverId; });
    EXPECT_EQ(answered, 0) << "the caller hears 0 at once, so it can stop its own walk";
    bool passEnded = false;
    // The flag is checked without a wait: logged out, the pass has to report its end before it
    // returns.
    SportBackupLink::shared().tryUploadAllUnBackupStepData([&] { passEnded = true; });
    EXPECT_TRUE(passEnded);
    EXPECT_TRUE(m_uploaded.isEmpty());
}

} // namespace
