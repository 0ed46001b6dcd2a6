#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Stills of local videos for the point screens' cells and headers. Reading a frame takes
// FFmpeg tens of milliseconds, so it runs on a worker while the cell shows its placeholder;
// the still is kept by the file's path and modification time, so a cell built again shows it
// at once and a file written anew is read again.
class VideoStillCache
{
public:
    struct Request
    {
        QString path;
        double seconds = 0; // the first frame at or after this time
        // Tells apart stills of one file made differently.
        QString variant;
        // Turns the frame (null when there is none) into the still, on the worker: it may
        // only use the images it is given and what it captured.
        std::function<QImage(const QImage &frame)> finish;
    };
    using Reader = std::function<QImage(const QString &path, double seconds)>;
    using Ready = std::function<void(const QImage &still)>;

    static VideoStillCache &shared();
    VideoStillCache();
    ~VideoStillCache();

    // The still when it is known (null: the video has none). Otherwise nothing, and ready
    // runs later on the main thread with the still, unless context has gone by then.
    std::optional<QImage> still(const Request &request, QObject *context, Ready ready);

    // Where frames are read; tests count the threads they are read on.
    void setReader(Reader reader);
    void clear();
    int pendingCount() const;

private:
    struct Core;
    std::shared_ptr<Core> m_core;
};
