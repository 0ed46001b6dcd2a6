/*
 * Follows the overlay of a long task from its first showing to its removal, through progress,
 * cancelling, failure and replacement by another task. The tests play the worker themselves: they
 * report on the task, call settle() so that the reports reach the view, and then read the view's
 * parts. A check placed before settle() therefore sees the view as it was before the report. Time
 * limits are crossed with advance() and not by waiting.
 */
#include "Controls/Overlays/TaskProgressView.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ProgressView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using testing_support::waitUntil;

namespace {

class TrackRows : public platform::TableViewDataSource
{
public:
    int numberOfRowsInSection(platform::TableView *, int) override { return 8; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *, const platform::IndexPath &ip) override
    {
        auto *cell = new platform::TableViewCell;
        // Row 0 reads as number 1 with 8.4 km, row 2 as number 3 with 8.4 + 2 * 1.7 = 11.8 km.
        cell->textLabel()->setText(QStringLiteral("西山环线 %1  ·  %2 km").arg(ip.row + 1).arg(8.4 + ip.row * 1.7, 0, 'f', 1));
        return cell;
    }
};

} // namespace

class TaskProgressViewTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp(), so the base one has to be called by
        // hand.
        ControlsTest::SetUp();
        screen = new QWidget(window.get());
        screen->setGeometry(window->rect());
        auto *list = new platform::TableView(platform::TableView::Style::Plain, screen);
        list->setDataSource(&rows);
        list->setGeometry(screen->rect());
        list->reloadData();
        screen->show();
    }
    // Delivers what the task reported.
    static void settle() { QApplication::processEvents(); }

    // A member and not a local of SetUp(), because the list keeps asking it for rows during the
    // test body.
    TrackRows rows;
    // Owned by window through the Qt parent, so it is not deleted here.
    QWidget *screen = nullptr;
};

TEST_F(TaskProgressViewTest, RunningTaskShowsItsFractionAndACancelThatStopsIt)
{
    LongTaskPtr task = LongTask::create(QStringLiteral("正在下载离线地图..."), TaskCancel::ByUser);
    TaskProgressView *view = TaskProgressView::showInView(screen, task);
    ASSERT_EQ(TaskProgressView::viewInView(screen), view);
    task->setProgress(0.426);
    settle();

    EXPECT_EQ(view->textLabel()->text(), QStringLiteral("正在下载离线地图..."));
    // isVisibleTo() asks whether the part would show if view did, so the answer does not hang on
    // the state of the window.
    EXPECT_TRUE(view->bar()->isVisibleTo(view));
    EXPECT_DOUBLE_EQ(view->bar()->progress(), 0.426);
    // 42.6 percent is cut to 42, not rounded to 43.
    EXPECT_EQ(view->percentLabel()->text(), QStringLiteral("42%"));
    EXPECT_FALSE(view->indicator()->isVisibleTo(view));
    ASSERT_TRUE(view->cancelButton()->isVisibleTo(view));
    EXPECT_TRUE(view->boxRect().contains(view->cancelButton()->geometry()));
    EXPECT_FALSE(view->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the list under it is held off";
    testing_support::renderToPng(*window, QStringLiteral("Overlays/TaskProgressView-running"));

    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    // Checked ahead of settle(): the click sets the flag directly, while the button's
    // disappearance is only looked for after events have run.
    EXPECT_TRUE(task->isCancelled());
    settle();
    EXPECT_FALSE(view->cancelButton()->isVisibleTo(view)) << "cancel is asked only once";
    EXPECT_TRUE(view->bar()->isVisibleTo(view)) << "the view stays until the worker has stopped";

    QPointer<TaskProgressView> weak(view);
    // The worker's own report is what ends the view; the click before it only asked for a stop.
    task->reportCancelled();
    settle();
    EXPECT_EQ(TaskProgressView::viewInView(screen), nullptr);
    // The view is no longer found on screen before the object itself is destroyed, so its deletion
    // is waited for separately.
    EXPECT_TRUE(waitUntil([&] { return weak.isNull(); }));
}

TEST_F(TaskProgressViewTest, WorkThatCannotStopShowsNoCancelAndASpinnerWhileTheAmountIsUnknown)
{
    LongTaskPtr task = LongTask::create(QStringLiteral("正在导入..."), TaskCancel::None);
    TaskProgressView *view = TaskProgressView::showInView(window.get(), task);

    // No progress has been reported yet, so there is no fraction to draw.
    EXPECT_TRUE(view->indicator()->isAnimating());
    EXPECT_FALSE(view->bar()->isVisibleTo(view));
    EXPECT_FALSE(view->percentLabel()->isVisibleTo(view));
    EXPECT_FALSE(view->cancelButton()->isVisibleTo(view));

    task->setProgress(0.5);
    settle();
    EXPECT_TRUE(view->bar()->isVisibleTo(view));
    EXPECT_FALSE(view->indicator()->isVisibleTo(view));
    EXPECT_FALSE(view->cancelButton()->isVisibleTo(view));

    task->finish();
    settle();
    EXPECT_EQ(TaskProgressView::viewInView(window.get()), nullptr);
}

TEST_F(TaskProgressViewTest, FailureShowsTheMessageAndGoesAfterTwoSeconds)
{
    LongTaskPtr task = LongTask::create(QStringLiteral("正在上传..."), TaskCancel::ByUser);
    TaskProgressView *view = TaskProgressView::showInView(screen, task);
    task->setProgress(0.3);
    task->fail(QStringLiteral("云备份失败!"));
    // Runs once for both reports, so the failure has to win over the bar that 0.3 calls for.
    settle();

    EXPECT_EQ(view->textLabel()->text(), QStringLiteral("云备份失败!"));
    EXPECT_TRUE(view->failureMark()->isVisibleTo(view));
    EXPECT_FALSE(view->bar()->isVisibleTo(view));
    EXPECT_FALSE(view->cancelButton()->isVisibleTo(view));
    EXPECT_TRUE(view->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a message lets the touches through";
    testing_support::renderToPng(*window, QStringLiteral("Overlays/TaskProgressView-failed"));

    // The checks sit on either side of the limit: 1.9 s is short of it, 1.9 + 0.2 = 2.1 s is past
    // it.
    advance(1.9);
    EXPECT_EQ(TaskProgressView::viewInView(screen), view);
    advance(0.2);
    EXPECT_EQ(TaskProgressView::viewInView(screen), nullptr);
}

TEST_F(TaskProgressViewTest, ANewTaskOnTheSameViewTakesThePlaceOfTheOldOne)
{
    LongTaskPtr first = LongTask::create(QStringLiteral("a"), TaskCancel::ByUser);
    LongTaskPtr second = LongTask::create(QStringLiteral("b"), TaskCancel::ByUser);
    TaskProgressView::showInView(screen, first);
    TaskProgressView *view = TaskProgressView::showInView(screen, second);
    settle();

    int shown = 0;
    // Only visible views are counted, since the replaced one may still be a child awaiting
    // deletion.
    for (const TaskProgressView *v : screen->findChildren<TaskProgressView *>())
        shown += v->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(TaskProgressView::viewInView(screen), view);
    // Replacing the view must not stop the task it was showing.
    EXPECT_FALSE(first->isCancelled()) << "the earlier work goes on unseen";
}
