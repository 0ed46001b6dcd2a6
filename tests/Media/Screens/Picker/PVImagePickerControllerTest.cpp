/*
 * Checks how the picker's options keep their limits, how cancelling is reported, what stands on
 * screen while photo access is refused, and which screen opens first. The aliases below are one
 * fixture under several names, so the tests are grouped by suite while sharing the same setup.
 * Tests that look at albums or a grid fill the library before presenting the picker, then wait
 * until the screen has loaded. Steps that depend on time move the platform clock instead of
 * sleeping.
 */
#include "Media/Screens/Picker/PickerFixture.h"

#include "Media/Services/Picker/PVImageManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLabel>
#include <QPushButton>

using PickerOptionsTest = PickerTest;
using PickerPermissionTest = PickerTest;
using PickerFirstViewTest = PickerTest;

TEST_F(PickerOptionsTest, SettersClampAndCoupleAsThePickerRules)
{
    struct CountCase { int given, want; bool selectButtons; const char *why; };
    // The selection buttons follow the count that results, not the one given: 0 becomes 9 and so
    // has them, while 1 stays 1 and has none.
    const CountCase counts[] = {
        {0, 9, true, "no count means nine"},
        {-3, 9, true, "a negative count means nine"},
        {1, 1, false, "a single pick has no selection buttons"},
        {6, 6, true, "a feed post's six"},
    };
    for (const CountCase &c : counts) {
        PVImagePickerController picker(c.given, 4, nullptr, false, 0, 0, PVImagePickerController::AlbumList);
        EXPECT_EQ(picker.maxImagesCount(), c.want) << c.why;
        EXPECT_EQ(picker.showSelectBtn(), c.selectButtons) << c.why;
    }

    struct ClampCase { int given, want; };
    PVImagePickerController picker(6, 4, nullptr, false, 60, 3, PVImagePickerController::AlbumList);
    // Columns are held to 2 through 6, so 1 rises to 2, 7 falls to 6, and both ends pass
    // unchanged.
    for (const ClampCase &c : {ClampCase{1, 2}, {7, 6}, {4, 4}, {2, 2}, {6, 6}}) {
        picker.setColumnNumber(c.given);
        EXPECT_EQ(picker.columnNumber(), c.want) << "columns " << c.given;
        EXPECT_EQ(albumListOf(picker)->columnNumber(), c.want) << "the album list takes the clamped count";
    }
    // The timeout has 5 as its floor and 60 as its ceiling: 3 becomes 5 and 100 becomes 60.
    for (const ClampCase &c : {ClampCase{3, 5}, {100, 60}, {20, 20}}) {
        picker.setTimeout(c.given);
        EXPECT_EQ(picker.timeout(), c.want) << "timeout " << c.given;
    }
    // The same kind of clamp with 500 and 800 as the ends, and 640 passing through.
    for (const ClampCase &c : {ClampCase{300, 500}, {1000, 800}, {640, 640}}) {
        picker.setPhotoPreviewMaxWidth(c.given);
        EXPECT_EQ(picker.photoPreviewMaxWidth(), c.want) << "preview width " << c.given;
    }
    EXPECT_EQ(picker.maxVideoTimeLength(), 60);
    EXPECT_EQ(picker.minVideoTimeLength(), 3);
    EXPECT_EQ(picker.photoWidth(), 828);

    // GIFs are switched on first so that the crop call has something to turn off. With six allowed
    // the crop itself is refused, yet the original-photo and GIF choices end up off.
    picker.setAllowPickingGif(true);
    picker.setAllowCrop(true);
    EXPECT_FALSE(picker.allowCrop()) << "no crop while six may be chosen";
    EXPECT_FALSE(picker.allowPickingOriginalPhoto());
    EXPECT_FALSE(picker.allowPickingGif());
    picker.setShowSelectBtn(false);
    EXPECT_TRUE(picker.showSelectBtn()) << "cannot be cleared while more than one may be chosen";

    // The video and image switches are also kept in the user defaults, as the strings 0 and 1.
    // Turning images off and on again shows that the stored value follows the setter both ways.
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    picker.setAllowPickingVideo(false);
    EXPECT_EQ(defaults.stringForKey("pv_allowPickingVideo"), "0");
    picker.setAllowPickingImage(false);
    EXPECT_EQ(defaults.stringForKey("pv_allowPickingImage"), "0");
    picker.setAllowPickingImage(true);
    EXPECT_EQ(defaults.stringForKey("pv_allowPickingImage"), "1");

    // A Chinese system reads the picker's own table; its keys are the English texts.
    EXPECT_EQ(KRLocalizedString("Done", "PVImagePickerController-zh-Hans"), QStringLiteral("完成"));
}

TEST_F(PickerOptionsTest, CancelDismissesThenReportsOrReportsAndStays)
{
    // The picker is handed a plain pointer to this delegate, so the delegate has to stay alive for
    // as long as a cancel can still be reported.
    struct Recorder : PVImagePickerControllerDelegate
    {
        int cancels = 0;
        void pv_imagePickerControllerDidCancel(PVImagePickerController *) override { ++cancels; }
    } delegate;
    PVImagePickerController *picker = makePicker(6, PVImagePickerController::AlbumList);
    picker->setPickerDelegate(&delegate);
    int blocks = 0;
    picker->imagePickerControllerDidCancelHandle = [&] { ++blocks; };
    picker->setAutoDismiss(false);
    present(picker);
    // Without auto dismiss both reports are made inside the click itself, so the counts can be
    // checked straight away.
    picker->cancelButtonClick();
    EXPECT_EQ(delegate.cancels, 1);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(m_home->presentedViewController(), picker) << "without auto dismiss the picker stays";

    picker->setAutoDismiss(true);
    picker->cancelButtonClick();
    // With auto dismiss the reports come after the picker has closed, so the test waits for the
    // block's second call. The delegate's count is read after that wait and must already be 2.
    ASSERT_TRUE(testing_support::waitUntil([&] { return blocks == 2; }));
    EXPECT_EQ(delegate.cancels, 2) << "the delegate first, then the block";
    EXPECT_EQ(m_home->presentedViewController(), nullptr);
}

TEST_F(PickerPermissionTest, TheTipWaitsForAccessThenTheCameraRollOpens)
{
    fillLibrary();
    bool allowed = false;
    // The probe reads the flag by reference, so changing it later grants access without a new
    // probe. Kinds other than the photo library are granted throughout.
    platform::Permissions::setProbe([&](platform::PermissionKind kind) {
        return kind != platform::PermissionKind::PhotoLibrary || allowed;
    });
    PVImagePickerController *picker = makePicker(6, PVImagePickerController::AlbumList);
    present(picker);
    ASSERT_TRUE(picker->isShowingPermissionTip());
    EXPECT_EQ(picker->permissionTipLabel()->text(),
              QStringLiteral("Allow %1 to access your album in \"Settings -> Privacy -> Photos\"")
                  .arg(PVImagePickerController::appDisplayName()));
    EXPECT_EQ(picker->permissionTipLabel()->geometry(), QRect(8, 120, 375 - 16, 60));
    EXPECT_EQ(picker->settingButton()->text(), "Setting");
    // The button starts at 180, where the label ends (120 + 60), and takes the full width of 375.
    EXPECT_EQ(picker->settingButton()->geometry(), QRect(0, 180, 375, 44));
    // The loaded flag says that loading has ended, not that something was found: here it turns
    // true over an empty list.
    ASSERT_TRUE(testing_support::waitUntil([&] { return albumList() && albumList()->albumsLoaded(); }));
    EXPECT_EQ(albumList()->albumArr().size(), 0) << "no access, no albums";
    EXPECT_EQ(picker->viewControllers().size(), 1);
    testing_support::renderToPng(*m_window, "Media/PVImagePickerController-permission");

    // The picker looks at the permission again as the clock moves. The first step, still refused,
    // must leave the tip in place; the second comes after the flag has changed and ends the
    // waiting.
    platform::Clock::advance(0.2);
    EXPECT_TRUE(picker->isShowingPermissionTip()) << "still denied";
    allowed = true;
    platform::Clock::advance(0.2);
    EXPECT_FALSE(picker->isShowingPermissionTip());
    EXPECT_FALSE(picker->isWaitingForPermission());
    PVPhotoPickerController *grid = waitForGrid();
    ASSERT_TRUE(grid) << "access granted: the camera roll, whatever the first view was";
    EXPECT_TRUE(grid->isFirstAppear());
}

TEST_F(PickerFirstViewTest, TheFirstViewOptionChoosesTheFirstScreen)
{
    fillLibrary();
    {
        PVImagePickerController *picker = makePicker(6, PVImagePickerController::AlbumList);
        present(picker);
        ASSERT_TRUE(testing_support::waitUntil([&] { return albumList() && albumList()->albumsLoaded(); }));
        // One more turn of the event loop gives a queued push its chance, so a count of 1 really
        // means that no grid followed.
        QApplication::processEvents();
        EXPECT_EQ(picker->viewControllers().size(), 1) << "the album list stays on top";
        // Closing this picker and letting events run leaves the home screen free for the next
        // block to present its own.
        picker->dismissViewController(false);
        QApplication::processEvents();
    }
    {
        PVImagePickerController *picker = makePicker(6, PVImagePickerController::VideosOnlyGrid);
        present(picker);
        PVPhotoPickerController *grid = waitForGrid();
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->title(), QStringLiteral("视频"));
        EXPECT_EQ(gridNames(grid), QStringList{"descent.mp4"}) << "only the camera roll's videos";
        EXPECT_FALSE(grid->hasCameraCell());
        // Without a camera cell the items match the models one to one, so a single video makes a
        // single item.
        EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 1);
        picker->dismissViewController(false);
        QApplication::processEvents();
    }
    {
        // With the push flag off the camera-roll option leaves the album list showing.
        auto *picker = new PVImagePickerController(6, 4, nullptr, false, 60, 3, PVImagePickerController::CameraRollGrid);
        present(picker);
        ASSERT_TRUE(testing_support::waitUntil([&] { return albumList() && albumList()->albumsLoaded(); }));
        EXPECT_EQ(picker->viewControllers().size(), 1);
    }
}
