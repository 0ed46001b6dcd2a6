/*
 * Reads albums and their entries under the picker's filter, and fetches, measures and saves
 * pictures through PhotoLibrary. The list loaders copy the whole manager on the calling thread,
 * read on a background queue with that copy and pass the result to the main thread, so a setting
 * changed meanwhile does not touch a running load. Filtering comes together in
 * assetsFromFetchResult(), which the album models use as well, so an album's count agrees with its
 * entries. The picture requests go straight to PhotoLibrary and only reshape what it answers.
 */
#include "Media/Services/Picker/PVImageManager.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"

#include <QPointer>

namespace {

using platform::PhotoLibrary;

// Photos requested for a width are fitted into this box; the height never limits them.
constexpr int kManagerUnboundedHeight = 100000;

} // namespace

PVImageManager &PVImageManager::manager()
{
    return platform::Shared<PVImageManager>::instance();
}

bool PVImageManager::authorizationStatusAuthorized() const
{
    return PhotoLibrary::isAuthorized();
}

void PVImageManager::requestAuthorization(std::function<void(bool authorized)> completion)
{
    PhotoLibrary::requestAuthorization([completion = std::move(completion)](platform::PermissionStatus status) {
        // Any status other than Authorized reaches the caller as plain false.
        if (completion)
            completion(status == platform::PermissionStatus::Authorized);
    });
}

QString PVImageManager::cameraRollName()
{
    return KRLocalizedString(QStringLiteral("相机胶卷"));
}

bool PVImageManager::isCameraRollAlbum(const QString &albumName)
{
    // The fixed names are built once, while the localized ones stay outside the static list so
    // that they are looked up at the time of the call. The comparison is exact, including case.
    static const QStringList names = {QStringLiteral("Camera Roll"), QStringLiteral("相机胶卷"), QStringLiteral("All Photos"),
                                      QStringLiteral("所有照片")};
    return names.contains(albumName) || albumName == KRLocalizedString(QStringLiteral("相机胶卷"))
        || albumName == KRLocalizedString(QStringLiteral("所有照片"));
}

bool PVImageManager::isAssetsArray(const QList<platform::PhotoAsset> &assets, const platform::PhotoAsset &asset)
{
    return PhotoLibrary::containsAsset(assets, asset);
}

bool PVImageManager::isPhotoSelectable(const platform::PhotoAsset &asset) const
{
    // Videos and assets without a valid pixel size are not held to the minimum. For the others
    // both sides must reach it: with a minimum of 200 by 200, a photo of 300 by 150 is refused.
    if (asset.isVideo() || !asset.pixelSize.isValid())
        return true;
    return asset.pixelSize.width() >= minPhotoWidthSelectable && asset.pixelSize.height() >= minPhotoHeightSelectable;
}

PVAlbumModel PVImageManager::modelWithCollection(const platform::PhotoCollection &collection, bool allowPickingVideo,
                                                 bool allowPickingImage) const
{
    PVAlbumModel album;
    album.collection = collection;
    album.name = collection.isCameraRoll ? cameraRollName() : collection.title;
    // Must be set before the entries are read, because assetsFromFetchResult() takes the filter
    // from the album. The flags are combined as in getAllAlbums(), so the album list and the
    // entries follow one filter.
    album.options = platform::PhotoFetchOptions::forFlags(allowPickingVideo, allowPickingImage, !sortAscendingByModificationDate);
    album.models = assetsFromFetchResult(album, allowPickingVideo, allowPickingImage);
    // Counted after filtering, which lets getAllAlbums() leave out an album with nothing to show.
    album.count = int(album.models.size());
    return album;
}

QList<PVAssetModel> PVImageManager::assetsFromFetchResult(const PVAlbumModel &album, bool allowPickingVideo,
                                                          bool allowPickingImage) const
{
    QList<PVAssetModel> models;
    platform::PhotoFetchOptions options = album.options;
    // The allow flags of the moment narrow the album's own filter, never widen it.
    if (!allowPickingVideo && !allowPickingImage)
        return models;
    for (const platform::PhotoAsset &asset : PhotoLibrary::fetchAssets(album.collection, options)) {
        const PVAssetModel model = PVAssetModel::modelWithAsset(asset);
        // The video flag rules videos alone; photos, GIFs and audio all fall under the image flag.
        if (model.isVideo() ? !allowPickingVideo : !allowPickingImage)
            continue;
        // Without hideWhenCanNotSelect the photos that are too small stay in the list, and whoever
        // shows them has to ask isPhotoSelectable().
        if (hideWhenCanNotSelect && !isPhotoSelectable(asset))
            continue;
        models.append(model);
    }
    return models;
}

void PVImageManager::getCameraRollAlbum(bool allowPickingVideo, bool allowPickingImage,
                                        std::function<void(const PVAlbumModel &)> completion)
{
    // The folders are read on a global queue with the settings of the moment.
    const PVImageManager settings = *this;
    platform::Dispatch::async(platform::QueuePriority::High, [settings, allowPickingVideo, allowPickingImage,
                                                              completion = std::move(completion)] {
        const PVAlbumModel album = settings.modelWithCollection(PhotoLibrary::cameraRoll(), allowPickingVideo, allowPickingImage);
        // The inner job holds its own copies of the album and the completion, since this one may
        // have ended before the main thread gets to it.
        platform::Dispatch::asyncOnMain([album, completion] {
            if (completion)
                completion(album);
        });
    });
}

void PVImageManager::getAllAlbums(bool allowPickingVideo, bool allowPickingImage,
                                  std::function<void(const QList<PVAlbumModel> &)> completion)
{
    // A copy, not a reference: the shared manager's settings can change while the queue is
    // reading.
    const PVImageManager settings = *this;
    // Asked once on the calling thread. Without access the loop runs over an empty list, and the
    // completion still comes, with no albums.
    const bool authorized = authorizationStatusAuthorized();
    platform::Dispatch::async(platform::QueuePriority::High, [settings, authorized, allowPickingVideo, allowPickingImage,
                                                              completion = std::move(completion)] {
        QList<PVAlbumModel> albums;
        const auto options = platform::PhotoFetchOptions::forFlags(allowPickingVideo, allowPickingImage,
                                                                   !settings.sortAscendingByModificationDate);
        for (const platform::PhotoCollection &collection : authorized ? PhotoLibrary::fetchAlbums(options) : QList<platform::PhotoCollection>()) {
            PVAlbumModel album = settings.modelWithCollection(collection, allowPickingVideo, allowPickingImage);
            if (album.count > 0)
                albums.append(album);
        }
        platform::Dispatch::asyncOnMain([albums, completion] {
            if (completion)
                completion(albums);
        });
    });
}

void PVImageManager::getAssetsFromFetchResult(const PVAlbumModel &album, bool allowPickingVideo, bool allowPickingImage,
                                              std::function<void(const QList<PVAssetModel> &)> completion)
{
    const PVImageManager settings = *this;
    // The album travels by value with its collection and options, so the caller may change or drop
    // its own meanwhile.
    platform::Dispatch::async(platform::QueuePriority::High, [settings, album, allowPickingVideo, allowPickingImage,
                                                              completion = std::move(completion)] {
        const QList<PVAssetModel> models = settings.assetsFromFetchResult(album, allowPickingVideo, allowPickingImage);
        platform::Dispatch::asyncOnMain([models, completion] {
            if (completion)
                completion(models);
        });
    });
}

PhotoLibrary::RequestId PVImageManager::getPhoto(const platform::PhotoAsset &asset, double width, PhotoCompletion completion,
                                                 ProgressHandler progress)
{
    // Zero or a negative width asks for the original and passes an empty size. Otherwise the width
    // is rounded, so 599.6 asks for a box 600 wide.
    const bool original = width <= 0;
    const QSize target = original ? QSize() : QSize(qRound(width), kManagerUnboundedHeight);
    return PhotoLibrary::requestImage(
        asset, original ? platform::PhotoImageSize::Original : platform::PhotoImageSize::Screen, target,
        [completion = std::move(completion)](const platform::PhotoImageResult &result) {
            // A cancelled request ends silently: the completion is not called, so no cleanup may
            // depend on it.
            if (result.cancelled || !completion)
                return;
            QVariantMap info;
            // The key is present only on an error, so an empty info map means that none was
            // reported.
            if (!result.error.isEmpty())
                info.insert(QStringLiteral("PHImageErrorKey"), result.error);
            completion(result.image, info, result.degraded);
        },
        [progress = std::move(progress)](double fraction, const QString &error, bool *stop) {
            // The stop pointer is handed through as it is, so a handler that sets it speaks
            // directly to the library. The info map is empty here.
            if (progress)
                progress(fraction, error, stop, {});
        });
}

PhotoLibrary::RequestId PVImageManager::getThumbnail(const platform::PhotoAsset &asset, int side, PhotoCompletion completion)
{
    return PhotoLibrary::requestImage(asset, platform::PhotoImageSize::Thumbnail, QSize(side, side),
                                      [completion = std::move(completion)](const platform::PhotoImageResult &result) {
                                          // As in getPhoto(), nothing follows a cancel; here the
                                          // info map stays empty even when the result carries an
                                          // error.
                                          if (!result.cancelled && completion)
                                              completion(result.image, {}, result.degraded);
                                      });
}

void PVImageManager::cancelRequest(PhotoLibrary::RequestId id)
{
    PhotoLibrary::cancelImageRequest(id);
}

QString PVImageManager::sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1B").arg(bytes);
    // 104858 is a tenth of a megabyte rounded up. 35840 bytes read "35K", while 104858 bytes are
    // 102 whole kilobytes, 0.0996 of a megabyte, and read "0.1M"; the switch at this point keeps
    // "0.0M" from appearing.
    if (bytes < 104858)
        return QStringLiteral("%1K").arg(double(bytes) / 1024.0, 0, 'f', 0);
    // Whole kilobytes, then megabytes with one decimal.
    return QStringLiteral("%1M").arg(double(bytes / 1024) / 1024.0, 0, 'f', 1);
}

void PVImageManager::getPhotosBytes(const QList<PVAssetModel> &models, std::function<void(const QString &size)> completion)
{
    QList<platform::PhotoAsset> assets;
    // The videos are sorted out before the queue is entered, so only the assets to be measured are
    // captured. With none left the answer is "0B".
    for (const PVAssetModel &model : models)
        if (!model.isVideo())
            assets.append(model.asset);
    platform::Dispatch::async(platform::QueuePriority::Default, [assets, completion = std::move(completion)] {
        qint64 bytes = 0;
        for (const platform::PhotoAsset &asset : assets)
            bytes += PhotoLibrary::dataSize(asset);
        platform::Dispatch::asyncOnMain([bytes, completion] {
            if (completion)
                completion(sizeText(bytes));
        });
    });
}

void PVImageManager::savePhoto(const QImage &image, std::function<void(const QString &error)> completion)
{
    // The saved asset is not passed on; the caller gets just the error text.
    PhotoLibrary::saveImage(image, [completion = std::move(completion)](const platform::PhotoAsset &, const QString &error) {
        if (completion)
            completion(error);
    });
}
