#pragma once

#include "Account/Services/NSSnsInfo.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Core/Network/NetworkSession.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

inline const QString kSignOutTriggedNote = QStringLiteral("SignOutTriggedNotification");
// The password was changed from the new-password screen.
inline const QString kDidEditNewPasswordNote = QStringLiteral("DidEditNewPasswordNotification");
struct DidEditNewPasswordNote
{
    static const QString &name() { return kDidEditNewPasswordNote; }
    // The session code the server issued with the change; null when it sent none.
    QString newAuthCode;
};

// The account part of the server API. Stateless; callbacks run on the main thread with
// (0 or the server's "errCode", its "errMsg", the reply), or (-10000, "网络不给力哦", none)
// when the request failed in transport. Passwords and verification codes go in a form body
// over TLS, never in a URL; they, the session code and the tokens are never logged.
class UserAccountHttpHelper
{
public:
    using Response = std::function<void(qint32 code, const QString &message, const QVariant &reply)>;
    // (code, message, just registered, identity, reply)
    using ThirdPartyLoginResponse =
        std::function<void(qint32 code, const QString &message, bool registered, NSSnsInfoPtr info, const QVariant &reply)>;
    // The share service's user information for a platform code: (result or none, error code, error
    // message). The result has "uid", "openid", "name", "gender", "iconurl" and "isUserInfo".
    using SnsUserInfoCallback = std::function<void(const QVariantMap &result, qint32 errorCode, const QString &message)>;
    using SnsUserInfoProvider = std::function<void(int platformType, SnsUserInfoCallback callback)>;

    static constexpr qint32 kTransportFailure = -10000;
    static constexpr int kNoPlatform = -2;
    static QString transportFailureText();

    static HttpOperationPtr requestPhoneCode(const QString &number, quint32 unique, Response response);
    static HttpOperationPtr requestPhoneCode(const QString &number, Response response);
    static HttpOperationPtr requestCodeNoBusiByPhone(const QString &number, Response response);
    static HttpOperationPtr checkValidatePhoneCode(const QString &code, const QString &number, bool requestUserInfo,
                                                   Response response);
    static HttpOperationPtr registerByUserName(const QString &name, const QString &password, int accountType,
                                               const QVariantMap &otherParams, const QString &thirdpartyAccount,
                                               Response response);
    static HttpOperationPtr thirdPartyRegisterByOpenId(const QString &openId, const QString &unionId, int accountType,
                                                       const QString &thirdpartyAccount, Response response);
    static HttpOperationPtr loginWithName(const QString &name, const QString &password, int accountType,
                                          Response response);
    static HttpOperationPtr thirdPartyLoginByOpenId(const QString &openId, const QString &unionId, int accountType,
                                                    Response response);
    static HttpOperationPtr loginWithPhone(const QString &number, const QString &authCode, Response response);
    static HttpOperationPtr requestQuilboAuthorUrlWithResponse(Response response);
    static HttpOperationPtr checkThirdPartyStateByOpenId(const QString &openId, const QString &unionId, int accountType,
                                                         Response response);
    static HttpOperationPtr bindThirdPartyByOpenId(const QString &openId, const QString &unionId,
                                                   const QString &nickName, int accountType, Response response);
    static HttpOperationPtr isThirdPartyBindedPhone(const QString &number, const QString &openId,
                                                    const QString &unionId, int accountType, Response response);
    static HttpOperationPtr bindThirdPartyToPhone(const QString &number, const QString &validCode,
                                                  const QString &openId, const QString &unionId, int accountType,
                                                  const QString &nickName, Response response);
    static HttpOperationPtr bindPhoneNumber(const QString &number, const QString &validateCode, Response response);
    static HttpOperationPtr requestPasswordByPhone(const QString &number, Response response);
    static HttpOperationPtr editPassword(const QString &newPassword, const QString &validateCode,
                                         const QString &phoneNumber, Response response);
    static HttpOperationPtr checkUserPassword(const QString &password, Response response);
    static HttpOperationPtr checkValidateCodeSimple(const QString &number, const QString &validateCode,
                                                    Response response);
    static HttpOperationPtr sendValidateCodeSimple(const QString &number, const QString &name, Response response);
    static HttpOperationPtr logout(Response response);

    static int umPlatformTypeWithAccountType(int accountType);
    // (code, message, identity or none, the kit's result)
    using SnsInfoResponse = std::function<void(qint32 code, const QString &message, NSSnsInfoPtr info, const QVariant &result)>;
    static void requestSnsInfoWithAccountType(int accountType, SnsInfoResponse response);
    static void qqLogin(SnsInfoResponse response) { requestSnsInfoWithAccountType(6, std::move(response)); }
    static void wechatLogin(SnsInfoResponse response) { requestSnsInfoWithAccountType(8, std::move(response)); }
    static void sinaLogin(SnsInfoResponse response) { requestSnsInfoWithAccountType(2, std::move(response)); }
    static void tencentLogin(SnsInfoResponse response) { requestSnsInfoWithAccountType(3, std::move(response)); }
    static NSSnsInfoPtr snsInfoFromUMResponseInfo(const QVariantMap &result, int accountType);
    static void loginThirdPartyPlatform(int accountType, ThirdPartyLoginResponse response);

    // The share service's client; without one every platform answers as not authorised.
    static void setSnsUserInfoProvider(SnsUserInfoProvider provider);
    static bool hasSnsUserInfoProvider();
};
