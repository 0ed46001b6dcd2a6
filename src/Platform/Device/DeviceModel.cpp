/*
 * Names the running machine and measures free disk space. The machine string from uname goes
 * through a fixed table to a model name, which the 32-bit check then compares. Free space comes
 * from a replaceable provider kept in shared state, so freeDiskSpace answers nothing until
 * setFreeSpaceProvider has been given one.
 */
#include "Platform/Device/DeviceModel.h"

#include "Platform/Device/AdvertisingIdentifier.h"

#include "Platform/Foundation/Logging.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStorageInfo>
#include <QSysInfo>
#include <QUuid>

#include <sys/statvfs.h>
#include <sys/utsname.h>

#include <limits>

namespace platform {

namespace {
// Reader and setter both take the mutex, because a std::function must not be copied while another
// thread assigns it.
struct FreeSpaceState
{
    QMutex mutex;
    DeviceModel::FreeSpaceProvider provider;
};
FreeSpaceState &freeSpaceState() { return Shared<FreeSpaceState>::instance(); }
} // namespace

QString DeviceModel::machineIdentifier()
{
    struct utsname name;
    if (uname(&name) == 0)
        return QString::fromLatin1(name.machine);
    return QSysInfo::currentCpuArchitecture();
}

QString DeviceModel::modelNameForMachine(const QString &machine)
{
    // Built once, on the first call. isCPU32BIT compares its result with the exact spellings
    // "iPhone4S" and "iPhone5", so respelling those entries changes its answer.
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
    // Logged on each lookup of an unknown machine, not just the first.
    qCInfo(lcFoundation).noquote() << QStringLiteral("NOTE: Unknown device type: %1").arg(machine);
    return machine;
}

QString DeviceModel::deviceString()
{
    return modelNameForMachine(machineIdentifier());
}

std::optional<qint64> DeviceModel::freeDiskSpace()
{
    FreeSpaceProvider provider;
    {
        FreeSpaceState &state = freeSpaceState();
        QMutexLocker lock(&state.mutex);
        // Copied out so that the provider runs without the lock: a slow measurement does not hold
        // up the setter, and a provider may itself call setFreeSpaceProvider without deadlock.
        provider = state.provider;
    }
    if (!provider)
        return std::nullopt;
    const std::optional<qint64> free = provider(Paths::home());
    // A negative count is treated as unreadable, while 0 passes through as a full disk.
    if (free && *free < 0)
        return std::nullopt;
    return free;
}

void DeviceModel::setFreeSpaceProvider(FreeSpaceProvider provider)
{
    FreeSpaceState &state = freeSpaceState();
    QMutexLocker lock(&state.mutex);
    state.provider = std::move(provider);
}

std::optional<qint64> DeviceModel::measureFreeDiskSpace(const QString &folder)
{
    QStorageInfo storage(folder);
    if (storage.isValid() && storage.isReady() && storage.bytesAvailable() >= 0)
        return storage.bytesAvailable();
    return statvfsFreeDiskSpace(folder);
}

std::optional<qint64> DeviceModel::statvfsFreeDiskSpace(const QString &folder)
{
    struct statvfs stats;
    if (folder.isEmpty() || statvfs(QFile::encodeName(folder).constData(), &stats) != 0)
        return std::nullopt;
    // Blocks available to unprivileged users, in fragment-size units as statvfs counts them.
    const unsigned long long unit = stats.f_frsize ? stats.f_frsize : stats.f_bsize;
    const unsigned long long blocks = stats.f_bavail;
    // Dividing first finds an overflow before the multiplication can wrap. With 4096-byte units
    // the limit is 2251799813685247 blocks; one more gives the largest qint64 instead of a
    // negative number. A million such blocks give 4096000000 bytes. The test for 0 keeps the
    // division defined.
    if (unit != 0 && blocks > static_cast<unsigned long long>(std::numeric_limits<qint64>::max()) / unit)
        return std::numeric_limits<qint64>::max();
    return qint64(blocks * unit);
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
