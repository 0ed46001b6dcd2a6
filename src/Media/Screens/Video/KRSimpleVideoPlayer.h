#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>

class KRImageView;
class QPushButton;

namespace platform {
class PlayerView;
class VideoPlayer;
}

// The properties of an inline video player. Its set-up and play do nothing, and no screen
// makes one: it holds the shape for a feed cell that was never built.
class KRSimpleVideoPlayer : public QWidget
{
    Q_OBJECT
public:
    explicit KRSimpleVideoPlayer(QWidget *parent = nullptr);
    ~KRSimpleVideoPlayer() override;

    QUrl videoURL() const { return m_videoURL; }
    void setVideoURL(const QUrl &url) { m_videoURL = url; }
    qint64 coverPicId() const { return m_coverPicId; }
    void setCoverPicId(qint64 fileId) { m_coverPicId = fileId; }
    platform::VideoPlayer *player() const { return m_player.get(); }
    platform::PlayerView *playerLayer() const { return m_playerLayer; }
    KRImageView *placeHolderImageView() const { return m_placeHolderImageView; }
    QPushButton *startButton() const { return m_startButton; }

    void setupView();
    void play();

private:
    QUrl m_videoURL;
    qint64 m_coverPicId = 0;
    std::unique_ptr<platform::VideoPlayer> m_player;
    platform::PlayerView *m_playerLayer = nullptr;
    KRImageView *m_placeHolderImageView = nullptr;
    QPushButton *m_startButton = nullptr;
};
