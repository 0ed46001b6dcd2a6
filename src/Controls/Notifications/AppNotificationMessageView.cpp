/*
 * Paints the banner's background and turns two gesture recognizers into calls of replaceable
 * callbacks, a tap through tapHandle and an upward swipe through swipHandle.
 */
#include "Controls/Notifications/AppNotificationMessageView.h"

#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/SystemColors.h"

#include <QPainter>

using platform::GestureRecognizer;

AppNotificationMessageView::AppNotificationMessageView(QWidget *parent)
    : QWidget(parent)
{
    // Lets what lies behind show through wherever the colour filled in paintEvent is not opaque.
    setAttribute(Qt::WA_TranslucentBackground);
    m_swipe = new platform::SwipeGestureRecognizer(this);
    m_swipe->setDirection(platform::SwipeGestureRecognizer::Direction::Up);
    // A short banner: a flick of a third of its least height is enough.
    m_swipe->setMinimumDistance(12);
    m_swipe->setAction([this](GestureRecognizer &recognizer) {
        // Other states that the recognizer reports are ignored, so one swipe does not run the
        // block several times.
        if (recognizer.state() == GestureRecognizer::State::Recognized)
            swipHandle();
    });
    m_tap = new platform::TapGestureRecognizer(this);
    m_tap->setAction([this](GestureRecognizer &recognizer) {
        if (recognizer.state() == GestureRecognizer::State::Recognized)
            tapHandle();
    });
}

void AppNotificationMessageView::tapHandle()
{
    if (m_tapBlock) {
        const auto block = m_tapBlock; // the block may replace itself
        block();
    }
}

void AppNotificationMessageView::swipHandle()
{
    if (m_swipeBlock) {
        // Copied as in tapHandle: a block that calls setSwipeBlock would otherwise destroy the
        // function that is still running.
        const auto block = m_swipeBlock;
        block();
    }
}

void AppNotificationMessageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::systemColor(platform::SystemColor::BannerBackground));
}
