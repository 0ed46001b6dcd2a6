/*
 * Stores two flags through one shared bool read and write pair. Each flag setter writes and
 * synchronizes before it posts, so an observer that reads the flag back finds the new value;
 * setting false posts nothing.
 */
#include "Core/Setting/UserDefaultsHelper.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {
const QString kIsShowedContour = QStringLiteral("kIsShowedContour");
const QString kIsShowedRoadNetwork = QStringLiteral("kIsShowedRoadNetwork");
} // namespace

void UserDefaultsHelper::saveBoolValue(bool value, const QString &key)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(value, key);
    defaults.synchronize();
}

bool UserDefaultsHelper::readBoolValueWithKey(const QString &key)
{
    // Any nonzero integer counts as true, so 1 and 2 read the same.
    return platform::UserDefaults::standardUserDefaults().integerForKey(key) != 0;
}

bool UserDefaultsHelper::isShowedContour() { return readBoolValueWithKey(kIsShowedContour); }

void UserDefaultsHelper::setIsShowedContour(bool value)
{
    saveBoolValue(value, kIsShowedContour);
    // The old value is not compared, so setting true twice posts twice.
    if (value)
        platform::NotificationCenter::defaultCenter().post(kIsShowedContourNotification);
}

bool UserDefaultsHelper::isShowedRoadNetwork() { return readBoolValueWithKey(kIsShowedRoadNetwork); }

void UserDefaultsHelper::setIsShowedRoadNetwork(bool value)
{
    saveBoolValue(value, kIsShowedRoadNetwork);
    if (value)
        platform::NotificationCenter::defaultCenter().post(kIsShowedRoadNetworkNotification);
}
