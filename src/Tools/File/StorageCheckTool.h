#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {
template <class T>
class Shared;
}

// The device's free storage as the low-storage warning and the download screens judge it.
// The figure can be unreadable (a container or chroot whose mount table names no volume, for
// one): the warning then takes it as enough, and a download goes ahead after a warning rather
// than being refused for a figure nobody knows.
class StorageCheckTool
{
public:
    // This much free or less is low.
    static constexpr qint64 kLowFreeSpaceBytes = 599'999'999;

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

private:
    StorageCheckTool() = default;
    friend class platform::Shared<StorageCheckTool>;
};
