#pragma once

#include "Base/Tasks/LongTask.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace platform {
class ActivityIndicatorView;
class ImageView;
class ProgressView;
}

// The one progress view of long work, laid over a view while its task runs: a dark box with
// the task's label, a bar with the percent (a spinner while the amount is unknown) and, where
// the work may stop, a cancel button. It follows the task: it closes when the task is done or
// cancelled, and on a failure shows the message with the error mark for two seconds. While it
// runs it holds the touches of what it covers; the failure message lets them through.
class TaskProgressView : public QWidget
{
    Q_OBJECT
public:
    // One per view: a new one takes the place of the one still showing there (whose task
    // goes on).
    static TaskProgressView *showInView(QWidget *view, const LongTaskPtr &task);
    static TaskProgressView *viewInView(const QWidget *view);

    LongTaskPtr task() const { return m_task; }
    // Off where the screen shows a failure its own way (an error panel): the view then
    // closes on a failure too.
    bool showsFailure() const { return m_showsFailure; }
    void setShowsFailure(bool shows) { m_showsFailure = shows; }
    // Off for work that goes on in the background (a backup): only the box takes touches.
    bool blocksTouches() const { return m_blocksTouches; }
    void setBlocksTouches(bool blocks);
    QRectF boxRect() const { return m_box; }
    QLabel *textLabel() const { return m_label; }
    QLabel *percentLabel() const { return m_percent; }
    platform::ProgressView *bar() const { return m_bar; }
    platform::ActivityIndicatorView *indicator() const { return m_spinner; }
    platform::ImageView *failureMark() const { return m_failureMark; }
    QPushButton *cancelButton() const { return m_cancel; }

    void dismiss();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    TaskProgressView(QWidget *host, const LongTaskPtr &task);
    void apply(const TaskState &state);
    void layoutBox();

    LongTaskPtr m_task;
    QLabel *m_label = nullptr;
    QLabel *m_percent = nullptr;
    platform::ProgressView *m_bar = nullptr;
    platform::ActivityIndicatorView *m_spinner = nullptr;
    platform::ImageView *m_failureMark = nullptr;
    QPushButton *m_cancel = nullptr;
    QRectF m_box;
    bool m_closing = false;
    bool m_showsFailure = true;
    bool m_blocksTouches = true;
};
