/*
 * Checks that the running application announces a new local day through one notification, driven
 * by a test clock instead of real time. The fixture sets the clock two minutes before a local
 * midnight and counts the notes its observer receives. The tests then launch the application, move
 * the clock, the time zone or the application state, and compare the running count. A zone change
 * goes through the process's TZ variable, so the fixture puts the old value back on teardown.
 */
#include "UiTestSupport.h"

#include "Platform/Foundation/CalendarDay.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"

#include <QTimeZone>

#include <ctime>

using namespace platform;

namespace {

QDateTime local(int day, int hour, int minute, int second = 0)
{
    // Year and month are fixed, so a test names only the day and the wall time; the result is the
    // same moment in UTC.
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second), Qt::LocalTime).toUTC();
}

// The running application tells of a new local day by itself; the test only moves the clock
// and the lifecycle, and counts the notes.
class CalendarDayTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Clock::setNow(local(9, 23, 58));
        NotificationCenter::defaultCenter().addObserver(&m_owner, NSCalendarDayChangedNotification, nullptr,
                                                        [this](const Notification &note) {
                                                            ++m_notes;
                                                            // Read while the note is being delivered, so a test
                                                            // can tell that the clock already stood on the new
                                                            // day when it was posted.
                                                            m_postedOn = Clock::now().toLocalTime().date();
                                                            EXPECT_EQ(note.object, nullptr);
                                                        });
    }
    void TearDown() override
    {
        restoreZone();
        UiTest::TearDown();
    }

    static void launch() { ASSERT_TRUE(Application::sharedApplication().launch()); }

    void setZone(const QByteArray &zone)
    {
        // Only the first call saves the old value; a second one would otherwise store the test's
        // own zone as the one to restore.
        if (!m_zoneSaved) {
            m_hadZone = qEnvironmentVariableIsSet("TZ");
            m_savedZone = qgetenv("TZ");
            m_zoneSaved = true;
        }
        qputenv("TZ", zone);
        tzset();
    }
    void restoreZone()
    {
        if (!m_zoneSaved)
            return;
        // A variable that was absent before is removed again, since an empty TZ is not the same as
        // none.
        if (m_hadZone)
            qputenv("TZ", m_savedZone);
        else
            qunsetenv("TZ");
        tzset();
    }

    QObject m_owner;
    int m_notes = 0;
    QDate m_postedOn;
    bool m_zoneSaved = false;
    bool m_hadZone = false;
    QByteArray m_savedZone;
};

TEST_F(CalendarDayTest, MidnightPostsOnceADayAndOnlyOnceTheDayHasTurned)
{
    launch();
    Clock::advance(119); // 23:59:59
    EXPECT_EQ(m_notes, 0);
    Clock::advance(1);
    EXPECT_EQ(m_notes, 1) << "at local midnight";
    EXPECT_EQ(m_postedOn, QDate(2024, 3, 10));
    Clock::advance(86399); // 23:59:59 of the 10th: the hourly looks find the same day
    EXPECT_EQ(m_notes, 1);
    Clock::advance(1);
    EXPECT_EQ(m_notes, 2) << "re-armed for the next midnight";
    EXPECT_EQ(m_postedOn, QDate(2024, 3, 11));
}

TEST_F(CalendarDayTest, NothingIsPostedBeforeTheLaunch)
{
    Clock::advance(3 * 86400);
    EXPECT_EQ(m_notes, 0);
    EXPECT_FALSE(Shared<CalendarDayWatcher>::exists() && CalendarDayWatcher::shared().isStarted());
}

TEST_F(CalendarDayTest, AClockSetToAnotherDayPostsAtOnceAndTheNextMidnightStillComes)
{
    launch();
    const struct
    {
        QDateTime to;
        int notes;
        const char *why;
    } steps[] = {
        {local(9, 8, 0), 0, "earlier the same day"},
        {local(12, 15, 30), 1, "forward over days"},
        {local(12, 23, 0), 1, "later the same day"},
        {local(11, 10, 0), 2, "back to an earlier day"},
    };
    // The expected counts are running totals, as m_notes is not reset between steps: the jump to
    // the 12th makes 1, 23:00 on that day leaves it at 1, and the step back to the 11th makes 2.
    for (const auto &step : steps) {
        Clock::setNow(step.to);
        EXPECT_EQ(m_notes, step.notes) << step.why;
    }
    Clock::advance(14 * 3600); // to midnight of the 12th from the 11th, 10:00
    EXPECT_EQ(m_notes, 3);
    EXPECT_EQ(m_postedOn, QDate(2024, 3, 12));
}

TEST_F(CalendarDayTest, BecomingActiveAfterAZoneChangeThatMovedTheDayPosts)
{
    setZone("UTC0");
    Clock::setNow(QDateTime(QDate(2024, 3, 9), QTime(20, 0), QTimeZone::utc()));
    launch();
    Application &app = Application::sharedApplication();
    app.setApplicationState(Application::State::Background);
    setZone("JST-9"); // 20:00 UTC is 05:00 of the 10th here
    EXPECT_EQ(m_notes, 0) << "nothing looks while the application sleeps and the clock stands";
    app.setApplicationState(Application::State::Active);
    EXPECT_EQ(m_notes, 1);
    EXPECT_EQ(m_postedOn, QDate(2024, 3, 10));
    app.setApplicationState(Application::State::Background);
    app.setApplicationState(Application::State::Active);
    EXPECT_EQ(m_notes, 1) << "the same day again";
}

} // namespace
