#pragma once

#include "Media/Screens/Camera/TREvideoRecorderVC.h"
#include "Media/Screens/Picker/PVImagePickerController.h"

#include <QObject>
#include <QPointer>

#include <functional>

class LYTActionSheet;

namespace platform {
class ViewController;
}

// The sheet of the compose entries: a photo or a short video from our own camera, or photos
// or a video from the albums; each kind of result goes to its own callback. The helper made by
// the last call is kept until the next call replaces it.
class QXImageAndVideoPickerHelper : public QObject
{
    Q_OBJECT
public:
    // Codes of takePhotoOrVideo and showShortVideoCameraView.
    static constexpr int kPhoto = 0;
    static constexpr int kVideo = 1;
    // The camera's fixed video limits, whatever the sheet was given.
    static constexpr quint64 kCameraMaxVideoSeconds = 60;
    static constexpr quint64 kCameraMinVideoSeconds = 3;

    // Shows the sheet and returns the helper; nothing without a presenting screen. The caller
    // sets the callbacks on it at once; they are read when the user chooses.
    static QXImageAndVideoPickerHelper *showPikerVCOrCameraWithFatherViewController(
        platform::ViewController *fatherViewController, int maxImagesCount, int columnNumber,
        PVImagePickerControllerDelegate *delegate, bool pushPhotoPickerVc, int maxVideoTimeLength, int minVideoTimeLength);
    static QXImageAndVideoPickerHelper *current();

    ~QXImageAndVideoPickerHelper() override;

    void showImageAndVideoPikerVCWithFatherViewController(platform::ViewController *fatherViewController, int maxImagesCount,
                                                         int columnNumber, PVImagePickerControllerDelegate *delegate,
                                                         bool pushPhotoPickerVc, int maxVideoTimeLength,
                                                         int minVideoTimeLength, int firstViewType);
    // After the camera access check.
    void takePhotoOrVideo(int code);
    void showShortVideoCameraView(int code);

    // False while the caller holds pictures a video may not join: the album offers photos only
    // and the video camera is not opened, `videoRefused` is told instead.
    bool allowVideo = true;
    std::function<void()> videoRefused;
    // Handed on unchanged to the album picker and to the camera screen.
    PVImagePickerController::PhotosHandle didFinishPickingPhotosHandle;
    PVImagePickerController::VideoPathHandle didFinishPickingVideoPathHandle;
    TREvideoRecorderVC::RecordComplete recordComplete;
    TREvideoRecorderVC::ImageComplete recordImageComplete;

    platform::ViewController *fatherVC() const;
    void setFatherVC(platform::ViewController *screen);
    LYTActionSheet *actionSheet() const;

private:
    explicit QXImageAndVideoPickerHelper(QObject *parent = nullptr);

    QPointer<platform::ViewController> m_fatherVC;
    QPointer<LYTActionSheet> m_actionSheet;
};
