/*
 * Paints the live camera picture and, in a second view, the photo or looping video taken with it.
 * Both views place pictures with placedPicture, which scales both axes by one factor and centres
 * the result. The preview stores the latest frame its capture signals and uses one rectangle for
 * painting and for mapping touches, so the two agree. The playback view fetches the player's frame
 * while painting, and a player takes precedence over the still image.
 */
#include "Media/Screens/Camera/CameraViews.h"

#include "Media/Screens/Camera/CameraStyle.h"
#include "Platform/Device/CameraCapture.h"
#include "Platform/Device/VideoPlayback.h"

#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace {

// The rectangle a picture of `size` takes in `bounds`: all of it inside, or all of bounds
// covered.
QRectF placedPicture(const QSizeF &size, const QRectF &bounds, bool fill)
{
    // Keeps the divisions below away from a zero width or height.
    if (size.isEmpty())
        return bounds;
    const double sx = bounds.width() / size.width();
    const double sy = bounds.height() / size.height();
    // A 400x300 picture in 300x600 bounds has factors 0.75 and 2: fitted it becomes 300x225,
    // filling it becomes 800x600 with 250 cut off at either side.
    const double scale = fill ? std::max(sx, sy) : std::min(sx, sy);
    QRectF rect(QPointF(0, 0), size * scale);
    rect.moveCenter(bounds.center());
    return rect;
}

} // namespace

CameraPreviewView::CameraPreviewView(QWidget *parent) : QWidget(parent) {}

void CameraPreviewView::setCapture(platform::CameraCapture *capture)
{
    // Otherwise frames of the previous capture would keep replacing those of the new one.
    if (m_capture)
        disconnect(m_capture, nullptr, this, nullptr);
    m_capture = capture;
    if (!capture)
        return;
    m_frame = capture->lastFrame();
    connect(capture, &platform::CameraCapture::frameChanged, this, [this](const QImage &frame) {
        m_frame = frame;
        update();
    });
    update();
}

QRectF CameraPreviewView::frameRect() const
{
    return placedPicture(m_frame.isNull() ? QSizeF(size()) : QSizeF(m_frame.size()), QRectF(rect()), true);
}

QPointF CameraPreviewView::captureDevicePointOfInterestForPoint(const QPointF &point) const
{
    // With an 800x600 picture over a 300x600 view, left is -250, so x = 0 maps to 250 / 800 =
    // 0.3125 and x = 150 to 0.5.
    const QRectF shown = frameRect();
    if (shown.isEmpty())
        return {0.5, 0.5};
    return {std::clamp((point.x() - shown.left()) / shown.width(), 0.0, 1.0),
            std::clamp((point.y() - shown.top()) / shown.height(), 0.0, 1.0)};
}

void CameraPreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CameraStyle::previewBackground());
    if (!m_frame.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(rect());
        painter.drawImage(frameRect(), m_frame);
    }
}

RecordingPlaybackView::RecordingPlaybackView(QWidget *parent) : QWidget(parent)
{
    // Lets taps through to the widget beneath, although this view covers it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Defined here because the header only forward-declares VideoPlayer, and unique_ptr needs the
// complete type to delete it.
RecordingPlaybackView::~RecordingPlaybackView() = default;

void RecordingPlaybackView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void RecordingPlaybackView::setContentMode(Gravity mode)
{
    m_mode = mode;
    update();
}

void RecordingPlaybackView::setBackgroundColor(const std::optional<QColor> &color)
{
    m_background = color;
    update();
}

void RecordingPlaybackView::setAlpha(double alpha)
{
    m_alpha = std::clamp(alpha, 0.0, 1.0);
    update();
}

void RecordingPlaybackView::playLooping(const QString &path, Gravity gravity)
{
    removePlayer();
    m_player = platform::VideoPlayer::create();
    m_playerGravity = gravity;
    connect(m_player.get(), &platform::VideoPlayer::frameChanged, this, qOverload<>(&QWidget::update));
    connect(m_player.get(), &platform::VideoPlayer::playedToEnd, this, &RecordingPlaybackView::playbackFinished);
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
    update();
}

void RecordingPlaybackView::playbackFinished()
{
    if (!m_player)
        return;
    m_player->seek(0);
    m_player->play();
}

void RecordingPlaybackView::removePlayer()
{
    if (!m_player)
        return;
    // Cut before stopping, so nothing the player signals while it stops can restart it through
    // playbackFinished.
    disconnect(m_player.get(), nullptr, this, nullptr);
    m_player->stop();
    m_player.reset();
    update();
}

void RecordingPlaybackView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Set before the background is filled, so background and picture fade together.
    painter.setOpacity(m_alpha);
    if (m_background)
        painter.fillRect(rect(), *m_background);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    if (m_player) {
        const QImage frame = m_player->currentFrame();
        if (!frame.isNull())
            painter.drawImage(placedPicture(frame.size(), rect(), m_playerGravity == Gravity::ResizeAspectFill), frame);
    } else if (!m_image.isNull()) {
        painter.drawImage(placedPicture(m_image.size(), rect(), m_mode == Gravity::ResizeAspectFill), m_image);
    }
}
