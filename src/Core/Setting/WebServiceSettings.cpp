/*
 * Resolves base URLs and access keys for the map web services at each call, without caching them
 * here. The getters for the base URLs and the geocoder key look through their sources in order and
 * take the first nonempty text, while the setters write only to the user defaults. The map-search
 * key follows a path of its own.
 */
#include "Core/Setting/WebServiceSettings.h"

#include "Base/Helpers/Helper.h"
#include "Core/Setting/ServiceConfiguration.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {

// Lets callers append a relative path directly: "maps/api" becomes "maps/api/", and text that
// already ends in a slash is unchanged.
QString withSlash(QString url)
{
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString stored(const char *key, const QString &fallback)
{
    const QString value = platform::UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(key));
    // An empty stored text counts as not set, so it cannot blank out the fallback.
    return value.isEmpty() ? fallback : value;
}

// The user defaults first (the console, tests), then the deployment's services.json.
QString configured(const char *key, const QString &configurationName, const QString &fallback)
{
    const QString fromFile = ServiceConfiguration::value(configurationName);
    return stored(key, fromFile.isEmpty() ? fallback : fromFile);
}

void store(const char *key, const QString &value)
{
    platform::UserDefaults::standardUserDefaults().setObject(value.isEmpty() ? QVariant() : QVariant(value),
                                                             QString::fromLatin1(key));
}

} // namespace

QString WebServiceSettings::webGeocoderBaseUrl()
{
    return withSlash(configured(kWebGeocoderBaseUrlKey, QStringLiteral("geocoder.baseUrl"),
                                QStringLiteral("https://api.map.baidu.com/")));
}

void WebServiceSettings::setWebGeocoderBaseUrl(const QString &url)
{
    store(kWebGeocoderBaseUrlKey, url);
}

QString WebServiceSettings::webGeocoderAccessKey()
{
    // The empty fallback lets a missing key show up here. It is reported and still returned empty,
    // so callers must handle an empty key.
    const QString key = configured(kWebGeocoderAccessKeyKey, QString::fromLatin1(kGeocoderKeyName), QString());
    if (key.isEmpty())
        ServiceConfiguration::reportMissingKey(QString::fromLatin1(kGeocoderKeyName));
    return key;
}

void WebServiceSettings::setWebGeocoderAccessKey(const QString &key)
{
    store(kWebGeocoderAccessKeyKey, key);
}

QString WebServiceSettings::mapSearchBaseUrl()
{
    return withSlash(configured(kMapSearchBaseUrlKey, QStringLiteral("mapSearch.baseUrl"),
                                QStringLiteral("https://restapi.amap.com/")));
}

void WebServiceSettings::setMapSearchBaseUrl(const QString &url)
{
    store(kMapSearchBaseUrlKey, url);
}

QString WebServiceSettings::mapSearchKey()
{
    // The user defaults are not consulted for this key, so the file's value wins over the table's
    // record.
    const QString fromFile = ServiceConfiguration::value(QStringLiteral("mapSearch.key"));
    if (!fromFile.isEmpty())
        return fromFile;
    const auto record = Helper::shareInfoForOpenPlatform(kMapSearchPlatformIndex);
    return record ? record->value(QStringLiteral("appkey")).toString() : QString();
}
