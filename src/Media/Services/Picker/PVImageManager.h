#pragma once

#include "Media/Services/Picker/PVAssetModel.h"
#include "Platform/Device/PhotoLibrary.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

// The picker's photo-library layer over platform::PhotoLibrary: albums and entries under the
// picker's filter, photos for cells, previews and results, sizes and saving. Completions come
// on the main thread, after the call has returned.
class PVImageManager
{
public:
    using PhotoCompletion = std::function<void(const QImage &photo, const QVariantMap &info, bool isDegraded)>;
    using ProgressHandler = std::function<void(double progress, const QString &error, bool *stop, const QVariantMap &info)>;

    static PVImageManager &manager();

    // Settings the picker passes on.
    int columnNumber = 4;
    bool sortAscendingByModificationDate = true;
    double photoPreviewMaxWidth = 600;
    int minPhotoWidthSelectable = 0;
    int minPhotoHeightSelectable = 0;
    bool hideWhenCanNotSelect = false;
    // Returned photos upright (off while the picker shows, on during a pick's Done).
    bool shouldFixOrientation = false;

    bool authorizationStatusAuthorized() const;
    // Starts the request for access when it was never asked.
    void requestAuthorization(std::function<void(bool authorized)> completion);

    void getCameraRollAlbum(bool allowPickingVideo, bool allowPickingImage, std::function<void(const PVAlbumModel &)> completion);
    void getAllAlbums(bool allowPickingVideo, bool allowPickingImage, std::function<void(const QList<PVAlbumModel> &)> completion);
    // The entries of an album's fetch result under the flags.
    void getAssetsFromFetchResult(const PVAlbumModel &album, bool allowPickingVideo, bool allowPickingImage,
                                  std::function<void(const QList<PVAssetModel> &)> completion);
    QList<PVAssetModel> assetsFromFetchResult(const PVAlbumModel &album, bool allowPickingVideo, bool allowPickingImage) const;

    // A photo at least `width` points wide (the original when width <= 0), network allowed.
    platform::PhotoLibrary::RequestId getPhoto(const platform::PhotoAsset &asset, double width, PhotoCompletion completion,
                                               ProgressHandler progress = {});
    platform::PhotoLibrary::RequestId getThumbnail(const platform::PhotoAsset &asset, int side, PhotoCompletion completion);
    void cancelRequest(platform::PhotoLibrary::RequestId id);

    // The size of the entries' image data (videos count 0), as "512B", "35K" or "2.4M".
    void getPhotosBytes(const QList<PVAssetModel> &models, std::function<void(const QString &size)> completion);
    static QString sizeText(qint64 bytes);

    void savePhoto(const QImage &image, std::function<void(const QString &error)> completion);

    static QString getAssetIdentifier(const platform::PhotoAsset &asset) { return asset.identifier; }
    static bool isAssetsArray(const QList<platform::PhotoAsset> &assets, const platform::PhotoAsset &asset);
    static bool isCameraRollAlbum(const QString &albumName);
    // The camera roll's name as the album list shows it.
    static QString cameraRollName();
    // Photos smaller than the minimum size cannot be selected.
    bool isPhotoSelectable(const platform::PhotoAsset &asset) const;

private:
    PVAlbumModel modelWithCollection(const platform::PhotoCollection &collection, bool allowPickingVideo,
                                     bool allowPickingImage) const;
};
