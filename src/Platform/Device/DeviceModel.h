#pragma once

#include <QString>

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
    // Free bytes of the file system that holds the home folder; nothing when unreadable.
    static std::optional<qint64> freeDiskSpace();
    static bool isCPU32BIT();
    // A UUID made once per installation and kept in the home's Library folder.
    static QString uniqueIdentifier();
};

} // namespace platform
