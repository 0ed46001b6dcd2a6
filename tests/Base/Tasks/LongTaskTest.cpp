/*
 * Long tasks are tested from the text a view shows for a state to the worker that produces those
 * states. A worker reports progress on its own thread, and the task delivers the states on the
 * main thread through stateChanged, merging reports that pile up. Cancelling is a request that the
 * worker polls for, and the first outcome a task reaches is kept. The tests use a recorder of
 * delivered states, or call a task directly without a worker.
 */
#include "Base/Tasks/LongTask.h"
#include "Base/Tasks/TaskStateText.h"

#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <atomic>
#include <optional>

using testing_support::waitUntil;

namespace {

struct TextCase
{
    TaskState state;
    bool userMayCancel;
    TaskStateText want;
    const char *why;
};

// The kind stays Running while cancelling is set, because a cancel has been asked for but the
// worker has not stopped yet.
TaskState cancellingAt(double fraction)
{
    TaskState state = TaskState::running(QStringLiteral("下载中"), fraction);
    state.cancelling = true;
    return state;
}

// label, percent, bar, indeterminate, cancel
const TextCase kTexts[] = {
    {TaskState::running(QStringLiteral("正在导入...")), false, {QStringLiteral("正在导入..."), {}, true, true, false},
     "no fraction: a moving bar and no percent"},
    {TaskState::running(QStringLiteral("下载中"), 0.0), true, {QStringLiteral("下载中"), QStringLiteral("0%"), true, false, true},
     "a task the user may stop offers cancel from its start"},
    {TaskState::running(QStringLiteral("下载中"), 0.426), true, {QStringLiteral("下载中"), QStringLiteral("42%"), true, false, true},
     "percent rounds down"},
    {TaskState::running(QStringLiteral("下载中"), 0.999), false, {QStringLiteral("下载中"), QStringLiteral("99%"), true, false, false},
     "never 100% before done; no button where the user may not stop it"},
    {TaskState::running(QStringLiteral("下载中"), 1.0), true, {QStringLiteral("下载中"), QStringLiteral("100%"), true, false, true},
     "all bytes in, still running"},
    {TaskState::running(QStringLiteral("下载中"), 7.5), true, {QStringLiteral("下载中"), QStringLiteral("100%"), true, false, true},
     "a fraction past the end is clamped"},
    {TaskState::running(QStringLiteral("下载中"), -1.0), true, {QStringLiteral("下载中"), QStringLiteral("0%"), true, false, true},
     "a negative fraction is clamped"},
    {TaskState::running(QStringLiteral("下载中"), std::nan("")), true, {QStringLiteral("下载中"), {}, true, true, true},
     "a fraction that is no number reads as unknown"},
    {cancellingAt(0.5), true, {QStringLiteral("下载中"), QStringLiteral("50%"), true, false, false},
     "once cancel is asked the button goes, the bar stays until the worker stops"},
    {TaskState::failed(QStringLiteral("网络不给力")), true, {QStringLiteral("网络不给力"), {}, false, false, false},
     "a failure shows its message alone"},
    {TaskState::cancelled(), true, {}, "cancelled shows nothing"},
    {TaskState::done(), true, {}, "done shows nothing"},
};

} // namespace

TEST(TaskStateTextTest, MapsEveryStateToWhatTheViewShows)
{
    // Each row compares the whole text struct, so a wrong percent, bar or cancel button fails it.
    // A row whose expected value is {} wants every field at its default.
    for (const TextCase &c : kTexts)
        EXPECT_EQ(taskStateText(c.state, c.userMayCancel), c.want) << c.why;
}

class LongTaskTest : public PendariTest
{
protected:
    void TearDown() override
    {
        // Work still running on the global queues has to end before the base fixture takes its
        // surroundings down.
        platform::Dispatch::waitForGlobalQueues(5000);
        PendariTest::TearDown();
    }

    // Every state the task delivers, with whether it came on the main thread.
    struct Recorder
    {
        QList<TaskState> states;
        bool allOnMain = true;
        void follow(LongTask &task)
        {
            // The task is also the connection's context object, so the connection ends with it.
            // The lambda keeps a pointer to this recorder, which therefore has to stay in place
            // while states arrive.
            QObject::connect(&task, &LongTask::stateChanged, &task, [this](const TaskState &state) {
                // Joined with the earlier value, so one delivery on another thread leaves it false
                // for good.
                allOnMain = allOnMain && platform::Dispatch::isMainThread();
                states.append(state);
            });
        }
        bool ended() const { return !states.isEmpty() && states.last().isFinished(); }
    };
};

TEST_F(LongTaskTest, WorkerReportsArriveOnTheMainThreadAndABurstIsDeliveredOnce)
{
    // The first flag holds the worker back until the recorder is connected, so no progress is
    // missed. The second keeps the main thread from handling deliveries until the burst is over.
    std::atomic<bool> go{false}, reported{false};
    const auto work = [&go, &reported](LongTask &t) {
        while (!go.load())
            QThread::msleep(1);
        for (int i = 1; i <= 1000; ++i)
            t.setProgress(i / 1000.0);
        reported.store(true);
    };
    LongTaskPtr task = LongTask::run(QStringLiteral("正在导入..."), TaskCancel::None, work);
    Recorder recorder;
    recorder.follow(*task);
    go.store(true);
    // The main thread delivers nothing while the burst is reported, however slowly the worker
    // runs on a busy machine.
    while (!reported.load())
        QThread::msleep(1);
    // Only now does the main thread take up what the worker queued. The work never calls finish,
    // so returning from it is what makes the task Done.
    ASSERT_TRUE(waitUntil([&] { return recorder.ended(); }));

    EXPECT_TRUE(recorder.allOnMain);
    EXPECT_EQ(recorder.states.last().kind, TaskState::Kind::Done);
    // Progress coalesces: far fewer deliveries than reports, and each one newer than the last.
    EXPECT_LT(recorder.states.size(), 1000);
    // Starts below any reported fraction, the smallest being 0.001. The strict comparison in the
    // loop also rejects a fraction delivered twice.
    double last = -1;
    for (const TaskState &state : std::as_const(recorder.states)) {
        // The final Done state carries no progress to compare.
        if (state.kind != TaskState::Kind::Running)
            continue;
        ASSERT_TRUE(state.fraction.has_value());
        EXPECT_GT(*state.fraction, last);
        last = *state.fraction;
    }
    EXPECT_EQ(task->state().kind, TaskState::Kind::Done);
}

TEST_F(LongTaskTest, CancelledMidwayStopsTheWorkerAndLeavesNoPartialFile)
{
    const QString output = QDir(home()).filePath(QStringLiteral("export.kml"));
    std::atomic<int> chunksWritten{0};
    std::atomic<bool> sawCancel{false};
    LongTaskPtr task = LongTask::run(QStringLiteral("正在导出..."), TaskCancel::ByUser, [&](LongTask &t) {
        QFile file(output);
        if (!file.open(QIODevice::WriteOnly)) {
            t.fail(QStringLiteral("cannot write"));
            return;
        }
        for (int chunk = 0; chunk < 100000; ++chunk) {
            // Asked before each write, so at most the chunk in progress is still written after a
            // cancel.
            if (t.isCancelled()) {
                sawCancel.store(true);
                file.close();
                // The file is removed before the work returns. The task ends only after that, so
                // whoever sees the Cancelled state no longer finds the file.
                file.remove();
                return;
            }
            file.write(QByteArray(64, 'x'));
            chunksWritten.fetch_add(1);
            t.setProgress(chunk / 100000.0);
            // With 100000 chunks this pause alone adds up to at least 20 s, which leaves ample
            // time for the cancel to land midway.
            QThread::usleep(200);
        }
    });
    Recorder recorder;
    recorder.follow(*task);
    // Waiting for some chunks proves that the file is open and partly written. A cancel before
    // that could pass without testing the clean-up.
    ASSERT_TRUE(waitUntil([&] { return chunksWritten.load() > 10; }));
    ASSERT_TRUE(QFile::exists(output));

    task->cancel();
    // The work uses this test's locals by reference, so the test has to wait for its end here as
    // well as for the state.
    ASSERT_TRUE(waitUntil([&] { return recorder.ended(); }));

    EXPECT_TRUE(sawCancel.load());
    // The work just returned after seeing the cancel, without reporting it. A return then counts
    // as Cancelled and not as Done.
    EXPECT_EQ(recorder.states.last().kind, TaskState::Kind::Cancelled);
    EXPECT_LT(chunksWritten.load(), 100000);
    EXPECT_FALSE(QFile::exists(output));
    // A cancel that is asked shows before the worker has stopped.
    EXPECT_TRUE(std::any_of(recorder.states.cbegin(), recorder.states.cend(),
                            [](const TaskState &s) { return s.kind == TaskState::Kind::Running && s.cancelling; }));
}

TEST_F(LongTaskTest, FirstOutcomeWinsAndCancelIsRefusedWhereNotAllowed)
{
    struct Case
    {
        TaskCancel cancel;
        std::function<void(LongTask &)> act;
        TaskState::Kind want;
        const char *why;
    };
    // Each row makes its calls back to back, and the first one that settles the outcome counts. In
    // the third row the cancel is refused, so the finish after it still applies; in the fourth the
    // late failure finds the task already cancelled.
    const Case cases[] = {
        {TaskCancel::ByUser, [](LongTask &t) { t.fail(QStringLiteral("x")); t.finish(); t.reportCancelled(); }, TaskState::Kind::Failed,
         "a failure is not overwritten"},
        {TaskCancel::ByUser, [](LongTask &t) { t.finish(); t.cancel(); }, TaskState::Kind::Done, "cancel after done changes nothing"},
        {TaskCancel::None, [](LongTask &t) { t.cancel(); t.finish(); }, TaskState::Kind::Done, "a task that cannot stop ignores cancel"},
        {TaskCancel::ByOwner, [](LongTask &t) { t.cancel(); t.reportCancelled(); t.fail(QStringLiteral("late")); }, TaskState::Kind::Cancelled,
         "a failure after the cancel is not shown"},
    };
    for (const Case &c : cases) {
        // Created without a worker, so nothing but the row's own calls can change the state.
        LongTaskPtr task = LongTask::create(QStringLiteral("t"), c.cancel);
        c.act(*task);
        // currentState has the outcome at once, while state follows only when the main thread has
        // delivered it, hence the wait on the next line.
        EXPECT_EQ(task->currentState().kind, c.want) << c.why;
        EXPECT_TRUE(waitUntil([&] { return task->state().kind == c.want; })) << c.why;
        if (c.cancel == TaskCancel::None) {
            EXPECT_FALSE(task->isCancelled()) << c.why;
        }
    }
}

TEST_F(LongTaskTest, CancelRunsTheHookOnceEvenWhenSetLate)
{
    LongTaskPtr task = LongTask::create(QStringLiteral("下载中"), TaskCancel::ByOwner);
    int early = 0;
    task->setCancelHook([&early] { ++early; });
    // The hook runs inside cancel, before it returns. The second cancel finds the request already
    // made and does not run it again.
    task->cancel();
    task->cancel();
    EXPECT_EQ(early, 1);

    // A request started after the cancel stops at once.
    int late = 0;
    // Setting a hook on a task already cancelled runs it straight away. Otherwise a request begun
    // just after the cancel would go on with nobody left to stop it.
    task->setCancelHook([&late] { ++late; });
    EXPECT_EQ(late, 1);
}
