/*
 * Paints the player's current frame, or the placeholder image, centred on black, and repaints
 * whenever the player reports a new frame.
 */
#include "Platform/UI/PlayerView.h"

#include "Platform/Device/VideoPlayback.h"

#include <QPainter>

namespace platform {

PlayerView::PlayerView(QWidget *parent)
    : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent has to cover the whole rect itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlayerView::setPlayer(VideoPlayer *player)
{
    // Without this the previous player would keep repainting the view.
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (player)
        connect(player, &VideoPlayer::frameChanged, this, qOverload<>(&QWidget::update));
    update();
}

void PlayerView::setPlaceholderImage(const QImage &image)
{
    m_placeholder = image;
    update();
}

QImage PlayerView::shownImage() const
{
    if (m_player && !m_player->currentFrame().isNull())
        return m_player->currentFrame();
    return m_placeholder;
}

void PlayerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage image = shownImage();
    if (image.isNull())
        return;
    // A 1920×1080 frame in a 400×400 view becomes 400×225, with its top at 87.5.
    const QSizeF fitted = QSizeF(image.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

} // namespace platform
