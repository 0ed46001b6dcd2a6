#include "Tracks/Services/Recording/RecordingFixture.h"

#include <QElapsedTimer>
#include <QProcess>

#include <csignal>

// A recording process killed with SIGKILL: the next launch offers to continue and holds every
// fix that was written more than a second before the kill.
TEST_F(RecordingTest, AKilledRecordingIsContinuedWithEveryFixWrittenBeforeTheKill)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(PENDARI_RECORDING_CRASH_CHILD), {home()});
    ASSERT_TRUE(child.waitForStarted(10000));

    // (milliseconds since start, fixes written) for every line the child printed.
    QList<std::pair<qint64, int>> reports;
    QElapsedTimer clock;
    clock.start();
    QByteArray pending;
    while (clock.elapsed() < 30000) {
        child.waitForReadyRead(100);
        pending += child.readAllStandardOutput();
        qsizetype newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            reports.append({clock.elapsed(), pending.left(newline).toInt()});
            pending.remove(0, newline + 1);
        }
        if (!reports.isEmpty() && reports.last().second >= 40 && clock.elapsed() - reports.first().first > 1500)
            break;
    }
    ASSERT_GE(reports.size(), 2) << child.readAllStandardError().toStdString();
    const qint64 killedAt = clock.elapsed();
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));

    int mustHave = 0;
    for (const auto &[at, written] : reports) {
        if (killedAt - at > 1000)
            mustHave = written;
    }
    ASSERT_GT(mustHave, 0);

    // The next launch.
    TrackRecordingManager &next = recorder();
    ASSERT_TRUE(next.hasUnfinishedRecordingTask());
    next.resumeUnfinishedRecording();
    next.pauseRecording();
    EXPECT_EQ(next.recrodingStatus(), TrackRecordingManager::Paused);
    EXPECT_GE(next.recordedPointsCount(), quint64(mustHave));
    EXPECT_GT(next.totalDistance(), 0);
    // Continuing appends after the saved fixes.
    const quint64 before = next.recordedPointsCount();
    next.continueRecording();
    feed(platform::Location({31.0, 120.0}, 100, 5, 5, 0, 1.5, QDateTime::currentDateTimeUtc().addDays(1)));
    EXPECT_EQ(next.recordedPointsCount(), before + 1);
}
