#pragma once

#include <QString>

// Where the outside map services are reached and with which keys. Base URLs and the web
// geocoder's access key are user defaults, so a deployment or a test can point them elsewhere;
// the map-search key is the "appkey" of the map-search record of the open-platform table.
class WebServiceSettings
{
public:
    static constexpr const char *kWebGeocoderBaseUrlKey = "kWebGeocoderBaseUrlSetting";
    static constexpr const char *kWebGeocoderAccessKeyKey = "kWebGeocoderAccessKeySetting";
    static constexpr const char *kMapSearchBaseUrlKey = "kMapSearchBaseUrlSetting";
    static constexpr int kMapSearchPlatformIndex = 3;

    // Always ends with "/".
    static QString webGeocoderBaseUrl();
    static void setWebGeocoderBaseUrl(const QString &url);
    static QString webGeocoderAccessKey();
    static void setWebGeocoderAccessKey(const QString &key);

    static QString mapSearchBaseUrl();
    static void setMapSearchBaseUrl(const QString &url);
    static QString mapSearchKey();
};
