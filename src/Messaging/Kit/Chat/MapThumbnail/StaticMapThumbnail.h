#pragma once

#include "Platform/Device/Location.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform {
class ImageView;
}

// The static-map service of the configuration ("staticMap": baseUrl, key, appId and the
// optional fingerprint). The key travels in the query, so only a TLS address is used, or one
// on this machine (tests).
struct StaticMapEndpoint
{
    QString baseUrl; // ends with '/'
    QString key;
    QString appId;       // the application identifier registered with the key
    QString fingerprint; // the signing certificate's fingerprint registered with it; may be empty
    // Nothing (and a note in the log, without the values) when incomplete or not secure.
    static std::optional<StaticMapEndpoint> configured();
    // The chat's "mcode": the fingerprint, ';' and the identifier; the identifier alone while
    // no fingerprint is configured, as before the setting existed.
    QString chatMapCode() const;
};

// The 300 × 300 map picture of one position with a red marker at its centre, as the chat's
// position messages show it: fetched once, then read from its file in the picture folder
// (named by the BD-09 longitude and latitude to six decimals, so positions that agree there
// share it). The picture files together are kept under a size cap, the oldest going first.
class StaticMapThumbnail
{
public:
    using Completion = std::function<void(const std::optional<QImage> &image)>;
    static constexpr int kSide = 300;
    static constexpr int kTimeoutMs = 15000;
    // A reply larger than this is no thumbnail and is not kept.
    static constexpr qint64 kMaxPictureBytes = qint64(1) << 20;
    static constexpr qint64 kCacheCapBytes = qint64(16) << 20;

    // Shows the cached file at once (no completion then), otherwise the placeholder
    // ("message_location" when none) while the picture loads; the completion hears the picture
    // or, on a failure, nothing. A new call for a view cancels the view's running one; a null
    // view is left alone.
    static void setImageWithCoordinate(platform::ImageView *view, const platform::LocationCoordinate2D &wgs84,
                                       const QImage &placeholder = {}, Completion completion = {});

    static QString cacheFileName(const platform::LocationCoordinate2D &wgs84);
    static QString cacheFilePath(const platform::LocationCoordinate2D &wgs84);
    // Invalid without a usable endpoint.
    static QUrl requestUrl(const platform::LocationCoordinate2D &wgs84);
    static QImage defaultPlaceholder();
    // Removes the oldest thumbnail files until they hold at most `cap` bytes together; other
    // files of the folder are not touched.
    static void trimCache(qint64 cap = kCacheCapBytes);

private:
    static void store(const QImage &image, const QString &path);
};
