// The shared image picker: its source sheet, the single-photo and album roads with their
// shorter-side limit and JPEG quality, the camera's album copy, and the shared picker going
// back to its defaults after a delivery or a cancel.

#include "Media/Screens/Camera/PickerSheetsFixture.h"

#include "Base/Images/ImageScaling.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/UI/NavigationBar.h"
#include "Media/Screens/Picker/PVPhotoPickerController.h"
#include "Media/Screens/PickerSheets/KorvaIMImagePicker.h"

#include <QFileInfo>
#include <QLabel>
#include <QObject>
#include <QPushButton>

namespace {

// A delegate that is a screen, as the callers are.
class PickRecordingDelegate : public QObject, public KorvaIMImagePickerDelegate
{
public:
    // Keeps one entry per call, an empty list of paths included, so told can be compared with
    // delivered for number, grouping and order.
    void didFinishImagePick(KorvaIMImagePicker *, const QStringList &paths) override { told.append(paths); }
    QList<QStringList> told;
};

} // namespace

// Runs the shared picker from the fixture's screen and collects what it delivers. A pick ends with
// a delivery or a cancel, after which sharedPicker() is null, so a test that goes on has to open a
// new one and set its options again.
class KorvaIMImagePickerTest : public PickerSheetsTest
{
protected:
    KorvaIMImagePicker *openWithBlock(quint32 count)
    {
        return KorvaIMImagePicker::showPickerWithImageCountLimit(count, screen, [this](const QStringList &paths) {
            delivered.append(paths);
        });
    }
    void TearDown() override
    {
        // The picker leaves the delivered files in place for its caller, so they are removed here
        // by the paths recorded.
        for (const QStringList &paths : delivered)
            for (const QString &path : paths)
                QFile::remove(path);
        PickerSheetsTest::TearDown();
    }

    // One list per delivery. An empty list counts as a delivery too, namely of a pick whose files
    // could not be written.
    QList<QStringList> delivered;
};

TEST_F(KorvaIMImagePickerTest, LimitsAndQualityFollowTheCallerAndTheDevice)
{
    KorvaIMImagePicker *picker = openWithBlock(1);
    struct Case { int limit; double quality; bool cpu32; int wantLimit; double wantQuality; const char *why; };
    const Case cases[] = {
        {1280, 0.67, false, 1280, 0.67, "the defaults"},
        {1280, 0.67, true, 640, 0.5, "a 32-bit device is held to 640 and 0.5"},
        {640, 0.5, false, 640, 0.5, "the outing form's own values"},
        {480, 0.3, true, 480, 0.3, "a caller's smaller values stay on a 32-bit device"},
    };
    for (const Case &c : cases) {
        picker->setImageShorterSideLimit(c.limit);
        picker->setImageCompressionQuality(c.quality);
        // The 32-bit flag is an argument, so both kinds of device are checked on one machine. With
        // it set the result is the smaller of the caller's value and the cap: 1280 becomes 640 and
        // 0.67 becomes 0.5, while 480 and 0.3 stay.
        EXPECT_EQ(picker->shorterSideLimitFor(c.cpu32), c.wantLimit) << c.why;
        EXPECT_DOUBLE_EQ(picker->compressionQualityFor(c.cpu32), c.wantQuality) << c.why;
    }
}

TEST_F(KorvaIMImagePickerTest, TheSheetOffersCameraAndAlbumAndOnePhotoUsesTheSinglePhotoPicker)
{
    KorvaIMImagePicker *picker = openWithBlock(1);
    // Set after the sheet is shown and still in time, because the single-photo picker opens only
    // when the album is chosen.
    picker->setAllowEditing(true);
    platform::AlertController *sheet = shownSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), QStringLiteral("图片来源"));
    EXPECT_EQ(titlesOf(sheet), (QStringList{QStringLiteral("相机"), QStringLiteral("本地相册"), QStringLiteral("取消")}));
    testing_support::renderToPng(window, QStringLiteral("Media/KorvaIMImagePicker-sheet"));

    ASSERT_TRUE(choose(QStringLiteral("本地相册")));
    PVImagePickerController *single = shownPicker();
    ASSERT_TRUE(single);
    EXPECT_EQ(single->maxImagesCount(), 1);
    EXPECT_TRUE(single->allowCrop()) << "the crop step when editing is allowed";
    EXPECT_FALSE(single->allowPickingVideo());

    // A photo whose shorter side is already within 1280 keeps its size; the file has quality 0.67.
    const QImage tall = photo(1000, 3000);
    finishPick(single, {tall});
    settle();
    ASSERT_EQ(delivered.size(), 1);
    ASSERT_EQ(delivered.first().size(), 1);
    const QString path = delivered.first().first();
    EXPECT_TRUE(QFileInfo(path).fileName().endsWith(QStringLiteral("_tmp.jpg")));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(gTemporaryDirectory()).absoluteFilePath());
    // The longer side is 3000, well over 1280, so a limit applied to the longer side would have
    // shrunk this photo.
    EXPECT_EQ(pixelSizeOf(path), QSize(1000, 3000));
    EXPECT_EQ(contents(path), jpegOf(tall, 0.67));
    EXPECT_EQ(KorvaIMImagePicker::sharedPicker(), nullptr) << "dropped after the delivery";
}

TEST_F(KorvaIMImagePickerTest, ALargePhotoChosenInTheLibraryIsReducedToTheShorterSideLimit)
{
    const QImage shot = photo(3264, 2448);
    addToLibrary(QStringLiteral("shot.jpg"), shot);
    KorvaIMImagePicker::showLibraryPickerInViewController(screen, 1, false, [this](const QStringList &paths) {
        delivered.append(paths);
    });
    settle();
    PVImagePickerController *single = shownPicker();
    ASSERT_TRUE(single) << "the library at once, without the sheet";
    // Chosen in the picker's own grid, read from the library file.
    auto *grid = qobject_cast<PVPhotoPickerController *>(single->topViewController());
    ASSERT_TRUE(grid);
    ASSERT_TRUE(waitFor([grid] { return grid->entriesLoaded(); }));
    // Index 0 is the only photo in the library, and it can be selected only once the entries have
    // loaded, hence the wait above.
    grid->selectPhotoAtIndex(0);
    grid->doneButtonClick();
    ASSERT_TRUE(waitFor([this] { return !delivered.isEmpty(); }));
    settle();
    EXPECT_EQ(presented(), nullptr);
    ASSERT_EQ(delivered.first().size(), 1);
    const QString path = delivered.first().first();
    EXPECT_EQ(pixelSizeOf(path).height(), 1280);
    // The shorter side, 2448, comes down to 1280 and the longer follows in proportion: 3264 * 1280
    // / 2448 = 1706.7, hence 1707 with one pixel of leeway for rounding.
    EXPECT_NEAR(pixelSizeOf(path).width(), 1707, 1);
    // The expected file is built from the stored JPEG and not from shot, because JPEG is lossy and
    // the stored pixels may differ from the drawn ones.
    const QImage stored(QDir(platform::PhotoLibrary::libraryFolder()).filePath(QStringLiteral("shot.jpg")));
    EXPECT_EQ(contents(path), jpegOf(ImageScaling::resizeByShorterSideLimit(stored, 1280), 0.67));
}

TEST_F(KorvaIMImagePickerTest, SeveralPhotosAreProcessedOnTheAlbumPickerAndComeInItsOrder)
{
    // The large photo stands in the middle and takes the most work, so results gathered in the
    // order they finish could come out in another order than chosen.
    const QList<QImage> chosen{photo(300, 200), photo(3000, 2000, Qt::red), photo(400, 500, Qt::green)};
    for (int i = 0; i < chosen.size(); ++i)
        addToLibrary(QStringLiteral("p%1.jpg").arg(i), chosen.at(i));
    PickRecordingDelegate delegate;
    // Both a delegate and a block are set, to see that they hear of the same delivery.
    KorvaIMImagePicker *picker = KorvaIMImagePicker::showPickerWithImageCountLimit(6, &delegate, screen);
    picker->setSelectionBlock([this](const QStringList &paths) { delivered.append(paths); });
    ASSERT_TRUE(choose(QStringLiteral("本地相册")));
    PVImagePickerController *album = shownPicker();
    ASSERT_TRUE(album);
    EXPECT_EQ(album->maxImagesCount(), 6);
    EXPECT_FALSE(album->allowPickingVideo());
    EXPECT_TRUE(album->allowPickingImage());

    auto *grid = qobject_cast<PVPhotoPickerController *>(album->topViewController());
    ASSERT_TRUE(grid);
    ASSERT_TRUE(waitFor([grid] { return grid->entriesLoaded(); }));
    // The thumbnails arrive from the global queues.
    settle();
    settle();
    finishPick(album, chosen);
    // Looked up right after the pick and before the test waits again, since it is there only while
    // the files are being written.
    TaskProgressView *progress = TaskProgressView::viewInView(album->view());
    ASSERT_TRUE(progress) << "\"正在处理...\" while the files are written";
    EXPECT_EQ(progress->textLabel()->text(), QString::fromUtf8("正在处理..."));
    EXPECT_TRUE(progress->cancelButton()->isHidden());
    EXPECT_FALSE(album->navigationBar()->isEnabled()) << "no leaving or confirming again meanwhile";
    testing_support::renderToPng(window, QStringLiteral("Media/KorvaIMImagePicker-processing"));
    ASSERT_TRUE(waitFor([this] { return !delivered.isEmpty(); }));
    settle();
    EXPECT_EQ(presented(), nullptr) << "the album picker closes before the delivery";
    ASSERT_EQ(delivered.first().size(), 3);
    EXPECT_EQ(delegate.told, delivered);
    EXPECT_EQ(pixelSizeOf(delivered.first().at(0)), QSize(300, 200));
    // Only the 3000 by 2000 photo is over the limit, 2000 against 1280; the others keep their size
    // with shorter sides of 200 and 400.
    EXPECT_EQ(pixelSizeOf(delivered.first().at(1)).height(), 1280);
    EXPECT_EQ(pixelSizeOf(delivered.first().at(2)), QSize(400, 500));
}

TEST_F(KorvaIMImagePickerTest, AfterADeliveryOrACancelANewPickStartsFromTheDefaults)
{
    enum class End { SheetCancel, PickerCancel, CameraClosed, Delivery };
    struct Case { End end; const char *why; };
    const Case cases[] = {
        {End::SheetCancel, "the sheet's cancel"},
        {End::PickerCancel, "the album picker's cancel"},
        {End::CameraClosed, "the camera closed without a photo"},
        {End::Delivery, "a delivery"},
    };
    for (const Case &c : cases) {
        // Emptied so that the wait in the Delivery round sees its own delivery only. That round
        // comes last, so its path is still listed when TearDown removes the files.
        delivered.clear();
        KorvaIMImagePicker *picker = openWithBlock(5);
        // These four settings are moved away from their defaults, to true, 0.3, 320 and false from
        // false, 0.67, 1280 and true, so a value carried over would show in the fresh picker.
        picker->setAllowEditing(true);
        picker->setImageCompressionQuality(0.3);
        picker->setImageShorterSideLimit(320);
        picker->setSaveCapturedImageToPhotoLibrary(false);
        switch (c.end) {
        case End::SheetCancel: ASSERT_TRUE(choose(QStringLiteral("取消"))); break;
        case End::PickerCancel:
            ASSERT_TRUE(choose(QStringLiteral("本地相册")));
            ASSERT_TRUE(shownPicker());
            shownPicker()->cancelButtonClick();
            break;
        case End::CameraClosed:
            ASSERT_TRUE(choose(QStringLiteral("相机")));
            ASSERT_TRUE(shownCamera());
            shownCamera()->backToHomeVC();
            break;
        case End::Delivery:
            ASSERT_TRUE(choose(QStringLiteral("本地相册")));
            ASSERT_TRUE(shownPicker());
            finishPick(shownPicker(), {photo(50, 50)});
            ASSERT_TRUE(waitFor([this] { return !delivered.isEmpty(); }));
            break;
        }
        settle();
        EXPECT_EQ(KorvaIMImagePicker::sharedPicker(), nullptr) << c.why;
        EXPECT_EQ(presented(), nullptr) << c.why;

        // Opened with a delegate and no block, so a block found on the fresh picker could only be
        // left over from the earlier pick.
        PickRecordingDelegate delegate;
        KorvaIMImagePicker *fresh = KorvaIMImagePicker::showPickerWithImageCountLimit(1, &delegate, screen);
        EXPECT_FALSE(fresh->allowEditing()) << c.why;
        EXPECT_DOUBLE_EQ(fresh->imageCompressionQuality(), 0.67) << c.why;
        EXPECT_EQ(fresh->imageShorterSideLimit(), 1280) << c.why;
        EXPECT_TRUE(fresh->saveCapturedImageToPhotoLibrary()) << c.why;
        EXPECT_FALSE(fresh->selectionBlock()) << c.why << ": an earlier caller's block is not called again";
        // Closes the fresh picker's sheet, so the next round starts without one and the pick is
        // over before the delegate, local to this round, goes away.
        ASSERT_TRUE(choose(QStringLiteral("取消")));
        settle();
    }
}

TEST_F(KorvaIMImagePickerTest, ACameraShotIsKeptOnlyAfterYesAndItsAlbumCopyHasNoPositionUnlessAsked)
{
    // The camera's own album copy follows the album setting; with it off, the picker's flag
    // asks for one of the reduced shot.
    SettingManager::defaultManager().setEnableAutoSaveImage(false);
    // This road hands over a single path, not a list; it is wrapped in a list of one so that
    // TearDown removes the file as well.
    KorvaIMImagePicker *picker = KorvaIMImagePicker::showCameraPickerInViewController(screen, false, [this](const QString &path) {
        delivered.append({path});
    });
    picker->setSaveCapturedImageToPhotoLibrary(true);
    TREvideoRecorderVC *camera = shownCamera();
    ASSERT_TRUE(camera) << "the camera at once, without the sheet";
    EXPECT_EQ(camera->cameraRecodeType(), TREvideoRecorderVC::PhotoOnly);
    EXPECT_FALSE(camera->savesPositionToAlbum());
    ASSERT_TRUE(takePhoto(false));
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_TRUE(libraryFiles().isEmpty()) << "nothing saved before yes";

    ASSERT_TRUE(takePhoto(true));
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_TRUE(QFile::exists(delivered.first().first()));
    // The album copy may arrive after the delivery, hence the wait.
    ASSERT_TRUE(waitFor([] { return libraryFiles().size() == 1; }));
    const auto asset = platform::PhotoLibrary::assetForFile(QDir(PhotoAlbum::albumFolder()).filePath(libraryFiles().first()));
    ASSERT_TRUE(asset.has_value());
    EXPECT_FALSE(asset->location.has_value()) << "no position without the opt-in";

    // With the album setting on the camera keeps the one copy itself.
    SettingManager::defaultManager().setEnableAutoSaveImage(true);
    // A new pick starts with the picker's own flag at its default, true, and the album setting is
    // on as well, so both ask for a copy and only one may be made. With an empty callback this
    // shot's path is not recorded in delivered.
    KorvaIMImagePicker::showCameraPickerInViewController(screen, false, {});
    ASSERT_TRUE(takePhoto(true));
    ASSERT_TRUE(waitFor([] { return libraryFiles().size() == 2; }));
    // The wait above ends at the second file; settling first gives a third one time to show.
    settle();
    EXPECT_EQ(libraryFiles().size(), 2) << "one album copy per shot";
}

TEST_F(KorvaIMImagePickerTest, APhotoThatCannotBeWrittenIsLeftOut)
{
    blockFolder(gTemporaryDirectory());
    PickRecordingDelegate delegate;
    KorvaIMImagePicker *picker = KorvaIMImagePicker::showPickerWithImageCountLimit(1, &delegate, screen);
    picker->setSelectionBlock([this](const QStringList &paths) { delivered.append(paths); });
    ASSERT_TRUE(choose(QStringLiteral("本地相册")));
    ASSERT_TRUE(shownPicker());
    finishPick(shownPicker(), {photo(200, 100)});
    settle();
    // A pick whose only file fails still ends with one delivery, so a caller waiting for the block
    // learns that the pick is over.
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_TRUE(delivered.first().isEmpty()) << "the block hears of the failed pick with no path";
    EXPECT_TRUE(delegate.told.isEmpty()) << "the delegate is only told of files";
    // The failure starts in the writer, which returns an empty path; such a path is left out of
    // the delivered list.
    EXPECT_TRUE(KorvaIMImagePicker::writeTemporaryJpeg(photo(10, 10), 0.67).isEmpty());
}
