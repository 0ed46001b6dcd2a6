#include "Platform/Device/DeviceModel.h"

#include "Platform/Device/AdvertisingIdentifier.h"

#include "Platform/Foundation/Logging.h"
#include "Platform/Foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStorageInfo>
#include <QSysInfo>
#include <QUuid>

#include <sys/utsname.h>

namespace platform {

QString DeviceModel::machineIdentifier()
{
    struct utsname name;
    if (uname(&name) == 0)
        return QString::fromLatin1(name.machine);
    return QSysInfo::currentCpuArchitecture();
}

QString DeviceModel::modelNameForMachine(const QString &machine)
{
    static const QHash<QString, QString> names = {
        {"iPhone1,1", "iPhone1G"},     {"iPhone1,2", "iPhone3G"},      {"iPhone2,1", "iPhone3GS"},
        {"iPhone3,1", "iPhone4"},      {"iPhone3,2", "Verizon iPhone 4"}, {"iPhone4,1", "iPhone4S"},
        {"iPhone5,1", "iPhone5"},      {"iPhone5,2", "iPhone5"},       {"iPhone5,3", "iPhone5c"},
        {"iPhone5,4", "iPhone5c"},     {"iPhone6,1", "iPhone5s"},      {"iPhone6,2", "iPhone5s"},
        {"iPhone7,1", "iPhone6Plus"},  {"iPhone7,2", "iPhone6"},       {"iPhone8,1", "iPhone6s"},
        {"iPhone8,2", "iPhone6sPlus"}, {"iPhone8,4", "iPhone SE"},     {"iPhone9,1", "iPhone 7"},
        {"iPhone9,2", "iPhone 7 Plus"}, {"iPod1,1", "iPod"},           {"iPod2,1", "iPod"},
        {"iPod3,1", "iPod"},           {"iPod4,1", "iPod"},            {"iPad1,1", "iPad"},
        {"iPad2,1", "iPad"},           {"iPad2,2", "iPad"},            {"iPad2,3", "iPad"},
        {"i386", "Simulator"},         {"x86_64", "Simulator"},
    };
    const auto it = names.constFind(machine);
    if (it != names.constEnd())
        return *it;
    qCInfo(lcFoundation).noquote() << QStringLiteral("NOTE: Unknown device type: %1").arg(machine);
    return machine;
}

QString DeviceModel::deviceString()
{
    return modelNameForMachine(machineIdentifier());
}

std::optional<qint64> DeviceModel::freeDiskSpace()
{
    QStorageInfo storage(Paths::home());
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    const qint64 free = storage.bytesAvailable();
    if (free < 0)
        return std::nullopt;
    return free;
}

bool DeviceModel::isCPU32BIT()
{
    const QString model = deviceString();
    return model == QLatin1String("iPhone4S") || model == QLatin1String("iPhone5");
}

QString DeviceModel::uniqueIdentifier()
{
    // One identifier per home: read it back, or make and keep it on first use.
    return AdvertisingIdentifier::installationIdentifier(QStringLiteral("vendor-identifier"));
}

} // namespace platform
