#pragma once

#include "Base/Navigation/Route.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class KorvaTrackData;
class QRect;
class QUrl;
class QWidget;
class TrackPointData;
using KorvaTrackDataPtr = std::shared_ptr<KorvaTrackData>;
using TrackPointDataPtr = std::shared_ptr<TrackPointData>;

namespace platform {
class ViewController;
}

// The routes to the media screens: voice, camera, pickers, players, browsers and editors.
// `from` is the screen the user is on: a route pushes onto its stack (or presents over it);
// null means the top-most screen.
class MediaRoutes : public RouteGroup
{
public:
    static MediaRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    // The recording popup of a voice attachment. `recorded` with the take's AMR data and the
    // voice file it was saved as (empty when saving failed); `failed` with the reason shown
    // ("录音时间过短." or "录音失败."). Neither after "取消".
    Route<void(platform::ViewController *from,
               std::function<void(const QByteArray &amr, const QString &voiceFile)> recorded,
               std::function<void(const QString &reason)> failed)>
        openVoiceRecording{this, "the voice recording popup"};
    // The popup that plays the AMR voice file at `path` with its length and a clock.
    Route<void(platform::ViewController *from, const QString &path)> openVoicePlayback{this, "the voice playback popup"};
    // What the camera is opened for and where its result goes.
    struct CameraRequest
    {
        // As the camera numbers them: a tap takes a photo and holding records, photos only,
        // or videos only (a tap starts and a second tap stops).
        enum class Use { PhotoAndVideo = 0, Photo = 1, Video = 2 };
        Use use = Use::PhotoAndVideo;
        // Whole seconds; a shorter recording is refused, a longer one ends by itself.
        int minVideoSeconds = 3;
        int maxVideoSeconds = 60;
        // Yes and no before the result is handed on.
        bool confirm = true;
        // A kept photo goes to the album (with the album setting on) carrying the position.
        bool positionInAlbum = false;
        // After the camera has closed: the MPEG-4 file in the generated-files folder, which the
        // receiver owns, or the photo.
        std::function<void(const QString &videoPath)> videoTaken;
        std::function<void(const QImage &photo)> photoTaken;
        // Instead of photoTaken: the photo with the camera left open, so that the next screen
        // is pushed onto the camera's stack and going back returns to the live camera.
        std::function<void(const QImage &photo, platform::ViewController *camera)> photoKept;
    };
    // The full-screen camera, presented over `from`.
    Route<void(platform::ViewController *from, const CameraRequest &request)> openCamera{this, "the camera"};
    // One video full screen, presented over `from` (the top-most screen when null): a local file
    // or the file server's address. Its cover before playing is `cover` when given, else the
    // file server's picture `coverPicId` (0: none), else, for a file, a frame of the video.
    Route<void(platform::ViewController *from, const QUrl &video, const QImage &cover, qint64 coverPicId)>
        presentVideoPlayer{this, "the video player"};
    // Album photos made photo marks of `track` (chosen in a grid, or those taken between its
    // start and end), pushed; the opener has asked for photo-library access first. `imported`
    // with the marks made and how many chosen photos could not be placed; the caller adds the
    // marks to the track and pops back to itself.
    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &track,
               std::function<void(const QList<TrackPointDataPtr> &marks, int skipped)> imported)>
        importTrackPhotos{this, "photos from a track's time range"};
    // How the shared image picker is opened. The limits not given keep the picker's own: the
    // shorter side reduced to 1280, JPEG quality 0.67 (640 and 0.5 on 32-bit devices).
    struct ImagePickRequest
    {
        // Exactly 1 picks with the single-photo picker, more with the album picker.
        quint32 countLimit = 1;
        // The crop step of the single-photo picker.
        bool allowEditing = false;
        // A camera shot also goes to the photo album, without the position unless asked.
        bool saveCapturedImageToPhotoLibrary = false;
        bool savesCapturedImagePosition = false;
        std::optional<int> imageShorterSideLimit;
        std::optional<double> imageCompressionQuality;
    };
    // "图片来源" with the camera and the albums over `from`; `picked` with the temporary JPEG
    // files, which the receiver deletes once read (an empty list when none could be written).
    // Nothing after a cancel.
    Route<void(platform::ViewController *from, const ImagePickRequest &request,
               std::function<void(const QStringList &temporaryJpegs)> picked)>
        pickImages{this, "the image picker"};
    enum class MediaKind { Photo = 1, Video = 2 };
    enum class MediaSource { Camera = 1, Library = 2 };
    // One photo or video from the camera or the photo library, written as a new attachment
    // file ("正在处理..." over `from` meanwhile): `picked` with that generated file and its
    // type (LocalFileManager picture 0, video 2), which the receiver owns. A file that cannot
    // be written is reported there and not handed on; nothing after a cancel.
    Route<void(platform::ViewController *from, MediaKind kind, MediaSource source,
               std::function<void(const QString &generatedFile, qint32 fileType)> picked)>
        pickMediaFile{this, "a photo or video as an attachment"};
    // "图片来源" with our own camera (photos only) and the local albums for up to `limit`
    // photos; `picked` with them as temporary JPEG files as pickImages writes them.
    Route<void(platform::ViewController *from, int limit, std::function<void(const QStringList &temporaryJpegs)> picked)>
        pickPhotosFromSource{this, "the photo source sheet"};
    // The compose sheet: a photo or a short video (3 to 60 s) from the camera, or photos or
    // one video from the albums, each result to its own callback.
    struct PhotoOrVideoPickRequest
    {
        int maxImagesCount = 6;
        int columnNumber = 4;
        bool pushPhotoPickerVc = true;
        // Of an album video, in whole seconds.
        int maxVideoTimeLength = 60;
        int minVideoTimeLength = 3;
        // False while the caller holds pictures that a video may not join: the album offers
        // photos only, and "拍摄视频" calls `videoRefused` instead of opening the camera.
        bool allowVideo = true;
        std::function<void()> videoRefused;
        std::function<void(const QList<QImage> &photos, bool isSelectOriginalPhoto)> photosPicked;
        // The album video's file.
        std::function<void(const QUrl &video)> videoPicked;
        // The camera's MPEG-4 file, which the receiver owns.
        std::function<void(const QUrl &video)> videoRecorded;
        std::function<void(const QImage &photo)> photoTaken;
    };
    Route<void(platform::ViewController *from, const PhotoOrVideoPickRequest &request)> pickPhotoOrVideo{
        this, "the photo or video sheet"};
    // One picture of the photo browser: a file id of the file server (above 0), else an
    // address (remote, a file URL or a local path). `thumbView`, when given, is the thumbnail
    // that shows it on the calling screen: the picture grows out of it and shrinks back into it,
    // and its image stands in while the full picture loads.
    struct PhotoBrowserPicture
    {
        qint64 fileId = 0;
        QString url;
        QWidget *thumbView = nullptr;
    };
    // The full-screen photo browser over the screen of `from` (its navigation stack's view, else
    // the key window), opened on picture `index` as tapped; it closes itself.
    Route<void(platform::ViewController *from, const QList<PhotoBrowserPicture> &pictures, int index)>
        openPhotoBrowser{this, "the photo browser"};
    // One picture on black, fitted to the screen, zoomed with two fingers and panned; pushed
    // with `title` (the caller's, for instance a place's name).
    Route<void(platform::ViewController *from, const QImage &image, const QString &title)> openImageViewer{
        this, "the picture viewer"};
    // The photo editor over one photo with one overlay: stickers, the track watermark (of
    // `trackPoint` or `trackData`) or a doodle. Pushed on `from`'s stack, or presented in a stack
    // of its own when `from` has none. `completion` gets the finished picture at the photo's
    // own size; closing without confirming calls nothing.
    struct PhotoEditorRequest
    {
        enum class Overlay { Sticker = 0, TrackWatermark = 1, Doodle = 2 };
        QImage image;
        Overlay overlay = Overlay::Sticker;
        TrackPointDataPtr trackPoint;
        KorvaTrackDataPtr trackData;
        std::function<void(const QImage &edited)> completion;
    };
    Route<void(platform::ViewController *from, const PhotoEditorRequest &request)> openPhotoEditor{
        this, "the photo editor"};
    // The full-screen gallery of pictures by file id (numbers) or local path (strings),
    // presented over `from` at `initialPage`; it returns the gallery.
    Route<platform::ViewController *(platform::ViewController *from, const QVariantList &imageIds, int initialPage)>
        openGallery{this, "the picture gallery"};
    // The row of common names ("常用名称") inside `parent`: style 0 the light list of the mark
    // editor, 1 the paged glass over a photo. A tapped name goes to `selected`; its settings
    // button calls `openSettings` with `host` when the host is on a stack. It follows every
    // broadcast change of the names.
    Route<QWidget *(QWidget *parent, int style, platform::ViewController *host, std::function<void(const QString &name)> selected,
                    std::function<void(platform::ViewController *host)> openSettings)>
        makePointNamePicker{this, "the common point-name picker"};
    // The pager through in-memory pictures that the compose screen's picture grid opens on a
    // tap, pushed on `from`'s stack: the tapped picture grows out of its thumbnail (one
    // rectangle per picture in `from`'s view; without one it grows from the middle).
    // `offersDelete` adds the trash button, `offersEdit` the watermark button that opens the
    // photo editor; `edited` takes an editor result (without it edits are dropped) and
    // `removed` hears of a deleted picture. It returns the browser.
    struct ImagesBrowseRequest
    {
        QList<QImage> images;
        int startIndex = 0;
        bool offersDelete = false;
        bool offersEdit = true;
        QList<QRect> thumbnailRects;
        std::function<void(int index, const QImage &edited)> edited;
        std::function<void(int index)> removed;
    };
    Route<platform::ViewController *(platform::ViewController *from, const ImagesBrowseRequest &request)>
        openImagesBrowser{this, "the image browser"};
};
