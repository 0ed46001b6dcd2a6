/*
 * Decides whether a scanned text is one of our links and reads the id out of it. The text has to
 * parse as a web address and match the host and port of a configured base URL; then
 * decodevexaQRCodeString looks for one of three query keys and turns its raw value into a number.
 * A text that fails these checks, or holds none of the keys exactly once, comes back as Other with
 * id 0. The functions are static and keep no state between calls.
 */
#include "Toolbox/Services/QR/QRCodeDecodeHelper.h"

#include "Core/Network/StringEncoding.h"
#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"
#include "Core/Network/ServerEnvironment.h"


namespace {

const QString kTeamKey = QStringLiteral("teamId");
const QString kTrackKey = QStringLiteral("trackId");
const QString kUserKey = QStringLiteral("userId");

// An address as a scanner hands it over: strict parsing, so that a text that only looks like
// an address (spaces, a second scheme) is not one.
QUrl parsedAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    // The empty QUrl is the refusal that callers test for with isEmpty().
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QUrl();
    return url;
}

// The port as served: an http address is read as the https one it is upgraded to.
int servedPort(const QUrl &url)
{
    return url.port(443);
}

// The raw values of `key` among the query's parameters, escapes as written.
QStringList rawValues(const QUrl &url, const QString &key)
{
    QStringList values;
    const QString query = url.query(QUrl::FullyEncoded);
    if (query.isEmpty())
        return values;
    for (const QString &item : query.split(u'&')) {
        // Only the first "=" separates, so Base64 padding survives: "teamId=abc==" gives "abc==".
        // An item without "=" counts as present, with an empty value.
        const qsizetype equals = item.indexOf(u'=');
        const QString name = equals < 0 ? item : item.left(equals);
        if (name == key)
            values.append(equals < 0 ? QString() : item.mid(equals + 1));
    }
    return values;
}

} // namespace

qint64 QRCodeDecodeHelper::leadingInteger(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed.at(end) == u'-' || trimmed.at(end) == u'+'))
        ++end;
    // The limit of 128 is needed because isDigit() also accepts the digits of other scripts.
    while (end < trimmed.size() && trimmed.at(end).unicode() < 128 && trimmed.at(end).isDigit())
        ++end;
    bool ok = false;
    const qint64 value = trimmed.left(end).toLongLong(&ok);
    // "-7x" gives -7; a text without leading digits, or a number beyond 64 bits, gives 0.
    return ok ? value : 0;
}

QStringList QRCodeDecodeHelper::ownWebBaseUrls()
{
    QStringList bases{ServerEnvironment::productionSetting().value(kWebBaseUrlSetting).toString(),
                      ServerEnvironment::testSetting().value(kWebBaseUrlSetting).toString(),
                      ServerEnvironment::simulationSetting().value(kWebBaseUrlSetting).toString(),
                      ServerEnvironment::webBaseUrl()};
    // Drops environments that have no base URL set; the one in use may also repeat another, hence
    // the next step.
    bases.removeAll(QString());
    bases.removeDuplicates();
    return bases;
}

bool QRCodeDecodeHelper::isvexaQRString(const QString &text)
{
    const QUrl url = parsedAddress(text);
    if (url.isEmpty() || !url.userInfo().isEmpty())
        return false;
    for (const QString &base : ownWebBaseUrls()) {
        const QUrl own(base);
        if (own.isValid() && !own.host().isEmpty() && own.host() == url.host() && servedPort(own) == servedPort(url))
            return true;
    }
    return false;
}

bool QRCodeDecodeHelper::isString(const QUrl &url, const QString &key)
{
    return rawValues(url, key).size() == 1;
}

qint64 QRCodeDecodeHelper::decryptUseDES(const QString &value)
{
    // Old links carried the Base64 "+" as a space.
    QString prepared = value;
    // Looks for the escape as written, which rawValues keeps, so it has to come before
    // decodeUrlString.
    prepared.replace(QLatin1String("%20"), QLatin1String("+"));
    if (const std::optional<QString> decoded = StringEncoding::decodeUrlString(prepared)) {
        const std::optional<QString> plain = DesUtil::decryptUseDES(*decoded, DesKeys::linkKey());
        // An id of 0 counts as not read, so the value goes on to the general key, and there in its
        // original form, without the replacement.
        if (const qint64 id = plain ? leadingInteger(*plain) : 0; id != 0)
            return id;
    }
    const std::optional<QString> general = StringEncoding::descryptStringUseDES(value);
    return general ? leadingInteger(*general) : 0;
}

QRCodeDecodeObj QRCodeDecodeHelper::decodevexaQRCodeString(const QString &text)
{
    QRCodeDecodeObj result;
    result.originalQrString = text;
    if (!isvexaQRString(text))
        return result;
    const QUrl url = parsedAddress(text);
    // The team key first: a team link may carry its creator's user id as well.
    if (isString(url, kTeamKey)) {
        result.qrType = QRCodeDecodeObj::Team;
        // isString has just found exactly one value, so constFirst() has an element. A key given
        // twice is passed over and the next key is tried.
        result.decodedId = decryptUseDES(rawValues(url, kTeamKey).constFirst());
    } else if (isString(url, kTrackKey)) {
        result.qrType = QRCodeDecodeObj::Track;
        result.decodedId = decryptUseDES(rawValues(url, kTrackKey).constFirst());
    } else if (isString(url, kUserKey)) {
        result.qrType = QRCodeDecodeObj::UserCard;
        // The user id stands in the link as a plain number, so it is parsed without deciphering.
        result.decodedId = leadingInteger(rawValues(url, kUserKey).constFirst());
    }
    return result;
}

QString QRCodeDecodeHelper::httpToHttpsSting(const QString &text)
{
    if (!text.startsWith(QLatin1String("http://")) || !isvexaQRString(text))
        return text;
    return QStringLiteral("https://") + text.mid(7);
}
