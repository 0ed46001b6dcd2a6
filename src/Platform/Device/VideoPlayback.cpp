/*
 * Supplies the two built-in players and picks one in create(), unless an installed factory takes
 * over. One forwards to QMediaPlayer and turns its milliseconds into seconds. The other derives
 * its position from the platform clock: a ticker refreshes the position, decodes a picture when
 * the last is old enough, and detects the end. Both report through the base class's signals, and
 * state is stored before the signal that announces it, so a slot can read it back.
 */
#include "Platform/Device/VideoPlayback.h"

#include "Platform/Device/VideoExport.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Logging.h"

#include <QAudioOutput>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>

namespace platform {

namespace {

// A function-local static exists from first use, and the returned reference lets setFactory() and
// create() work on the same object.
VideoPlayer::Factory &installedVideoPlayerFactory()
{
    static VideoPlayer::Factory factory;
    return factory;
}

// Sound and pictures from Qt Multimedia; the pictures arrive through a sink as images.
class MediaVideoPlayer final : public VideoPlayer
{
public:
    MediaVideoPlayer()
    {
        m_player.setAudioOutput(&m_audio);
        m_player.setVideoSink(&m_sink);
        connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            m_frame = frame.toImage();
            emit frameChanged();
        });
        connect(&m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) { emit timeChanged(ms / 1000.0); });
        connect(&m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) { emit durationChanged(ms / 1000.0); });
        // Paused and stopped both read as 0, so going from one to the other emits 0 again.
        connect(&m_player, &QMediaPlayer::playbackStateChanged, this, [this] { emit rateChanged(rate()); });
        connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                emit playedToEnd();
        });
        connect(&m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error code, const QString &text) {
            // An empty m_error means nothing failed, so an error without text gets a fallback.
            m_error = text.isEmpty() ? QStringLiteral("the video cannot be played") : text;
            // The text may name the address with its query; the log keeps the kind only.
            qCWarning(lcFoundation) << "video playback failed, error" << int(code);
            emit failed(m_error);
        });
    }

    void setSource(const QUrl &source) override
    {
        // Cleared before the source is handed over, so an error raised during that call is kept.
        m_error.clear();
        m_frame = QImage();
        m_player.setSource(source);
    }
    QUrl source() const override { return m_player.source(); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    // Negative positions become 0; the rest is cut to whole milliseconds, 1.25 s giving 1250.
    void seek(double seconds) override { m_player.setPosition(qint64(std::max(0.0, seconds) * 1000)); }
    double rate() const override { return m_player.playbackState() == QMediaPlayer::PlayingState ? 1 : 0; }
    double currentTime() const override { return m_player.position() / 1000.0; }
    double duration() const override { return m_player.duration() / 1000.0; }
    QImage currentFrame() const override { return m_frame; }
    QString errorString() const override { return m_error; }

private:
    QMediaPlayer m_player;
    QAudioOutput m_audio;
    QVideoSink m_sink;
    QImage m_frame;
    QString m_error;
};

// Silent: frames decoded with FFmpeg (a new one about every second while playing), time kept
// by the platform clock, so a frozen clock in a test holds the video where it is.
class DecodedFramePlayer final : public VideoPlayer
{
public:
    DecodedFramePlayer()
    {
        m_ticker.setInterval(kTickMs);
        connect(&m_ticker, &QTimer::timeout, this, [this] { tick(); });
    }

    void setSource(const QUrl &source) override
    {
        stop();
        m_source = source;
        m_error.clear();
        m_duration = 0;
        m_time = 0;
        m_frame = QImage();
        // Addresses on a server give no pictures here; they play as time only.
        if (source.isLocalFile()) {
            const auto length = VideoAsset::duration(source.toLocalFile());
            if (!length) {
                m_error = QStringLiteral("the video cannot be read");
                QPointer<DecodedFramePlayer> self(this);
                // Reported from the event loop, so a caller that connects to failed() right after
                // setSource() still hears it.
                QTimer::singleShot(0, this, [self] {
                    if (self)
                        emit self->failed(self->m_error);
                });
                return;
            }
            m_duration = *length;
            emit durationChanged(m_duration);
            decodeFrame();
        }
    }
    QUrl source() const override { return m_source; }

    void play() override
    {
        // Rebasing a running clock on m_time, which may be a tick old, would make the video slip
        // back.
        if (!m_error.isEmpty() || m_ticker.isActive())
            return;
        if (m_duration > 0 && m_time >= m_duration)
            return; // at the end: the caller seeks back first
        // The clock reading at which the video would have stood at 0: at clock 100 with m_time 4
        // this is 96, so at 101.5 the position is 5.5.
        m_startedAt = Clock::currentTime() - m_time;
        m_ticker.start();
        emit rateChanged(1);
    }
    void pause() override
    {
        if (!m_ticker.isActive())
            return;
        // Counts the time since the last tick, so the picture decoded below belongs to the exact
        // pause position.
        advance();
        m_ticker.stop();
        decodeFrame();
        emit rateChanged(0);
    }
    void stop() override
    {
        // Unlike pause(), m_time stays as last updated and no picture is decoded; rateChanged goes
        // out only if it was playing.
        const bool wasPlaying = m_ticker.isActive();
        m_ticker.stop();
        if (wasPlaying)
            emit rateChanged(0);
    }
    void seek(double seconds) override
    {
        // With an unknown duration the upper bound is the request itself, raised to 0 so that it
        // never falls below the lower bound. With a duration of 10, seeking to 12 gives 10.
        m_time = std::clamp(seconds, 0.0, m_duration > 0 ? m_duration : std::max(0.0, seconds));
        // Without this the next tick would return to the old position.
        m_startedAt = Clock::currentTime() - m_time;
        decodeFrame();
        emit timeChanged(m_time);
    }
    double rate() const override { return m_ticker.isActive() ? 1 : 0; }
    double currentTime() const override { return m_time; }
    double duration() const override { return m_duration; }
    QImage currentFrame() const override { return m_frame; }
    QString errorString() const override { return m_error; }

private:
    static constexpr int kTickMs = 100;
    static constexpr double kFrameEvery = 1.0;

    void advance()
    {
        // Taken from the clock rather than by counting ticks, so late or skipped ticks lose no
        // time.
        m_time = Clock::currentTime() - m_startedAt;
        if (m_duration > 0)
            m_time = std::min(m_time, m_duration);
    }

    void tick()
    {
        advance();
        emit timeChanged(m_time);
        // After a picture at 2.0 the next is decoded on the first tick at 3.0 or later.
        if (m_time - m_frameTime >= kFrameEvery)
            decodeFrame();
        if (m_duration > 0 && m_time >= m_duration) {
            // Stopped before the signals, so a slot on playedToEnd() can seek to 0 and call play()
            // to loop.
            m_ticker.stop();
            emit rateChanged(0);
            emit playedToEnd();
        }
    }

    void decodeFrame()
    {
        if (!m_source.isLocalFile())
            return;
        const QImage frame = VideoAsset::frameAt(m_source.toLocalFile(), m_time);
        // Noted even when decoding fails, so playback retries after kFrameEvery rather than on
        // every tick; the previous picture stays meanwhile.
        m_frameTime = m_time;
        if (frame.isNull())
            return;
        m_frame = frame;
        emit frameChanged();
    }

    QUrl m_source;
    QString m_error;
    double m_duration = 0;
    double m_time = 0;
    double m_startedAt = 0;
    double m_frameTime = 0;
    QImage m_frame;
    QTimer m_ticker;
};

} // namespace

std::unique_ptr<VideoPlayer> VideoPlayer::create()
{
    // The factory wins on every platform, and its result is returned as it is.
    if (installedVideoPlayerFactory())
        return installedVideoPlayerFactory()();
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return std::make_unique<DecodedFramePlayer>();
    return std::make_unique<MediaVideoPlayer>();
}

void VideoPlayer::setFactory(Factory factory)
{
    // Affects later create() calls only; players already made are untouched.
    installedVideoPlayerFactory() = std::move(factory);
}

} // namespace platform
