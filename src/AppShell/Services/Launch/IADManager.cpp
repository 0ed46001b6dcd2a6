#include "AppShell/Services/Launch/IADManager.h"

#include "AppShell/Services/AppShellLogging.h"
#include "Base/Helpers/Helper.h"
#include "Base/Network/InternetReachability.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QSysInfo>

void IADManager::checkAndRegisterDevice()
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(kRegisteredDeviceIdfa))
        return;
    HttpClientEngine::shareClientEngine().httpRequest(
        QStringLiteral("device"), parameterForDeviceData(), QVariant(), true,
        [](const QVariant &, const QVariant &response, bool success) {
            if (!success || response.typeId() != QMetaType::QVariantMap)
                return;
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

QVariantMap IADManager::parameterForDeviceData()
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(false);
    const QString vendorId = platform::DeviceModel::uniqueIdentifier();
    const auto umRecord = Helper::shareInfoForOpenPlatform(Helper::UM);
    auto set = [&parameters](const QString &key, const QVariant &value) {
        NSParameterHelper::zuzSetObject(parameters, value, key);
    };
    set(QStringLiteral("productType"), 0);
    set(QStringLiteral("imsi"), vendorId);
    set(QStringLiteral("imei"), vendorId);
    set(QStringLiteral("sdkLevel"), QSysInfo::productVersion());
    set(QStringLiteral("deviceName"), QSysInfo::productType());
    set(QStringLiteral("netType"), InternetReachability().statusText());
    set(QStringLiteral("version"), QCoreApplication::applicationVersion());
    set(QStringLiteral("channel"), QStringLiteral("app store"));
    set(QStringLiteral("type"), 3);
    set(QStringLiteral("isOpenSimulate"), false);
    set(QStringLiteral("posType"), 0);
    // The advertising identifier is this installation's own UUID.
    set(QStringLiteral("idfa"), vendorId);
    set(QStringLiteral("umAppKey"), umRecord ? umRecord->value(QStringLiteral("appkey")) : QVariant());
    return parameters;
}
