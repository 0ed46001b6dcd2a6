#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QSlider;

namespace platform {
class PlayerView;
class VideoPlayer;
}

// What the player view plays: the video, its title, the cover shown before playing (a picture
// or a file-server picture id) and the view to play in.
struct KRZFPlayerModel
{
    QString title;
    QUrl videoURL;
    QImage placeholderImage;
    qint64 placeholderImageFileId = 0;
    QPointer<QWidget> fatherView;
};

class KRZFPlayerViewDelegate
{
public:
    virtual ~KRZFPlayerViewDelegate() = default;
    virtual void zf_playerBackAction() = 0;
};

// The full-screen player of a published video: the picture, a back button and title on top,
// play and pause in the middle, the clock and a position slider below; the controls fade out
// while playing and come back on a tap.
class KRZFPlayerView : public QWidget
{
    Q_OBJECT
public:
    explicit KRZFPlayerView(QWidget *parent = nullptr);
    ~KRZFPlayerView() override;

    KRZFPlayerViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(KRZFPlayerViewDelegate *delegate) { m_delegate = delegate; }
    // Back always goes back (to the delegate), even from a turned picture.
    bool alwaysBack() const { return m_alwaysBack; }
    void setAlwaysBack(bool alwaysBack) { m_alwaysBack = alwaysBack; }
    bool hasDownload() const { return m_hasDownload; }
    void setHasDownload(bool has) { m_hasDownload = has; }
    bool hasPreviewView() const { return m_hasPreviewView; }
    void setHasPreviewView(bool has) { m_hasPreviewView = has; }

    // Puts the view into the model's father view, filling it, and shows the cover.
    void setPlayerModel(const KRZFPlayerModel &model);
    const KRZFPlayerModel &playerModel() const { return m_model; }
    void autoPlayTheVideo();
    // Stops and lets the player go.
    void resetPlayer();

    void playOrPause();
    void backAction();
    void showControls(bool shown);

    platform::VideoPlayer *player() const { return m_player.get(); }
    QImage coverImage() const { return m_cover; }
    bool controlsShown() const { return m_controlsShown; }
    QPushButton *backButton() const { return m_backButton; }
    QPushButton *playButton() const { return m_playButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QSlider *positionSlider() const { return m_slider; }
    QLabel *failureLabel() const { return m_failureLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makePlayer();
    void setCover(const QImage &image);
    void updateClock();
    void updatePlayIcon();
    void layoutControls();

    KRZFPlayerViewDelegate *m_delegate = nullptr;
    bool m_alwaysBack = false;
    bool m_hasDownload = true;
    bool m_hasPreviewView = false;
    KRZFPlayerModel m_model;
    QImage m_cover;
    std::unique_ptr<platform::VideoPlayer> m_player;
    platform::PlayerView *m_picture = nullptr;
    QWidget *m_topBar = nullptr;
    QWidget *m_bottomBar = nullptr;
    QPushButton *m_backButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_playButton = nullptr;
    QLabel *m_timeLabel = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_failureLabel = nullptr;
    bool m_controlsShown = true;
    bool m_sliding = false;
};
