/*
 * Checks how identical log lines are folded: the first copy is written at once, later copies
 * within the window are only counted, and one summary line gives the count when the window ends.
 * Each test captures one logging category, logs through the repeated macros, moves the simulated
 * clock and compares the captured lines. The counts are shared by the whole process, so the
 * fixture ends each test with a forced flush.
 */
#include "support/CategoryLog.h"
#include "support/PendariTest.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RepeatLog.h"

#include <QCoreApplication>

#include <thread>
#include <vector>

using platform::Clock;
using platform::RepeatLog;

Q_LOGGING_CATEGORY(lcRepeatTest, "pendari.test.repeat")
Q_LOGGING_CATEGORY(lcRepeatOther, "pendari.test.repeat.other")

namespace {
constexpr auto kFlood = "dropped a response whose error text runs past the packet";

// Builds the summary expected for a text whose first copy was already written, so times leaves
// that copy out.
QString repeated(const QString &text, qint64 times)
{
    return QStringLiteral("%1 (repeated %2 times in the last 10 s)").arg(text).arg(times);
}
} // namespace

class RepeatLogTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        Clock::setNow(QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC));
    }
    void TearDown() override
    {
        RepeatLog::flush(true); // leaves nothing counted for the next test
        Clock::resume();
        PendariTest::TearDown();
    }
    // Moves the clock, which runs the flush that falls due.
    static void wait(double seconds)
    {
        // The extra millisecond carries the clock past the end of the window rather than exactly
        // onto it.
        Clock::advance(seconds + 0.001);
        QCoreApplication::processEvents();
    }
};

TEST_F(RepeatLogTest, AMillionIdenticalWarningsCollapseIntoAHandfulOfLines)
{
    testing_support::CategoryLog log("pendari.test.repeat", true);
    for (int i = 0; i < 1000000; ++i) {
        qCWarningRepeated(lcRepeatTest) << kFlood;
        // True for i = 0, 1000, ..., 999000, which makes 1000 copies: one is written and 999 are
        // counted.
        if (i % 1000 == 0)
            qCWarningRepeated(lcRepeatTest) << "a response came for no waiting request";
    }
    EXPECT_EQ(log.lines(), (QStringList{kFlood, QStringLiteral("a response came for no waiting request")}))
        << "each written once while its window lasts";

    wait(RepeatLog::kWindowSeconds);
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(repeated(kFlood, 999999))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(repeated(QStringLiteral("a response came for no waiting request"), 999)));
}

TEST_F(RepeatLogTest, AFloodThatGoesOnGivesOneLinePerWindowAndAQuietLineIsWrittenAgain)
{
    testing_support::CategoryLog log("pendari.test.repeat", true);
    qCWarningRepeated(lcRepeatTest) << "store refused a write";
    for (int window = 0; window < 4; ++window) {
        // The line above opened the first window, so all 500 copies of each round are counted and
        // none is written as itself.
        for (int i = 0; i < 500; ++i)
            qCWarningRepeated(lcRepeatTest) << "store refused a write";
        wait(RepeatLog::kWindowSeconds);
    }
    QStringList expected{QStringLiteral("store refused a write")};
    for (int window = 0; window < 4; ++window)
        expected.append(repeated(QStringLiteral("store refused a write"), 500));
    EXPECT_EQ(log.lines(), expected);

    // A window without copies ends the line; the next copy is written as itself.
    wait(RepeatLog::kWindowSeconds);
    qCWarningRepeated(lcRepeatTest) << "store refused a write";
    expected.append(QStringLiteral("store refused a write"));
    EXPECT_EQ(log.lines(), expected);

    // Another text, level or category is a line of its own; one alone says nothing more.
    qCWarningRepeated(lcRepeatTest) << "store refused" << 2 << "writes";
    qCInfoRepeated(lcRepeatTest) << "store refused a write";
    qCWarningRepeated(lcRepeatOther) << "store refused a write";
    wait(RepeatLog::kWindowSeconds);
    // Logged once in its window, so it gets no summary.
    expected.append(QStringLiteral("store refused 2 writes"));
    EXPECT_EQ(log.lines(), expected) << "the info and the other category are not this category's warnings";
}

TEST_F(RepeatLogTest, CopiesFromManyThreadsAreEachCountedOnce)
{
    testing_support::CategoryLog log("pendari.test.repeat", true);
    constexpr int kThreads = 6, kEach = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kEach; ++i)
                qCWarningRepeated(lcRepeatTest) << "socket lost";
        });
    for (std::thread &thread : threads)
        thread.join();
    wait(RepeatLog::kWindowSeconds);
    // One thread gets the first write; the other 6 * 20000 - 1 = 119999 copies must all be
    // counted, and an update lost between threads would give a smaller number.
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("socket lost"), repeated(QStringLiteral("socket lost"), kThreads * kEach - 1)}));
}

TEST_F(RepeatLogTest, ManyDistinctLinesKeepABoundAndLoseNoCount)
{
    testing_support::CategoryLog log("pendari.test.repeat", true);
    // Ten more texts than can be tracked at once, so some must be dropped before the final flush.
    const int distinct = RepeatLog::kMaxTracked + 10;
    for (int i = 0; i < distinct; ++i) {
        qCWarningRepeated(lcRepeatTest).noquote() << QStringLiteral("line %1").arg(i);
        qCWarningRepeated(lcRepeatTest).noquote() << QStringLiteral("line %1").arg(i);
        Clock::advance(0.001); // the oldest is the first to give way
    }
    RepeatLog::flush(true);
    int written = 0;
    qint64 counted = 0;
    for (const QString &line : log.lines()) {
        if (line.endsWith(QStringLiteral(" times in the last 10 s)")))
            counted += line.section(QStringLiteral("repeated "), 1).section(u' ', 0, 0).toLongLong();
        else
            ++written;
    }
    EXPECT_EQ(written, distinct);
    EXPECT_EQ(counted, distinct) << "every second copy is told, the forgotten ones as they went";
}
