#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAudioFormat;

namespace platform {

// Turns interleaved samples of any rate, channel count and sample format into the speech
// samples the recorder keeps (8000 Hz mono signed 16-bit little-endian), chunk by chunk as
// they arrive (libswresample). Samples already in that form pass unchanged.
class SpeechSampleConverter
{
public:
    SpeechSampleConverter();
    ~SpeechSampleConverter();
    SpeechSampleConverter(const SpeechSampleConverter &) = delete;
    SpeechSampleConverter &operator=(const SpeechSampleConverter &) = delete;

    // False, with the reason, for a format that cannot be converted.
    bool open(const QAudioFormat &input, QString *error);
    int inputSampleRate() const;
    int inputFrameBytes() const;
    // Whole frames only; a partial frame at the end waits for the next chunk.
    QByteArray convert(const char *samples, qint64 bytes);
    // What the converter still holds at the end of the input.
    QByteArray flush();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Records the microphone into a file of raw speech samples (signed 16-bit little-endian mono
// at 8000 Hz, no header), the form the AMR encoder takes, shaped like the phone's recorder: a
// take into one file, a level meter, a stop by itself at the longest length, and a report when
// the take is over. The microphone is opened at its own preferred format and converted. Where
// no microphone exists (a desktop without one, CI) a sound file stands in for it: raw samples
// of 8000 Hz mono 16-bit, or a WAV of any rate and channels in 16-bit, 32-bit or float
// samples, named by PENDARI_MICROPHONE_FILE or set with setFeedFile(). The fed samples arrive
// at the pace of platform::Clock, so a frozen clock records exactly as long as it is moved on;
// past the file's end the feed is silent. Main thread.
class AudioRecorder : public QObject
{
    Q_OBJECT
public:
    explicit AudioRecorder(QObject *parent = nullptr);
    ~AudioRecorder() override;

    static constexpr int kSampleRate = 8000;

    // A microphone, or a feed file in its place.
    static bool hasInputDevice();
    // Empty: PENDARI_MICROPHONE_FILE again, else the machine's microphone.
    static void setFeedFile(const QString &path);
    static QString feedFile();

    // Starts a take into path (created or truncated) that stops by itself after maxSeconds
    // (0: no limit). False, with errorString(), when the file or the microphone cannot be
    // opened; nothing is reported then.
    bool record(const QString &path, double maxSeconds = 0);
    // Ends the take; finished follows from the event loop. Nothing when no take runs.
    void stop();
    // Removes the take's file, but not while recording.
    bool deleteRecording();

    bool isRecording() const { return m_recording; }
    QString path() const { return m_path; }
    // Seconds of samples in the take so far.
    double currentTime() const;
    // The level of the last 50 ms in dB below full scale (-160 for silence, 0 for full scale).
    double averagePower() const { return m_averagePower; }
    QString errorString() const { return m_error; }

signals:
    // Once per take started, after stop() or the longest length; successfully false when the
    // samples could not all be written.
    void finished(bool successfully);
    // The file could not be written during the take; recording goes on until stopped.
    void encodeErrorOccurred(const QString &description);

private:
    struct Capture;
    void append(const char *samples, qint64 bytes);
    void appendConverted(const char *samples, qint64 bytes);
    void pumpFeed();
    void finishTake();

    std::unique_ptr<Capture> m_capture;
    QString m_path;
    double m_maxSeconds = 0;
    qint64 m_written = 0;
    double m_averagePower = -160;
    bool m_recording = false;
    bool m_writeFailed = false;
    QString m_error;
};

} // namespace platform
