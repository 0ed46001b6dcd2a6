#pragma once

#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {

// Reading and converting video files (FFmpeg). A conversion writes an MPEG-4 file (H.264 or,
// without an H.264 encoder, MPEG-4 part 2 video; AAC audio) with its index at the front, so
// it can be played while it downloads.
class VideoAsset
{
public:
    // The container's duration in seconds, read from the file's header without decoding;
    // nothing when the file cannot be opened or states no duration.
    static std::optional<double> duration(const QString &path);
    // The first picture at or after `seconds`, upright as recorded; null when none can be read.
    static QImage frameAt(const QString &path, double seconds);
};

class VideoExportSession : public std::enable_shared_from_this<VideoExportSession>
{
public:
    enum class Status { Waiting = 0, Exporting = 1, Completed = 2, Failed = 3, Cancelled = 4 };

    // Quality presets: a box the picture is fitted into (never enlarged) and a bit rate.
    static const QString PresetLowQuality;
    static const QString PresetMediumQuality;
    static const QString PresetHighestQuality;
    static const QString Preset640x480;
    static const QString Preset960x540;
    static const QString Preset1280x720;
    static const QString Preset1920x1080;
    static bool isKnownPreset(const QString &preset);

    // An unknown preset makes the export fail.
    static std::shared_ptr<VideoExportSession> create(const QString &sourcePath, const QString &preset);

    void setOutputPath(const QString &path);
    void setShouldOptimizeForNetworkUse(bool optimize);
    // Only this part of the source, in seconds from its start; a length of 0 or less runs to
    // the end. The output starts at 0.
    void setTimeRange(double start, double length);
    double timeRangeStart() const { return m_rangeStart; }
    double timeRangeLength() const { return m_rangeLength; }

    // Converts on a global queue; completion runs there once the status is final (also after a
    // cancel). A failed or cancelled export leaves no output file.
    void exportAsynchronously(std::function<void()> completion);
    void cancelExport();

    Status status() const { return m_status.load(); }
    // From 0 to 1 as the source is read, 1 once completed; readable from any thread.
    float progress() const { return m_progress.load(); }
    QString errorString() const;
    QString outputPath() const { return m_outputPath; }

private:
    VideoExportSession(const QString &sourcePath, const QString &preset);
    Status run();
    void fail(const QString &message);
    void setProgress(float progress);

    QString m_sourcePath;
    QString m_preset;
    QString m_outputPath;
    bool m_optimizeForNetwork = false;
    double m_rangeStart = 0;
    double m_rangeLength = 0;
    std::atomic<Status> m_status{Status::Waiting};
    std::atomic<bool> m_cancelled{false};
    std::atomic<float> m_progress{0};
    mutable std::mutex m_mutex;
    QString m_error;

    friend class VideoTranscoder;
};

} // namespace platform
