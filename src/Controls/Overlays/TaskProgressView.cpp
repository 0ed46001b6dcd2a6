/*
 * Covers a host widget with a box that follows a long task: text, a spinner or a bar with a
 * percentage, a cancel button and a failure mark. States arrive through the stateChanged
 * connection in apply, which either dismisses the view or sets which children are visible and then
 * calls layoutBox to stack just those. The cancel button only asks the task to stop; the view
 * closes when the cancelled state comes back. The view filters its host's events to follow its
 * size and stay on top. m_closing makes dismiss run once and turns late states away.
 */
#include "Controls/Overlays/TaskProgressView.h"

#include "Base/Tasks/TaskStateText.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ProgressView.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TouchDispatcher.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWheelEvent>

#include <cmath>

namespace {

// Dynamic property on the host that points to its current view; showInView reads it to dismiss the
// earlier one, and dismiss clears it if it still names that view.
const char *const kTaskProgressView = "kr_taskProgressView";

constexpr double kTaskMargin = 20;
constexpr double kTaskGap = 12;
constexpr double kTaskBoxWidth = 240;
constexpr double kTaskBarHeight = 4;
constexpr double kTaskPercentWidth = 44;
constexpr double kTaskCancelHeight = 36;

QString taskTextColorSheet()
{
    return QStringLiteral("color: %1; background: transparent;").arg(Palette::color(PaletteRole::OnBrand).name(QColor::HexArgb));
}

} // namespace

TaskProgressView *TaskProgressView::showInView(QWidget *view, const LongTaskPtr &task)
{
    if (!view || !task)
        return nullptr;
    if (TaskProgressView *shown = viewInView(view))
        shown->dismiss();
    auto *progress = new TaskProgressView(view, task);
    view->setProperty(kTaskProgressView, QVariant::fromValue<QObject *>(progress));
    return progress;
}

TaskProgressView *TaskProgressView::viewInView(const QWidget *view)
{
    return view ? qobject_cast<TaskProgressView *>(view->property(kTaskProgressView).value<QObject *>()) : nullptr;
}

TaskProgressView::TaskProgressView(QWidget *host, const LongTaskPtr &task) : QWidget(host), m_task(task)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("taskLabel"));
    m_label->setFont(KitStyle::boldFont(FontRole::Title));
    m_label->setStyleSheet(taskTextColorSheet());
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_spinner = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::WhiteLarge, this);
    m_spinner->resize(m_spinner->sizeHint());
    m_bar = new platform::ProgressView(platform::ProgressView::Style::Bar, this);
    m_bar->setProgressTintColor(Palette::color(PaletteRole::Brand));
    m_bar->setTrackTintColor(Palette::color(PaletteRole::FrostTrace));
    m_percent = new QLabel(this);
    m_percent->setObjectName(QStringLiteral("taskPercent"));
    m_percent->setFont(KitStyle::font(FontRole::Detail));
    m_percent->setStyleSheet(taskTextColorSheet());
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_failureMark = new platform::ImageView(
        Icons::image(IconId::HudError, 37, PaletteRole::OnBrand, 1));
    m_failureMark->setParent(this);
    m_failureMark->resize(m_failureMark->image().size());
    m_failureMark->hide();
    m_cancel = new QPushButton(KRLocalizedString(QStringLiteral("取消")), this);
    m_cancel->setObjectName(QStringLiteral("taskCancel"));
    m_cancel->setFont(KitStyle::font(FontRole::Text));
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %2;"
                                           " border-radius: 6px; } QPushButton:pressed { background: %3; }")
                                .arg(Palette::color(PaletteRole::OnBrand).name(QColor::HexArgb),
                                     Palette::color(PaletteRole::FrostFaint).name(QColor::HexArgb),
                                     Palette::color(PaletteRole::FrostTrace).name(QColor::HexArgb)));
    // Held weakly so that the button's connection does not keep the task alive; a click after the
    // task is gone does nothing.
    std::weak_ptr<LongTask> weak = task;
    connect(m_cancel, &QPushButton::clicked, this, [weak] {
        if (LongTaskPtr t = weak.lock())
            t->cancel();
    });
    // With this as the receiver, the connection ends with the view, and a signal from another
    // thread is queued to the view's own thread.
    connect(task.get(), &LongTask::stateChanged, this, &TaskProgressView::apply);

    host->installEventFilter(this);
    // What it covers gets none of the touches it takes; over a list it lies on the list
    // itself, so the rows neither scroll under it nor carry it away.
    platform::TouchDispatcher::setCoversParent(this, true);
    if (auto *scroll = qobject_cast<platform::ScrollView *>(host))
        scroll->addOverlay(this, host->rect());
    else
        setGeometry(host->rect());
    raise();
    QWidget::show();
    // The state the worker may have reported before the view was made.
    apply(task->state());
}

void TaskProgressView::apply(const TaskState &state)
{
    if (m_closing)
        return;
    if (state.kind == TaskState::Kind::Done || state.kind == TaskState::Kind::Cancelled
        || (state.kind == TaskState::Kind::Failed && !m_showsFailure)) {
        dismiss();
        return;
    }
    const TaskStateText text = taskStateText(state, m_task->userMayCancel());
    const bool failed = state.kind == TaskState::Kind::Failed;
    m_label->setText(text.label);
    m_label->setVisible(!text.label.isEmpty());
    // Bar and percentage go together and exclude the spinner, which stands in when progress is
    // indeterminate. layoutBox relies on this, placing the percentage by the bar's visibility
    // alone.
    m_bar->setVisible(text.showsBar && !text.indeterminate);
    m_percent->setVisible(text.showsBar && !text.indeterminate);
    m_percent->setText(text.percentText);
    if (state.fraction)
        m_bar->setProgress(*state.fraction);
    if (text.showsBar && text.indeterminate) {
        m_spinner->show();
        m_spinner->startAnimating();
    } else {
        m_spinner->stopAnimating();
        m_spinner->hide();
    }
    m_cancel->setVisible(text.showsCancel);
    m_failureMark->setVisible(failed);
    if (failed) {
        // A failure is a message: it lets the touches through and goes by itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The view may be deleted before the delay is over. If it was only dismissed, the second
        // dismiss returns at m_closing.
        QPointer<TaskProgressView> self(this);
        platform::Dispatch::after(
            ViewProgress::kMessageDuration,
            [self] {
                if (self)
                    self->dismiss();
            },
            this);
    }
    layoutBox();
}

void TaskProgressView::setBlocksTouches(bool blocks)
{
    m_blocksTouches = blocks;
    layoutBox();
}

void TaskProgressView::dismiss()
{
    if (m_closing)
        return;
    // Set before closed() is emitted, so a slot that calls dismiss again returns at once.
    m_closing = true;
    if (QWidget *host = parentWidget()) {
        host->removeEventFilter(this);
        if (viewInView(host) == this)
            host->setProperty(kTaskProgressView, QVariant());
    }
    m_spinner->stopAnimating();
    hide();
    emit closed();
    // Deferred, since dismiss can run inside a task signal or a timer callback, and from apply,
    // which still has to return into this object.
    deleteLater();
}

void TaskProgressView::layoutBox()
{
    // The box is 240 wide where there is room, else the view's width less 20 on both sides: a 200
    // wide view gives a box of 160 and content of 120.
    const double width = qMin(kTaskBoxWidth, double(this->width()) - 2 * kTaskMargin);
    const double content = width - 2 * kTaskMargin;
    double y = kTaskMargin;
    // Rectangles are collected relative to the box, whose height, and so its position, is known
    // only when the stack is complete.
    QList<std::pair<QWidget *, QRectF>> places;
    auto placeCentered = [&](QWidget *widget, QSizeF size) {
        places.append({widget, QRectF((width - size.width()) / 2, y, size.width(), size.height())});
        y += size.height() + kTaskGap;
    };
    // isVisibleTo looks at visibility only up to this view; isVisible would be false while the
    // host is hidden and leave the box empty.
    if (m_failureMark->isVisibleTo(this))
        placeCentered(m_failureMark, m_failureMark->size());
    if (m_spinner->isVisibleTo(this))
        placeCentered(m_spinner, m_spinner->size());
    if (m_label->isVisibleTo(this)) {
        const QSizeF size = TextSizing::boundingSize(m_label->text(), m_label->font(), {content, 0});
        placeCentered(m_label, {content, std::ceil(size.height())});
    }
    if (m_bar->isVisibleTo(this)) {
        const double rowHeight = 18;
        // With content 200 the bar runs from 20 to 168 and the percentage from 176 to 220; the bar
        // sits 7 down in its 18 high row.
        places.append({m_bar, QRectF(kTaskMargin, y + (rowHeight - kTaskBarHeight) / 2, content - kTaskPercentWidth - 8, kTaskBarHeight)});
        places.append({m_percent, QRectF(kTaskMargin + content - kTaskPercentWidth, y, kTaskPercentWidth, rowHeight)});
        y += rowHeight + kTaskGap;
    }
    if (m_cancel->isVisibleTo(this)) {
        places.append({m_cancel, QRectF(kTaskMargin, y + 4, content, kTaskCancelHeight)});
        y += 4 + kTaskCancelHeight + kTaskGap;
    }
    // Swaps the gap after the last item for the bottom margin. A 20 high label, the bar row and
    // the button bring y to 134, so the height is 142.
    const double height = y - kTaskGap + kTaskMargin;
    m_box = QRectF((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    for (const auto &[widget, rect] : places)
        widget->setGeometry(rect.translated(m_box.topLeft()).toRect());
    // The view spans the host in both cases. The mask cuts it down to the box, so touches outside
    // reach the host, and it has to be set again whenever the box moves. toAlignedRect rounds
    // outward to keep the box edges whole.
    if (m_blocksTouches)
        clearMask();
    else
        setMask(QRegion(m_box.toAlignedRect()));
    update();
}

bool TaskProgressView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            layoutBox();
        } else if (event->type() == QEvent::ChildAdded && !m_closing) {
            // What the host adds while the task runs goes under the view.
            QPointer<TaskProgressView> self(this);
            // ChildAdded can arrive while the new child is still under construction, so the raise
            // is queued instead of done here.
            platform::Dispatch::asyncOnMain([self] {
                if (self)
                    self->raise();
            });
        }
    }
    return false;
}

// The touches it takes end here, so nothing it covers moves or answers.
void TaskProgressView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TaskProgressView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void TaskProgressView::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

// Only the box is painted; the rest of the view stays see-through even while it takes touches.
void TaskProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::color(PaletteRole::DimmingStrong));
    painter.drawRoundedRect(m_box, 10, 10);
}
