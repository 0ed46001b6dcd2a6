#include "Account/Services/QuelboInfo.h"

#include "Account/Services/AccountManager.h"
#include "Platform/Device/SecureStore.h"
#include "Platform/Foundation/UserDefaults.h"

#include <tuple>
#include <QJsonDocument>

using platform::SecureStore;

namespace {
const QString kAffiliate = QStringLiteral("affiliate_user_id");
const QString kToken = QStringLiteral("openapi_token");
const QString kUserId = QStringLiteral("user_id");

// A record an older installation kept in plain defaults moves to the secure store once.
void moveOutOfDefaults(const QString &key)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QVariant plain = defaults.objectForKey(key);
    if (!plain.isValid())
        return;
    if (plain.typeId() == QMetaType::QVariantMap && !SecureStore::defaultStore().dataForItem(key)
        && !SecureStore::defaultStore().setData(QJsonDocument::fromVariant(plain).toJson(QJsonDocument::Compact), key))
        return; // the defaults' copy is the only one until the secure store takes it
    defaults.removeObjectForKey(key);
    defaults.synchronize();
}
} // namespace

QString QuelboInfo::quelboKey()
{
    const auto user = AccountManager::loggedInUserInfo();
    return QStringLiteral("quelbo-key-%1").arg(user ? user->uid : 0);
}

QuelboInfo QuelboInfo::currentQuelboInfo()
{
    const QString key = quelboKey();
    moveOutOfDefaults(key);
    QuelboInfo info;
    const std::optional<QByteArray> stored = SecureStore::defaultStore().dataForItem(key);
    if (!stored)
        return info;
    const QVariantMap map = QJsonDocument::fromJson(*stored).toVariant().toMap();
    info.affiliate_user_id = map.value(kAffiliate).toString();
    info.openapi_token = map.value(kToken).toString();
    info.user_id = map.value(kUserId).toString();
    return info;
}

QVariantMap QuelboInfo::dictionary() const
{
    QVariantMap map;
    if (!affiliate_user_id.isEmpty())
        map.insert(kAffiliate, affiliate_user_id);
    if (!openapi_token.isEmpty())
        map.insert(kToken, openapi_token);
    if (!user_id.isEmpty())
        map.insert(kUserId, user_id);
    return map;
}

void QuelboInfo::save() const
{
    const QString key = quelboKey();
    moveOutOfDefaults(key);
    // Unkept, the partner account is asked for again at its next login.
    std::ignore = SecureStore::defaultStore().setData(QJsonDocument::fromVariant(dictionary()).toJson(QJsonDocument::Compact), key);
}

void QuelboInfo::clear() const
{
    std::ignore = SecureStore::defaultStore().removeItem(quelboKey()); // unremoved, the next login replaces it
}
