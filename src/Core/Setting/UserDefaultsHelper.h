#pragma once

#include <QString>

inline const QString kIsShowedContourNotification = QStringLiteral("IsShowedContourNotification");
inline const QString kIsShowedRoadNetworkNotification = QStringLiteral("IsShowedRoadNetworkNotification");

// Two flags in the standard user defaults: whether the new map layers were already shown.
class UserDefaultsHelper
{
public:
    static bool isShowedContour();
    static void setIsShowedContour(bool value); // posts IsShowedContourNotification on YES
    static bool isShowedRoadNetwork();
    static void setIsShowedRoadNetwork(bool value); // posts IsShowedRoadNetworkNotification on YES

    static void saveBoolValue(bool value, const QString &key);
    static bool readBoolValueWithKey(const QString &key);
};
