#pragma once

#include "Core/Files/KorvaFileInfo.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform {
class ViewController;
}

// Media types of a picked item, as the picker names them.
inline const QString kUTTypeImage = QStringLiteral("public.image");
inline const QString kUTTypeMovie = QStringLiteral("public.movie");

// What the camera or the photo library handed back for one pick.
struct MediaPickedInfo
{
    QString mediaType;
    // The photo as taken or stored, upright.
    QImage originalImage;
    // A movie's file. A camera recording or the picker's export is used up once written as an
    // attachment; a file inside the photo library stays where it is.
    QString mediaURL;
    QVariantMap mediaMetadata;
};

// A picked photo or video written as an attachment file, or why there is none.
struct MediaPickedFile
{
    KorvaFileInfoPtr file;
    QString error;
};

// One photo or one video from the camera (our own camera screen, which serves as the system
// camera here) or from the photo library (the picker for one asset), turned into an attachment
// file with the application's JPEG quality and file naming. A screen makes one and reuses it
// for every pick.
class ImagePickHelper : public QObject
{
    Q_OBJECT
public:
    // Pick types: 1 a photo, anything else a video (the callers use 2). Source types: 1 the
    // camera, 2 the photo library; any other does nothing.
    static constexpr int kPickPhoto = 1;
    static constexpr int kPickVideo = 2;
    static constexpr int kSourceCamera = 1;
    static constexpr int kSourceLibrary = 2;
    // The platform's numbering of the source handed to the callback.
    static constexpr int kPlatformSourceCamera = 1;
    static constexpr int kPlatformSourceLibrary = 0;

    // The info, or nothing when the user cancelled, and the platform source type.
    using MediaPickCompletion = std::function<void(const std::optional<MediaPickedInfo> &info, int sourceType)>;
    using FileCompletion = std::function<void(const MediaPickedFile &result)>;

    explicit ImagePickHelper(QObject *parent = nullptr);
    ~ImagePickHelper() override;

    MediaPickCompletion mediaPickcomplitionBlock() const { return m_mediaPickcomplitionBlock; }
    void setMediaPickcomplitionBlock(MediaPickCompletion block) { m_mediaPickcomplitionBlock = std::move(block); }

    // Opens the camera or the library over the top-most screen (or `from`).
    void selectImageOrVideoWithImagePickType(int pickType, int sourceType, platform::ViewController *from = nullptr);

    // Writes the file on a global queue and answers on the main thread.
    static void processForMediaPickedInfo(const MediaPickedInfo &info, int sourceType, FileCompletion completion);
    // The attachment file for a pick: a photo as JPEG of the device's quality (type 0), a
    // video copied as it is and named by its container (type 2). Any thread.
    static MediaPickedFile KRFileInfoFromMediaPickedInfo(const MediaPickedInfo &info, int sourceType);

    // 0.4 on the two oldest models the application still runs on, else 0.67.
    static double jpegQualityForDevice(const QString &deviceModel);
    // The "设备不支持" alert of a source this machine lacks; every picker sheet shows it for a
    // missing camera.
    static void showSourceUnsupportedAlert();
    // "mp4", "mov" or "3gp" from the file's first box; empty for what is no such video.
    static QString videoContainerExtension(const QString &path);

private:
    void openCamera(int pickType, platform::ViewController *presenter);
    void openLibrary(int pickType, platform::ViewController *presenter);
    void finish(const std::optional<MediaPickedInfo> &info, int platformSource);

    MediaPickCompletion m_mediaPickcomplitionBlock;
};
