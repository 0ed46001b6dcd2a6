/*
 * Checks the views that take the place of content or report a state: a loading cover, an
 * empty-data placeholder, an error cover and a button with a spinner in it. Expected frames are
 * worked out from the host's size, inset and scroll offset, so the numbers passed in at the top of
 * a test decide those checked below. Removal goes through Qt's deferred deletion in places, and
 * those tests deliver the pending deletions by hand before they look at what is left. Some tests
 * also write a picture of the window.
 */
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ProgressButton.h"
#include "Controls/Icons/Icons.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/TableView.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>


namespace {

template <class T>
int directCount(const QWidget *view)
{
    int n = 0;
    // children() does not descend, so a T nested deeper is left out. A subclass of T counts too.
    for (QObject *child : view->children())
        if (qobject_cast<T *>(child))
            ++n;
    return n;
}

} // namespace

class StateViewsTest : public ControlsTest
{
};

TEST_F(StateViewsTest, LoadingAndEmptyViewsPlaceThemselvesOnceAndLeave)
{
    platform::TableView table;
    table.resize(320, 600);
    table.setContentInset(QMarginsF(0, 64, 0, 0));
    table.setContentOffset(QPointF(0, -64)); // at rest at the top, under a 64-point bar
    LoadingViewHUD *hud = LoadingViewHUD::showInView(&table);
    EXPECT_EQ(LoadingViewHUD::showInView(&table), hud);
    EXPECT_EQ(directCount<LoadingViewHUD>(&table), 1);
    // The height is 600 - 64 = 536.
    EXPECT_EQ(table.frameInContent(hud), QRectF(0, 0, 320, 536)) << "inset top taken off the height";
    // Widget y is content y minus the offset: 0 - (-64) = 64. The two checks describe one
    // rectangle in two coordinate systems.
    EXPECT_EQ(hud->geometry(), QRect(0, 64, 320, 536)) << "the shown part of the list below the bar";
    EXPECT_FALSE(hud->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the list under it cannot be touched";

    EmptyDataSetView *empty = EmptyDataSetView::showInView(&table, QImage(), QStringLiteral("暂无数据"), 40);
    // 104 is the 64 inset plus the 40 passed as offset, which leaves a height of 496.
    EXPECT_EQ(table.frameInContent(empty), QRectF(0, 0, 320, 600 - 104));
    EXPECT_TRUE(empty->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the list keeps scrolling";
    QWidget plain;
    plain.resize(300, 400);
    EXPECT_EQ(EmptyDataSetView::showInView(&plain, QImage(), QStringLiteral("x"), 40)->geometry(),
              QRect(0, 0, 300, 400))
        << "a plain view ignores the offset";

    LoadingViewHUD::hideInView(&table, false);
    EXPECT_EQ(LoadingViewHUD::hudInView(&table), nullptr) << "removed at once";
    EmptyDataSetView::hideInView(&plain, true);
    EXPECT_EQ(EmptyDataSetView::setViewInView(&plain), nullptr) << "animations are off: the fade ends at once";
    LoadingViewHUD::hideInView(&plain, true); // nothing there: nothing happens
}

TEST_F(StateViewsTest, ErrorCoverRunsItsActionThenGoes)
{
    auto *host = new QWidget(window.get());
    host->setGeometry(window->rect());
    host->show();
    // The QPointer turns null once the cover is destroyed, which the last check relies on.
    QPointer<QXErrorInfoView> cover = new QXErrorInfoView;
    cover->setErrMessage(QStringLiteral("加载失败，请检查网络"));
    cover->setReloadTitle(QStringLiteral("重新加载"));
    // Starts at a value other than the expected 0, so the check below fails if the action never
    // runs.
    int got = -1;
    cover->showInView(host, [&got](int value) { got = value; });
    EXPECT_EQ(cover->geometry(), host->rect());
    const QRect label = cover->messageLabel()->geometry();
    // QRect::bottom() is top + height - 1, so + 1 gives the first row below the label and 20 is
    // the gap.
    EXPECT_EQ(cover->reloadButton()->geometry().top(), label.bottom() + 1 + 20);
    EXPECT_EQ(label.left(), 20);
    testing_support::renderToPng(*window, QStringLiteral("controls_error_cover"));
    cover->reloadButton()->click();
    // Carries out pending deleteLater() calls now, as the test body does not go back to an event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(got, 0);
    EXPECT_FALSE(cover);
}

TEST_F(StateViewsTest, ProgressButtonKeepsOneLookAndTapsReachIt)
{
    auto *button = new ProgressButton(window.get());
    button->setGeometry(20, 20, 200, 44);
    button->setTitle(QStringLiteral("关注"), 0);
    button->setTitle(QStringLiteral("关注中"), ProgressButton::kProgressState);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    // A press and release on the spinner reach the button.
    button->setInProgress(true);
    // Going on, off and on again would leave a second label or spinner behind if each start added
    // its own.
    button->setInProgress(false);
    button->setInProgress(true);
    // Parts dropped by the restart must be gone before the children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int labels = 0, spinners = 0;
    for (QObject *child : button->children()) {
        // A child without the property reads as 0, so the cast to QLabel narrows the match
        // further.
        if (child->property("tag").toInt() == ProgressButton::kLabelTag && qobject_cast<QLabel *>(child))
            ++labels;
        if (child->property("tag").toInt() == ProgressButton::kIndicatorTag)
            ++spinners;
    }
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(spinners, 1);
    EXPECT_EQ(button->progressLabel()->text(), QStringLiteral("关注中"));
    const QPoint onSpinner = button->progressIndicator()->geometry().center();
    EXPECT_EQ(button->hitTest(onSpinner), button);
    // childAt() gives null where no child takes the mouse there. sendEvent() does no hit testing
    // of its own, so the receiver is picked here as Qt would pick it.
    QWidget *target = button->childAt(onSpinner) ? button->childAt(onSpinner) : button;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(onSpinner), button->mapToGlobal(QPointF(onSpinner)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The pressed-buttons argument is the state after the event, hence NoButton on a release.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(onSpinner), button->mapToGlobal(QPointF(onSpinner)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->hitTest(QPoint(500, 500)), nullptr);
    EXPECT_GE(button->progressIndicator()->x(), 0);

    auto *noTitle = new ProgressButton(window.get());
    noTitle->setTitle(QStringLiteral("发送"), 0);
    noTitle->setInProgress(true);
    EXPECT_EQ(noTitle->progressLabel()->text(), QStringLiteral("发送")) << "falls back to the normal title";
}

TEST_F(StateViewsTest, RenderLoadingAndEmptyStates)
{
    auto *list = new platform::TableView(platform::TableView::Style::Plain, window.get());
    list->setGeometry(0, 0, 375, 333);
    list->show();
    LoadingViewHUD::showInView(list);
    auto *emptyHost = new QWidget(window.get());
    // The list covers rows 0 to 332, so starting at 334 leaves one row of the window between the
    // two halves.
    emptyHost->setGeometry(0, 334, 375, 333);
    emptyHost->show();
    EmptyDataSetView::showInView(emptyHost, Icons::image(IconId::ImagePlaceholder, 60, PaletteRole::Separator, 1),
                                 QStringLiteral("还没有轨迹，快去记录一条吧"));
    const QString path = testing_support::renderToPng(*window, QStringLiteral("controls_loading_and_empty"));
    EXPECT_FALSE(path.isEmpty());
}
