/*
 * Tells its delegate once that no advertisement came, and applies the host's alpha through an
 * opacity effect. The report is queued by the first showEvent, so the delegate is called outside
 * show().
 */
#include "Platform/UI/AdBannerView.h"

#include <QGraphicsOpacityEffect>
#include <QMetaObject>

namespace platform {

AdBannerView::AdBannerView(QWidget *parent) : QWidget(parent)
{
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(m_alpha);
    setGraphicsEffect(m_opacity);
}

void AdBannerView::setAlpha(double alpha)
{
    m_alpha = qBound(0.0, alpha, 1.0);
    // Qt deletes an effect when another replaces it; the QPointer then reads null and the call is
    // skipped.
    if (m_opacity)
        m_opacity->setOpacity(m_alpha);
    setAttribute(Qt::WA_TransparentForMouseEvents, m_alpha <= 0);
}

void AdBannerView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_asked)
        return;
    // The one request a banner makes; with no advertising network it always comes back empty.
    m_asked = true;
    QMetaObject::invokeMethod(this, &AdBannerView::reportNoAdvertisement, Qt::QueuedConnection);
}

void AdBannerView::reportNoAdvertisement()
{
    if (m_delegate)
        m_delegate->didFailToReceiveAdWithError(this, QStringLiteral("no advertisement"));
}

} // namespace platform
