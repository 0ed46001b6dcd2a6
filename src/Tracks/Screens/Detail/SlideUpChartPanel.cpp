/*
 * Moves a panel of set height between two places in its parent: just below the bottom edge and
 * resting on it. Showing parks it below and slides it up; hiding sends it down again, and both can
 * skip the animation. The optional backdrop is a sibling of the panel, laid under it, whose mouse
 * releases reach the panel through an event filter.
 */
#include "Tracks/Screens/Detail/SlideUpChartPanel.h"

#include "Controls/Style/Palette.h"
#include "Platform/UI/Animation.h"

#include <QMouseEvent>

SlideUpChartPanel::SlideUpChartPanel(double height, QWidget *parent) : QWidget(parent), m_height(height) {}

// The backdrop is a child of the panel's parent, so Qt does not delete it along with the panel. If
// that parent went first, the QPointer is already null and nothing is deleted twice.
SlideUpChartPanel::~SlideUpChartPanel()
{
    if (m_maskView && m_maskView->parent() != this)
        delete m_maskView.data();
}

QWidget *SlideUpChartPanel::maskView()
{
    if (!m_maskView) {
        auto *mask = new QWidget(parentWidget());
        // The parent stays readable under it, dimmed.
        mask->setAttribute(Qt::WA_StyledBackground, true);
        mask->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::DimmingPhoto)));
        mask->installEventFilter(this);
        m_maskView = mask;
    }
    return m_maskView;
}

// The backdrop fills the parent from its origin, so a position in it compares directly with the
// panel's geometry. The release is consumed even when it does not close the panel.
bool SlideUpChartPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_maskView) {
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        if (!geometry().contains(at.toPoint()))
            hideWithAnimate(true, {});
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SlideUpChartPanel::showInView(QWidget *parent, bool animate, std::function<void()> completion)
{
    showInView(parent, false, animate, std::move(completion));
}

void SlideUpChartPanel::showInView(QWidget *parent, bool mask, bool animate, std::function<void()> completion)
{
    if (!parent)
        return;
    if (parentWidget() != parent)
        setParent(parent);
    if (mask) {
        QWidget *backdrop = maskView();
        backdrop->setParent(parent);
        backdrop->setGeometry(parent->rect());
        backdrop->show();
        backdrop->raise();
    } else if (m_maskView) {
        m_maskView->hide();
    }
    m_parentView = parent;
    const QRect bounds = parent->rect();
    // Starts just out of sight: in a parent 600 high, a panel of 200 goes from y = 600 to y = 400.
    setGeometry(bounds.x(), bounds.height(), bounds.width(), int(m_height));
    m_isShowing = true;
    show();
    // Raised after the backdrop, or the backdrop would cover the panel.
    raise();
    const QRect target(bounds.x(), bounds.height() - int(m_height), bounds.width(), int(m_height));
    if (animate && platform::Animation::isEnabled()) {
        platform::Animation::animate(this, "geometry", target, 0.2, platform::Animation::Curve::EaseInOut,
                                     [completion](bool) {
                                         if (completion)
                                             completion();
                                     });
    } else {
        setGeometry(target);
        if (completion)
            completion();
    }
}

void SlideUpChartPanel::hideWithAnimate(bool animate, std::function<void()> completion)
{
    QWidget *parent = m_parentView ? m_parentView.data() : parentWidget();
    const int top = parent ? parent->height() : y() + height();
    const QRect target(x(), top, width(), height());
    // The slide may end after the panel is destroyed; finish then returns before touching a
    // member, and completion is not called.
    QPointer<SlideUpChartPanel> self(this);
    auto finish = [self, completion](bool removeFromParent) {
        if (!self)
            return;
        if (removeFromParent)
            self->hide();
        self->m_isShowing = false;
        if (self->m_maskView)
            self->m_maskView->hide();
        if (completion)
            completion();
    };
    if (animate && platform::Animation::isEnabled()) {
        platform::Animation::animate(this, "geometry", target, 0.2, platform::Animation::Curve::EaseInOut,
                                     [finish](bool) { finish(true); });
    } else {
        setGeometry(target);
        finish(false);
    }
}
