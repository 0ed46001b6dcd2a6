/*
 * Keeps the customer-service number in the user defaults and applies the same digit rule on
 * writing and on reading, so an unusable value stored by other means is still caught.
 */
#include "Shop/Services/Home/ShopServiceSettings.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcShopSettings, "pendari.shop.settings")

QString ShopServiceSettings::customerServiceQQ(const platform::UserDefaults &defaults)
{
    const QString stored = defaults.stringForKey(QString::fromLatin1(kCustomerServiceQQKey)).trimmed();
    if (isValidQQNumber(stored))
        return stored;
    // An absent or blank setting is an ordinary case and stays silent; other unusable text is
    // logged.
    if (!stored.isEmpty())
        qCWarning(lcShopSettings) << kCustomerServiceQQKey << "is not a QQ number - the built-in one is used";
    return QString::fromLatin1(kDefaultCustomerServiceQQ);
}

void ShopServiceSettings::setCustomerServiceQQ(platform::UserDefaults &defaults, const QString &number)
{
    const QString trimmed = number.trimmed();
    defaults.setObject(isValidQQNumber(trimmed) ? QVariant(trimmed) : QVariant(),
                       QString::fromLatin1(kCustomerServiceQQKey));
}

bool ShopServiceSettings::isValidQQNumber(const QString &number)
{
    if (number.size() < 5 || number.size() > 12 || number.startsWith(u'0'))
        return false;
    // QChar::isDigit() would also accept the digits of other scripts, which this range keeps out.
    return std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
