/*
 * Runs upload tasks through the shared queue against a local test server, and saves and restores
 * transfer tasks on disk. Each upload test sets a route, builds tasks whose callbacks write to a
 * TaskLog, queues them and waits for an ending event before comparing the exact order of events
 * and the number of requests. The queue is shared by the tests, so several of them also wait until
 * it is empty. The persistence test uses no server and compares separate manager objects that
 * share one folder.
 */
#include "Core/Network/NetworkTestFixture.h"

#include "Core/Files/BasicFileTransferManager.h"
#include "Core/Files/FileUploadManager.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Core/Files/LocalFileManager.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <atomic>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// What a task told its callbacks, in order ("start", "file:<n>", "done:<n>", "fail:<n>",
// "failed", "finished", "cancelled").
struct TaskLog
{
    // Callbacks add events from the upload worker while the test reads them, so both sides take
    // this lock.
    QMutex mutex;
    QStringList events;
    void add(const QString &event)
    {
        QMutexLocker lock(&mutex);
        events.append(event);
    }
    QStringList all()
    {
        QMutexLocker lock(&mutex);
        return events;
    }
    bool ended()
    {
        // The lock is taken inside all(); taking it here as well would deadlock, since QMutex is
        // not recursive. The search then runs on a copy.
        const QStringList e = all();
        return e.contains("finished") || e.contains("failed") || e.contains("cancelled");
    }
};

// Builds a task whose callbacks write to the given log. The log is captured by reference and must
// outlive the task, while the file list is copied into the lambda. Files are logged by their
// position in that list, so "done:1" means the second file was uploaded.
FileUploadTaskPtr loggedTask(const QString &id, const QList<KorvaFileInfoPtr> &files, TaskLog &log)
{
    FileUploadTaskPtr task = FileUploadTask::initWithTaskId(id, files);
    const auto indexOf = [files](const KorvaFileInfoPtr &file) { return QString::number(files.indexOf(file)); };
    task->setTaskStart([&log](FileUploadTask &) { log.add("start"); });
    task->setFileUploadStart([&log, indexOf](FileUploadTask &, const KorvaFileInfoPtr &f) { log.add("file:" + indexOf(f)); });
    task->setFileUploadFinished([&log, indexOf](FileUploadTask &, const KorvaFileInfoPtr &f, qint64) { log.add("done:" + indexOf(f)); });
    task->setFileUploadFailed([&log, indexOf](FileUploadTask &, const KorvaFileInfoPtr &f) { log.add("fail:" + indexOf(f)); });
    task->setTaskFailed([&log](FileUploadTask &) { log.add("failed"); });
    task->setTaskFinish([&log](FileUploadTask &) { log.add("finished"); });
    task->setTaskCancelled([&log](FileUploadTask &) { log.add("cancelled"); });
    return task;
}

} // namespace

class FileTransfer : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        LocalFileManager::initFileDirectories();
    }
    static KorvaFileInfoPtr file(const QByteArray &bytes)
    {
        // Saves the bytes as a generated file of type 0 and wraps its path, so the upload has
        // something real to read. The folders made in SetUp must exist first.
        return KorvaFileInfo::initWithFileAtPath(LocalFileManager::saveLocalGeneratedData(bytes, 0), 0);
    }
};

TEST_F(FileTransfer, TaskStopsAtTheFirstFailedFileAndReportsOnce)
{
    server().route("POST", "/f/upfile", [](const HttpRequestRecord &request) {
        const auto *part = request.part("Filedata");
        // The answer depends on the uploaded content, so exactly the file holding "bad" fails,
        // whatever the order of requests. The body "555" is the id expected later in the "done"
        // note.
        if (part && part->data == "bad")
            return HttpResponse::text("", "text/plain", 500);
        return HttpResponse::text("555");
    });
    TaskLog log;
    const auto files = QList<KorvaFileInfoPtr>{file("good"), file("bad"), file("never")};
    FileUploadTaskPtr task = loggedTask("t1", files, log);
    // The file notes name the file of that task, and a finished one the server's id.
    TaskLog notes;
    QObject owner;
    auto &center = platform::NotificationCenter::defaultCenter();
    const auto indexOf = [files](const KorvaFileInfoPtr &f) { return QString::number(files.indexOf(f)); };
    // The observers are bound to this one task and registered before it is queued, since its first
    // note may come as soon as the queue takes it.
    center.observe<FileUploadWillStartNote>(&owner, task.get(), [&](const FileUploadWillStartNote &n) { notes.add("file:" + indexOf(n.file)); });
    center.observe<FileUploadDidFinishNote>(&owner, task.get(), [&](const FileUploadDidFinishNote &n) {
        notes.add("done:" + indexOf(n.file) + "=" + QString::number(n.fileId));
    });
    center.observe<FileUploadDidFailNote>(&owner, task.get(), [&](const FileUploadDidFailNote &n) { notes.add("fail:" + indexOf(n.file)); });
    auto &queue = FileUploadManager::shareFileUploadManager();
    ASSERT_TRUE(queue.addFileUploadTask(task));
    // The ending is reported before the task leaves the queue, so the log alone does not show that
    // the queue is empty.
    ASSERT_TRUE(waitUntil([&] { return log.ended() && queue.getAllTasks().isEmpty(); }));
    // File 0 is accepted, file 1 gets the 500, and the task then ends with a single "failed". File
    // 2 leaves no event at all.
    EXPECT_EQ(log.all(), (QStringList{"start", "file:0", "done:0", "file:1", "fail:1", "failed"}));
    EXPECT_EQ(server().requestsTo("/f/upfile").size(), 2) << "the third file is never sent";
    EXPECT_EQ(notes.all(), (QStringList{"file:0", "done:0=555", "file:1", "fail:1"}));
}

TEST_F(FileTransfer, SkippedFilesFinishAtOnceAndDuplicatesAreRefused)
{
    TaskLog log;
    // Neither file has anything to send: one path leads to no file, and the other entry already
    // carries a server id. The task therefore goes from "start" to "finished" without any file
    // event.
    const auto gone = KorvaFileInfo::initWithFileAtPath(QDir::temp().filePath("no-such-file.jpg"), 0);
    const auto uploaded = KorvaFileInfo::initWithFileId(8, 0);
    EXPECT_FALSE(FileUploadTask::initWithTaskId("empty", {}));

    auto &queue = FileUploadManager::shareFileUploadManager();
    // Pausing keeps the first "t2" in the queue, so the second task with that id is sure to meet
    // it there. Otherwise the first could finish before the second is added.
    queue.pause();
    ASSERT_TRUE(queue.addFileUploadTask(loggedTask("t2", {gone, uploaded}, log)));
    TaskLog other;
    EXPECT_FALSE(queue.addFileUploadTask(loggedTask("t2", {uploaded}, other)));
    EXPECT_EQ(queue.getAllTasks().size(), 1);
    EXPECT_TRUE(queue.fetchTaskByTaskId("t2"));
    // The condition is never true, so the call only uses up its time limit and gives a wrongly
    // started task the chance to show itself.
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(log.all().isEmpty()) << "nothing starts while the queue is paused";
    queue.resume();
    ASSERT_TRUE(waitUntil([&] { return log.ended(); }));
    EXPECT_EQ(log.all(), (QStringList{"start", "finished"}));
    EXPECT_TRUE(server().requestsTo("/f/upfile").isEmpty());
}

TEST_F(FileTransfer, ARetryFromAFailureReportIsQueuedNotDropped)
{
    // The failure is reported from inside the worker, before the task leaves the queue: a retry
    // made right there must still be taken.
    std::atomic<int> calls{0};
    server().route("POST", "/f/upfile", [&calls](const HttpRequestRecord &) {
        // The first request raises the counter to 1 and fails; later ones get the id 556.
        return ++calls == 1 ? HttpResponse::text("", "text/plain", 500) : HttpResponse::text("556");
    });
    const auto files = QList<KorvaFileInfoPtr>{file("once")};
    auto &queue = FileUploadManager::shareFileUploadManager();
    TaskLog first;
    TaskLog retry;
    // -1 means the failure callback has not run yet, 1 that the retry was taken and 0 that it was
    // refused.
    std::atomic<int> accepted{-1};
    FileUploadTaskPtr task = loggedTask("t-retry", files, first);
    // Set after loggedTask, so it has to log "failed" itself. The retry carries the same id as the
    // task that is still in the queue, which would otherwise count as a duplicate.
    task->setTaskFailed([&](FileUploadTask &) {
        first.add("failed");
        accepted = queue.addFileUploadTask(loggedTask("t-retry", files, retry)) ? 1 : 0;
    });
    ASSERT_TRUE(queue.addFileUploadTask(task));
    ASSERT_TRUE(waitUntil([&] { return retry.ended() && queue.getAllTasks().isEmpty(); }));
    EXPECT_EQ(accepted.load(), 1);
    EXPECT_EQ(retry.all(), (QStringList{"start", "file:0", "done:0", "finished"}));
}

TEST_F(FileTransfer, CancelledTasksAreToldSoNoCallerWaitsForever)
{
    // A held answer keeps the first upload in flight until releaseHeld(), so the cancel lands in
    // the middle of a file.
    server().route("POST", "/f/upfile", [](const HttpRequestRecord &) { return HttpResponse::text("9").held(); });
    TaskLog running;
    TaskLog queued;
    auto &queue = FileUploadManager::shareFileUploadManager();
    queue.addFileUploadTask(loggedTask("running", {file("a"), file("c")}, running));
    queue.addFileUploadTask(loggedTask("queued", {file("b")}, queued));
    // Cancelling earlier could hit the task before its request reached the server, which is a
    // different case.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    queue.cancelAllTask();
    ASSERT_TRUE(waitUntil([&] { return queued.ended(); }));
    // The waiting task is told "cancelled" without ever getting a "start".
    EXPECT_EQ(queued.all(), QStringList{"cancelled"});
    waitUntil([] { return false; }, 100);
    EXPECT_FALSE(running.ended()) << "the file already sent is waited for";

    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return running.ended(); }));
    EXPECT_EQ(running.all(), (QStringList{"start", "file:0", "done:0", "cancelled"}))
        << "the server took the file: its id reaches the record, so it is not sent again";
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(server().requestsTo("/f/upfile").size(), 1) << "neither the running task's next file nor the queued task is sent";
}

namespace {

// Gives its tasks an extension of their own, so several kinds of task can share a folder and each
// manager restores only its own kind.
class UploadTaskStore : public BasicFileTransferManager
{
public:
    QString taskFileExtension() const override { return QStringLiteral("upload2"); }
};

} // namespace

TEST_F(FileTransfer, PersistentTasksComeBackAndFailedOnesAreRetried)
{
    UploadTaskStore writer;
    auto failed = std::make_shared<FileTransferTask>();
    failed->setState(FileTransferTask::kStateFailed);
    failed->setProgress(0.5f);
    auto paused = std::make_shared<FileTransferTask>();
    paused->setState(2);
    ASSERT_TRUE(writer.updateTaskOnDisk(failed));
    ASSERT_TRUE(writer.updateTaskOnDisk(paused));
    BasicFileTransferManager otherKind;
    otherKind.updateTaskOnDisk(std::make_shared<FileTransferTask>()); // ".task", same folder
    // A file with the right extension but unreadable content must be passed over without stopping
    // the restore of the others.
    QFile junk(writer.taskFileFolder() + "/broken.upload2");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an archive");
    junk.close();

    // A fresh object has no tasks in memory, so what it lists can only have come from disk. Of the
    // four files, the ".task" one and the broken one are left out, which gives 2.
    UploadTaskStore reader;
    reader.restoreTasksFromDisk();
    ASSERT_EQ(reader.tasks().size(), 2);
    // Looked up by id because the order of restored tasks is not part of what is checked.
    QMap<QString, FileTransferTaskPtr> byId;
    for (const auto &task : reader.tasks())
        byId.insert(task->taskId(), task);
    ASSERT_TRUE(byId.contains(failed->taskId()));
    // A failed task returns as waiting, ready for another try, and keeps its progress; a task in
    // state 2 returns unchanged.
    EXPECT_EQ(byId[failed->taskId()]->state(), FileTransferTask::kStateWaiting);
    EXPECT_FLOAT_EQ(byId[failed->taskId()]->progress(), 0.5f);
    EXPECT_EQ(byId[paused->taskId()]->state(), 2u);

    reader.removeTaskFromDisk(paused);
    // Reading the folder once more shows that the task's file is gone, not just its entry in the
    // reader's list.
    UploadTaskStore again;
    again.restoreTasksFromDisk();
    EXPECT_EQ(again.tasks().size(), 1);
}
