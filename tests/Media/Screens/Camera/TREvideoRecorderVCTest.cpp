/*
 * Runs the camera screen from opening to the photo or video it hands on, with a simulated camera
 * in place of a device. The fixture installs a camera factory, opens the screen through
 * MediaRoutes and collects the results in photos and videos. Two kinds of time are in play:
 * recordings, fades and delayed stops follow the test clock, which a test has to advance, while
 * encoding and conversion take real time and are awaited with waitForCamera(). A typical test
 * opens the screen, taps or holds the button, waits for the yes and no buttons and then checks the
 * files, the session and whether the screen has closed.
 */
#include "Controls/Overlays/ShownMessages.h"
#include "Platform/UI/UiTestSupport.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Buttons/TouchButton.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Core/Setting/SettingManager.h"
#include "Media/Screens/Camera/CameraViews.h"
#include "Media/Screens/Camera/QXCircleProgressButton.h"
#include "Media/Screens/Camera/TREvideoRecorderVC.h"
#include "Platform/Device/CameraCapture.h"
#include "Platform/Device/MotionManager.h"
#include "Platform/Device/Permissions.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Device/VideoExport.h"
#include "Platform/Device/VideoPlayback.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Points/Screens/Editor/DevicePoiMediaSource.h"
#include "Media/MediaRoutes.h"
#include "Sport/Kit/Views/QXCircularProgressBar.h"
#include "Core/Files/LocalFileManager.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <optional>

namespace {

using platform::CameraPosition;

// Runs the event loop and the global queues until `done` holds (encoding and conversion run
// there); gives up after a generous real-time limit.
bool waitForCamera(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    // The condition is asked before any waiting, so one that already holds returns at once without
    // running the event loop.
    while (!done()) {
        // The limit is a minute of real time. The test clock does not move while waiting, so
        // nothing that depends on it can come due here.
        if (limit.elapsed() > 60000)
            return false;
        // The queues get their turn before the event loop, so that results posted back to this
        // thread by finished work are delivered before the condition is asked again.
        platform::Dispatch::waitForGlobalQueues(20);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QStringList cameraAlbumFiles()
{
    // Gives bare file names, which callers have to join with the album folder. A folder that does
    // not exist gives an empty list.
    return QDir(PhotoAlbum::albumFolder()).entryList(QDir::Files);
}

// Fixture for the camera screen. Its factory reads positions and maxZoom when a camera is created,
// so a test that changes them must do so before it calls open(). Changing them later does not
// reach a camera that already exists.
class CameraScreenTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        LocalFileManager::initFileDirectories();
        // Every permission is granted by default; a test about a refusal sets its own probe before
        // opening the screen.
        platform::Permissions::setProbe([](platform::PermissionKind) { return true; });
        // The simulated camera keeps the frozen clock of the test, so a recording lasts as long
        // as the test moves the clock.
        platform::CameraCapture::setFactory([this](bool withAudio) {
            auto camera = std::make_unique<platform::SimulatedCameraCapture>(withAudio);
            camera->setClock([] { return platform::Clock::currentTime(); });
            camera->setAvailablePositions(positions);
            camera->setMaxVideoZoomFactor(maxZoom);
            // Kept outside the camera so that a test can check whether the screen asked for sound.
            lastWithAudio = withAudio;
            return camera;
        });
        MediaRoutes::install();
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }

    void TearDown() override
    {
        // The factory holds a pointer to this fixture, so it has to be removed before the fixture
        // goes away. The probe is global too and would carry over into the next test.
        platform::CameraCapture::setFactory({});
        platform::Permissions::setProbe({});
        UiTest::TearDown();
    }

    TREvideoRecorderVC *open(MediaRoutes::CameraRequest request)
    {
        // A callback the test has set itself is left alone; otherwise the result lands in the
        // fixture's lists.
        if (!request.videoTaken)
            request.videoTaken = [this](const QString &path) { videos.append(path); };
        if (!request.photoTaken)
            request.photoTaken = [this](const QImage &photo) { photos.append(photo); };
        MediaRoutes::shared().openCamera(root, request);
        auto *stack = qobject_cast<platform::NavigationController *>(root->presentedViewController());
        // Both casts give null when something else, or nothing, was presented, so checking the
        // returned pointer covers the route as well as the screen. The member is overwritten on
        // each call and refers to the latest screen.
        camera = stack ? qobject_cast<TREvideoRecorderVC *>(stack->topViewController()) : nullptr;
        return camera;
    }

    TREvideoRecorderVC *open(MediaRoutes::CameraRequest::Use use)
    {
        MediaRoutes::CameraRequest request;
        request.use = use;
        return open(request);
    }

    platform::SimulatedCameraCapture *device() const
    {
        // The cast is unchecked: it holds as long as the camera came from a factory that makes
        // simulated ones.
        return static_cast<platform::SimulatedCameraCapture *>(camera->capture());
    }

    bool isClosed() const { return root->presentedViewController() == nullptr; }

    // Holds the record button for `seconds` on the clock, then lets go; the recording has
    // been written when this returns.
    void hold(double seconds)
    {
        QXCircleProgressButton *button = camera->startButton();
        button->longPress(QXCircleProgressButton::PressState::Began);
        platform::Clock::advance(seconds);
        // The release comes after the clock has moved, so the time held is the length of the
        // recording, unless the button reached its maximum first.
        button->longPress(QXCircleProgressButton::PressState::Ended);
        // Stopping and writing end separately, so both are awaited before a caller looks at the
        // file. A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(waitForCamera([this] { return !device()->isRecording() && !device()->isWriting(); }));
    }

    bool confirming() const { return camera->yesButton()->isVisible() && camera->noButton()->isVisible(); }
    bool live() const
    {
        // The yes button is checked as well, because the live and the confirming state must not
        // show at the same time.
        return camera->startButton()->isVisible() && camera->closeBtn()->isVisible() && !camera->yesButton()->isVisible();
    }

    platform::Window window;
    platform::ViewController *root = new platform::ViewController;
    TREvideoRecorderVC *camera = nullptr;
    QList<CameraPosition> positions{CameraPosition::Back, CameraPosition::Front};
    double maxZoom = 4.0;
    bool lastWithAudio = false;
    QStringList videos;
    QList<QImage> photos;
};

} // namespace

TEST_F(CameraScreenTest, EachUseHasItsHintAndPhotosOnlyRecordsNothing)
{
    struct Case { MediaRoutes::CameraRequest::Use use; const char *hint; bool longPress; bool audio; };
    const Case cases[] = {
        {MediaRoutes::CameraRequest::Use::PhotoAndVideo, "轻触拍照，按住摄像", true, true},
        {MediaRoutes::CameraRequest::Use::Photo, "点击拍摄", false, false},
        {MediaRoutes::CameraRequest::Use::Video, "轻触或长按按钮摄像", true, true},
    };
    // The limits of 60 and 3 seconds are expected for all three uses, since these requests set no
    // limits of their own.
    for (const Case &c : cases) {
        ASSERT_NE(open(c.use), nullptr);
        EXPECT_EQ(camera->tapLabel()->text(), QString::fromUtf8(c.hint));
        EXPECT_EQ(camera->startButton()->canLongPress(), c.longPress);
        EXPECT_EQ(lastWithAudio, c.audio) << "no microphone for photos only";
        EXPECT_EQ(camera->startButton()->maxLongPressTime(), 60);
        EXPECT_EQ(camera->startButton()->minLongPressTime(), 3);
        EXPECT_TRUE(device()->isRunning());
        EXPECT_EQ(device()->position(), CameraPosition::Back);
        if (c.use == MediaRoutes::CameraRequest::Use::Photo) {
            camera->startButton()->longPress(QXCircleProgressButton::PressState::Began);
            EXPECT_EQ(camera->videoStatus(), 0) << "a long press does nothing";
            EXPECT_FALSE(device()->isRecording());
        }
        // Each round closes its screen so that the next open() starts from a bare root.
        camera->backToHomeVC();
        ASSERT_TRUE(isClosed());
    }
}

TEST_F(CameraScreenTest, LaysOutItsControlsOnTheScreen)
{
    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::PhotoAndVideo), nullptr);
    const QSize size = camera->view()->size();
    const int w = size.width(), h = size.height();
    // The button is centred and starts at four fifths of the height: on a view of 400 by 800 it
    // would be at x 160 and y 640.
    EXPECT_EQ(camera->startButton()->geometry(), QRectF((w - 80) / 2.0, 0.8 * h, 80, 80).toRect());
    EXPECT_EQ(camera->changeCamBtn()->geometry(), QRect(w - 60, 40, 40, 40));
    EXPECT_EQ(camera->closeBtn()->geometry().center().y(), camera->startButton()->geometry().center().y());
    // QRect::bottom() is one less than top plus height, so the 1 gives the true lower edge and the
    // 5 is the gap above the button.
    EXPECT_EQ(camera->tapLabel()->geometry().bottom() + 1 + 5, camera->startButton()->geometry().top());
    EXPECT_TRUE(camera->tapLabel()->isVisible()) << "the hint shows at first";
    platform::Clock::advance(0.5);
    EXPECT_FALSE(camera->tapLabel()->isVisible()) << "the guide has faded";
    EXPECT_TRUE(live());
    EXPECT_FALSE(device()->lastFrame().isNull()) << "the live picture shows";
    testing_support::renderToPng(*window.rootViewController()->view()->window(), "Media/TREvideoRecorderVC-live");
}

TEST_F(CameraScreenTest, APhotoRefusedLeavesTheAlbumAndAKeptOneReachesItWithoutPosition)
{
    // Set before the screen opens, because this test expects a kept photo to land in the album.
    SettingManager::defaultManager().setEnableAutoSaveImage(true);
    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::PhotoAndVideo), nullptr);

    camera->startButton()->tapView();
    // The photo does not arrive with the tap itself, so the checks wait until the screen holds it.
    ASSERT_TRUE(waitForCamera([this] { return !camera->selectedImage().isNull(); }));
    EXPECT_TRUE(confirming());
    EXPECT_FALSE(camera->startButton()->isVisible());
    EXPECT_FALSE(device()->isRunning()) << "the session stops behind the photo";
    EXPECT_EQ(camera->imageShowView()->image(), camera->selectedImage());
    testing_support::renderToPng(*window.rootViewController()->view()->window(), "Media/TREvideoRecorderVC-confirm-photo");

    camera->tapNoButton();
    // The queues and the event loop run once before the album is checked, so a save started too
    // early would have a chance to show up.
    platform::Dispatch::waitForGlobalQueues();
    QCoreApplication::processEvents();
    EXPECT_TRUE(cameraAlbumFiles().isEmpty()) << "nothing reaches the album before yes";
    EXPECT_TRUE(camera->selectedImage().isNull());
    EXPECT_TRUE(device()->isRunning());
    EXPECT_TRUE(live());
    EXPECT_TRUE(photos.isEmpty());

    camera->startButton()->tapView();
    ASSERT_TRUE(waitForCamera([this] { return !camera->selectedImage().isNull(); }));
    camera->yesButton()->click();
    EXPECT_TRUE(isClosed());
    ASSERT_EQ(photos.size(), 1) << "handed on after the screen closed";
    EXPECT_EQ(photos.first().size(), QSize(480, 848));
    // The album is written in the background and may lag behind the closing of the screen and the
    // callback, so the file is awaited rather than expected at once.
    ASSERT_TRUE(waitForCamera([] { return cameraAlbumFiles().size() == 1; }));
    const QString saved = QDir(PhotoAlbum::albumFolder()).filePath(cameraAlbumFiles().first());
    const auto asset = platform::PhotoLibrary::assetForFile(saved);
    ASSERT_TRUE(asset.has_value());
    EXPECT_FALSE(asset->location.has_value()) << "no position unless the caller asks for it";
}

TEST_F(CameraScreenTest, WithoutConfirmationAPhotoGoesStraightOnAndAnOwnHandlerKeepsTheScreenOpen)
{
    MediaRoutes::CameraRequest request;
    request.confirm = false;
    ASSERT_NE(open(request), nullptr);
    camera->startButton()->tapView();
    // No yes is tapped here: with confirm off, the callback alone is awaited and the screen has to
    // close by itself.
    ASSERT_TRUE(waitForCamera([this] { return !photos.isEmpty(); }));
    EXPECT_TRUE(isClosed());

    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::Photo), nullptr);
    QList<QImage> handled;
    // This handler replaces the photoTaken callback as well as the closing, which is why photos
    // still holds just the one from the first half.
    camera->setCustomImageHandleBlock([&handled](const QImage &photo) { handled.append(photo); });
    camera->startButton()->tapView();
    ASSERT_TRUE(waitForCamera([this] { return !camera->selectedImage().isNull(); }));
    camera->tapYesButton();
    EXPECT_EQ(handled.size(), 1);
    EXPECT_EQ(photos.size(), 1) << "the handler takes it instead";
    EXPECT_FALSE(isClosed());
    // Called by hand to stand for the screen appearing again. That is what clears the old photo
    // and starts the session anew, not the handler.
    static_cast<platform::ViewController *>(camera)->viewDidAppear(false);
    EXPECT_TRUE(camera->selectedImage().isNull()) << "ready for the next shot";
    EXPECT_TRUE(device()->isRunning());
}

TEST_F(CameraScreenTest, AKeptRecordingBecomesAnMp4OfItsLength)
{
    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::PhotoAndVideo), nullptr);
    QXCircleProgressButton *button = camera->startButton();
    button->longPress(QXCircleProgressButton::PressState::Began);
    EXPECT_EQ(camera->videoStatus(), 1);
    EXPECT_FALSE(camera->closeBtn()->isVisible());
    EXPECT_FALSE(camera->changeCamBtn()->isVisible());
    platform::Clock::advance(0.5);
    // The label cuts off fractions instead of rounding: 0.5 s reads 0 and, after the next step,
    // 2.5 s reads 2.
    EXPECT_EQ(camera->tapLabel()->text(), QStringLiteral("0 秒")) << "whole seconds";
    platform::Clock::advance(2.0);
    EXPECT_EQ(camera->tapLabel()->text(), QStringLiteral("2 秒"));
    // 2.5 s of the 60 s maximum is about 0.042, just over the bound.
    EXPECT_GT(button->progress(), 0.04);
    // The ring moves towards its target at its own frame rate; the picture shows it arrived.
    button->progressBar()->setProgress(button->progressBar()->tprogress());
    testing_support::renderToPng(*window.rootViewController()->view()->window(), "Media/TREvideoRecorderVC-recording");
    // The three steps add up to 0.5 + 2.0 + 1.0 = 3.5 s, which is above the 3 s minimum and is the
    // length expected of the finished file.
    platform::Clock::advance(1.0);
    button->longPress(QXCircleProgressButton::PressState::Ended);
    EXPECT_EQ(button->statue(), 0u);
    EXPECT_EQ(button->progress(), 0);
    ASSERT_TRUE(waitForCamera([this] { return confirming(); }));
    EXPECT_TRUE(QFile::exists(camera->tempFileURL()));
    ASSERT_NE(camera->imageShowView()->player(), nullptr) << "the recording plays";
    EXPECT_EQ(camera->imageShowView()->playerGravity(), RecordingPlaybackView::Gravity::ResizeAspectFill);
    // The result is ignored on purpose of the picture below: a missing first frame affects the
    // rendered image but does not fail the test.
    waitForCamera([this] { return !camera->imageShowView()->player()->currentFrame().isNull(); });
    testing_support::renderToPng(*window.rootViewController()->view()->window(), "Media/TREvideoRecorderVC-confirm-video");
    platform::Clock::advance(1.0);
    EXPECT_FALSE(device()->isRunning()) << "the session stops a second after playback began";

    // The path is copied now because it is checked after the screen has closed, when camera should
    // no longer be used.
    const QString temp = camera->tempFileURL();
    camera->yesButton()->click();
    EXPECT_FALSE(camera->yesButton()->isEnabled()) << "no second yes while converting";
    ASSERT_TRUE(waitForCamera([this] { return !videos.isEmpty(); }));
    EXPECT_TRUE(isClosed());
    const QString video = videos.first();
    EXPECT_TRUE(video.startsWith(QDir(platform::Paths::documents()).absolutePath())) << video.toStdString();
    const std::optional<double> length = platform::VideoAsset::duration(video);
    ASSERT_TRUE(length.has_value());
    EXPECT_NEAR(*length, 3.5, 0.15);
    QFile file(video);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // In an MPEG-4 file the first four bytes give the size of the first box and the next four its
    // type, so the name is read from offset 4.
    EXPECT_EQ(file.read(12).mid(4, 4), QByteArray("ftyp")) << "an MPEG-4 file";
    EXPECT_FALSE(QFile::exists(temp)) << "the recording goes once converted";
}

TEST_F(CameraScreenTest, ARecordingUnderTheMinimumIsRefusedAndLeavesNoFile)
{
    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::PhotoAndVideo), nullptr);
    // 2.9 s is just under the minimum of 3 s. The file is still written when the button is let go
    // and is removed afterwards, hence the wait for it to disappear.
    hold(2.9);
    ASSERT_TRUE(waitForCamera([this] { return !QFile::exists(camera->tempFileURL()); }));
    EXPECT_FALSE(confirming());
    EXPECT_TRUE(live()) << "back to the live camera";
    EXPECT_TRUE(camera->changeCamBtn()->isVisible());
    EXPECT_EQ(camera->imageShowView()->player(), nullptr);

    // The second recording shows that a refusal leaves the screen able to record again.
    hold(3.5);
    EXPECT_TRUE(waitForCamera([this] { return confirming(); })) << "3.5 s is kept";
}

TEST_F(CameraScreenTest, TheButtonEndsARecordingAtTheMaximumAndKeepsIt)
{
    MediaRoutes::CameraRequest request;
    request.maxVideoSeconds = 5;
    ASSERT_NE(open(request), nullptr);
    camera->startButton()->longPress(QXCircleProgressButton::PressState::Began);
    // The clock goes one second past the maximum without a release, so it must be the button that
    // ends the recording.
    platform::Clock::advance(6);
    EXPECT_EQ(camera->videoStatus(), 0) << "ended by the button at 5 s";
    ASSERT_TRUE(waitForCamera([this] { return confirming(); }));
    // The button reports this release as a second end. The screen has to ignore it, or it would
    // disturb the recording that is waiting for an answer.
    camera->startButton()->longPress(QXCircleProgressButton::PressState::Ended);
    EXPECT_TRUE(confirming()) << "the finger lifted later changes nothing";
    camera->yesButton()->click();
    ASSERT_TRUE(waitForCamera([this] { return !videos.isEmpty(); }));
    // The file must last 5 s and not the 6 s that passed. A length that cannot be read counts as 0
    // and fails the check.
    EXPECT_NEAR(platform::VideoAsset::duration(videos.first()).value_or(0), 5.0, 0.15);
}

TEST_F(CameraScreenTest, VideoOnlyStartsWithATapAndStopsWithTheNext)
{
    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::Video), nullptr);
    camera->startButton()->tapView();
    EXPECT_EQ(camera->videoStatus(), 1);
    EXPECT_TRUE(device()->isRecording());
    platform::Clock::advance(4);
    // In this mode the same tap starts or stops, depending on whether a recording runs. The 4 s
    // between the two taps keep it above the minimum.
    camera->startButton()->tapView();
    EXPECT_EQ(camera->videoStatus(), 0);
    ASSERT_TRUE(waitForCamera([this] { return confirming(); }));
    EXPECT_TRUE(camera->selectedImage().isNull()) << "no photo in video mode";
}

TEST_F(CameraScreenTest, NoAfterAVideoDropsItAndBringsTheCameraBack)
{
    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::PhotoAndVideo), nullptr);
    hold(3.5);
    ASSERT_TRUE(waitForCamera([this] { return confirming(); }));
    camera->noButton()->click();
    EXPECT_FALSE(QFile::exists(camera->tempFileURL()));
    EXPECT_EQ(camera->imageShowView()->player(), nullptr);
    EXPECT_TRUE(device()->isRunning());
    EXPECT_TRUE(live());
    // The session is stopped one second after playback begins. Two seconds pass here, so a stop
    // left pending would now switch off the live camera.
    platform::Clock::advance(2);
    EXPECT_TRUE(device()->isRunning()) << "the delayed stop was cancelled";
    EXPECT_TRUE(videos.isEmpty());
}

// A failed conversion hands on the unconverted recording in a file of its own: the recording
// file is replaced by the next recording, which would take the video from every point, mark
// and draft that holds it. When it cannot be moved (no video folder to be had), nothing is
// handed on: the user is told and the recording stays to be kept again.
TEST_F(CameraScreenTest, AFailedConversionHandsOnTheUnconvertedRecordingInAFileOfItsOwn)
{
    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::PhotoAndVideo), nullptr);
    hold(3.5);
    ASSERT_TRUE(waitForCamera([this] { return confirming(); }));
    // The player is dropped first, so that nothing is playing from the file when it is
    // overwritten.
    camera->imageShowView()->removePlayer();
    const QString recording = camera->tempFileURL();
    QFile broken(recording);
    // The content is replaced by text that cannot be read as a video, which makes each conversion
    // in this test fail.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a video");
    broken.close();
    const QString videoFolder = QDir(platform::Paths::documents()).filePath("video");
    // Counted before the blocking file is put in place, for the comparison at the end. If the
    // folder does not exist yet, the list is empty.
    const QStringList before = QDir(videoFolder).entryList(QDir::Files);

    // No folder for it: a file stands where the video folder should be.
    const QString kept = videoFolder + QStringLiteral(".kept");
    // An existing folder is moved aside rather than deleted, so its videos survive. When there is
    // none, the first half is true and no rename is tried.
    ASSERT_TRUE(!QFileInfo::exists(videoFolder) || QDir().rename(videoFolder, kept));
    {
        // The inner scope closes the file at once. What remains is an empty file under the
        // folder's name, so no folder can be created there.
        QFile blocker(videoFolder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    camera->yesButton()->click();
    // The yes button is disabled during a conversion, so its return to enabled marks the end of
    // the failed attempt.
    ASSERT_TRUE(waitForCamera([this] { return camera->yesButton()->isEnabled(); }));
    EXPECT_TRUE(videos.isEmpty()) << "nothing handed on";
    EXPECT_FALSE(isClosed());
    EXPECT_TRUE(testing_support::shownMessages(camera->view()).contains(QStringLiteral("视频保存失败")));
    EXPECT_TRUE(QFile::exists(recording)) << "the recording stays to be kept again";
    // The blocking file has to go before the folder can take its name back.
    ASSERT_TRUE(QFile::remove(videoFolder));
    if (QFileInfo::exists(kept))
        ASSERT_TRUE(QDir().rename(kept, videoFolder));

    // The conversion fails again on this second yes, but now there is a place for the recording to
    // be moved to.
    camera->yesButton()->click();
    ASSERT_TRUE(waitForCamera([this] { return !videos.isEmpty(); }));
    ASSERT_EQ(videos.size(), 1);
    const QString handedOn = videos.first();
    EXPECT_NE(QFileInfo(handedOn).absoluteFilePath(), QFileInfo(recording).absoluteFilePath());
    EXPECT_EQ(QFileInfo(handedOn).absolutePath(), QFileInfo(videoFolder).absoluteFilePath()) << "a generated video file";
    QFile handed(handedOn);
    ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
    EXPECT_EQ(handed.readAll(), QByteArray("not a video")) << "the recording as it was";
    EXPECT_FALSE(QFile::exists(recording)) << "the next recording cannot take it";
    // Exactly one file more than before: the moved recording, with nothing left by the two failed
    // conversions.
    EXPECT_EQ(QDir(videoFolder).entryList(QDir::Files).size(), before.size() + 1) << "no half-written output beside it";
    EXPECT_TRUE(isClosed());
}

TEST_F(CameraScreenTest, AMicrophoneThatCannotOpenClosesTheScreenWithItsError)
{
    const QString error = QStringLiteral("麦克风被其他程序占用");
    // Replaces the fixture's factory and refers to variables of this test by reference. TearDown()
    // removes it again before another test can open a camera.
    platform::CameraCapture::setFactory([&](bool withAudio) {
        auto capture = std::make_unique<platform::SimulatedCameraCapture>(withAudio);
        capture->setMicrophoneError(error);
        lastWithAudio = withAudio;
        return capture;
    });
    struct Case { MediaRoutes::CameraRequest::Use use; bool closes; };
    for (const Case c : {Case{MediaRoutes::CameraRequest::Use::PhotoAndVideo, true},
                         Case{MediaRoutes::CameraRequest::Use::Video, true},
                         Case{MediaRoutes::CameraRequest::Use::Photo, false}}) {
        ASSERT_NE(open(c.use), nullptr);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(isClosed(), c.closes) << int(c.use);
        QStringList texts;
        // The whole window is searched instead of the camera's view, because the message has to be
        // readable after that screen has closed.
        for (const QLabel *label : window.findChildren<QLabel *>())
            if (label->isVisible())
                texts << label->text();
        EXPECT_EQ(texts.contains(error), c.closes) << texts.join('|').toStdString();
        if (!c.closes) {
            EXPECT_NE(camera->capture(), nullptr) << "photos need no microphone";
            // In the photo case the screen stays open, so it is closed here by the test.
            root->dismissViewController(false);
        }
        // Messages from one case are deleted before the next, because the photo case expects the
        // text to be absent and would otherwise find an old one.
        for (ProgressHUD *hud : window.findChildren<ProgressHUD *>())
            delete hud;
    }
}

TEST_F(CameraScreenTest, EachConversionWritesAFileOfItsOwn)
{
    QStringList paths;
    for (int i = 0; i < 20; ++i)
        paths << TREvideoRecorderVC::outPutFileURL();
    // The count stays at 20 only if no two paths were equal. The loop itself writes nothing to
    // them, so the paths must differ without files in the way.
    paths.removeDuplicates();
    EXPECT_EQ(paths.size(), 20);
    QFile taken(paths.first());
    // Now one of the paths is really taken, and a new call must not return it.
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    EXPECT_NE(TREvideoRecorderVC::outPutFileURL(), paths.first());
}

TEST_F(CameraScreenTest, TapsFocusWhereTheyLandAndADoubleTapTogglesTheZoom)
{
    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::PhotoAndVideo), nullptr);
    const QSize size = camera->videoView()->size();
    QWidget *screen = camera->videoView()->window();
    // The tap goes to the window, so the point is converted from the video view's coordinates to
    // the window's first.
    ui_testing::tap(screen, camera->videoView()->mapTo(screen, QPointF(size.width() / 2.0, size.height() / 4.0)));
    EXPECT_EQ(camera->focusCircle(), nullptr) << "it may still be the first of two";
    // A single tap acts only once no second one can follow. Moving the clock by a second lets that
    // wait run out.
    platform::Clock::advance(1);
    // Focus and exposure points are fractions of the picture: a quarter of the height gives 0.25
    // and half of the width gives 0.5.
    EXPECT_NEAR(device()->focusPointOfInterest().y(), 0.25, 0.01);
    EXPECT_NEAR(device()->exposurePointOfInterest().x(), 0.5, 0.01);
    ASSERT_NE(camera->focusCircle(), nullptr);
    EXPECT_LE((camera->focusCircle()->geometry().center() - QPoint(size.width() / 2, size.height() / 4)).manhattanLength(), 2)
        << "the cursor plays where the finger landed";
    EXPECT_FALSE(device()->isLocked()) << "unlocked after the change";

    // A double click zooms and does not focus where it landed.
    ui_testing::doubleTap(screen, camera->videoView()->mapTo(screen, QPointF(size.width() / 2.0, size.height() * 0.6)));
    platform::Clock::advance(1);
    EXPECT_DOUBLE_EQ(device()->videoZoomFactor(), 1.5);
    EXPECT_NEAR(device()->focusPointOfInterest().y(), 0.25, 0.01) << "a double click is no single tap";
    // The handler is called directly from here on. The zoom goes from 1.5 back to 1.0, and the
    // next call would raise it again.
    camera->doubleTap();
    EXPECT_DOUBLE_EQ(device()->videoZoomFactor(), 1.0);
    // The limit has to be above 1.5 for the zoom to change: with a limit of exactly 1.5 it stays
    // at 1.0.
    device()->setMaxVideoZoomFactor(1.5);
    camera->doubleTap();
    EXPECT_DOUBLE_EQ(device()->videoZoomFactor(), 1.0) << "a lens that cannot pass 1.5 stays";

    device()->setLockRefused(true);
    camera->doubleTap();
    EXPECT_TRUE(isClosed()) << "a camera that cannot be configured closes the screen";
}

TEST_F(CameraScreenTest, SwitchesCamerasAndFallsBackWhereOnlyOneExists)
{
    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::PhotoAndVideo), nullptr);
    camera->changeCamBtn()->click();
    EXPECT_EQ(device()->position(), CameraPosition::Front);
    camera->changeCamBtnDidClick();
    EXPECT_EQ(device()->position(), CameraPosition::Back);
    camera->backToHomeVC();

    // The factory reads this list when the next camera is made, so the first screen is closed and
    // a new one opened for it to take effect.
    positions = {CameraPosition::Front};
    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::PhotoAndVideo), nullptr);
    EXPECT_EQ(device()->position(), CameraPosition::Front) << "the first camera there is";
    // Starting from the front camera, the switch asks for the back one. Finding none must leave
    // the session on the camera it has.
    camera->changeCamBtnDidClick();
    EXPECT_EQ(device()->position(), CameraPosition::Front) << "no back camera: the old one stays";
    EXPECT_FALSE(isClosed());
}

TEST_F(CameraScreenTest, RecordsInTheOrientationTheAccelerometerMeasuresAtTheStart)
{
    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::PhotoAndVideo), nullptr);
    EXPECT_EQ(camera->currentVideoOrientation(), 1) << "no accelerometer: upright";
    QTemporaryFile replay;
    ASSERT_TRUE(replay.open());
    replay.write("0 0 -1 0\n");
    // Closing writes the line to disk for the reader. The temporary file itself remains until the
    // object goes out of scope.
    replay.close();
    ASSERT_TRUE(camera->motionManager()->loadReplayFile(replay.fileName()));

    // x and y are the second and third of the four values in a delivered sample. The last case has
    // x 0.3 and y 0.2, which by direction alone would not be upright, so small tilts must fall
    // back to 1.
    struct Case { double x, y; qint64 orientation; const char *why; };
    const Case cases[] = {
        {0.9, 0, 4, "leaning right: landscape left"},
        {-0.8, 0, 3, "leaning left: landscape right"},
        {0, -0.9, 1, "upright"},
        {0, 0.9, 2, "upside down"},
        {0.3, 0.2, 1, "flat on a table counts as upright"},
    };
    for (const Case &c : cases) {
        camera->currentVideoOrientation();
        camera->motionManager()->deliver({0, c.x, c.y, 0});
        EXPECT_EQ(camera->currentVideoOrientation(), c.orientation) << c.why;
    }

    // The sample is delivered before the press because the orientation is taken when recording
    // starts. An x of -0.9 means leaning left, which gives 3.
    camera->motionManager()->deliver({0, -0.9, 0, 0});
    hold(3.5);
    ASSERT_TRUE(waitForCamera([this] { return confirming(); }));
    EXPECT_EQ(camera->videoOrientation(), 3);
    EXPECT_EQ(device()->recordingOrientation(), platform::CaptureOrientation::LandscapeRight);
    // An upright recording fills the screen, but a sideways one is fitted whole, which leaves bars
    // that need the black background checked below.
    EXPECT_EQ(camera->imageShowView()->playerGravity(), RecordingPlaybackView::Gravity::ResizeAspect) << "letter-boxed";
    ASSERT_TRUE(camera->imageShowView()->backgroundColor().has_value());
    EXPECT_EQ(*camera->imageShowView()->backgroundColor(), QColor(0, 0, 0));
}

TEST_F(CameraScreenTest, ADeniedCameraClosesTheScreen)
{
    // Only the camera is refused; every other kind of permission is still granted.
    platform::Permissions::setProbe([](platform::PermissionKind kind) { return kind != platform::PermissionKind::Camera; });
    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::PhotoAndVideo), nullptr);
    EXPECT_EQ(camera->capture(), nullptr);
    // The screen is presented first and closes from the event loop, which is why open() still
    // returns it and the events have to run before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(isClosed());
}

TEST_F(CameraScreenTest, APointsVideoComesFromTheCameraAsAGeneratedVideoFile)
{
    DevicePoiMediaSource source;
    KorvaFileInfoPtr recorded;
    // Kept apart from recorded, so that a callback with a null file can be told from no callback
    // at all.
    bool called = false;
    source.recordVideo(root, [&](const KorvaFileInfoPtr &video) {
        called = true;
        recorded = video;
    });
    auto *stack = qobject_cast<platform::NavigationController *>(root->presentedViewController());
    ASSERT_NE(stack, nullptr);
    // The screen was not opened through open(), so the member is set by hand. The lambdas below
    // and confirming() read it.
    camera = qobject_cast<TREvideoRecorderVC *>(stack->topViewController());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->cameraRecodeType(), TREvideoRecorderVC::VideoOnly);
    EXPECT_EQ(camera->minVideoTime(), 3u);
    EXPECT_EQ(camera->maxVideoTime(), 60u);
    camera->startButton()->tapView();
    platform::Clock::advance(4);
    camera->startButton()->tapView();
    ASSERT_TRUE(waitForCamera([this] { return confirming(); }));
    camera->yesButton()->click();
    ASSERT_TRUE(waitForCamera([&] { return called; }));
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->fileType(), 2);
    EXPECT_TRUE(QFile::exists(recorded->filePath()));
    EXPECT_NEAR(platform::VideoAsset::duration(recorded->filePath()).value_or(0), 4.0, 0.15);
}

TEST_F(CameraScreenTest, AMachineWithoutACameraClosesTheScreenWithoutAMessage)
{
    // Without a factory the machine's own hardware is asked, so the test makes sense only where no
    // camera is attached and is skipped elsewhere.
    platform::CameraCapture::setFactory({});
    if (platform::CameraCapture::hasCameraDevice())
        GTEST_SKIP() << "this machine has a camera";
    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::Photo), nullptr);
    EXPECT_EQ(camera->capture(), nullptr) << "no drawn camera in its place";
    QCoreApplication::processEvents();
    EXPECT_TRUE(isClosed());
    EXPECT_TRUE(window.findChildren<ProgressHUD *>().isEmpty()) << "no message";
    EXPECT_TRUE(photos.isEmpty());
}

TEST_F(CameraScreenTest, TheConversionOverlayShowsItsProgressWithOneDecimalEachHeartbeat)
{
    // The fraction becomes a percentage with one decimal: 0.42 gives 42.0% and 0 still shows its
    // decimal.
    EXPECT_EQ(TREvideoRecorderVC::progressText(0.42), QStringLiteral("视频生成中42.0%"));
    EXPECT_EQ(TREvideoRecorderVC::progressText(0), QStringLiteral("视频生成中0.0%"));
    ASSERT_NE(open(MediaRoutes::CameraRequest::Use::PhotoAndVideo), nullptr);
    hold(3.5);
    ASSERT_TRUE(waitForCamera([this] { return confirming(); }));
    camera->yesButton()->click();
    // The conversion must already be running when the click returns. The overlay is looked up
    // right after, before any events are processed.
    ASSERT_TRUE(camera->isConverting());
    TaskProgressView *overlay = TaskProgressView::viewInView(camera->view());
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->textLabel()->text(), QStringLiteral("视频生成中"));
    // The conversion's end waits for the event loop, so the heartbeat finds it running.
    platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
    const TaskState told = camera->conversionTask()->currentState();
    // How far the conversion has come is not known here, so the form is checked and not the value:
    // one to three digits, a dot and one decimal, which also admits 100.0%.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^视频生成中\\d{1,3}\\.\\d%$")).match(told.label).hasMatch())
        << told.label.toStdString();
    EXPECT_TRUE(told.fraction.has_value());
    ASSERT_TRUE(waitForCamera([this] { return !videos.isEmpty(); }));
    platform::NotificationCenter::defaultCenter().post(kHeartBeatNote);
    EXPECT_TRUE(isClosed()) << "a heartbeat after the end changes nothing";
}
