#pragma once

#include "Platform/Device/Permissions.h"

#include <QDateTime>
#include <QGeoCoordinate>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

// The photo library of this machine: a folder tree. The saved-photos album (the camera roll)
// is the "Photos" folder of the application's home, every sub-folder below it is a further
// album. Assets are the photos (JPEG, PNG, GIF) and videos (MP4, MOV) in those folders.
enum class AssetMediaType { Unknown = 0, Image = 1, Video = 2, Audio = 3 };

struct PhotoAsset
{
    // The path below the library folder ("trip/a.jpg"); stable while the file stays.
    QString identifier;
    QString path;
    AssetMediaType mediaType = AssetMediaType::Unknown;
    bool isGif = false;
    // EXIF DateTimeOriginal, else the file's modification time.
    QDateTime creationDate;
    // The EXIF GPS position, when the photo carries one.
    std::optional<QGeoCoordinate> location;
    QSize pixelSize;
    // Seconds; videos only (0 when the file states none).
    double duration = 0;

    bool isValid() const { return !identifier.isEmpty(); }
    bool isVideo() const { return mediaType == AssetMediaType::Video; }
    bool operator==(const PhotoAsset &other) const { return identifier == other.identifier; }
};

struct PhotoCollection
{
    // The folder below the library folder; empty for the camera roll.
    QString identifier;
    QString title;
    QString path;
    bool isCameraRoll = false;
};

struct PhotoFetchOptions
{
    // Nothing: photos and videos.
    std::optional<AssetMediaType> mediaType;
    // By creation date; false keeps the library order (oldest first).
    bool creationDateDescending = false;

    static PhotoFetchOptions forFlags(bool allowVideos, bool allowImages, bool descending);
};

// What an image request answers with. A failed request has a null image and the error.
struct PhotoImageResult
{
    QImage image;
    QString error;
    // A smaller picture sent ahead of the one asked for; another answer follows.
    bool degraded = false;
    bool cancelled = false;
};

enum class PhotoImageSize { Thumbnail = 0, Screen = 1, Original = 2 };

class PhotoLibrary
{
public:
    using ImageCompletion = std::function<void(const PhotoImageResult &result)>;
    // Fraction 0..1 of a download; set *stop to end the request.
    using ProgressHandler = std::function<void(double fraction, const QString &error, bool *stop)>;
    using RequestId = int;
    // Stands in for the reading of one request (tests): answers through answer (main thread or
    // not), possibly after progress, or never.
    using ImageLoader = std::function<void(const PhotoAsset &asset, QSize targetSize,
                                           std::function<void(const PhotoImageResult &)> answer,
                                           std::function<void(double fraction)> progress)>;

    static QString libraryFolder();

    // Authorisation through Permissions (PhotoLibrary); the folder library is always there.
    static PermissionStatus authorizationStatus();
    static bool isAuthorized() { return authorizationStatus() == PermissionStatus::Authorized; }
    // Answers on the main thread with the status once asked.
    static void requestAuthorization(std::function<void(PermissionStatus status)> completion);

    // Fetches read the folders at once (the metadata of a file is kept while it is unchanged).
    static PhotoCollection cameraRoll();
    // The camera roll first, then the sub-folders by name. Albums without an asset under the
    // options are left out, as is a "Deleted" one.
    static QList<PhotoCollection> fetchAlbums(const PhotoFetchOptions &options);
    // Only the album's own folder, not its sub-folders.
    static QList<PhotoAsset> fetchAssets(const PhotoCollection &album, const PhotoFetchOptions &options);
    // One file read as an asset; nothing for what is no photo or video.
    static std::optional<PhotoAsset> assetForFile(const QString &path);
    static bool containsAsset(const QList<PhotoAsset> &assets, const PhotoAsset &asset);

    // Answers on the main thread. Thumbnail: fitted into targetSize (200 x 200 when invalid);
    // Screen: fitted into targetSize (the screen's size when invalid); Original: full size.
    // Photos are turned upright by their EXIF orientation; a video gives its first frame.
    static RequestId requestImage(const PhotoAsset &asset, PhotoImageSize size, QSize targetSize,
                                  ImageCompletion completion, ProgressHandler progress = {});
    // The completion is called once with cancelled set, unless it has already answered.
    static void cancelImageRequest(RequestId id);

    // The bytes of the file (0 for what cannot be read); videos count as they are.
    static qint64 dataSize(const PhotoAsset &asset);
    // The raw data of a photo (a GIF with every frame); empty on failure.
    static QByteArray imageData(const PhotoAsset &asset);

    // Writes the video to outputPath: a copy when the preset is empty, else a conversion
    // through VideoExportSession. Completion on the main thread with the error or nothing.
    static void exportVideo(const PhotoAsset &asset, const QString &outputPath, const QString &preset,
                            std::function<void(const QString &error)> completion,
                            std::function<void(double fraction)> progress = {});

    // Writes the image as JPEG into the album (the camera roll when none) and answers on the
    // main thread with the new asset, or an invalid asset and the error.
    static void saveImage(const QImage &image, std::function<void(const PhotoAsset &asset, const QString &error)> completion,
                          const PhotoCollection &album = {});

    // Empty: the files are read.
    static void setImageLoader(ImageLoader loader);
    // Tests: a different library folder (empty: the application's home again).
    static void setLibraryFolderForTesting(const QString &folder);
};

} // namespace platform
