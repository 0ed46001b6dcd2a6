/*
 * Builds the parameter maps that requests send, reading the session afresh on each call. Most
 * builders start from the public block, with or without the authentication block, and add their
 * own fields through zuzSetObject(), where a later value replaces an earlier one under the same
 * key. File links form a round trip: urlForFileID() enciphers the file id into the query and
 * fileIdFromUrl() recovers it. The MutableDictionary functions insert straight into a caller's map
 * instead, so empty texts stay as they are there.
 */
#include "Core/Network/NSParameterHelper.h"

#include "Core/Network/DesUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/MutableDictionaryHttp.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Network/ServerEnvironment.h"

#include "Base/Helpers/Helper.h"
#include "Base/Network/InternetReachability.h"
#include "Platform/Device/AdvertisingIdentifier.h"
#include "Platform/Device/DeviceModel.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QUrl>

namespace {

// A valid variant holding nullptr, so the key stays in the map with an explicit null.
QVariant nullValue() { return QVariant::fromValue(nullptr); }

QString appVersion() { return QCoreApplication::applicationVersion(); }

void addPublicBlock(QVariantMap &map, qint64 userId)
{
    NSParameterHelper::zuzSetObject(map, userId, QStringLiteral("p_userId"));
    NSParameterHelper::zuzSetObject(map, 0, QStringLiteral("p_productType"));
    NSParameterHelper::zuzSetObject(map, QStringLiteral("3"), QStringLiteral("p_terminalType"));
    NSParameterHelper::zuzSetObject(map, appVersion(), QStringLiteral("p_appVersion"));
}

// Writes all three keys whatever the session holds; an empty code becomes null. "authType" is the
// text "1" here, which some builders later replace with a number.
void addAuthBlock(QVariantMap &map, const NetworkSessionState &session)
{
    NSParameterHelper::zuzSetObject(map, session.currentUserId(), QStringLiteral("userId"));
    NSParameterHelper::zuzSetObject(map, session.authCode, QStringLiteral("authCode"));
    NSParameterHelper::zuzSetObject(map, QStringLiteral("1"), QStringLiteral("authType"));
}

// "+" is a space, then percent escapes are UTF-8.
QString urldecode(const QString &text)
{
    QString spaced = text;
    // Must come before the percent decoding, or a real plus sign sent as %2B would turn into a
    // space too: "a+b%2Bc" gives "a b+c".
    spaced.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(spaced.toUtf8());
}

} // namespace

void NSParameterHelper::zuzSetObject(QVariantMap &map, const QVariant &value, const QString &key)
{
    // Empty text needs its own test, because a variant holding an empty string need not be null.
    // The numbers 0 and false are values and are kept.
    const bool missing = !value.isValid() || value.isNull()
                         || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
    map.insert(key, missing ? nullValue() : value);
}

QVariantMap NSParameterHelper::baseParameter()
{
    QVariantMap map;
    addAuthBlock(map, NetworkSession::current());
    return map;
}

QVariantMap NSParameterHelper::basicParameterWithAuthInfo(bool authInfo)
{
    // One snapshot serves both blocks, so "userId" and "p_userId" name the same user.
    const NetworkSessionState session = NetworkSession::current();
    QVariantMap map;
    if (authInfo)
        addAuthBlock(map, session);
    addPublicBlock(map, session.currentUserId());
    return map;
}

// When logged out, the three authentication keys are absent, not null.
QVariantMap NSParameterHelper::basicParameterDependencyLoginStatus()
{
    return basicParameterWithAuthInfo(NetworkSession::current().hasLoggedIn);
}

// Id 12 with spec 3 gives "12_3"; fileIdFromUrl() relies on the single underscore to split it
// again.
QString NSParameterHelper::downParamsPlainText(qint64 fileId, int spec)
{
    return QStringLiteral("%1_%2").arg(fileId).arg(spec);
}

QString NSParameterHelper::urlForFileID(qint64 fileId, int spec)
{
    // The link carries the public block but not the authentication code.
    QVariantMap parameters = basicParameterWithAuthInfo(false);
    zuzSetObject(parameters, DesUtility::encryptStr(downParamsPlainText(fileId, spec)), QStringLiteral("downParams"));
    const QString query = HttpClientEngine::queryStringFromParameters(parameters);
    return ServerEnvironment::downloadBaseUrl() + QLatin1Char('?') + query;
}

QNetworkRequest NSParameterHelper::fileRequestForID(qint64 fileId, int spec)
{
    // The query is already percent-encoded, so the text is parsed in its encoded form.
    return QNetworkRequest(QUrl::fromEncoded(urlForFileID(fileId, spec).toUtf8(), QUrl::TolerantMode));
}

qint64 NSParameterHelper::fileIdFromUrl(const QString &url)
{
    const QString base = ServerEnvironment::downloadBaseUrl();
    // The empty check matters because every text starts with an empty one, so any URL would pass
    // as a file link.
    if (base.isEmpty() || !url.startsWith(base))
        return 0;
    // Skips the one "?" that urlForFileID() puts after the base. A URL that is just the base
    // leaves an empty query and ends in 0.
    const QString query = url.mid(base.size() + 1);
    QString downParams;
    bool found = false;
    for (const QString &pair : query.split(u'&')) {
        const qsizetype equals = pair.indexOf(u'=');
        // Passes over bare keys, which have no "=", and pairs without a name. The value runs from
        // the first "=", so further ones stay in it; if the key is repeated, the last one counts.
        if (equals > 0 && pair.left(equals) == QLatin1String("downParams")) {
            downParams = pair.mid(equals + 1);
            found = true;
        }
    }
    if (!found)
        return 0;
    // Undoes the steps of urlForFileID() in reverse: URL decoding first, then deciphering. A
    // failed decipher becomes empty text, which splits into one part and so returns 0.
    const QString plain = DesUtility::decryptStr(urldecode(downParams)).value_or(QString());
    const QStringList parts = plain.split(u'_');
    if (parts.size() != 2)
        return 0;
    // "12_3" gives 12; a first part that is not a number gives 0.
    return parts.first().toLongLong();
}

// Enciphers the bare type number, so type 2 goes in as the text "2", without the underscore form
// that file links use.
QVariantMap NSParameterHelper::upLoadDesEncodedParameter(int fileType)
{
    QVariantMap parameters = basicParameterWithAuthInfo(false);
    zuzSetObject(parameters, DesUtility::encryptStr(QString::number(fileType)), QStringLiteral("upParams"));
    return parameters;
}

QVariantMap NSParameterHelper::parameterForLogin(const QString &userName, const QString &password, int accountType)
{
    QVariantMap map = basicParameterWithAuthInfo(false);
    zuzSetObject(map, userName, QStringLiteral("username"));
    zuzSetObject(map, password, QStringLiteral("password"));
    zuzSetObject(map, accountType, QStringLiteral("accountType"));
    const QString token = NetworkSession::current().openApiToken;
    // Added only when present: the setter alone would send an empty token as null instead of
    // leaving the key out.
    if (!token.isEmpty())
        zuzSetObject(map, token, QStringLiteral("openApiToken"));
    return map;
}

QVariantMap NSParameterHelper::parameterForUserExtInfo(qint64 userId)
{
    QVariantMap map = basicParameterWithAuthInfo(true);
    // The user being asked about, who may differ from the session's user under "userId".
    zuzSetObject(map, userId, QStringLiteral("uid"));
    zuzSetObject(map, 1, QStringLiteral("ver"));
    return map;
}

QVariantMap NSParameterHelper::parameterForModifyUserProperty(const QString &value)
{
    QVariantMap map = basicParameterWithAuthInfo(true);
    zuzSetObject(map, value, QStringLiteral("value"));
    // Replaces the text "1" of the authentication block with the number 1, so it has to come after
    // the block.
    zuzSetObject(map, 1, QStringLiteral("authType"));
    return map;
}

QVariantMap NSParameterHelper::parameterForBindAccount(int accountType, const QString &account, const QString &nickname)
{
    QVariantMap map = basicParameterWithAuthInfo(true);
    // Overwrites the block's text "1" with a number, as in parameterForModifyUserProperty().
    zuzSetObject(map, 1, QStringLiteral("authType"));
    zuzSetObject(map, accountType, QStringLiteral("accountType"));
    zuzSetObject(map, account, QStringLiteral("thirdpartyAccount"));
    zuzSetObject(map, nickname, QStringLiteral("nickname"));
    return map;
}

// Uses neither common block: the user id and product type are set by hand, and no authentication
// code is sent.
QVariantMap NSParameterHelper::parameterForValidatecode(const QString &mobileNumber, int unique)
{
    QVariantMap map;
    zuzSetObject(map, NetworkSession::current().currentUserId(), QStringLiteral("userId"));
    zuzSetObject(map, unique, QStringLiteral("unique"));
    zuzSetObject(map, mobileNumber, QStringLiteral("mobileNumber"));
    zuzSetObject(map, 0, QStringLiteral("p_productType"));
    return map;
}

// The same set as parameterForValidatecode() without "unique".
QVariantMap NSParameterHelper::parameterForValidatecodeBindPhone(const QString &mobileNumber)
{
    QVariantMap map;
    zuzSetObject(map, NetworkSession::current().currentUserId(), QStringLiteral("userId"));
    zuzSetObject(map, mobileNumber, QStringLiteral("mobileNumber"));
    zuzSetObject(map, 0, QStringLiteral("p_productType"));
    return map;
}

QVariantMap NSParameterHelper::parameterForEditPassword(const QString &newPassword, const QString &authCode,
                                                        const QString &phoneNumber)
{
    // The server's names: the phone number travels as "authCode", the verification code as "oldPwd".
    QVariantMap map;
    // Nothing here comes from the session, so the result is the same whether or not a user is
    // logged in.
    zuzSetObject(map, 3, QStringLiteral("authType"));
    zuzSetObject(map, phoneNumber, QStringLiteral("authCode"));
    zuzSetObject(map, authCode, QStringLiteral("oldPwd"));
    zuzSetObject(map, newPassword, QStringLiteral("newPwd"));
    return map;
}

QVariantMap NSParameterHelper::parameterForCheckValidateCode(const QString &code, const QString &mobileNumber,
                                                             bool requestUserInfo)
{
    QVariantMap map;
    zuzSetObject(map, code, QStringLiteral("validateCode"));
    zuzSetObject(map, mobileNumber, QStringLiteral("mobileNumber"));
    // Sent as the number 1 or 0, not as a boolean.
    zuzSetObject(map, requestUserInfo ? 1 : 0, QStringLiteral("requestUserInfo"));
    return map;
}

// Reads the current session, so it must be called before the session is cleared or the request
// loses its user and code.
QVariantMap NSParameterHelper::parameterForLogout()
{
    return baseParameter();
}

QString NSParameterHelper::reachabilityText()
{
    // The application's one rule of what counts as Wi-Fi, as the downloads apply it.
    return InternetReachability().statusText();
}

QVariantMap NSParameterHelper::parameterForDeviceData()
{
    QVariantMap map = basicParameterWithAuthInfo(false);
    // One identifier fills both "imsi" and "imei"; if it is empty, both become null.
    const QString vendorIdentifier = platform::DeviceModel::uniqueIdentifier();
    zuzSetObject(map, 0, QStringLiteral("productType"));
    zuzSetObject(map, vendorIdentifier, QStringLiteral("imsi"));
    zuzSetObject(map, vendorIdentifier, QStringLiteral("imei"));
    zuzSetObject(map, QSysInfo::productVersion(), QStringLiteral("sdkLevel"));
    zuzSetObject(map, QSysInfo::productType(), QStringLiteral("deviceName"));
    zuzSetObject(map, reachabilityText(), QStringLiteral("netType"));
    zuzSetObject(map, appVersion(), QStringLiteral("version"));
    zuzSetObject(map, QStringLiteral("app store"), QStringLiteral("channel"));
    zuzSetObject(map, 3, QStringLiteral("type"));
    zuzSetObject(map, false, QStringLiteral("isOpenSimulate"));
    zuzSetObject(map, 0, QStringLiteral("posType"));
    zuzSetObject(map, platform::AdvertisingIdentifier::advertisingIdentifier(), QStringLiteral("idfa"));
    const auto analytics = Helper::shareInfoForOpenPlatform(Helper::UM);
    // Without analytics settings the value is an invalid variant, which the setter stores as null,
    // so the key is still sent.
    zuzSetObject(map, analytics ? analytics->value(QStringLiteral("appkey")) : QVariant(), QStringLiteral("umAppKey"));
    return map;
}

namespace MutableDictionaryHttp {

// Uses the stored record's user id, where addPublicBlock() takes currentUserId(). An empty version
// stays empty text here.
void addPublicParameters(QVariantMap &parameters)
{
    parameters.insert(QStringLiteral("p_userId"), NetworkSession::current().storedUserId);
    parameters.insert(QStringLiteral("p_productType"), 0);
    parameters.insert(QStringLiteral("p_terminalType"), QStringLiteral("3"));
    parameters.insert(QStringLiteral("p_appVersion"), appVersion());
}

void addAuthParameters(QVariantMap &parameters)
{
    const NetworkSessionState session = NetworkSession::current();
    // All three keys or none: a half-filled block is not added, while addAuthBlock() would write
    // nulls.
    if (session.storedUserId == 0 || session.authCode.isEmpty())
        return;
    parameters.insert(QStringLiteral("userId"), session.storedUserId);
    parameters.insert(QStringLiteral("authCode"), session.authCode);
    parameters.insert(QStringLiteral("authType"), QStringLiteral("1"));
}

} // namespace MutableDictionaryHttp

namespace MutableDictionaryPageInfo {

void addParametersFromPageInfo(QVariantMap &parameters, const PageInfo &pageInfo)
{
    // Widened from 16 bits so the variant holds an ordinary int.
    parameters.insert(QStringLiteral("currPageIndex"), int(pageInfo.currPageIndex));
    parameters.insert(QStringLiteral("pageSize"), int(pageInfo.pageSize));
}

} // namespace MutableDictionaryPageInfo

// Works on UTF-8 bytes, not characters: "é" is two bytes and becomes "%C3%A9". A literal plus
// becomes "%2B", which keeps it apart from the "+" that stands for a blank.
QByteArray NSParameterHelper::formEncoded(const QString &text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        // Where char is signed, bytes above 127 would be negative and give a wrong hex number.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '.'
            || b == '_' || b == '~')
            out.append(char(b));
        else if (b == ' ')
            out.append('+');
        else
            out.append('%').append(QByteArray::number(b, 16).toUpper().rightJustified(2, '0'));
    }
    return out;
}
