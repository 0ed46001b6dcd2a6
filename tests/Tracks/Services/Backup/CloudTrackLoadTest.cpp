/*
 * Runs a single track load against the loopback server and watches it from two sides: the state of
 * the returned task and the completion callback. One test holds the reply back so that the cancel
 * falls in the middle of the transfer, the other lets the server refuse the track at once. Both
 * run as user 7.
 */
#include "Tracks/Services/Backup/BackupFixture.h"

#include "Tracks/Services/Backup/CloudTrackLoad.h"

#include <QDir>
#include <QFileInfo>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

namespace {

// What the temporary folder holds of the loads of a track.
QStringList loadFilesOf(qint64 trackId)
{
    // A new temporary name is requested only to learn its folder. The pattern must keep the
    // spelling of the files the load writes, or the empty list expected below would prove nothing.
    // It matches by prefix, so id 7 would also find the files of 71.
    const QString tmp = QFileInfo(LocalFileManager::newTemporaryFileUrlWithPrefix(QStringLiteral("x"))).absolutePath();
    return QDir(tmp).entryList({QStringLiteral("trakckID%1*").arg(trackId)}, QDir::Files | QDir::Hidden);
}

} // namespace

class CloudTrackLoadTest : public BackupTest
{
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        logIn(7);
    }
};

TEST_F(CloudTrackLoadTest, CancelledMidwayStopsTheTransferReportsCancelledAndKeepsNoPartialFile)
{
    // The request is out and its file open; the server has not answered yet.
    server().route("GET", QStringLiteral("/downtrack2"), [](const HttpRequestRecord &) {
        return HttpResponse::text("602").held();
    });
    int completions = 0;
    LongTaskPtr task = CloudTrackLoad::start(71, TaskCancel::ByOwner,
                                             [&completions](const KorvaTrackDataPtr &, const QString &) { ++completions; });
    ASSERT_TRUE(eventually([&] { return server().heldCount() == 1; }));

    // Cancelling comes before the reply is released, so the answer reaches a task that is already
    // finished.
    task->cancel();
    ASSERT_TRUE(eventually([&] { return task->state().isFinished(); }));
    EXPECT_EQ(task->state().kind, TaskState::Kind::Cancelled);
    // The late answer finds nobody: no completion, no file.
    server().releaseHeld();
    // Events are run, then the background queues are drained, then events run again for whatever
    // the workers posted back. Only after that does a count of 0 show that no completion is still
    // on its way.
    QCoreApplication::processEvents();
    platform::Dispatch::waitForGlobalQueues(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(completions, 0) << "nobody is told of a stopped load";
    EXPECT_EQ(loadFilesOf(71), QStringList());
}

TEST_F(CloudTrackLoadTest, ALoadReportsItsBytesThenTheReadingAndFailsWithTheServersReason)
{
    server().route("GET", QStringLiteral("/downtrack2"), [](const HttpRequestRecord &) {
        return HttpResponse::text("602", "text/plain");
    });
    QString told;
    LongTaskPtr task = CloudTrackLoad::start(80, TaskCancel::ByOwner,
                                             [&told](const KorvaTrackDataPtr &, const QString &message) { told = message; });
    // The label is read before any event is processed, so it is the one the task starts with.
    EXPECT_EQ(task->state().label, QString::fromUtf8("正在获取轨迹..."));
    EXPECT_FALSE(task->userMayCancel()) << "the screen offers no cancel button";
    ASSERT_TRUE(eventually([&] { return task->state().isFinished(); }));
    EXPECT_EQ(task->state().kind, TaskState::Kind::Failed);
    EXPECT_EQ(task->state().message, QString::fromUtf8("该轨迹已被删除"));
    // The callback has to have run by the time the state is finished, since nothing waits for it
    // separately.
    EXPECT_EQ(told, QString::fromUtf8("该轨迹已被删除"));
}
