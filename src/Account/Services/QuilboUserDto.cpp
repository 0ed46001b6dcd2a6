#include "Account/Services/QuilboUserDto.h"

#include "Base/Extensions/VariantMapUtility.h"

QuilboUserDto::QuilboUserDto(const QVariantMap &dictionary)
{
    nick_name = stringForKey(dictionary, QStringLiteral("nick_name"));
    user_id = stringForKey(dictionary, QStringLiteral("user_id"));
    sex = longLongValueForKey(dictionary, QStringLiteral("sex"));
    avatar = stringForKey(dictionary, QStringLiteral("avatar"));
    user_desc = stringForKey(dictionary, QStringLiteral("user_desc"));
}
