#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>

namespace platform {
template <class T>
class Shared;
class ViewController;
}

// The device's free storage as the low-storage warning and the download screens judge it.
// The figure can be unreadable (a container or chroot whose mount table names no volume, for
// one): the warning then takes it as enough, and a download goes ahead after a warning rather
// than being refused for a figure nobody knows.
//
// On the heartbeat it measures the free space every 300 ticks (the first 20 ticks after start)
// and, on the first low figure, warns once and stops for the rest of the process.
class StorageCheckTool
{
public:
    // This much free or less is low.
    static constexpr qint64 kLowFreeSpaceBytes = 599'999'999;
    static constexpr qint64 kTicksBetweenChecks = 300;
    static constexpr qint64 kStartTimeCount = 280;
    // More than this in the home folder is much data of the application's own.
    static constexpr quint64 kMuchAppDataBytes = 200'000'000;

    // Opens the clear-cache screen over the top screen; the settings install it.
    using CleanCacheOpener = std::function<void()>;
    static void setCleanCacheOpener(CleanCacheOpener open);

    enum class DownloadSpace { Enough = 0, TooLittle = 1, Unknown = 2 };

    static StorageCheckTool &sharedInstance();

    // Bytes available to the application on the volume of its data; -1 when unreadable.
    qint64 freeDiskSpaceInBytes() const;
    // Whether a figure calls for the low-storage warning; an unreadable one (-1) never does.
    static bool isDiskSpacePoor(qint64 freeBytes);

    // A map tile download must stay below the free space; a terrain download may fill it.
    DownloadSpace spaceForMapDownload(qint64 neededBytes) const;
    DownloadSpace spaceForTerrainDownload(qint64 neededBytes) const;
    // Shown before a download that goes ahead without a readable free space.
    static QString unknownFreeSpaceWarning();

    ~StorageCheckTool();
    void start();
    void stop();
    bool isStarted() const { return m_observer != 0; }
    qint64 timeCount() const { return m_timeCount.load(); }
    // One tick of the heartbeat, counted where it arrives; a due measurement goes to a
    // low-priority queue.
    void HeartBeatNotificationHandle();
    void checkDiskSpace();
    void checkAppCacheData();
    static void showCleanCacheTips();
    static void showDiskSpacePoor();

private:
    StorageCheckTool() = default;
    friend class platform::Shared<StorageCheckTool>;

    std::atomic<qint64> m_timeCount{0};
    std::atomic<bool> m_warned{false};
    quint64 m_observer = 0;
};
