#pragma once

#include <QString>

inline const QString kRegisteredDeviceIdfa = QStringLiteral("kRegisteredDeviceIdfa");

// The one-time registration of this installation with the server ("device"): repeated at
// every launch until the server accepts it once. It sends the common device block, so the
// server hears the same advertising identifier here as in the account calls.
class IADManager
{
public:
    static void checkAndRegisterDevice();
};
