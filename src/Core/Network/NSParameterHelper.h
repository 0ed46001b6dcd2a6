#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QVariantMap>

// The common parameter blocks of every request and the parameter sets of the account calls.
// Stateless; any thread. Values are stored by the null rule: a missing value or an empty text
// becomes null (JSON null in a body, the bare key in a query).
class NSParameterHelper
{
public:
    static QVariantMap baseParameter();                           // the authentication block only
    static QVariantMap basicParameterWithAuthInfo(bool authInfo); // the public block (+ authentication)
    static QVariantMap basicParameterDependencyLoginStatus();     // authentication only when logged in

    static QNetworkRequest fileRequestForID(qint64 fileId, int spec);
    static QString urlForFileID(qint64 fileId, int spec);
    static qint64 fileIdFromUrl(const QString &url); // 0 when the URL carries no readable file id
    static QVariantMap upLoadDesEncodedParameter(int fileType);

    static QVariantMap parameterForLogin(const QString &userName, const QString &password, int accountType);
    static QVariantMap parameterForUserExtInfo(qint64 userId);
    static QVariantMap parameterForModifyUserProperty(const QString &value);
    static QVariantMap parameterForBindAccount(int accountType, const QString &account, const QString &nickname);
    static QVariantMap parameterForValidatecode(const QString &mobileNumber, int unique);
    static QVariantMap parameterForValidatecodeBindPhone(const QString &mobileNumber);
    static QVariantMap parameterForEditPassword(const QString &newPassword, const QString &authCode,
                                                const QString &phoneNumber);
    static QVariantMap parameterForCheckValidateCode(const QString &code, const QString &mobileNumber,
                                                     bool requestUserInfo);
    static QVariantMap parameterForLogout();
    // The device's registration ("device" request).
    static QVariantMap parameterForDeviceData();
    // "WiFi", "Cellular" or "No Connection", as the device registration reports the network.
    static QString reachabilityText();

    // The nil-safe setter: a missing value or an empty text is stored as null.
    static void zuzSetObject(QVariantMap &map, const QVariant &value, const QString &key);
    // A form body's value: letters, digits and "-._~" kept, a blank as "+", every other UTF-8
    // byte as %XX (upper case).
    static QByteArray formEncoded(const QString &text);
    // The "%lld_%ld" text that "downParams" enciphers.
    static QString downParamsPlainText(qint64 fileId, int spec);
};
