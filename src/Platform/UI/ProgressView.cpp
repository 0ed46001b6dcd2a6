/*
 * Keeps two values, the progress that was set and the one drawn now, and paints a track with a
 * fill over it. setProgress changes the first at once and brings the second there directly or
 * through the displayedProgress property, whose setter repaints.
 */
#include "Platform/UI/ProgressView.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/SystemColors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr double kProgressAnimation = 0.25;
}

ProgressView::ProgressView(Style style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
}

void ProgressView::setProgressViewStyle(Style style)
{
    m_style = style;
    update();
}

void ProgressView::setProgress(double progress, bool animated)
{
    // std::clamp would let NaN through, so it is caught first; infinity also becomes 0, not 1.
    m_progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    // A running animation would otherwise overwrite the value set below.
    Animation::stop(this, "displayedProgress");
    if (animated)
        Animation::animate(this, "displayedProgress", m_progress, kProgressAnimation, Animation::Curve::EaseInOut);
    else
        setDisplayedProgress(m_progress);
}

void ProgressView::setDisplayedProgress(double progress)
{
    m_displayed = progress;
    update();
}

void ProgressView::setProgressTintColor(const QColor &color)
{
    m_progressTint = color;
    update();
}

void ProgressView::setTrackTintColor(const QColor &color)
{
    m_trackTint = color;
    update();
}

void ProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(rect());
    // A default-constructed QColor is invalid, which is how an unset tint is recognised.
    const QColor trackColor = m_trackTint.isValid()
                                  ? m_trackTint
                                  : (m_style == Style::Bar ? QColor(Qt::transparent) : platform::systemColor(platform::SystemColor::ProgressTrack));
    const QColor fillColor = m_progressTint.isValid() ? m_progressTint : platform::systemColor(platform::SystemColor::Blue);
    const double radius = m_style == Style::Bar ? 0 : track.height() / 2;
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, radius, radius);
    QRectF fill = track;
    // Clamped again because setDisplayedProgress stores what it gets; 0.4 of a 150 wide track
    // fills 60.
    fill.setWidth(track.width() * std::clamp(m_displayed, 0.0, 1.0));
    if (fill.width() > 0) {
        painter.setBrush(fillColor);
        painter.drawRoundedRect(fill, radius, radius);
    }
}

} // namespace platform
