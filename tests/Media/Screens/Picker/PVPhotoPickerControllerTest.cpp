/*
 * Drives the photo grid, its previews and the album list through a presented picker, and checks
 * what is reported when the user finishes. A test fills the library, presents a picker, waits for
 * its screen and then calls the methods directly in place of taps. The picker holds the selection,
 * so a choice made in a preview shows in the grid, and one made in a grid shows on its album's
 * row. Where timing or failure matters, the test installs its own image loader, which decides when
 * and how a request is answered, and moves the platform clock to reach the timeout.
 */
#include "Media/Screens/Picker/PickerFixture.h"

#include "Media/Services/Picker/PVImageManager.h"
#include "Media/Screens/Picker/PVPhotoPreviewController.h"
#include "Media/Screens/Picker/PVPickerCells.h"
#include "Media/Screens/Video/PVVideoPlayerController.h"
#include "Platform/Device/CameraCapture.h"
#include "Platform/Device/Permissions.h"
#include "Platform/Foundation/Clock.h"
#include "support/CategoryLog.h"

#include <QLabel>
#include <QPushButton>

using PickerGridTest = PickerTest;
using PickerDoneTest = PickerTest;
using PickerAlbumListTest = PickerTest;

namespace {

// What the finish handler delivered. The call count tells an empty report from none at all, and
// would show a second report as 2.
struct Picked
{
    int calls = 0;
    QList<QImage> photos;
    QList<platform::PhotoAsset> assets;
    bool original = false;
};

// The handler keeps a reference to picked, so picked has to outlive the last report. A later
// report replaces the photos and assets; only the count adds up.
void collect(PVImagePickerController *picker, Picked &picked)
{
    picker->didFinishPickingPhotosHandle = [&picked](const QList<QImage> &photos, const QList<platform::PhotoAsset> &assets,
                                                     bool original) {
        ++picked.calls;
        picked.photos = photos;
        picked.assets = assets;
        picked.original = original;
    };
}

// Reduces assets to bare file names in the same order, so expectations need not know the library's
// folder.
QStringList fileNames(const QList<platform::PhotoAsset> &assets)
{
    QStringList names;
    for (const platform::PhotoAsset &asset : assets)
        names << QFileInfo(asset.path).fileName();
    return names;
}

// Cells that are not a PVAssetCell fail the cast and are passed over, so they cannot hold up a
// wait. With no visible cells the answer is true.
bool thumbnailsShown(PVPhotoPickerController *grid)
{
    for (platform::CollectionViewCell *cell : grid->collectionView()->visibleCells())
        if (auto *asset = qobject_cast<PVAssetCell *>(cell); asset && !asset->hasThumbnail())
            return false;
    return true;
}

} // namespace

TEST_F(PickerGridTest, NewestFirstWithTheCameraCellFirstAndTheSelectionWithinItsLimits)
{
    fillLibrary();
    PVImagePickerController *picker = makePicker(2);
    present(picker);
    PVPhotoPickerController *grid = waitForGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->title(), PVImageManager::cameraRollName());
    EXPECT_EQ(gridNames(grid), (QStringList{"summit.jpg", "descent.mp4", "ridge.jpg", "lake.jpg"}))
        << "newest first; the album's folder only";
    ASSERT_TRUE(grid->hasCameraCell());
    // Items and models are numbered apart. With the camera cell in front, item n shows model n -
    // 1, so four entries make five items.
    EXPECT_EQ(grid->modelIndexForItem(0), -1) << "the camera cell comes first";
    EXPECT_EQ(grid->modelIndexForItem(1), 0) << "the newest photo second";
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 5);
    // The grid takes what the top 64 and the tool bar's 50 leave of the height: 667 - 50 - 64 =
    // 553.
    EXPECT_EQ(grid->collectionView()->geometry(), QRect(0, 64, 375, 667 - 50 - 64));
    // Four columns have five gaps of 5, counting both outer edges: (375 - 25) / 4 = 87.5, a
    // fraction that whole numbers would lose.
    EXPECT_DOUBLE_EQ(grid->collectionView()->layout().itemSize.width(), (375 - 5 * 5) / 4.0);
    EXPECT_EQ(grid->bottomToolBar()->geometry(), QRect(0, 667 - 50, 375, 50));
    EXPECT_FALSE(grid->doneButton()->isEnabled()) << "nothing chosen yet";
    EXPECT_TRUE(grid->numberLabel()->isHidden());

    grid->selectPhotoAtIndex(indexOf(grid, "summit.jpg"));
    grid->selectPhotoAtIndex(indexOf(grid, "lake.jpg"));
    EXPECT_EQ(picker->selectedModels().size(), 2);
    // The limit is 2, so this third pick is the first to be refused.
    grid->selectPhotoAtIndex(indexOf(grid, "ridge.jpg"));
    EXPECT_EQ(alertTitle(), "Select a maximum of 2 photos");
    EXPECT_EQ(picker->selectedModels().size(), 2) << "a full selection stays as it was";
    dismissAlert();

    // An index path counts the camera cell while indexOf gives a model index, hence the 1 added
    // here and in later taps.
    grid->didSelectItemAtIndexPath(grid->collectionView(), {0, 1 + indexOf(grid, "descent.mp4")});
    EXPECT_EQ(alertTitle(), "Can not choose both video and photo");
    EXPECT_EQ(picker->topViewController(), grid) << "no video preview over chosen photos";
    dismissAlert();

    EXPECT_TRUE(grid->doneButton()->isEnabled());
    EXPECT_TRUE(grid->previewButton()->isEnabled());
    EXPECT_FALSE(grid->numberLabel()->isHidden());
    EXPECT_EQ(grid->numberLabel()->text(), "2");
    EXPECT_TRUE(grid->originalPhotoButton()->isEnabled());
    grid->originalPhotoButton()->click();
    EXPECT_TRUE(grid->isSelectOriginalPhoto());
    EXPECT_FALSE(grid->originalPhotoLabel()->isHidden());
    // The label sums the sizes of the chosen files, so the expected number is taken from the files
    // on disk rather than written down.
    const qint64 bytes = QFileInfo(QDir(m_root).filePath("summit.jpg")).size() + QFileInfo(QDir(m_root).filePath("lake.jpg")).size();
    // The size may arrive after the click, so the text is compared only once there is some.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !grid->originalPhotoLabel()->text().isEmpty(); }));
    EXPECT_EQ(grid->originalPhotoLabel()->text(), QStringLiteral("(%1)").arg(PVImageManager::sizeText(bytes)));
    // The picture is rendered once the visible cells have their thumbnails; otherwise it would
    // depend on how fast they load.
    ASSERT_TRUE(testing_support::waitUntil([&] { return thumbnailsShown(grid); }));
    testing_support::renderToPng(*m_window, "Media/PVPhotoPickerController-selection");

    grid->selectPhotoAtIndex(indexOf(grid, "summit.jpg"));
    EXPECT_EQ(picker->selectedModels().size(), 1) << "a second tap takes it out";
    EXPECT_EQ(grid->numberLabel()->text(), "1");
}

TEST_F(PickerGridTest, AscendingOrderPutsTheCameraCellLastAndPhotosOffLeaveNoCameraCell)
{
    fillLibrary();
    PVImagePickerController *picker = makePicker(6);
    picker->setSortAscendingByModificationDate(true);
    present(picker);
    PVPhotoPickerController *grid = waitForGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(gridNames(grid), (QStringList{"lake.jpg", "ridge.jpg", "descent.mp4", "summit.jpg"}));
    // With the camera cell at the end, items 0 to 3 carry the same numbers as their models and
    // only item 4 has none.
    EXPECT_EQ(grid->modelIndexForItem(4), -1) << "the camera cell is last";
    EXPECT_EQ(grid->modelIndexForItem(0), 0);
    // The first picker is closed and events run before the second is presented from the same home
    // screen.
    picker->dismissViewController(false);
    QApplication::processEvents();

    PVImagePickerController *videos = makePicker(6);
    videos->setAllowPickingImage(false);
    present(videos);
    grid = waitForGrid();
    ASSERT_TRUE(grid);
    EXPECT_FALSE(grid->hasCameraCell()) << "no camera cell without photos";
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), int(grid->models().size()));
    EXPECT_EQ(gridNames(grid), QStringList{"descent.mp4"});
}

TEST_F(PickerGridTest, APhotoTakenIsSavedAddedFirstAndSelected)
{
    fillLibrary();
    PVImagePickerController *picker = makePicker(6);
    present(picker);
    PVPhotoPickerController *grid = waitForGrid();
    ASSERT_TRUE(grid);
    // One photo is chosen beforehand, so the shot has to join the selection and not replace it:
    // the count ends at 2.
    grid->selectPhotoAtIndex(indexOf(grid, "lake.jpg"));
    QImage shot(640, 480, QImage::Format_RGB32);
    shot.fill(QColor(250, 210, 90));
    grid->didTakePhoto(shot);
    EXPECT_TRUE(picker->isProgressHUDShowing());
    // The fifth model marks that the shot has joined the four from the library, and by then the
    // progress display must be gone.
    ASSERT_TRUE(testing_support::waitUntil([&] { return grid->models().size() == 5; }));
    EXPECT_FALSE(picker->isProgressHUDShowing());
    // The test does not know the new file's name, so mid(1) skips it and checks that the four
    // others kept their order. Its size, 640 by 480, identifies it below.
    EXPECT_EQ(gridNames(grid).mid(1), (QStringList{"summit.jpg", "descent.mp4", "ridge.jpg", "lake.jpg"}));
    EXPECT_TRUE(grid->models().first().isSelected);
    ASSERT_EQ(picker->selectedModels().size(), 2);
    // The grid shows the shot first, but the selection keeps the order of choosing, so there it
    // comes last.
    EXPECT_EQ(picker->selectedModels().last().asset.pixelSize, QSize(640, 480));
    EXPECT_EQ(grid->numberLabel()->text(), "2");
}

TEST_F(PickerDoneTest, PhotosComeBackInSelectionOrderScaledOrFullSize)
{
    fillLibrary();
    // Answers come back last request first, so order must come from the slots.
    QList<std::function<void()>> answers;
    // The loader answers nothing by itself. Each request is stored in front of the earlier ones,
    // so running the list from its start answers the latest first. The stored call copies asset,
    // target and answer, because it runs after the loader has returned.
    platform::PhotoLibrary::setImageLoader([&](const platform::PhotoAsset &asset, QSize target, auto answer, auto) {
        answers.prepend([asset, target, answer] {
            QImage image(asset.path);
            // Only images wider than the target shrink. An invalid target, which is what a default
            // QSize is, leaves the full size.
            if (target.isValid() && image.width() > target.width())
                image = image.scaledToWidth(target.width());
            answer({image, {}, false, false});
        });
    });
    auto run = [&](bool original) {
        PVImagePickerController *picker = makePicker(6);
        Picked picked;
        collect(picker, picked);
        present(picker);
        PVPhotoPickerController *grid = waitForGrid();
        // ASSERT_TRUE returns without a value, which a lambda returning Picked does not allow, so
        // a missing grid is recorded and the lambda is left by hand.
        EXPECT_TRUE(grid);
        if (!grid)
            return picked;
        grid->selectPhotoAtIndex(indexOf(grid, "ridge.jpg"));
        grid->selectPhotoAtIndex(indexOf(grid, "lake.jpg"));
        if (original)
            grid->originalPhotoButton()->click();
        // Requests stored before Done would upset the count of two below, so they are dropped
        // here.
        answers.clear();
        grid->doneButtonClick();
        EXPECT_TRUE(picker->isProgressHUDShowing());
        // Both requests have to be out before either is answered, or the reversed order would not
        // be put to the test.
        EXPECT_EQ(answers.size(), 2);
        for (const auto &answer : std::as_const(answers))
            answer();
        EXPECT_TRUE(testing_support::waitUntil([&] { return picked.calls == 1; }));
        EXPECT_EQ(m_home->presentedViewController(), nullptr) << "the picker closes before it reports";
        return picked;
    };

    const Picked scaled = run(false);
    EXPECT_EQ(fileNames(scaled.assets), (QStringList{"ridge.jpg", "lake.jpg"}));
    ASSERT_EQ(scaled.photos.size(), 2);
    // The ridge is 1000 by 750, so at a width of 828 its height becomes 750 * 828 / 1000 = 621.
    // The lake, 400 wide, is under that width and is not enlarged.
    EXPECT_EQ(scaled.photos.at(0).size(), QSize(828, 621)) << "wider photos are drawn at the picker's width";
    EXPECT_EQ(scaled.photos.at(1).size(), QSize(400, 300)) << "narrower photos come as they are";
    EXPECT_FALSE(scaled.original);

    const Picked full = run(true);
    ASSERT_EQ(full.photos.size(), 2);
    EXPECT_EQ(full.photos.at(0).size(), QSize(1000, 750)) << "the original-photo choice returns full-size photos";
    EXPECT_TRUE(full.original);
}

TEST_F(PickerDoneTest, DoneRefusesTooFewAndEndsWithTheNameOfAPhotoThatNeverArrives)
{
    fillLibrary();
    PVImagePickerController *picker = makePicker(6);
    Picked picked;
    collect(picker, picked);
    present(picker);
    PVPhotoPickerController *grid = waitForGrid();
    ASSERT_TRUE(grid);
    picker->setMinImagesCount(3);
    grid->selectPhotoAtIndex(indexOf(grid, "ridge.jpg"));
    grid->selectPhotoAtIndex(indexOf(grid, "lake.jpg"));
    // Two photos against a minimum of 3: Done has to stop at the alert, with no progress display
    // left showing.
    grid->doneButtonClick();
    EXPECT_EQ(alertTitle(), "Select a minimum of 3 photos");
    EXPECT_FALSE(picker->isProgressHUDShowing());
    dismissAlert();
    // Zero lifts the minimum, so the same two photos can be sent again in each attempt below
    // without being chosen anew.
    picker->setMinImagesCount(0);

    // The ridge never answers; the lake does at once.
    platform::PhotoLibrary::setImageLoader([](const platform::PhotoAsset &asset, QSize, auto answer, auto) {
        if (!asset.path.endsWith("ridge.jpg"))
            answer({QImage(asset.path), {}, false, false});
    });
    grid->doneButtonClick();
    EXPECT_TRUE(picker->isProgressHUDShowing());
    // The clock stops one short of the timeout and then takes the last step, which ties giving up
    // to the timeout itself. The lake's answer is not enough: one missing photo holds back the
    // whole report.
    platform::Clock::advance(picker->timeout() - 1);
    EXPECT_TRUE(picker->isProgressHUDShowing()) << "still waiting within the timeout";
    EXPECT_EQ(shownAlert(), nullptr);
    platform::Clock::advance(1);
    EXPECT_FALSE(picker->isProgressHUDShowing());
    EXPECT_EQ(alertTitle(), "The photo \"ridge.jpg\" could not be loaded");
    EXPECT_EQ(picked.calls, 0);
    EXPECT_EQ(m_home->presentedViewController(), picker) << "the user may choose again";
    dismissAlert();

    // A photo that fails says so at once; one still downloading asks to wait.
    platform::PhotoLibrary::setImageLoader([](const platform::PhotoAsset &asset, QSize, auto answer, auto) {
        if (asset.path.endsWith("ridge.jpg"))
            answer({QImage(), "unreadable", false, false});
    });
    grid->doneButtonClick();
    EXPECT_EQ(alertTitle(), "The photo \"ridge.jpg\" could not be loaded");
    dismissAlert();
    // Both photos report progress and neither is delivered. The attempt ends with one message, and
    // the second progress call must not add another.
    platform::PhotoLibrary::setImageLoader([](const platform::PhotoAsset &, QSize, auto, auto progress) { progress(0.3); });
    grid->doneButtonClick();
    EXPECT_EQ(alertTitle(), "Synchronizing photos from iCloud");
    EXPECT_FALSE(picker->isProgressHUDShowing());
    dismissAlert();
    // Letting the full timeout pass shows that an attempt already ended raises no late alert.
    platform::Clock::advance(picker->timeout());
    EXPECT_EQ(shownAlert(), nullptr) << "one message for one Done";
    EXPECT_EQ(picked.calls, 0);
}

TEST_F(PickerAlbumListTest, RowsShowNameCountAndHowManyAreChosen)
{
    fillLibrary();
    addVideo("Films/short.mp4", 7, 1);
    addVideo("Films/long.mp4", 8, 12);
    PVImagePickerController *picker = makePicker(6, PVImagePickerController::AlbumList);
    present(picker);
    PVAlbumPickerController *albums = albumList();
    ASSERT_TRUE(testing_support::waitUntil([&] { return albums->albumsLoaded(); }));
    QApplication::processEvents();
    EXPECT_EQ(albums->title(), "Photos");
    QStringList rows;
    for (const PVAlbumModel &album : albums->albumArr())
        rows << QStringLiteral("%1 %2").arg(album.name).arg(album.count);
    EXPECT_EQ(rows, (QStringList{PVImageManager::cameraRollName() + " 4", "Films 2", "Trip 2"}))
        << "videos of any length are listed and counted";
    ASSERT_TRUE(albums->tableView());
    // There is no tool bar under this list, so the table reaches the bottom: 667 - 64 = 603.
    EXPECT_EQ(albums->tableView()->geometry(), QRect(0, 64, 375, 667 - 64));

    // Two photos chosen in the trip's grid show on its row once back.
    albums->didSelectRowAtIndexPath(albums->tableView(), {0, 2});
    PVPhotoPickerController *grid = waitForGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->title(), "Trip");
    EXPECT_FALSE(grid->hasCameraCell());
    grid->selectPhotoAtIndex(0);
    grid->selectPhotoAtIndex(1);
    picker->popViewController(false);
    QApplication::processEvents();
    // The cells are fetched after the pop, once the list has had its chance to refresh. The camera
    // roll's badge stays hidden because the two chosen photos belong to Trip.
    auto *trip = qobject_cast<PVAlbumCell *>(albums->tableView()->cellForRowAtIndexPath({0, 2}));
    auto *roll = qobject_cast<PVAlbumCell *>(albums->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(trip && roll);
    EXPECT_FALSE(trip->badgeLabel()->isHidden());
    EXPECT_EQ(trip->badgeLabel()->text(), "2");
    EXPECT_TRUE(roll->badgeLabel()->isHidden());
    EXPECT_TRUE(trip->titleLabel()->text().contains("(2)"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !trip->posterView()->pixmap().isNull() && !roll->posterView()->pixmap().isNull(); }));
    testing_support::renderToPng(*m_window, "Media/PVAlbumPickerController");

    picker->setAllowTakePicture(false);
    // The title is worked out from the options when the view appears, so calling this directly
    // takes the place of leaving the list and coming back.
    albums->viewWillAppear(false);
    EXPECT_EQ(albums->title(), "Videos");
    picker->setAllowPickingVideo(false);
    picker->setAllowTakePicture(false);
    // The title reads Videos at this point. Putting Photos back by hand lets the next check tell a
    // title left alone from one set to Videos again.
    albums->setTitle("Photos");
    albums->viewWillAppear(false);
    EXPECT_EQ(albums->title(), "Photos") << "with both off the title stays";
}

TEST_F(PickerGridTest, TappedEntriesOpenTheirPreviews)
{
    fillLibrary();
    const QString gifPath = QDir(m_root).filePath("wave.gif");
    {
        // Qt reads GIFs but writes none: the smallest one, a single pixel.
        static const unsigned char kPixelGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                                  0x00, 0x1e, 0x78, 0xc8, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x00, 0x00,
                                                  0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
                                                  0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
        QFile gif(gifPath);
        ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
        // sizeof gives the number of bytes because kPixelGif is an array; for a pointer it would
        // give the pointer's own size.
        gif.write(reinterpret_cast<const char *>(kPixelGif), sizeof kPixelGif);
        // Closing flushes the bytes to disk before QImage opens the file. Should Qt be unable to
        // read GIFs, the test stops right here and not in a later step.
        gif.close();
        ASSERT_FALSE(QImage(gifPath).isNull());
        // The stamp makes the GIF the newest entry, so it heads the grid and moves the others down
        // by one. That is why positions are looked up by name.
        stamp(gifPath, 9);
    }
    PVImagePickerController *picker = makePicker(6);
    picker->setAllowPickingGif(true);
    QByteArray gifData;
    // GIFs come back through a handler of their own. The photo handler is collected as well, so
    // the end of the test can show that it was never called.
    picker->didFinishPickingGifImageHandle = [&](const QByteArray &data, const platform::PhotoAsset &) { gifData = data; };
    Picked picked;
    collect(picker, picked);
    present(picker);
    PVPhotoPickerController *grid = waitForGrid();
    ASSERT_TRUE(grid);
    ASSERT_EQ(gridNames(grid).first(), "wave.gif");

    grid->didSelectItemAtIndexPath(grid->collectionView(), {0, 1 + indexOf(grid, "descent.mp4")});
    QApplication::processEvents();
    EXPECT_TRUE(qobject_cast<PVVideoPlayerController *>(picker->topViewController())) << "a video opens the video preview";
    picker->popViewController(false);
    QApplication::processEvents();

    grid->didSelectItemAtIndexPath(grid->collectionView(), {0, 1 + indexOf(grid, "summit.jpg")});
    QApplication::processEvents();
    auto *preview = qobject_cast<PVPhotoPreviewController *>(picker->topViewController());
    ASSERT_TRUE(preview);
    // The preview counts in models, like the grid's selection, so its index is one less than the
    // tapped item.
    EXPECT_EQ(preview->currentIndex(), indexOf(grid, "summit.jpg"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !preview->shownImage().isNull(); }));
    preview->select();
    EXPECT_EQ(picker->selectedModels().size(), 1);
    picker->popViewController(false);
    QApplication::processEvents();
    EXPECT_TRUE(grid->models().at(indexOf(grid, "summit.jpg")).isSelected) << "the grid shows what the preview chose";
    EXPECT_EQ(grid->numberLabel()->text(), "1");

    // The summit is still chosen from the preview, so the GIF is refused. Selecting the summit
    // again takes it out, and the same tap then opens the GIF preview.
    grid->didSelectItemAtIndexPath(grid->collectionView(), {0, 1 + indexOf(grid, "wave.gif")});
    EXPECT_EQ(alertTitle(), "Can not choose both photo and GIF");
    dismissAlert();
    grid->selectPhotoAtIndex(indexOf(grid, "summit.jpg"));
    grid->didSelectItemAtIndexPath(grid->collectionView(), {0, 1 + indexOf(grid, "wave.gif")});
    QApplication::processEvents();
    auto *gif = qobject_cast<PVGifPhotoPreviewController *>(picker->topViewController());
    ASSERT_TRUE(gif);
    gif->doneButtonClick();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !gifData.isEmpty(); }));
    QFile file(gifPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(gifData, file.readAll()) << "the GIF with all of its data";
    EXPECT_EQ(picked.calls, 0);
}

TEST_F(PickerGridTest, ASinglePhotoPickCropsTheFramedPart)
{
    fillLibrary();
    PVImagePickerController *picker = makePicker(1);
    picker->setAllowCrop(true);
    // Cropping is granted here because the maximum is 1, and it rules out returning the original
    // photo.
    ASSERT_TRUE(picker->allowCrop());
    EXPECT_FALSE(picker->allowPickingOriginalPhoto());
    Picked picked;
    collect(picker, picked);
    present(picker);
    PVPhotoPickerController *grid = waitForGrid();
    ASSERT_TRUE(grid);
    // (667 - 375) / 2 = 146 leaves the same space above and below the square.
    EXPECT_EQ(picker->cropRect(), QRect(0, (667 - 375) / 2, 375, 375)) << "a centred square of the view's width";
    grid->didSelectItemAtIndexPath(grid->collectionView(), {0, 1 + indexOf(grid, "ridge.jpg")});
    QApplication::processEvents();
    auto *preview = qobject_cast<PVPhotoPreviewController *>(picker->topViewController());
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isCropImage());
    // The crop is asked for only once the preview has an image to cut from.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !preview->shownImage().isNull(); }));
    const QImage cropped = preview->croppedImage();
    EXPECT_EQ(cropped.width(), cropped.height()) << "the square frame";
    EXPECT_GT(cropped.width(), 0);
    // The test never selects a photo: Done in the preview reports the one being shown.
    preview->doneButtonClick();
    ASSERT_TRUE(testing_support::waitUntil([&] { return picked.calls == 1; }));
    ASSERT_EQ(picked.photos.size(), 1);
    // The reported photo has the size of the crop, while the asset beside it still names the
    // ridge's file.
    EXPECT_EQ(picked.photos.first().size(), cropped.size());
    EXPECT_EQ(fileNames(picked.assets), QStringList{"ridge.jpg"});
}

TEST_F(PickerGridTest, TheCameraCellOfAMachineWithoutACameraOnlyLogs)
{
    // Where a camera is found takePhoto would not reach the branch under test, so the test applies
    // only to machines without one.
    if (platform::CameraCapture::hasCameraDevice())
        GTEST_SKIP() << "this machine has a camera";
    fillLibrary();
    PVImagePickerController *picker = makePicker(6);
    present(picker);
    PVPhotoPickerController *grid = waitForGrid();
    ASSERT_TRUE(grid);
    // Access would be refused too: the missing camera is told before the access alert.
    platform::Permissions::setProbe([](platform::PermissionKind kind) { return kind != platform::PermissionKind::Camera; });
    // The log has to be listening before takePhoto runs, since the message is what shows that the
    // missing camera was noticed.
    testing_support::CategoryLog log("pendari.media.picker");
    grid->takePhoto();
    // Events run before the checks, so a screen or alert that was only queued would still be
    // caught.
    QApplication::processEvents();
    EXPECT_EQ(grid->presentedViewController(), nullptr) << "neither the camera nor \"Can not use camera\"";
    EXPECT_EQ(picker->presentedViewController(), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("模拟器中无法打开照相机")));
}
