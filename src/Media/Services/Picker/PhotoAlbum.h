#pragma once

#include "Platform/Device/Location.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

// Keys of the image-property dictionaries a photo's metadata comes in: the GPS dictionary and
// its entries, the orientation (EXIF numbering), and the EXIF and TIFF dictionaries whose
// entries are EXIF tag names ("DateTimeOriginal", "Make").
inline const QString kImagePropertyGPSDictionary = QStringLiteral("{GPS}");
inline const QString kImagePropertyExifDictionary = QStringLiteral("{Exif}");
inline const QString kImagePropertyTIFFDictionary = QStringLiteral("{TIFF}");
inline const QString kImagePropertyOrientation = QStringLiteral("Orientation");
inline const QString kImagePropertyGPSTimeStamp = QStringLiteral("TimeStamp");
inline const QString kImagePropertyGPSLatitudeRef = QStringLiteral("LatitudeRef");
inline const QString kImagePropertyGPSLatitude = QStringLiteral("Latitude");
inline const QString kImagePropertyGPSLongitudeRef = QStringLiteral("LongitudeRef");
inline const QString kImagePropertyGPSLongitude = QStringLiteral("Longitude");
inline const QString kImagePropertyGPSDOP = QStringLiteral("DOP");
inline const QString kImagePropertyGPSAltitude = QStringLiteral("Altitude");

// The saved-photos album: on this machine the "Photos" folder of the application's home, one
// JPEG a photo with its metadata in EXIF.
class PhotoAlbum
{
public:
    // Where the photo comes from decides whose position it may carry.
    enum class Origin { TakenInApp = 0, Picked = 1 };
    using Completion = std::function<void(const QUrl &assetURL, const QString &error)>;
    // The current fix, or nothing while there is none. The location service sits above the kit,
    // so start-up installs it; without one a photo taken here gets no position.
    using CurrentFixProvider = std::function<std::optional<platform::Location>()>;
    static void setCurrentFixProvider(CurrentFixProvider provider);

    // Writes the image with the metadata in the background and calls the completion on the main
    // thread with the file's address, or an empty address and the error. The photo keeps its own
    // position when the metadata has one; only a photo just taken here gets the current fix; a
    // picked photo never gets one. Called on the main thread, where the location service lives.
    static void saveToPhotoLibraryWithMetadata(const QImage &image, const QVariantMap &metadata, Origin origin,
                                               Completion completion);
    // The album copy of a photo the application keeps (a mark's or a point's picture): it keeps
    // the photo's own EXIF, its position and time among it, and gets no other position. Called
    // and answered as above.
    static void saveStoredPhotoToPhotoLibrary(const QString &path, Completion completion);
    // The GPS dictionary of a fix: references "N"/"S" and "E"/"W" with the absolute degrees,
    // the horizontal accuracy as DOP, the altitude and the fix's time. Nothing when the value is
    // not a location.
    static std::optional<QVariantMap> gpsDictionaryForLocation(const QVariant &location);
    static QVariantMap gpsDictionaryForLocation(const platform::Location &location);

    // The image as JPEG with the metadata written into EXIF; nothing, with the reason, when the
    // image cannot be encoded or the metadata not written.
    static std::optional<QByteArray> jpegWithMetadata(const QImage &image, const QVariantMap &metadata,
                                                      QString *error = nullptr);
    // The photo file as JPEG with the EXIF it holds: a JPEG as it is, another picture encoded
    // with its EXIF copied over; nothing, with the reason, for what is no picture.
    static std::optional<QByteArray> jpegKeepingExifOf(const QString &path, QString *error = nullptr);
    static QString albumFolder();
};
