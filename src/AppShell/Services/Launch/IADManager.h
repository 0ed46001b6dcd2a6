#pragma once

#include <QString>
#include <QVariantMap>

inline const QString kRegisteredDeviceIdfa = QStringLiteral("kRegisteredDeviceIdfa");

// The one-time registration of this installation with the server ("device"): repeated at
// every launch until the server accepts it once.
class IADManager
{
public:
    static void checkAndRegisterDevice();
    // The device block the registration sends.
    static QVariantMap parameterForDeviceData();
};
