#pragma once

#include <QString>

namespace platform {
class UserDefaults;
}

// The shop's own service settings. The customer-service QQ number is a user default, so a
// deployment or a test can point it elsewhere; without a usable one the built-in number
// answers. The number goes into a chat link, so only digits of a QQ number's length count.
class ShopServiceSettings
{
public:
    static constexpr const char *kCustomerServiceQQKey = "kShopCustomerServiceQQSetting";
    static constexpr const char *kDefaultCustomerServiceQQ = "800026138";

    static QString customerServiceQQ(const platform::UserDefaults &defaults);
    // An empty or unusable number removes the stored one (the built-in number answers again).
    static void setCustomerServiceQQ(platform::UserDefaults &defaults, const QString &number);
    // 5 to 12 ASCII digits, not starting with 0.
    static bool isValidQQNumber(const QString &number);
};
