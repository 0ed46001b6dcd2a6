/*
 * Works out the texts, the phone row's destination and the shared card of the add-friends screen.
 * The methods are static and keep nothing between calls: those that depend on the user read the
 * account each time, so a login or a new phone number counts from the next call.
 */
#include "Profile/Logic/AddFriends/AddFriendSearchLogic.h"

#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"

namespace {

const QString kAddFriendShortWebAddress = QStringLiteral("https://pendari.app");

} // namespace

QString AddFriendSearchLogic::sharedCardLink()
{
    return kAddFriendShortWebAddress + QStringLiteral("/t");
}

AddFriendSearchLogic::PhoneRowTarget AddFriendSearchLogic::phoneRowTarget()
{
    const KorvaIMPositionUserInfoPtr me = AccountManager::hasLoggedIn() ? AccountManager::currentLoginUserInfo() : nullptr;
    // Only a phoneVerification of exactly 2 leads to PhoneFriends. Any other value leads to
    // PhoneBinding, and so does having no user, since a null me ends the condition early.
    return me && me->phoneVerification == kPhoneVerified ? PhoneRowTarget::PhoneFriends : PhoneRowTarget::PhoneBinding;
}

QString AddFriendSearchLogic::storedPhone()
{
    const KorvaIMPositionUserInfoPtr me = AccountManager::hasLoggedIn() ? AccountManager::currentLoginUserInfo() : nullptr;
    return me ? me->phone : QString();
}

QString AddFriendSearchLogic::footerText()
{
    const KorvaIMPositionUserInfoPtr me = AccountManager::hasLoggedIn() ? AccountManager::currentLoginUserInfo() : nullptr;
    if (!me || me->userName.isEmpty())
        return KRLocalizedString(QStringLiteral("您尚未登录请先登录"));
    // The name is put in after translation, so a translated text can place %@ where it likes.
    return KRLocalizedString(QStringLiteral("我的用户名：%@")).replace(QLatin1String("%@"), me->userName);
}

UMShareModel AddFriendSearchLogic::cardShareModel(const QString &platformName, const QImage &qrCode)
{
    UMShareModel model;
    model.platformType = UMShareModel::platformTypeFromPlatform(platformName);
    model.content = KRLocalizedString(QStringLiteral("快来看看我的维克萨途岚宝主页，使用维克萨途岚宝扫描二维码查看"));
    model.shareImage = qrCode;
    model.url = sharedCardLink();
    model.title = KRLocalizedString(QStringLiteral("我的维克萨途岚宝主页"));
    model.shareType = UMShareKind_Image;
    return model;
}
