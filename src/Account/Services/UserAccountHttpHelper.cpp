#include "Account/Services/UserAccountHttpHelper.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Device/AdvertisingIdentifier.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"

#include <QCoreApplication>
#include <QMutex>

using platform::NotificationCenter;
using Response = UserAccountHttpHelper::Response;

namespace {

struct ProviderSlot
{
    QMutex mutex;
    UserAccountHttpHelper::SnsUserInfoProvider provider;
};

void set(QVariantMap &map, const QVariant &value, const QString &key)
{
    NSParameterHelper::zuzSetObject(map, value, key);
}

KorvaIMPositionUserInfoPtr storedUser()
{
    return AccountManager::loggedInUserInfo();
}

QString storedOpenApiToken()
{
    const auto user = storedUser();
    return user ? user->openApiToken : QString();
}

void addLocation(QVariantMap &map)
{
    const std::optional<platform::Location> location = KRLocationService::sharedService().userLocation()->location();
    if (!location)
        return;
    set(map, location->coordinate().longitude, QStringLiteral("longtitude"));
    set(map, location->coordinate().latitude, QStringLiteral("latitude"));
}

QString idfa()
{
    return platform::AdvertisingIdentifier::advertisingIdentifier();
}

void parseSimple(const QVariant &reply, bool success, const Response &response)
{
    if (!response)
        return;
    if (!success || reply.typeId() != QMetaType::QVariantMap) {
        response(UserAccountHttpHelper::kTransportFailure, UserAccountHttpHelper::transportFailureText(), QVariant());
        return;
    }
    const QVariantMap map = reply.toMap();
    response(intValueForKey(map, QStringLiteral("errCode")), stringForKey(map, QStringLiteral("errMsg")), map);
}

using ReplyHandler = std::function<void(const QVariant &reply, bool success)>;

HttpOperationPtr send(const QString &path, const QVariantMap &parameters, ReplyHandler handler)
{
    return HttpClientEngine::shareClientEngine().httpRequest(
        path, parameters, QVariant(), true,
        [handler](const QVariant &, const QVariant &reply, bool success) { handler(reply, success); });
}

HttpOperationPtr sendSimple(const QString &path, const QVariantMap &parameters, Response response)
{
    return send(path, parameters, [response](const QVariant &reply, bool success) {
        parseSimple(reply, success, response);
    });
}

// Calls that carry a password or a verification code: a form body over TLS, so that the
// secret is in no URL (server logs, proxies, caches) and no reply to it is cached.
HttpOperationPtr sendCredentials(const QString &path, const QVariantMap &parameters, ReplyHandler handler)
{
    return HttpClientEngine::shareClientEngine().postCredentialRequest(
        path, parameters, true,
        [handler](const QVariant &, const QVariant &reply, bool success) { handler(reply, success); });
}

HttpOperationPtr sendCredentialsSimple(const QString &path, const QVariantMap &parameters, Response response)
{
    return sendCredentials(path, parameters, [response](const QVariant &reply, bool success) {
        parseSimple(reply, success, response);
    });
}

// The "auth" reply: a success posts the login notification, synchronously, before the
// caller hears of it, so that the session is stored by then.
void handleLoginReply(const QVariant &reply, bool success, int accountType, const QString &unionId,
                      const Response &response)
{
    if (!success || reply.typeId() != QMetaType::QVariantMap) {
        if (response)
            response(UserAccountHttpHelper::kTransportFailure, UserAccountHttpHelper::transportFailureText(), QVariant());
        return;
    }
    QVariantMap r = reply.toMap();
    const qint32 code = intValueForKey(r, QStringLiteral("errCode"));
    const QString message = stringForKey(r, QStringLiteral("errMsg"));
    if (code == 0) {
        if (!unionId.isEmpty())
            r.insert(QStringLiteral("unionIdForUser"), unionId);
        NotificationCenter::defaultCenter().post(DidReceivedUserLogResponseNote{r, QStringLiteral("auth"), accountType});
    }
    if (response)
        response(code, message, r);
}

} // namespace

QString UserAccountHttpHelper::transportFailureText()
{
    return KRLocalizedString(QStringLiteral("网络不给力哦"));
}

HttpOperationPtr UserAccountHttpHelper::requestPhoneCode(const QString &number, quint32 unique, Response response)
{
    QVariantMap p;
    set(p, AccountManager::currentLoginUid(), QStringLiteral("userId"));
    set(p, unique, QStringLiteral("unique"));
    set(p, number, QStringLiteral("mobileNumber"));
    set(p, 0, QStringLiteral("p_productType"));
    return sendSimple(QStringLiteral("sendValidateCode"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::requestPhoneCode(const QString &number, Response response)
{
    QVariantMap p;
    set(p, AccountManager::currentLoginUid(), QStringLiteral("userId"));
    set(p, number, QStringLiteral("mobileNumber"));
    set(p, 0, QStringLiteral("p_productType"));
    return sendSimple(QStringLiteral("sendValidateCodeBindPhone"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::requestCodeNoBusiByPhone(const QString &number, Response response)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(false);
    set(p, number, QStringLiteral("mobileNumber"));
    return sendSimple(QStringLiteral("sendValidateCodeNoBusi"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::checkValidatePhoneCode(const QString &code, const QString &number,
                                                               bool requestUserInfo, Response response)
{
    QVariantMap p;
    set(p, code, QStringLiteral("validateCode"));
    set(p, number, QStringLiteral("mobileNumber"));
    set(p, requestUserInfo ? 1 : 0, QStringLiteral("requestUserInfo"));
    return sendCredentialsSimple(QStringLiteral("checkValidateCode"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::registerByUserName(const QString &name, const QString &password,
                                                           int accountType, const QVariantMap &otherParams,
                                                           const QString &thirdpartyAccount, Response response)
{
    QVariantMap p;
    set(p, name, QStringLiteral("userName"));
    set(p, password, QStringLiteral("passWord"));
    set(p, accountType, QStringLiteral("accountType"));
    set(p, QVariant(), QStringLiteral("imsi"));
    set(p, platform::DeviceModel::uniqueIdentifier(), QStringLiteral("imei"));
    set(p, 0, QStringLiteral("productType"));
    set(p, QCoreApplication::applicationVersion(), QStringLiteral("version"));
    set(p, QStringLiteral("App Store"), QStringLiteral("channel"));
    set(p, idfa(), QStringLiteral("idfa"));
    if (!thirdpartyAccount.isEmpty())
        set(p, thirdpartyAccount, QStringLiteral("thirdpartyAccount"));
    if (!storedOpenApiToken().isEmpty())
        set(p, storedOpenApiToken(), QStringLiteral("openApiToken"));
    for (auto it = otherParams.constBegin(); it != otherParams.constEnd(); ++it)
        set(p, it.value(), it.key());
    addLocation(p);
    return sendCredentialsSimple(QStringLiteral("reg"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::thirdPartyRegisterByOpenId(const QString &openId, const QString &unionId,
                                                                   int accountType, const QString &thirdpartyAccount,
                                                                   Response response)
{
    QVariantMap p;
    set(p, thirdpartyAccount, QStringLiteral("userName"));
    set(p, accountType, QStringLiteral("accountType"));
    set(p, QVariant(), QStringLiteral("imsi"));
    set(p, platform::DeviceModel::uniqueIdentifier(), QStringLiteral("imei"));
    set(p, openId, QStringLiteral("thirdpartyAccount"));
    set(p, 0, QStringLiteral("productType"));
    set(p, QCoreApplication::applicationVersion(), QStringLiteral("version"));
    set(p, QStringLiteral("App Store"), QStringLiteral("channel"));
    set(p, idfa(), QStringLiteral("idfa"));
    set(p, unionId, QStringLiteral("unionId"));
    if (!storedOpenApiToken().isEmpty())
        set(p, storedOpenApiToken(), QStringLiteral("openApiToken"));
    addLocation(p);
    return sendCredentialsSimple(QStringLiteral("reg"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::loginWithName(const QString &name, const QString &password, int accountType,
                                                      Response response)
{
    const QVariantMap p = NSParameterHelper::parameterForLogin(name, password, accountType);
    // The password goes to the server only; the login announcement carries none.
    return sendCredentials(QStringLiteral("auth"), p, [accountType, response](const QVariant &reply, bool success) {
        handleLoginReply(reply, success, accountType, QString(), response);
    });
}

HttpOperationPtr UserAccountHttpHelper::thirdPartyLoginByOpenId(const QString &openId, const QString &unionId,
                                                                int accountType, Response response)
{
    QVariantMap p = NSParameterHelper::parameterForLogin(openId, QString(), accountType);
    set(p, unionId, QStringLiteral("unionId"));
    return sendCredentials(QStringLiteral("auth"), p, [accountType, unionId, response](const QVariant &reply, bool success) {
        handleLoginReply(reply, success, accountType, unionId, response);
    });
}

HttpOperationPtr UserAccountHttpHelper::loginWithPhone(const QString &number, const QString &authCode,
                                                       Response response)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(false);
    set(p, QStringLiteral("App Store"), QStringLiteral("channel"));
    set(p, idfa(), QStringLiteral("idfa"));
    addLocation(p);
    set(p, number, QStringLiteral("mobileNumber"));
    set(p, authCode, QStringLiteral("validateCode"));
    return sendCredentialsSimple(QStringLiteral("phoneLogin"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::requestQuilboAuthorUrlWithResponse(Response response)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(false);
    const auto user = storedUser();
    set(p, 11, QStringLiteral("accountType"));
    set(p, user ? user->uid : 0, QStringLiteral("userId"));
    set(p, user ? user->userName : QString(), QStringLiteral("username"));
    return send(QStringLiteral("thirdOauth"), p, [response](const QVariant &reply, bool success) {
        if (!response)
            return;
        if (!success || reply.typeId() != QMetaType::QVariantMap) {
            response(kTransportFailure, transportFailureText(), QVariant());
            return;
        }
        const QVariantMap map = reply.toMap();
        response(intValueForKey(map, QStringLiteral("errCode")), stringForKey(map, QStringLiteral("errMsg")),
                 map.value(QStringLiteral("access_url")));
    });
}

HttpOperationPtr UserAccountHttpHelper::checkThirdPartyStateByOpenId(const QString &openId, const QString &unionId,
                                                                     int accountType, Response response)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(false);
    set(p, openId, QStringLiteral("account"));
    set(p, accountType, QStringLiteral("accountType"));
    set(p, unionId, QStringLiteral("unionId"));
    set(p, 1, QStringLiteral("isDetail"));
    return sendSimple(QStringLiteral("checkThirdpartyAccount"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::bindThirdPartyByOpenId(const QString &openId, const QString &unionId,
                                                               const QString &nickName, int accountType,
                                                               Response response)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(true);
    set(p, accountType, QStringLiteral("accountType"));
    set(p, openId, QStringLiteral("thirdpartyAccount"));
    set(p, nickName, QStringLiteral("nickname"));
    if (!storedOpenApiToken().isEmpty())
        set(p, storedOpenApiToken(), QStringLiteral("openApiToken"));
    if (!unionId.isEmpty())
        set(p, unionId, QStringLiteral("unionId"));
    return sendSimple(QStringLiteral("bindThirdpartyAccountByUserId"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::isThirdPartyBindedPhone(const QString &number, const QString &openId,
                                                                const QString &unionId, int accountType,
                                                                Response response)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(false);
    set(p, openId, QStringLiteral("thirdpartyAccount"));
    set(p, number, QStringLiteral("phone"));
    set(p, accountType, QStringLiteral("accountType"));
    set(p, unionId, QStringLiteral("unionId"));
    return sendSimple(QStringLiteral("checkThirdpartyAccountByPhone"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::bindThirdPartyToPhone(const QString &number, const QString &validCode,
                                                              const QString &openId, const QString &unionId,
                                                              int accountType, const QString &nickName,
                                                              Response response)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(false);
    set(p, number, QStringLiteral("phone"));
    set(p, validCode, QStringLiteral("validateCode"));
    set(p, openId, QStringLiteral("thirdpartyAccount"));
    set(p, accountType, QStringLiteral("accountType"));
    set(p, unionId, QStringLiteral("unionId"));
    set(p, nickName, QStringLiteral("nickName"));
    return sendCredentialsSimple(QStringLiteral("bindThirdpartyAccountByPhone"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::bindPhoneNumber(const QString &number, const QString &validateCode,
                                                        Response response)
{
    QVariantMap p;
    const auto user = storedUser();
    set(p, user ? user->uid : 0, QStringLiteral("userId"));
    set(p, validateCode, QStringLiteral("validateCode"));
    set(p, number, QStringLiteral("mobileNumber"));
    return sendCredentialsSimple(QStringLiteral("bindMobile"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::requestPasswordByPhone(const QString &number, Response response)
{
    QVariantMap p;
    set(p, number, QStringLiteral("mobileNumber"));
    set(p, 0, QStringLiteral("p_productType"));
    return sendSimple(QStringLiteral("requestPasswordByPhone"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::editPassword(const QString &newPassword, const QString &validateCode,
                                                     const QString &phoneNumber, Response response)
{
    const QVariantMap p = NSParameterHelper::parameterForEditPassword(newPassword, validateCode, phoneNumber);
    return sendCredentialsSimple(QStringLiteral("editpasswd"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::checkUserPassword(const QString &password, Response response)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(true);
    set(p, password, QStringLiteral("password"));
    return sendCredentialsSimple(QStringLiteral("checkPassword"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::checkValidateCodeSimple(const QString &number, const QString &validateCode,
                                                                Response response)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(false);
    set(p, number, QStringLiteral("mobileNumber"));
    // As text: a number would lose a code's leading zeros ("012345").
    set(p, validateCode, QStringLiteral("validateCode"));
    return sendCredentialsSimple(QStringLiteral("checkValidateCodeSimple"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::sendValidateCodeSimple(const QString &number, const QString &name,
                                                               Response response)
{
    QVariantMap p = NSParameterHelper::basicParameterWithAuthInfo(true);
    set(p, number, QStringLiteral("mobileNumber"));
    set(p, name, QStringLiteral("name"));
    return sendSimple(QStringLiteral("sendValidateCodeSimple"), p, std::move(response));
}

HttpOperationPtr UserAccountHttpHelper::logout(Response response)
{
    return send(QStringLiteral("logout"), NSParameterHelper::parameterForLogout(),
                [response](const QVariant &reply, bool success) {
                    parseSimple(reply, success, response);
                    // The user asked to sign out: the device ends the session whether or not
                    // the server could be told; the caller still hears the failure.
                    NotificationCenter::defaultCenter().post(kSignOutTriggedNote);
                });
}

// ---- social platforms

int UserAccountHttpHelper::umPlatformTypeWithAccountType(int accountType)
{
    static const int kCodes[] = {0, 6, kNoPlatform, kNoPlatform, 4, kNoPlatform, 1}; // types 2 to 8
    if (accountType < 2 || accountType > 8)
        return kNoPlatform;
    return kCodes[accountType - 2];
}

void UserAccountHttpHelper::setSnsUserInfoProvider(SnsUserInfoProvider provider)
{
    auto &slot = platform::Shared<ProviderSlot>::instance();
    QMutexLocker lock(&slot.mutex);
    slot.provider = std::move(provider);
}

bool UserAccountHttpHelper::hasSnsUserInfoProvider()
{
    auto &slot = platform::Shared<ProviderSlot>::instance();
    QMutexLocker lock(&slot.mutex);
    return bool(slot.provider);
}

NSSnsInfoPtr UserAccountHttpHelper::snsInfoFromUMResponseInfo(const QVariantMap &result, int accountType)
{
    auto info = std::make_shared<NSSnsInfo>();
    info->uid = result.value(QStringLiteral("uid")).toString();
    const QString gender = result.value(QStringLiteral("gender")).toString();
    if (result.value(QStringLiteral("isUserInfo"), true).toBool()) {
        info->name = result.value(QStringLiteral("name")).toString();
        info->gender = gender == QLatin1String("m") ? 1 : 2;
        info->logo = result.value(QStringLiteral("iconurl")).toString();
    }
    if (accountType == 8) {
        info->uid = result.value(QStringLiteral("openid")).toString();
        info->snsAccountunionId = result.value(QStringLiteral("uid")).toString();
    } else if (accountType == 6) {
        info->uid = result.value(QStringLiteral("openid")).toString();
        info->gender = gender == KRLocalizedString(QStringLiteral("男")) ? 1 : 2;
    }
    return info;
}

void UserAccountHttpHelper::requestSnsInfoWithAccountType(int accountType, SnsInfoResponse response)
{
    SnsUserInfoProvider provider;
    {
        auto &slot = platform::Shared<ProviderSlot>::instance();
        QMutexLocker lock(&slot.mutex);
        provider = slot.provider;
    }
    auto answer = [accountType, response](const QVariantMap &result, qint32 errorCode, const QString &message) {
        if (!response)
            return;
        if (errorCode == 0) {
            response(0, QString(), snsInfoFromUMResponseInfo(result, accountType), QVariant());
            return;
        }
        QString text = message;
        if (errorCode == 2009)
            text = KRLocalizedString(QStringLiteral("用户取消授权"));
        else if (errorCode == 2002)
            text = KRLocalizedString(QStringLiteral("授权失败"));
        response(errorCode, text, nullptr, result.isEmpty() ? QVariant() : QVariant(result));
    };
    const int platformType = umPlatformTypeWithAccountType(accountType);
    if (!provider) {
        // No share service here: the platform cannot authorise.
        platform::Dispatch::asyncOnMain([answer] { answer({}, 2002, QString()); });
        return;
    }
    provider(platformType, answer);
}

void UserAccountHttpHelper::loginThirdPartyPlatform(int accountType, ThirdPartyLoginResponse response)
{
    auto callback = [response](qint32 code, const QString &message, bool registered, NSSnsInfoPtr info,
                               const QVariant &reply) {
        if (response)
            response(code, message, registered, std::move(info), reply);
    };
    requestSnsInfoWithAccountType(accountType, [accountType, callback](qint32 code, const QString &message,
                                                                       NSSnsInfoPtr info, const QVariant &result) {
        if (code != 0 || !info) {
            callback(code, message, false, nullptr, result);
            return;
        }
        checkThirdPartyStateByOpenId(info->uid, info->snsAccountunionId, accountType,
                                     [accountType, callback, info](qint32 code, const QString &message,
                                                                   const QVariant &reply) {
            if (code != 0) {
                callback(code, message, false, info, reply);
                return;
            }
            const int check = intValueForKey(reply.toMap(), QStringLiteral("checkResult"));
            auto login = [accountType, callback, info](bool registered) {
                thirdPartyLoginByOpenId(info->uid, info->snsAccountunionId, accountType,
                                        [callback, info, registered](qint32 code, const QString &message,
                                                                     const QVariant &reply) {
                                            callback(code, message, registered, info, reply);
                                        });
            };
            if (check == 1) {
                login(false);
            } else if (check == 2) {
                const QString proposed = stringForKey(reply.toMap(), QStringLiteral("username"));
                thirdPartyRegisterByOpenId(info->uid, info->snsAccountunionId, accountType, proposed,
                                           [callback, info, login](qint32 code, const QString &message,
                                                                   const QVariant &reply) {
                                               if (code != 0)
                                                   callback(code, message, true, info, reply);
                                               else
                                                   login(true);
                                           });
            } else {
                callback(0, message, false, info, reply);
            }
        });
    });
}
