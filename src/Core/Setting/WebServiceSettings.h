#pragma once

#include <QString>

// Where the outside map services are reached and with which keys. Base URLs and the web
// geocoder's access key are user defaults, so a test or the console can point them elsewhere,
// else the deployment's services.json (ServiceConfiguration), else the built-in addresses; the
// map-search key is the file's, else the "appkey" of the map-search record of the
// open-platform table. A missing geocoder key is logged once.
class WebServiceSettings
{
public:
    static constexpr const char *kGeocoderKeyName = "geocoder.key";
    static constexpr const char *kPlaceSuggestionKeyName = "placeSuggestion.key";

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
