/*
 * Slides a caller's widget down over a darkening backdrop and back up again. showWithAnimated
 * borrows the content by making it a child, hideWithAnimated reverses the movement, and finishHide
 * hands the content back before the panel goes. Position and backdrop alpha move together in each
 * step, and m_hiding keeps taps from starting a second hide.
 */
#include "Controls/Menus/ChoicePopupView.h"

#include "Base/Helpers/Interpolation.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Popups/QXPopupView.h"
#include "Platform/UI/GestureRecognizer.h"

#include <cmath>

using platform::Animation;

ChoicePopupView::ChoicePopupView(QWidget *parent)
    : QWidget(parent)
{
    m_backgroundView = new QXPopupBackdrop(this);
    m_backgroundView->setColor(Qt::black);
    m_backgroundView->setAlpha(0);
    m_backgroundView->setGeometry(rect());
    auto *tap = new platform::TapGestureRecognizer(m_backgroundView);
    tap->setAction([this](platform::GestureRecognizer &recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
            backgroundTapped(recognizer);
    });
}

// Delegating first matters: resizeEvent uses the backdrop without a null check, so it must exist
// before the geometry is set.
ChoicePopupView::ChoicePopupView(const QRect &frame, QWidget *parent)
    : ChoicePopupView(parent)
{
    setGeometry(frame);
}

void ChoicePopupView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backgroundView->setGeometry(rect());
}

void ChoicePopupView::setContentLift(double offset)
{
    if (m_contentView)
        m_contentView->move(0, int(std::lround(-offset)));
}

void ChoicePopupView::showWithAnimated(bool animated, Completion completionBlock)
{
    m_hiding = false;
    if (m_contentView) {
        m_contentView->setParent(this);
        m_contentView->setGeometry(0, 0, m_contentView->width(), m_contentView->height());
        // setParent hides a widget, so the content has to be shown again, then raised above the
        // backdrop.
        m_contentView->show();
        m_contentView->raise();
    }
    const double height = m_contentView ? m_contentView->height() : 0;
    // Puts the content above the top edge and clears the backdrop before show(), so the finished
    // state does not flash up. For a 200-high content, y runs from -200 to 0; at t = 0.5 it is
    // -100 with the backdrop at 0.15.
    setContentLift(height);
    m_backgroundView->setAlpha(0);
    if (parentWidget())
        show();
    raise();
    MenuSupport::animate(this, animated ? kDuration : 0, Animation::Curve::EaseOut,
                         [this, height](double t) {
                             setContentLift(Interpolation::lerp(height, 0, t));
                             m_backgroundView->setAlpha(Interpolation::lerp(0, kBackdropAlpha, t));
                         },
                         [completionBlock](bool) {
                             if (completionBlock)
                                 completionBlock(true);
                         });
}

void ChoicePopupView::hideWithAnimated(bool animated, Completion completionBlock)
{
    m_hiding = true;
    const double height = m_contentView ? m_contentView->height() : 0;
    // Starts from where the content is now, not from rest: at y = -80 the lift runs from 80 up to
    // the full height.
    const double fromLift = m_contentView ? -m_contentView->y() : 0;
    const double fromAlpha = m_backgroundView->alpha();
    MenuSupport::animate(this, animated ? kDuration : 0, Animation::Curve::EaseOut,
                         [=, this](double t) {
                             setContentLift(Interpolation::lerp(fromLift, height, t));
                             m_backgroundView->setAlpha(Interpolation::lerp(fromAlpha, 0, t));
                         },
                         [this, completionBlock](bool) { finishHide(completionBlock); });
}

void ChoicePopupView::finishHide(const Completion &completion)
{
    // The content goes back to the caller's view, hidden, so the caller still owns it.
    QWidget *container = parentWidget();
    if (m_contentView) {
        m_contentView->hide();
        m_contentView->setParent(container);
    }
    hide();
    setParent(nullptr);
    deleteLater();
    if (completion)
        completion(true);
}

void ChoicePopupView::backgroundTapped(platform::GestureRecognizer &tap)
{
    // Further taps during the slide are ignored, so the cancel block is not called again. It runs
    // once the hide has been started, without waiting for the completion.
    if (m_hiding)
        return;
    hideWithAnimated(true);
    if (m_cancelBlock)
        m_cancelBlock(tap);
}
