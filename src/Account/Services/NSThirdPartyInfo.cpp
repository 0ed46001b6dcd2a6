#include "Account/Services/NSThirdPartyInfo.h"

#include "Base/Extensions/VariantMapUtility.h"

void NSThirdPartyInfo::initWithDictinary(const QVariantMap &dictionary)
{
    name = stringForKey(dictionary, QStringLiteral("name"));
    keyName = stringForKey(dictionary, QStringLiteral("keyName"));
    iconName = stringForKey(dictionary, QStringLiteral("iconName"));
    accountType = quint32(intValueForKey(dictionary, QStringLiteral("accountType")));
}
