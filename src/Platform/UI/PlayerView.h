#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace platform {

class VideoPlayer;

// Draws a player's pictures fitted into the view on black, as a player layer does; before
// the first picture (or without a player) it shows the placeholder image, if any.
class PlayerView : public QWidget
{
    Q_OBJECT
public:
    explicit PlayerView(QWidget *parent = nullptr);

    VideoPlayer *player() const { return m_player; }
    // Not owned.
    void setPlayer(VideoPlayer *player);
    QImage placeholderImage() const { return m_placeholder; }
    void setPlaceholderImage(const QImage &image);
    // What is drawn now: the player's picture, else the placeholder.
    QImage shownImage() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<VideoPlayer> m_player;
    QImage m_placeholder;
};

} // namespace platform
