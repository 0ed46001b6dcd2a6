/*
 * Slides an option panel down from the top edge over a darkening backdrop, and back up again. The
 * backdrop and the panel are children of this widget, which covers the frame and stays hidden
 * while closed. m_shown records the state aimed at, not the end of a slide: showWithAnimated and
 * hideWithAnimated set it first, and resizeEvent places the panel by it.
 */
#include "Controls/Choices/SearchOptionPopupView.h"

#include "Base/Helpers/Interpolation.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Popups/QXPopupView.h"
#include "Platform/UI/GestureRecognizer.h"

#include <cmath>

using platform::Animation;

SearchOptionPopupView::SearchOptionPopupView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    m_backgroundView = new QXPopupBackdrop(this);
    m_backgroundView->setColor(Qt::black);
    m_backgroundView->setAlpha(0);
    m_backgroundView->setGeometry(rect());
    auto *tap = new platform::TapGestureRecognizer(m_backgroundView);
    tap->setAction([this](platform::GestureRecognizer &recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
            backgroundViewTap();
    });
    setHidden(true);
}

void SearchOptionPopupView::setOptionView(QWidget *optionView)
{
    m_optionView = optionView;
    if (!optionView)
        return;
    optionView->setParent(this);
    // lround rounds halves away from zero, so a height of 200.5 gives y -201 and height 201, and
    // the panel ends exactly at the top edge.
    optionView->setGeometry(0, int(std::lround(-panelHeight())), width(), int(std::lround(panelHeight())));
    optionView->show();
    optionView->raise();
}

// Without a panel this does nothing, so the animations then only fade the backdrop.
void SearchOptionPopupView::setPanelY(double y)
{
    if (m_optionView)
        m_optionView->move(0, int(std::lround(y)));
}

void SearchOptionPopupView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backgroundView->setGeometry(rect());
    if (m_optionView) {
        m_optionView->resize(width(), int(std::lround(panelHeight())));
        setPanelY(m_shown ? 0 : -panelHeight());
    }
}

void SearchOptionPopupView::showWithAnimated(bool animated)
{
    // Out of any view it would be a window of its own.
    if (!parentWidget())
        return;
    const double height = m_optionView ? m_optionView->height() : 0;
    // During a hide the widget is still visible but m_shown is already false, so a show then takes
    // the full path below.
    if (m_shown && !isHidden()) {
        if (!animated)
            return;
        // Shown already: the panel jumps up and slides down again; the backdrop stays.
        setPanelY(-height);
        MenuSupport::animate(this, kShowDuration, Animation::Curve::EaseInOut,
                             [=, this](double t) { setPanelY(Interpolation::lerp(-height, 0, t)); });
        return;
    }
    // A first show lays the panel out above the edge (the size was pending while hidden).
    show();
    raise();
    // Set only after show(), which delivers the pending resize: resizeEvent must still find false
    // to park the panel above the edge, or the slide would start at 0 and not move.
    m_shown = true;
    // Starts from the present position and alpha, so a show that interrupts a hide does not jump.
    const double fromY = m_optionView ? m_optionView->y() : 0, fromAlpha = m_backgroundView->alpha();
    MenuSupport::animate(this, animated ? kShowDuration : 0, Animation::Curve::EaseInOut, [=, this](double t) {
        setPanelY(Interpolation::lerp(fromY, 0, t));
        m_backgroundView->setAlpha(Interpolation::lerp(fromAlpha, kBackdropAlpha, t));
    });
}

// The delegate is told of a hide before anything moves, whether it came from a tap or from a
// caller.
void SearchOptionPopupView::hideWithAnimated(bool animated, std::function<void(bool)> completionBlock)
{
    if (m_delegate)
        m_delegate->searchOptionPopupViewCancelSelectOption(this);
    m_shown = false;
    const double fromY = m_optionView ? m_optionView->y() : 0, fromAlpha = m_backgroundView->alpha();
    const double height = m_optionView ? m_optionView->height() : 0;
    MenuSupport::animate(this, animated ? kHideDuration : 0, Animation::Curve::EaseInOut,
                         [=, this](double t) {
                             setPanelY(Interpolation::lerp(fromY, -height, t));
                             m_backgroundView->setAlpha(Interpolation::lerp(fromAlpha, 0, t));
                         },
                         [this, completionBlock](bool finished) {
                             // Hidden before the block runs, so the block finds the popup closed.
                             setHidden(true);
                             if (completionBlock)
                                 completionBlock(finished);
                         });
}

void SearchOptionPopupView::backgroundViewTap()
{
    hideWithAnimated(true);
}
