#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// Samples are signed 16-bit little-endian, interleaved when there is more than one channel.
struct PcmFormat
{
    int sampleRate = 8000;
    int channels = 1;
    int bytesPerFrame() const { return 2 * channels; }
};

// Where played samples go. The default is the machine's audio output through Qt Multimedia;
// tests install a recording output.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;
    // Starts playing; finished(successfully) is called once when playback ends by itself, from
    // the event loop. Returns false with *error set when playback cannot start; finished is
    // then never called.
    virtual bool start(const QByteArray &samples, const PcmFormat &format,
                       std::function<void(bool successfully)> finished, QString *error) = 0;
    // Stops at once; finished of the stopped playback is not called.
    virtual void stop() = 0;
};

// A player of PCM held in memory, shaped like the phone's audio player: one sound at a time,
// a failed start answered at once, and a signal when a sound ends by itself.
class AudioPlayer : public QObject
{
    Q_OBJECT
public:
    explicit AudioPlayer(QObject *parent = nullptr);
    ~AudioPlayer() override;

    // The process's voice output: a new voice stops the one playing.
    static AudioPlayer &sharedPlayer();

    // Stops what plays and starts samples; false (see errorString()) when nothing can be
    // heard: no samples, no audio output device, or an output that refuses to start.
    bool playPcm(const QByteArray &samples, const PcmFormat &format = {});
    void stop();
    bool isPlaying() const { return m_playing; }
    QString errorString() const { return m_error; }

    // Whether the machine has an audio output device at all.
    static bool hasOutputDevice();

    // The output every player created afterwards uses; null restores the machine's output.
    using OutputFactory = std::function<std::unique_ptr<AudioOutput>()>;
    static void setOutputFactory(OutputFactory factory);

signals:
    void didFinishPlaying(bool successfully);

private:
    std::unique_ptr<AudioOutput> m_output;
    bool m_playing = false;
    quint64 m_generation = 0;
    QString m_error;
};

// Keeps what it is asked to play instead of playing it; finishCurrent() ends the current sound.
class RecordingAudioOutput : public AudioOutput
{
public:
    struct Log
    {
        QList<QByteArray> played;  // the samples of every start, in order
        QList<PcmFormat> formats;
        int stops = 0;             // stop() calls while a sound was playing
        std::function<void(bool)> finishCurrent;
    };
    explicit RecordingAudioOutput(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    bool start(const QByteArray &samples, const PcmFormat &format,
               std::function<void(bool)> finished, QString *error) override;
    void stop() override;

private:
    std::shared_ptr<Log> m_log;
};

} // namespace platform
