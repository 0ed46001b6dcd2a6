#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace platform {

// The device: its model name (sent to the server in the usage log and in reports), free disk
// space and the identifier this installation shows to its vendor.
class DeviceModel
{
public:
    // The machine identifier the system reports ("iPhone7,2" on a phone, "x86_64" here).
    static QString machineIdentifier();
    // The model name of a machine identifier; an unknown one comes back unchanged.
    static QString modelNameForMachine(const QString &machine);

    static QString deviceString();

    // Free bytes available to the application on the file system that holds a folder; nothing
    // when they cannot be read.
    using FreeSpaceProvider = std::function<std::optional<qint64>(const QString &folder)>;
    // Free bytes of the file system that holds the home folder, as the installed provider
    // measures them; nothing when unreadable or when no provider is installed.
    static std::optional<qint64> freeDiskSpace();
    // The launch installs measureFreeDiskSpace.
    static void setFreeSpaceProvider(FreeSpaceProvider provider);
    // Qt's storage information, or the file-system statistics of the folder itself where Qt
    // cannot name the mount (a bare chroot or container without a mount table).
    static std::optional<qint64> measureFreeDiskSpace(const QString &folder);
    static std::optional<qint64> statvfsFreeDiskSpace(const QString &folder);

    static bool isCPU32BIT();
    // A UUID made once per installation and kept in the home's Library folder.
    static QString uniqueIdentifier();
};

} // namespace platform
