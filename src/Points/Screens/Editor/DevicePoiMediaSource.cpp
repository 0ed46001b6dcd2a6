#include "Points/Screens/Editor/DevicePoiMediaSource.h"

#include "Controls/Menus/LYTActionSheet.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Media/MediaRoutes.h"
#include "Core/Files/LocalFileManager.h"

#include <QFile>
#include <QPointer>

namespace {

using platform::keytext::text;

} // namespace

void DevicePoiMediaSource::pickPhotos(int limit, platform::ViewController *from, PhotosPicked picked)
{
    if (!from)
        return;
    auto handOn = [picked](const QStringList &paths) {
        if (picked)
            picked(paths);
        else
            for (const QString &path : paths)
                QFile::remove(path);
    };
    if (limit > 1) {
        // Several photos, as a point takes them: the shared picker, whose camera shots go to the
        // album as the user set it.
        MediaRoutes::ImagePickRequest request;
        request.countLimit = quint32(limit);
        request.saveCapturedImageToPhotoLibrary = SettingManager::defaultManager().enableAutoSaveImage();
        MediaRoutes::shared().pickImages(from, request, handOn);
        return;
    }
    // One photo, as a mark takes it: from the camera or the library, written as a picture of
    // the application's quality that the receiver moves into place.
    auto *sheet = new LYTActionSheet(text("图片来源"), text("取消"), QStringList{text("相机"), text("本地相册")});
    QPointer<platform::ViewController> screen(from);
    sheet->showInView(from->view(), [screen, handOn](qint64 index) {
        if (!screen || (index != 0 && index != 1))
            return;
        MediaRoutes::shared().pickMediaFile(screen, MediaRoutes::MediaKind::Photo,
                                          index == 0 ? MediaRoutes::MediaSource::Camera : MediaRoutes::MediaSource::Library,
                                          [handOn](const QString &file, qint32) { handOn({file}); });
    });
}

void DevicePoiMediaSource::recordVoice(platform::ViewController *from, VoiceRecorded recorded, VoiceFailed failed)
{
    if (!from)
        return;
    // The popup saves the take as a voice file; the caller keeps its own copy and removes it.
    MediaRoutes::shared().openVoiceRecording(from, std::move(recorded), std::move(failed));
}

void DevicePoiMediaSource::recordVideo(platform::ViewController *from, VideoRecorded recorded)
{
    if (!from)
        return;
    // The camera screen in video mode, with the limits every recording caller uses.
    MediaRoutes::CameraRequest request;
    request.use = MediaRoutes::CameraRequest::Use::Video;
    request.minVideoSeconds = 3;
    request.maxVideoSeconds = 60;
    request.videoTaken = [recorded](const QString &path) {
        if (recorded)
            recorded(path.isEmpty() || !QFile::exists(path) ? nullptr : KorvaFileInfo::initWithFileAtPath(path, 2));
    };
    MediaRoutes::shared().openCamera(from, request);
}
