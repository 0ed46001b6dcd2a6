// The two source sheets and the routes the other subsystems reach them through: what each
// choice opens, with which options, and what reaches the caller.

#include "Media/Screens/Camera/PickerSheetsFixture.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Base/Images/ImageScaling.h"
#include "Controls/Menus/ActionSheetItemView.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Media/Screens/PickerSheets/ImagePickHelper.h"
#include "Media/Screens/PickerSheets/KorvaIMImagePicker.h"
#include "Media/Screens/PickerSheets/QXImageAndVideoPickerHelper.h"
#include "Media/Screens/PickerSheets/QXImagePickerHelper.h"
#include "Points/Screens/Editor/DevicePoiMediaSource.h"
#include "Media/MediaRoutes.h"

#include <QFileInfo>
#include <QLabel>

// Drives the two source sheets and the pickers behind them as a user would: a test opens a route,
// picks an entry by its title, then checks which album or camera came up, with which options, and
// what the callback received. Two kinds of sheet need two ways in: alert sheets are reached with
// shownSheet and choose, bottom sheets drawn inside the screen's view with sheetRows and tapRow.
// Lookups see only what is shown at that moment, so tests settle between opening, tapping and
// reading. The screen and window come from the base fixture and are shared by the steps of one
// test.
class PickerSheetsRoutesTest : public PickerSheetsTest
{
protected:
    void SetUp() override
    {
        PickerSheetsTest::SetUp();
        MediaRoutes::install();
        // Installed a second time so that each test also runs after a repeated install; the counts
        // of callback calls below would give away a route that answers twice.
        MediaRoutes::install();
    }

    // The rows of the bottom sheet shown in the screen's view.
    QList<ActionSheetItemView *> sheetRows() const
    {
        QList<ActionSheetItemView *> rows;
        // findChildren also returns sheets that are hidden but still children of the view. Without
        // the visibility check their rows would be mixed with those of the current sheet. With no
        // sheet open the list is empty.
        for (LYTActionSheet *sheet : screen->view()->findChildren<LYTActionSheet *>())
            if (sheet->isVisible())
                rows << sheet->findChildren<ActionSheetItemView *>();
        return rows;
    }
    bool tapRow(const QString &title)
    {
        // The title has to match in full, and the first match wins. The method returns right after
        // the click because the rows are raw pointers, which a closing sheet may delete; false
        // means no visible row has that title.
        for (ActionSheetItemView *row : sheetRows())
            if (row->titleLabel() && row->titleLabel()->text() == title) {
                row->click();
                settle();
                return true;
            }
        return false;
    }
};

TEST_F(PickerSheetsRoutesTest, ThePhotoSourceSheetOpensThePhotoCameraOrTheAlbumsForSeveralPhotos)
{
    // Each callback call appends one list, so the outer size counts the calls and the inner size
    // the photos of one call.
    QList<QList<QImage>> picked;
    QXImagePickerHelper::showLibraryPickerInViewController(screen, 9, true,
                                                           [&picked](const QList<QImage> &photos) { picked.append(photos); });
    platform::AlertController *sheet = shownSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), QStringLiteral("图片来源"));
    // The whole list is compared, so the order counts as well as the wording, with the cancel
    // button last.
    EXPECT_EQ(titlesOf(sheet), (QStringList{QStringLiteral("相机"), QStringLiteral("本地相册"), QStringLiteral("取消")}));
    testing_support::renderToPng(window, QStringLiteral("Media/QXImagePickerHelper-sheet"));

    ASSERT_TRUE(choose(QStringLiteral("本地相册")));
    PVImagePickerController *album = shownPicker();
    ASSERT_TRUE(album);
    // The 9 passed to the helper has to arrive here as the album's limit.
    EXPECT_EQ(album->maxImagesCount(), 9);
    EXPECT_EQ(album->columnNumber(), 4);
    EXPECT_FALSE(album->allowPickingVideo());
    EXPECT_TRUE(album->allowPickingImage());
    EXPECT_TRUE(album->allowPickingOriginalPhoto());
    EXPECT_FALSE(album->sortAscendingByModificationDate()) << "newest first";
    finishPick(album, {photo(20, 20), photo(30, 30)});
    settle();
    // Two photos picked together make one call with two images, not two calls.
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first().size(), 2);

    // The next call replaces the helper; its camera takes photos only.
    QXImagePickerHelper *first = QXImagePickerHelper::current();
    QXImagePickerHelper::showLibraryPickerInViewController(screen, 3, false,
                                                           [&picked](const QList<QImage> &photos) { picked.append(photos); });
    settle();
    // `first` serves only for this comparison of addresses. Nothing here keeps the replaced helper
    // alive, so it must not be dereferenced.
    EXPECT_NE(QXImagePickerHelper::current(), first);
    ASSERT_TRUE(choose(QStringLiteral("相机")));
    ASSERT_TRUE(shownCamera());
    EXPECT_EQ(shownCamera()->cameraRecodeType(), TREvideoRecorderVC::PhotoOnly);
    ASSERT_TRUE(takePhoto(true));
    // The camera's photo comes through the second call's handler: the outer list grows from 1 to
    // 2, and its last entry holds a single image.
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked.last().size(), 1);
}

TEST_F(PickerSheetsRoutesTest, ThePhotoOrVideoSheetOpensTheCameraForEachKindAndTheAlbumsForBoth)
{
    // A null presenting screen gives a null helper, so a caller has to check the result before
    // setting handlers on it.
    EXPECT_EQ(QXImageAndVideoPickerHelper::showPikerVCOrCameraWithFatherViewController(nullptr, 6, 4, nullptr, true, 60, 3),
              nullptr);
    EXPECT_TRUE(sheetRows().isEmpty()) << "nothing without a presenting screen";

    struct Case { const char *row; int mode; };
    // Pairs a row title with the recording mode its camera must open in. The titles are narrow
    // strings and are decoded with fromUtf8 when tapped.
    const Case cameraCases[] = {{"拍照", TREvideoRecorderVC::PhotoOnly}, {"拍摄视频", TREvideoRecorderVC::VideoOnly}};
    for (const Case &c : cameraCases) {
        // The sheet's own lengths do not reach the camera: it always records 3 to 60 s.
        QXImageAndVideoPickerHelper *helper =
            QXImageAndVideoPickerHelper::showPikerVCOrCameraWithFatherViewController(screen, 6, 4, nullptr, true, 30, 5);
        ASSERT_TRUE(helper);
        settle();
        QList<ActionSheetItemView *> rows = sheetRows();
        ASSERT_EQ(rows.size(), 4);
        // takeLast also removes the cancel row from `rows`, so the colour check below covers the
        // three source rows only and index 2 is the album row.
        EXPECT_EQ(rows.takeLast()->titleLabel()->text(), QStringLiteral("取消"));
        EXPECT_EQ(rows.at(2)->detailTitleLabel()->text(), QStringLiteral("照片或视频"));
        for (ActionSheetItemView *row : rows)
            EXPECT_EQ(row->actionSheetItem().titleTextColor(), Palette::color(PaletteRole::LinkDeep));
        // The sheet looks the same in both passes, so one picture of it is enough.
        if (c.mode == TREvideoRecorderVC::PhotoOnly)
            testing_support::renderToPng(window, QStringLiteral("Media/QXImageAndVideoPickerHelper-sheet"));
        ASSERT_TRUE(tapRow(QString::fromUtf8(c.row)));
        TREvideoRecorderVC *camera = shownCamera();
        ASSERT_TRUE(camera) << c.row;
        EXPECT_EQ(camera->cameraRecodeType(), c.mode);
        EXPECT_EQ(camera->maxVideoTime(), 60u);
        EXPECT_EQ(camera->minVideoTime(), 3u);
        // The camera has to be gone before the next pass, or shownCamera could find this one again
        // instead of the one the next row opens.
        camera->backToHomeVC();
        settle();
    }

    QList<QUrl> videos;
    QXImageAndVideoPickerHelper *helper =
        QXImageAndVideoPickerHelper::showPikerVCOrCameraWithFatherViewController(screen, 6, 4, nullptr, true, 60, 3);
    // Set while the sheet is already on its way up, but before a row is tapped; a handler set
    // after the tap would come too late for the album.
    helper->didFinishPickingVideoPathHandle = [&videos](const QUrl &video) { videos.append(video); };
    settle();
    ASSERT_TRUE(tapRow(QStringLiteral("从手机相册选择")));
    PVImagePickerController *album = shownPicker();
    ASSERT_TRUE(album);
    EXPECT_EQ(album->maxImagesCount(), 6);
    EXPECT_TRUE(album->allowPickingVideo());
    EXPECT_TRUE(album->allowPickingImage());
    EXPECT_EQ(album->maxVideoTimeLength(), 60);
    EXPECT_EQ(album->minVideoTimeLength(), 3);
    ASSERT_TRUE(album->didFinishPickingVideoPathHandle) << "the caller's handler, read when the user chose";
    // No video is picked. The album's handler is called by hand with a path that need not exist,
    // which shows that it leads to the caller's lambda.
    album->didFinishPickingVideoPathHandle(QUrl::fromLocalFile(QStringLiteral("/tmp/clip.mp4")));
    EXPECT_EQ(videos.size(), 1);
}

TEST_F(PickerSheetsRoutesTest, WithoutCameraAccessTheCameraDoesNotOpen)
{
    // Access is refused before either row is tapped, since the choice of a row is what leads to
    // the camera.
    cameraAllowed = false;
    for (const char *row : {"拍照", "拍摄视频"}) {
        QXImageAndVideoPickerHelper::showPikerVCOrCameraWithFatherViewController(screen, 6, 4, nullptr, true, 60, 3);
        settle();
        ASSERT_TRUE(tapRow(QString::fromUtf8(row)));
        EXPECT_FALSE(shownCamera()) << row;
        // Whatever was presented in place of the camera is closed without animation, so the second
        // row starts with nothing on top of the screen.
        if (platform::ViewController *alert = presented())
            alert->dismissViewController(false);
        settle();
    }
}

TEST_F(PickerSheetsRoutesTest, TheImagePickerRouteTakesTheCallersOptions)
{
    MediaRoutes::ImagePickRequest request;
    request.countLimit = 1;
    request.allowEditing = true;
    request.imageShorterSideLimit = 640;
    request.imageCompressionQuality = 0.5;
    QList<QStringList> picked;
    MediaRoutes::shared().pickImages(screen, request, [&picked](const QStringList &paths) { picked.append(paths); });
    // The route works through the shared picker, so its options can be read as soon as pickImages
    // returns, before anything is chosen on the sheet.
    KorvaIMImagePicker *picker = KorvaIMImagePicker::sharedPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->countLimit(), 1u);
    EXPECT_TRUE(picker->allowEditing());
    // The request never sets this option; the picker must come out with it off.
    EXPECT_FALSE(picker->saveCapturedImageToPhotoLibrary());
    EXPECT_EQ(picker->imageShorterSideLimit(), 640);
    EXPECT_DOUBLE_EQ(picker->imageCompressionQuality(), 0.5);
    ASSERT_TRUE(choose(QStringLiteral("本地相册")));
    ASSERT_TRUE(shownPicker());
    // The shorter side is 1200, above the limit of 640, so the photo is scaled by 640/1200: the
    // height becomes 640 and the width about 853.
    const QImage shot = photo(1600, 1200);
    finishPick(shownPicker(), {shot});
    settle();
    ASSERT_EQ(picked.size(), 1);
    ASSERT_EQ(picked.first().size(), 1);
    EXPECT_EQ(pixelSizeOf(picked.first().first()).height(), 640);
    // Comparing the bytes checks more than the size does: the file has to be the scaled picture,
    // encoded at the quality of the request.
    EXPECT_EQ(contents(picked.first().first()), jpegOf(ImageScaling::resizeByShorterSideLimit(shot, 640), 0.5));
}

// The point and mark screens pick through the device source: one photo from the camera or the
// library as a picture file, several from the photo source sheet as temporary JPEG files.
TEST_F(PickerSheetsRoutesTest, TheDeviceSourcePicksOnePhotoAsAPictureAndSeveralAsTemporaryFiles)
{
    DevicePoiMediaSource source;
    QList<QStringList> picked;
    // A limit of 1 brings up the bottom sheet, so its rows are tapped with tapRow. The limit of 5
    // further down goes through the alert sheet and choose.
    source.pickPhotos(1, screen, [&picked](const QStringList &paths) { picked.append(paths); });
    settle();
    testing_support::renderToPng(window, QStringLiteral("Media/DevicePoiMediaSource-one-photo"));
    ASSERT_TRUE(tapRow(QStringLiteral("相机")));
    ASSERT_TRUE(shownCamera());
    ASSERT_TRUE(takePhoto(true));
    // The path is handed over only once there is a file, which can be later than the return of
    // takePhoto, so the test waits for the callback.
    ASSERT_TRUE(waitFor([&picked] { return !picked.isEmpty(); }));
    ASSERT_EQ(picked.first().size(), 1);
    const QString picture = picked.first().first();
    // Only the folders are compared, so the check does not depend on the file name that was
    // chosen.
    EXPECT_EQ(QFileInfo(picture).absolutePath(),
              QFileInfo(LocalFileManager::createPathForLocalGeneratedDataOfType(0)).absolutePath());
    EXPECT_FALSE(QImage(picture).isNull());
    EXPECT_TRUE(waitFor([this] { return !TaskProgressView::viewInView(screen->view()); })) << "\"正在处理...\" ends with the writing";

    // An unwritable picture folder is reported and nothing is handed on.
    blockFolder(QFileInfo(LocalFileManager::createPathForLocalGeneratedDataOfType(0)).absolutePath());
    addToLibrary(QStringLiteral("a.jpg"), photo(400, 300));
    source.pickPhotos(1, screen, [&picked](const QStringList &paths) { picked.append(paths); });
    settle();
    ASSERT_TRUE(tapRow(QStringLiteral("本地相册")));
    ASSERT_TRUE(shownPicker());
    finishPick(shownPicker(), {photo(400, 300)});
    settle();
    // Still the one entry of the camera photo: a failed save does not call back at all, not even
    // with an empty list.
    EXPECT_EQ(picked.size(), 1);
    EXPECT_TRUE(testing_support::shownMessages(screen->view()).contains(QStringLiteral("图片保存失败")));

    // Nothing here unblocks the picture folder first, so this pick can only succeed by writing its
    // files somewhere else.
    source.pickPhotos(5, screen, [&picked](const QStringList &paths) { picked.append(paths); });
    ASSERT_TRUE(choose(QStringLiteral("本地相册")));
    ASSERT_TRUE(shownPicker());
    EXPECT_EQ(shownPicker()->maxImagesCount(), 5);
    finishPick(shownPicker(), {photo(2000, 1500), photo(200, 100)});
    ASSERT_TRUE(waitFor([&picked] { return picked.size() == 2; }));
    ASSERT_EQ(picked.last().size(), 2);
    // The shorter side of the first photo is cut from 1500 to 1280. Index 0 being the large photo
    // also shows that the order of the pick is kept.
    EXPECT_EQ(pixelSizeOf(picked.last().at(0)).height(), 1280);
    EXPECT_TRUE(QFileInfo(picked.last().at(1)).fileName().endsWith(QStringLiteral("_tmp.jpg")));
}

// A machine without a camera and nothing asked to stand in: each sheet answers as a device
// that lacks the source, instead of the access alert or a drawn camera.
TEST_F(PickerSheetsRoutesTest, WithoutACameraEachPickerSaysTheSourceIsMissingAndOpensNoCamera)
{
    // The factory is cleared before the device is asked about, so that the answer is the machine's
    // own.
    platform::CameraCapture::setFactory({});
    if (platform::CameraCapture::hasCameraDevice())
        GTEST_SKIP() << "this machine has a camera";
    // `open` is a function because the ways to the camera differ: two cases ask for it directly,
    // the other two open a sheet, settle and then choose a row.
    struct Case
    {
        const char *what;
        std::function<void()> open;
        QString title;
        QString message;
    };
    // The second case captures this helper by reference, so it has to outlive the loop that runs
    // the cases.
    ImagePickHelper helper;
    const QList<Case> cases{
        {"the chat picker's camera",
         [this] { KorvaIMImagePicker::showCameraPickerInViewController(screen, false, [](const QString &) {}); },
         QStringLiteral("错误"), QStringLiteral("来源不可用")},
        {"the attachment picker's camera",
         [this, &helper] {
             helper.selectImageOrVideoWithImagePickType(ImagePickHelper::kPickVideo, ImagePickHelper::kSourceCamera, screen);
         },
         QStringLiteral("提示"), QStringLiteral("设备不支持")},
        {"the photo source sheet's camera",
         [this] {
             QXImagePickerHelper::showLibraryPickerInViewController(screen, 3, false, [](const QList<QImage> &) {});
             settle();
             choose(QStringLiteral("相机"));
         },
         QStringLiteral("提示"), QStringLiteral("设备不支持")},
        {"the photo or video sheet's short video",
         [this] {
             QXImageAndVideoPickerHelper::showPikerVCOrCameraWithFatherViewController(screen, 6, 4, nullptr, true, 60, 3);
             settle();
             tapRow(QStringLiteral("拍摄视频"));
         },
         QStringLiteral("提示"), QStringLiteral("设备不支持")},
    };
    for (const Case &c : cases) {
        c.open();
        settle();
        EXPECT_FALSE(shownCamera()) << c.what;
        platform::AlertController *alert = shownSheet();
        ASSERT_TRUE(alert) << c.what;
        EXPECT_EQ(alert->title(), c.title) << c.what;
        EXPECT_EQ(alert->message(), c.message) << c.what << ": not the access alert";
        // The single button tells this notice from the source sheet, which shownSheet would return
        // just as well and which has three.
        EXPECT_EQ(titlesOf(alert), QStringList{QStringLiteral("确定")}) << c.what;
        EXPECT_TRUE(choose(QStringLiteral("确定"))) << c.what;
        // Closing the notice must leave nothing presented, as the next case opens on the same
        // screen.
        EXPECT_FALSE(presented()) << c.what;
    }
}
