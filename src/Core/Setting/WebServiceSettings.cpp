#include "Core/Setting/WebServiceSettings.h"

#include "Base/Helpers/Helper.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {

QString withSlash(QString url)
{
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

QString stored(const char *key, const QString &fallback)
{
    const QString value = platform::UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(key));
    return value.isEmpty() ? fallback : value;
}

void store(const char *key, const QString &value)
{
    platform::UserDefaults::standardUserDefaults().setObject(value.isEmpty() ? QVariant() : QVariant(value),
                                                             QString::fromLatin1(key));
}

} // namespace

QString WebServiceSettings::webGeocoderBaseUrl()
{
    return withSlash(stored(kWebGeocoderBaseUrlKey, QStringLiteral("https://api.map.baidu.com/")));
}

void WebServiceSettings::setWebGeocoderBaseUrl(const QString &url)
{
    store(kWebGeocoderBaseUrlKey, url);
}

QString WebServiceSettings::webGeocoderAccessKey()
{
    return stored(kWebGeocoderAccessKeyKey, QString());
}

void WebServiceSettings::setWebGeocoderAccessKey(const QString &key)
{
    store(kWebGeocoderAccessKeyKey, key);
}

QString WebServiceSettings::mapSearchBaseUrl()
{
    return withSlash(stored(kMapSearchBaseUrlKey, QStringLiteral("https://restapi.amap.com/")));
}

void WebServiceSettings::setMapSearchBaseUrl(const QString &url)
{
    store(kMapSearchBaseUrlKey, url);
}

QString WebServiceSettings::mapSearchKey()
{
    const auto record = Helper::shareInfoForOpenPlatform(kMapSearchPlatformIndex);
    return record ? record->value(QStringLiteral("appkey")).toString() : QString();
}
