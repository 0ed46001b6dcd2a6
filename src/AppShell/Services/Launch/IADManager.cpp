/*
 * Sends the device request until one reply is accepted, then stores a flag that makes later calls
 * return at once. The flag is written in the reply handler, so a failed request leaves it unset
 * and the next call tries again.
 */
#include "AppShell/Services/Launch/IADManager.h"

#include "AppShell/Services/AppShellLogging.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/UserDefaults.h"

void IADManager::checkAndRegisterDevice()
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(kRegisteredDeviceIdfa))
        return;
    HttpClientEngine::shareClientEngine().httpRequest(
        QStringLiteral("device"), NSParameterHelper::parameterForDeviceData(), QVariant(), true,
        [](const QVariant &, const QVariant &response, bool success) {
            if (!success || response.typeId() != QMetaType::QVariantMap)
                return;
            // A reply without errCode converts to 0 as well, so isNumber tells it from a real 0.
            bool isNumber = false;
            const qint64 code = response.toMap().value(QStringLiteral("errCode")).toLongLong(&isNumber);
            if (!isNumber || code != 0)
                return;
            auto &store = platform::UserDefaults::standardUserDefaults();
            store.setBool(true, kRegisteredDeviceIdfa);
            store.synchronize();
            qCInfo(lcAppShell) << "device registered";
        });
}
