#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

#include <memory>

namespace platform {
class CameraCapture;
class VideoPlayer;
}

// The live picture of the camera, filling the view (aspect-fill, cropped at the edges), white
// until the first frame arrives.
class CameraPreviewView : public QWidget
{
    Q_OBJECT
public:
    explicit CameraPreviewView(QWidget *parent = nullptr);

    void setCapture(platform::CameraCapture *capture);
    QImage frame() const { return m_frame; }
    // A point of the view as a point of the sensor, (0, 0) to (1, 1), through the crop.
    QPointF captureDevicePointOfInterestForPoint(const QPointF &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF frameRect() const;

    QPointer<platform::CameraCapture> m_capture;
    QImage m_frame;
};

// Where a taken photo or the finished recording is shown over the live picture: an image in
// aspect-fit or aspect-fill, or the frames of a looping player, over a background that is
// clear or black. Its alpha fades it in.
class RecordingPlaybackView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
public:
    enum class Gravity { ResizeAspect = 0, ResizeAspectFill = 1 };

    explicit RecordingPlaybackView(QWidget *parent = nullptr);
    ~RecordingPlaybackView() override;

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    Gravity contentMode() const { return m_mode; }
    void setContentMode(Gravity mode);
    std::optional<QColor> backgroundColor() const { return m_background; }
    void setBackgroundColor(const std::optional<QColor> &color);
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);

    // The playback layer: loops the file from its start until it is removed.
    void playLooping(const QString &path, Gravity gravity);
    void removePlayer();
    platform::VideoPlayer *player() const { return m_player.get(); }
    Gravity playerGravity() const { return m_playerGravity; }
    // Seeks back and plays again, as at the end of the file.
    void playbackFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<platform::VideoPlayer> m_player;
    Gravity m_playerGravity = Gravity::ResizeAspectFill;
    QImage m_image;
    Gravity m_mode = Gravity::ResizeAspectFill;
    std::optional<QColor> m_background;
    double m_alpha = 1;
};
