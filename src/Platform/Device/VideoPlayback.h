#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace platform {

// Plays one video, a local file or an http(s) address, and gives its pictures as images for a
// PlayerView to draw. With a display the pictures and sound come from Qt Multimedia; on the
// offscreen platform (tests, the offscreen demo) a silent player decodes frames with FFmpeg
// and keeps time with a timer, so screens behave the same without sound or GPU.
class VideoPlayer : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<VideoPlayer>()>;

    // The installed factory's player, else the one fitting the platform.
    static std::unique_ptr<VideoPlayer> create();
    // Tests: a player of their own (empty: the default again).
    static void setFactory(Factory factory);

    virtual void setSource(const QUrl &source) = 0;
    virtual QUrl source() const = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    // Stops and lets go of the source's resources; the source stays set.
    virtual void stop() = 0;
    virtual void seek(double seconds) = 0;

    // 0 while paused or stopped, 1 while playing.
    virtual double rate() const = 0;
    bool isPlaying() const { return rate() != 0; }
    virtual double currentTime() const = 0;
    // 0 while unknown.
    virtual double duration() const = 0;
    // The picture at the current time; null before the first one.
    virtual QImage currentFrame() const = 0;
    // Why the source cannot be played; empty while nothing failed.
    virtual QString errorString() const = 0;

signals:
    void frameChanged();
    void rateChanged(double rate);
    void timeChanged(double seconds);
    void durationChanged(double seconds);
    void playedToEnd();
    void failed(const QString &error);
};

} // namespace platform
