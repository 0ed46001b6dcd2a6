/*
 * Follows the making of marks during a track recording, from the menu, the panel or direct calls
 * on the map screen to the stored marks and the files left on disk. The fixture swaps in a
 * scripted media source, an immediate camera and a permission probe, so that photos, notes and
 * videos arrive without devices; one test goes back to the real camera screen over a simulated
 * capture. Its tests start a recording, act, and let pending work run with drain(). Where a mark
 * is made or dropped they compare recordedMarks() with filesOfType(), since an abandoned mark must
 * leave no file behind. Two tests make storing fail and then try again.
 */
#include "Map/Kit/MainMap/MainMapTestSupport.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Buttons/KRButton.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Screens/MainMap/TrackAndSportChoiceView.h"
#include "Map/Screens/MainMap/TrackRecordPannelViewController.h"
#include "Map/Screens/MainMap/TrackRecordingControlView.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Media/Screens/Editor/QXImageEditMaskViewController.h"
#include "Media/Screens/Overlays/QXCanvasMenuView.h"
#include "Media/Screens/Overlays/QXCanvasOverlayView.h"
#include "Media/Screens/Camera/QXCircleProgressButton.h"
#include "Media/Screens/Camera/TREvideoRecorderVC.h"
#include "Platform/Device/CameraCapture.h"
#include "Platform/Device/Permissions.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Points/Kit/Editor/PoiMediaSource.h"
#include "Points/Services/Marks/MarkPointMedia.h"
#include "Points/Screens/Marks/NewMarkPointAlert.h"
#include "Points/Screens/Marks/QXAddImageMarkViewController.h"
#include "Points/Kit/Marks/QXAddMarkPointMenuView.h"
#include "Media/MediaRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "support/TestUtilities.h"
#include "Controls/Overlays/ShownMessages.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace main_map_testing;

namespace {

// Hands out a blue photo, a short AMR note and a video file as the device would.
class ScriptedMarkMedia : public PoiMediaSource
{
public:
    explicit ScriptedMarkMedia(QString folder) : m_folder(std::move(folder)) {}

    // Writes a new JPG and reports its path before returning, so the caller goes on without
    // waiting. The requested number and the presenting screen are ignored.
    void pickPhotos(int, platform::ViewController *, PhotosPicked picked) override
    {
        QImage image(200, 150, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        lastPhoto = m_folder + QStringLiteral("/taken-%1.jpg").arg(++m_count);
        image.save(lastPhoto, "JPG");
        picked({lastPhoto});
    }
    void recordVoice(platform::ViewController *, VoiceRecorded recorded, VoiceFailed) override
    {
        lastRecorderFile = m_folder + QStringLiteral("/recorder-%1.amr").arg(++m_count);
        // The 6-byte AMR header is followed by voiceBytes filler bytes, 70 bytes in total with the
        // default of 64.
        const QByteArray amr = QByteArray("#!AMR\n") + QByteArray(voiceBytes, '\x3c');
        QFile file(lastRecorderFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(amr);
        // Closed before the callback so that the bytes are on disk when the receiver opens the
        // path.
        file.close();
        recorded(amr, lastRecorderFile);
    }
    void recordVideo(platform::ViewController *, VideoRecorded recorded) override
    {
        const QString path = LocalFileManager::saveLocalGeneratedData("mp4-bytes", 2);
        recorded(KorvaFileInfo::initWithFileAtPath(path, 2));
    }

    QString lastPhoto;
    QString lastRecorderFile;
    // A test raises this to get a note that is too large to be kept.
    int voiceBytes = 64;

private:
    QString m_folder;
    // Shared by photos and voice notes, so each file gets a name of its own within one test.
    int m_count = 0;
};

// Lists the names of the files kept for one attachment type. The tests ask for 0, the photos, and
// 1, the voice notes; the order of the names is left to QDir.
QStringList filesOfType(qint32 type)
{
    return QDir(LocalFileManager::folderUrlForFileType(type)).entryList(QDir::Files);
}

// The loose limits leave room for colours shifting when a picture is scaled and compressed. The
// scripted photo's blue (30, 120, 200) fails all three of them, while a pure red (255, 0, 0)
// passes.
bool isRedAt(const QImage &image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() > 150 && c.green() < 110 && c.blue() < 110;
}

} // namespace

class MarkPointAddingTest : public MainMapTest
{
protected:
    void SetUp() override
    {
        MainMapTest::SetUp();
        // Grants every kind of access, so no access question comes between a test and its mark. A
        // test that needs a refusal sets its own probe later.
        platform::Permissions::setProbe([](platform::PermissionKind) { return true; });
        auto media = std::make_unique<ScriptedMarkMedia>(m_media.path());
        // Taken before the move below, after which the local unique_ptr is empty.
        m_source = media.get();
        PoiMediaSource::setCurrent(std::move(media));
        // The camera takes the same blue photo and is gone at once (no stack to push onto); the
        // real camera keeps the album copy itself.
        MediaRoutes::shared().openCamera.install([this](platform::ViewController *, const MediaRoutes::CameraRequest &request) {
            cameraUses.append(request.use);
            QImage image(200, 150, QImage::Format_RGB32);
            image.fill(QColor(30, 120, 200));
            // photoKept goes first when a request carries both callbacks, so one photo is never
            // reported twice. The use was logged above, even for a request that carries neither.
            if (request.photoKept)
                request.photoKept(image, nullptr);
            else if (request.photoTaken)
                request.photoTaken(image);
        });
    }
    void TearDown() override
    {
        // The factory, the source and the probe are process-wide. They are cleared for every test,
        // whether or not it set a factory, or the next test would inherit them.
        platform::CameraCapture::setFactory({});
        PoiMediaSource::setCurrent(nullptr);
        platform::Permissions::setProbe({});
        MainMapTest::TearDown();
    }

    // Leaves the map screen with a running recording, which the mark calls in the tests build on.
    // A position is fed before the start button is clicked, and drain() lets the menu open before
    // its entry is tapped.
    void startRecording()
    {
        openMainMap();
        feed(seconds++, northMetres);
        screen->trackRecordingControlView()->startButton()->click();
        drain();
        ASSERT_TRUE(tapMenuEntry(0, 8));
        walk(3);
    }

    // A recorder without a list of marks counts as having none, so the tests can compare sizes
    // without unpacking an optional.
    TrackPointDataList recordedMarks() { return recorder().allPlaceMarks().value_or(TrackPointDataList()); }

    // Follows the chain of presented screens from the tabs to its end and gives the tabs
    // themselves when nothing is presented. Tests compare the result with an earlier one to see
    // whether the photo screens have closed.
    platform::ViewController *topPresented() const
    {
        platform::ViewController *top = tabs;
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return top;
    }

    QTemporaryDir m_media;
    // Ownership passed to PoiMediaSource in SetUp(); usable until TearDown() replaces the source.
    ScriptedMarkMedia *m_source = nullptr;
    QList<MediaRoutes::CameraRequest::Use> cameraUses;
};

TEST(MarkPointMediaTest, PhotoQualityIsLowerOnTheSmallOlderModels)
{
    // The iPhone5S case shows that the model is not matched by its beginning: it starts with
    // iPhone5 and still gets 67. Names outside the two small models, such as x86_64, get 67 as
    // well.
    const struct { const char *model; int quality; } cases[] = {
        {"iPhone4S", 40}, {"iPhone5", 40}, {"iPhone5S", 67}, {"iPhone 6", 67}, {"x86_64", 67}};
    for (const auto &c : cases)
        EXPECT_EQ(MarkPointMedia::photoQualityForModel(QString::fromLatin1(c.model)), c.quality) << c.model;
}

TEST_F(MarkPointAddingTest, MenuRestsItsEntriesAboveTheBottomAndReportsAChoiceOnlyAfterClosing)
{
    startRecording();
    screen->addPhotosToTheTrack();
    auto *menu = qobject_cast<QXAddMarkPointMenuView *>(screen->markMenu());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->parentWidget(), platform::Window::keyWindow()) << "over the bars too";
    EXPECT_EQ(QXAddMarkPointMenuView::menuViewInView(platform::Window::keyWindow()), menu);
    // The entries are measured after the frozen clock has moved on and pending work has run, so
    // that they are at rest.
    platform::Clock::advance(0.2);
    drain();
    const int W = menu->width();
    const int H = menu->height();
    // Four entries of 60 take 240, and the remaining width is split into five equal gaps. A width
    // of 375 gives a gap of 27 and left edges at 27, 114, 201 and 288, with 27 left over on the
    // right.
    const double gap = (W - 240) / 5.0;
    ASSERT_EQ(menu->buttons().size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QRect frame = menu->buttons().at(i)->geometry();
        // The fraction is cut off from the finished position, not from the gap: at a width of 414
        // the gap is 34.8 and the second entry starts at 129.6, so at 129.
        EXPECT_EQ(frame, QRect(int(gap + (gap + 60) * i), H - 240, 60, 80));
    }
    // The title ends at H - 280, which is 40 above the tops of the entries.
    EXPECT_EQ(menu->titleLabel()->geometry(), QRect(0, H - 300, W, 20));
    EXPECT_EQ(menu->buttons().at(1)->text(), QStringLiteral("文字"));
    testing_support::renderToPng(*windows.last(), QStringLiteral("Points/QXAddMarkPointMenuView"));

    // A whole click at 40 below the top edge, well above the title and the entries. As in real
    // events, the left button counts as held during the press and no longer during the release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent tap(type, QPointF(W / 2, 40), menu->mapToGlobal(QPointF(W / 2, 40)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &tap);
    }
    drain();
    EXPECT_FALSE(QXAddMarkPointMenuView::menuViewInView(platform::Window::keyWindow())) << "a tap outside the entries closes it";
    EXPECT_FALSE(screen->markNameAlert()) << "and chooses nothing";

    screen->addPhotosToTheTrack();
    menu = qobject_cast<QXAddMarkPointMenuView *>(screen->markMenu());
    ASSERT_TRUE(menu);
    // The text entry. Its name alert must be up only once the menu has gone, so both are checked
    // after the same drain().
    menu->buttons().at(1)->click();
    drain();
    EXPECT_FALSE(QXAddMarkPointMenuView::menuViewInView(platform::Window::keyWindow()));
    ASSERT_TRUE(screen->markNameAlert());
    EXPECT_EQ(screen->markNameAlert()->titleLabel()->text(), QStringLiteral("添加文字标注点"));
}

TEST_F(MarkPointAddingTest, APhotoMarkIsNamedDrawnOnAndKeepsOnlyTheDrawnPicture)
{
    // The setting belongs to a shared manager, so it is switched off again at the end of the test.
    SettingManager::defaultManager().setEnableAutoSaveImage(true);
    startRecording();
    screen->addPhotosToTheTrack();
    auto *menu = qobject_cast<QXAddMarkPointMenuView *>(screen->markMenu());
    ASSERT_TRUE(menu);
    // The photo entry. The fixture's camera answers within the call, so after drain() the naming
    // screen is already on top.
    menu->buttons().at(0)->click();
    drain();
    auto *navigation = qobject_cast<platform::NavigationController *>(topPresented());
    ASSERT_TRUE(navigation);
    auto *picture = qobject_cast<QXAddImageMarkViewController *>(navigation->topViewController());
    ASSERT_TRUE(picture);
    EXPECT_FALSE(QFile::exists(m_source->lastPhoto)) << "the camera's own file is not kept";
    EXPECT_EQ(filesOfType(0).size(), 1);

    // The spaces around the name are there to be trimmed: the stored mark is expected without
    // them.
    picture->textInputView()->setPlainText(QStringLiteral(" 观景台 "));
    picture->doodle();
    drain();
    auto *editor = qobject_cast<QXImageEditMaskViewController *>(navigation->topViewController());
    ASSERT_TRUE(editor);
    auto *doodle = qobject_cast<QXCanvasOverlayView *>(editor->overlayView());
    ASSERT_TRUE(doodle);
    // A wide stroke across the photo's row 75, as a finger draws it, then "完成".
    doodle->canvasView()->setLineWidth(12);
    // Relates photo pixels to the size at which the editor shows the photo. If the 200-pixel-wide
    // photo were shown 300 wide, the scale would be 1.5 and photo point (10, 75) would lie 15
    // right of and 112.5 below the corner of the shown rectangle.
    const QRectF shown = editor->caculateEditRect();
    const double scale = shown.width() / editor->originImage().width();
    // Turns a photo column on row 75 into canvas coordinates, going through the editor's content
    // view because the edit rectangle is measured there.
    auto onCanvas = [&](double x) {
        return QPointF(doodle->canvasView()->mapFrom(editor->contentView(), (shown.topLeft() + QPointF(x, 75) * scale).toPoint()));
    };
    // The stroke runs from column 10 to column 190, so photo point (100, 75) lies in its middle.
    // The colour checks on the saved files look at that very point.
    doodle->canvasView()->handleTouch(QXCanvasView::TouchPhase::Began, onCanvas(10));
    doodle->canvasView()->handleTouch(QXCanvasView::TouchPhase::Moved, onCanvas(190));
    doodle->canvasView()->handleTouch(QXCanvasView::TouchPhase::Ended, onCanvas(190));
    doodle->doneButton()->click();
    drain();
    // Set before saving, because the temporary mark checked below is what makes a new mark visible
    // while marks are hidden.
    screen->mapView()->setMarkPointDisplayStyle(QXMapView::MarkPointHidden);
    picture->save();
    drain();

    EXPECT_NE(topPresented(), navigation) << "the photo screens close";
    ASSERT_TRUE(screen->temporaryMarkPoint()) << "with marks hidden the new mark shows for a while";
    EXPECT_EQ(screen->temporaryMarkPoint()->name(), QStringLiteral("观景台"));
    // The temporary mark's time runs on the frozen clock, so moving that by 3.1 seconds is enough
    // to end it without a real wait.
    platform::Clock::advance(3.1);
    drain();
    EXPECT_FALSE(screen->temporaryMarkPoint());
    const TrackPointDataList marks = recordedMarks();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first()->name(), QStringLiteral("观景台"));
    EXPECT_EQ(marks.first()->pointNum(), 1);
    const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(marks.first()->fileInfo());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fileType, 0);
    EXPECT_TRUE(isRedAt(QImage(file->storedPath), 100, 75)) << "the drawn picture is the mark's";
    EXPECT_EQ(filesOfType(0), QStringList{QFileInfo(file->storedPath).fileName()}) << "the undrawn photo is removed";
    EXPECT_EQ(screen->recordingTrackMarkPoints().size(), 1);

    // The camera was asked for a photo only; the album copy of the photo is the camera's, not a
    // second one here. The photo editor keeps its drawn picture there, as the setting asks.
    EXPECT_EQ(cameraUses, QList<MediaRoutes::CameraRequest::Use>{MediaRoutes::CameraRequest::Use::Photo});
    // The album copy may still be on its way in a background queue, so the queues are given up to
    // 5 seconds and their results are processed before the folder is read.
    platform::Dispatch::waitForGlobalQueues(5000);
    QApplication::processEvents();
    const QStringList album = QDir(PhotoAlbum::albumFolder()).entryList(QDir::Files);
    ASSERT_EQ(album.size(), 1);
    EXPECT_TRUE(isRedAt(QImage(QDir(PhotoAlbum::albumFolder()).filePath(album.first())), 100, 75)) << "the drawn picture";
    SettingManager::defaultManager().setEnableAutoSaveImage(false);
}

// With the real camera: the naming screen goes onto the camera's stack; back there the camera is
// live again for another photo, and the mark made from it closes the camera with the screen.
TEST_F(MarkPointAddingTest, BackFromNamingAPhotoMarkIsTheLiveCamera)
{
    startRecording();
    // Puts the application's own routes back in place of the fixture's immediate camera, so that
    // the real camera screen opens.
    MediaRoutes::install();
    platform::CameraCapture::setFactory([](bool withAudio) {
        auto camera = std::make_unique<platform::SimulatedCameraCapture>(withAudio);
        // Ties the simulated camera to the test's clock, so that its time stands still or moves
        // together with the rest of the test.
        camera->setClock([] { return platform::Clock::currentTime(); });
        return camera;
    });
    screen->addPhotosToTheTrackFromPanel();
    drain();
    auto *stack = qobject_cast<platform::NavigationController *>(topPresented());
    ASSERT_TRUE(stack);
    auto *camera = qobject_cast<TREvideoRecorderVC *>(stack->topViewController());
    ASSERT_TRUE(camera);
    // Waits for the naming screen to come on top, running pending work on each round because the
    // photo does not arrive within the tap itself. On a timeout it returns null, which the
    // caller's ASSERT_TRUE reports.
    auto naming = [&]() -> QXAddImageMarkViewController * {
        const bool shown = testing_support::waitUntil([&] {
            drain();
            return qobject_cast<QXAddImageMarkViewController *>(stack->topViewController()) != nullptr;
        });
        return shown ? qobject_cast<QXAddImageMarkViewController *>(stack->topViewController()) : nullptr;
    };

    camera->startButton()->tapView();
    QXAddImageMarkViewController *picture = naming();
    ASSERT_TRUE(picture) << "the photo goes on at once, without yes and no";
    // The camera stays beneath the naming screen in the same stack; that is what going back
    // returns to.
    EXPECT_EQ(stack->viewControllers(), (QList<platform::ViewController *>{camera, picture}));
    picture->goBack();
    drain();
    EXPECT_EQ(topPresented(), stack);
    EXPECT_EQ(stack->topViewController(), camera) << "back to the camera";
    EXPECT_TRUE(camera->selectedImage().isNull()) << "ready for the next shot";
    EXPECT_TRUE(camera->startButton()->isVisible());
    EXPECT_TRUE(filesOfType(0).isEmpty()) << "the photo left behind is dropped";
    EXPECT_TRUE(recordedMarks().isEmpty());

    // The stack popping it itself (a swipe back) is the same back.
    camera->startButton()->tapView();
    picture = naming();
    ASSERT_TRUE(picture);
    // goBack() is not called this time, so dropping the photo must not depend on it. The screen's
    // delayed deletion is carried out below before the folder is checked.
    stack->popViewController(false);
    drain();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // as the event loop would
    EXPECT_EQ(topPresented(), stack);
    EXPECT_EQ(stack->topViewController(), camera);
    EXPECT_TRUE(filesOfType(0).isEmpty());

    camera->startButton()->tapView();
    picture = naming();
    ASSERT_TRUE(picture);
    picture->textInputView()->setPlainText(QStringLiteral("山门"));
    picture->save();
    drain();
    EXPECT_NE(topPresented(), stack) << "the camera closes with the naming screen";
    const TrackPointDataList marks = recordedMarks();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first()->name(), QStringLiteral("山门"));
    EXPECT_EQ(MarkAttachment::fromFileInfo(marks.first()->fileInfo())->fileType, 0);
    EXPECT_EQ(screen->recordingTrackMarkPoints().size(), 1);
}

TEST_F(MarkPointAddingTest, AbandonedPhotoLeavesNoFile)
{
    startRecording();
    screen->addPhotosToTheTrackFromPanel();
    drain();
    auto *navigation = qobject_cast<platform::NavigationController *>(topPresented());
    ASSERT_TRUE(navigation);
    auto *picture = qobject_cast<QXAddImageMarkViewController *>(navigation->topViewController());
    ASSERT_TRUE(picture);
    // The fixture's camera leaves no screen of its own beneath, so going back here gives up the
    // mark altogether. The photo already copied into the folder has to go with it.
    picture->goBack();
    drain();
    EXPECT_TRUE(filesOfType(0).isEmpty());
    EXPECT_TRUE(recordedMarks().isEmpty());
}

TEST_F(MarkPointAddingTest, VoiceAndVideoMarksTakeAnyNameAndARefusedNameDropsItsFile)
{
    startRecording();
    // The scripted recorder reports its note within this call, so the name alert is already there
    // without a drain().
    screen->addAuidoAnnotationButtonTapped();
    QXMultilineAlertView *alert = screen->markNameAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleLabel()->text(), QStringLiteral("添加语音标注点"));
    EXPECT_FALSE(QFile::exists(m_source->lastRecorderFile)) << "the mark keeps its own copy";
    // Confirmed with the text left empty, which a voice mark accepts.
    alert->tapOtherButton();
    drain();
    TrackPointDataList marks = recordedMarks();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first()->name(), QString()) << "a voice mark may have no name";
    const std::optional<MarkAttachment> voice = MarkAttachment::fromFileInfo(marks.first()->fileInfo());
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->fileType, 1);
    EXPECT_TRUE(QFile::exists(voice->storedPath));

    screen->addAuidoAnnotationButtonTapped();
    ASSERT_TRUE(screen->markNameAlert());
    // Refusing the name removes the second note's file; the one file still counted belongs to the
    // first mark.
    screen->markNameAlert()->tapCancelButton();
    drain();
    EXPECT_EQ(filesOfType(1).size(), 1) << "the refused note's file is removed";

    // With its header this note comes to 10,000,007 bytes. Neither copy may stay: the folder still
    // holds just the first note, and the recorder's own file is gone.
    m_source->voiceBytes = 10'000'001;
    screen->addAuidoAnnotationButtonTapped();
    drain();
    EXPECT_EQ(filesOfType(1).size(), 1) << "an oversized note is not kept";
    EXPECT_FALSE(QFile::exists(m_source->lastRecorderFile));

    screen->addVedioAnnotationButtonTapped();
    alert = screen->markNameAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleLabel()->text(), QStringLiteral("添加视频标注点"));
    alert->textView()->setPlainText(QStringLiteral(" 河 "));
    alert->tapOtherButton();
    drain();
    marks = recordedMarks();
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks.last()->name(), QStringLiteral(" 河 ")) << "voice and video names are kept as typed";
    // Numbers follow the stored marks, not the attempts: the cancelled and the oversized note came
    // in between, and the video is still number 2.
    EXPECT_EQ(marks.last()->pointNum(), 2);
    EXPECT_EQ(MarkAttachment::fromFileInfo(marks.last()->fileInfo())->fileType, 2);
}

// A voice note the recording refuses to store stays with its name alert for the next "确定".
TEST_F(MarkPointAddingTest, AVoiceNoteTheRecordingRefusesStaysForTheNextTry)
{
    startRecording();
    ASSERT_TRUE(recordedMarks().isEmpty());
    const QString marksFile = TrackRecordingManager::placeMarkFilePath();
    // The file has to go first, because a folder cannot be made where a file of that name exists.
    QFile::remove(marksFile);
    ASSERT_TRUE(QDir().mkpath(marksFile)) << "a folder where the marks go refuses every write";
    screen->addAuidoAnnotationButtonTapped();
    QXMultilineAlertView *alert = screen->markNameAlert();
    ASSERT_TRUE(alert);
    alert->textView()->setPlainText(QStringLiteral("溪流"));
    alert->tapOtherButton();
    drain();
    // It must be the same alert, not a new one, so that the typed name and the note behind it
    // survive the refusal.
    ASSERT_EQ(screen->markNameAlert(), alert);
    EXPECT_TRUE(alert->isVisible()) << "the alert stays with the note";
    ASSERT_EQ(filesOfType(1).size(), 1) << "the note is kept on disk";
    const QString note = filesOfType(1).first();

    // Frees the path for a real file again; the recording is then continued before the second try.
    ASSERT_TRUE(QDir(marksFile).removeRecursively());
    recorder().continueRecording();
    alert->tapOtherButton();
    drain();
    const TrackPointDataList marks = recordedMarks();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first()->name(), QStringLiteral("溪流"));
    const std::optional<MarkAttachment> voice = MarkAttachment::fromFileInfo(marks.first()->fileInfo());
    ASSERT_TRUE(voice);
    // The same file name shows that the retry used the note already on disk instead of writing
    // another copy.
    EXPECT_EQ(QFileInfo(voice->storedPath).fileName(), QFileInfo(note).fileName());
    EXPECT_TRUE(QFile::exists(voice->storedPath));
}

// A photo mark the recording refuses to store keeps its naming screen, with its name and its
// photo on screen and on disk, for the next "使用"; that one saves the drawing again, and only
// the stored mark's picture stays.
TEST_F(MarkPointAddingTest, APhotoMarkTheRecordingRefusesStaysOnItsNamingScreen)
{
    startRecording();
    const QString marksFile = TrackRecordingManager::placeMarkFilePath();
    QFile::remove(marksFile);
    ASSERT_TRUE(QDir().mkpath(marksFile)) << "a folder where the marks go refuses every write";
    screen->addPhotosToTheTrack();
    auto *menu = qobject_cast<QXAddMarkPointMenuView *>(screen->markMenu());
    ASSERT_TRUE(menu);
    menu->buttons().at(0)->click();
    drain();
    auto *navigation = qobject_cast<platform::NavigationController *>(topPresented());
    ASSERT_TRUE(navigation);
    // Held in a QPointer so that a screen wrongly closed by the refused save shows up as null in
    // the check below instead of leaving a dangling pointer.
    QPointer<QXAddImageMarkViewController> picture = qobject_cast<QXAddImageMarkViewController *>(navigation->topViewController());
    ASSERT_TRUE(picture);
    ASSERT_EQ(filesOfType(0).size(), 1);
    const QString photo = filesOfType(0).first();
    picture->textInputView()->setPlainText(QStringLiteral("观景台"));
    // Stands in for the editor: a copy of the photo filled with red is set directly as the
    // drawing, so the stored picture can be told from the blue original.
    QImage drawn = picture->pointImage();
    drawn.fill(Qt::red);
    picture->setEditedImage(drawn);

    picture->save();
    drain();
    ASSERT_TRUE(picture) << "the screen stays";
    EXPECT_EQ(topPresented(), navigation);
    EXPECT_EQ(navigation->topViewController(), picture.data());
    EXPECT_EQ(testing_support::lastShownMessage(navigation->view()), QStringLiteral("保存失败"));
    EXPECT_EQ(picture->textInputView()->toPlainText(), QStringLiteral("观景台"));
    EXPECT_TRUE(picture->editedImage()) << "with its drawing";
    // Comparing the whole list proves two things at once: the original photo is still there, and
    // the file written for the refused drawing is not.
    EXPECT_EQ(filesOfType(0), QStringList{photo}) << "the photo stays on disk; the refused drawing's file goes";
    EXPECT_TRUE(recordedMarks().isEmpty());

    ASSERT_TRUE(QDir(marksFile).removeRecursively());
    recorder().continueRecording();
    picture->save();
    drain();
    EXPECT_NE(topPresented(), navigation) << "stored, the photo screens close";
    const TrackPointDataList marks = recordedMarks();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks.first()->name(), QStringLiteral("观景台"));
    const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(marks.first()->fileInfo());
    ASSERT_TRUE(file);
    EXPECT_TRUE(isRedAt(QImage(file->storedPath), 100, 75)) << "the drawn picture is the mark's";
    // After the successful save the folder has changed over from the plain photo to the drawn
    // picture, again with a single file.
    EXPECT_EQ(filesOfType(0), QStringList{QFileInfo(file->storedPath).fileName()}) << "the undrawn photo goes now";
}

TEST_F(MarkPointAddingTest, ThePanelsPhotoButtonOpensTheMenuAndItsLongPressTheAlert)
{
    startRecording();
    screen->trackRecordDetailOpen();
    drain();
    TrackRecordPannelViewController *panel = screen->dataRecordPannelVc();
    ASSERT_TRUE(panel && panel->isViewLoaded());
    panel->photoBtn()->click();
    drain();
    EXPECT_TRUE(cameraUses.isEmpty()) << "a tap offers the four kinds; it does not go straight to the camera";
    auto *menu = qobject_cast<QXAddMarkPointMenuView *>(screen->markMenu());
    ASSERT_TRUE(menu);
    EXPECT_EQ(QXAddMarkPointMenuView::menuViewInView(platform::Window::keyWindow()), menu);
    // Closed before the long press, since markMenu() gives either this menu or the alert, and the
    // next lines expect the alert.
    QXAddMarkPointMenuView::hideMenuInView(platform::Window::keyWindow());
    drain();

    panel->PhotoButtonLongPressHandler();
    auto *alert = qobject_cast<NewMarkPointAlert *>(screen->markMenu());
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->dismissWhenTouchedBackground());
    // The three buttons form rows 200 wide and 40 high with no space between them, which puts
    // their tops at 0, 40 and 80.
    const struct { QPushButton *button; const char *title; int y; } rows[] = {
        {alert->addTextAnnotationButton(), "添加文字", 0},
        {alert->addAuidoAnnotationButton(), "添加语音", 40},
        {alert->addVedioAnnotationButton(), "添加视频", 80}};
    for (const auto &row : rows) {
        EXPECT_EQ(row.button->text(), QString::fromUtf8(row.title));
        EXPECT_EQ(row.button->geometry(), QRect(0, row.y, 200, 40));
    }
    testing_support::renderToPng(*windows.last(), QStringLiteral("Points/NewMarkPointAlert"));
    alert->addTextAnnotationButton()->click();
    drain();
    ASSERT_TRUE(screen->markNameAlert());
    EXPECT_EQ(screen->markNameAlert()->titleLabel()->text(), QStringLiteral("添加文字标注点"));
}

// Without a camera there is no access to refuse: the camera opens and closes itself, as it
// cannot make its input; one whose access is refused is not opened.
TEST_F(MarkPointAddingTest, APhotoMarkWithoutACameraOpensTheCameraRatherThanTheAccessAlert)
{
    // The first half relies on there being no camera device; with one present, the refusal set
    // below would apply at once.
    if (platform::CameraCapture::hasCameraDevice())
        GTEST_SKIP() << "this machine has a camera";
    startRecording();
    // Only notes the request and delivers no photo, so no naming screen opens and the log alone
    // tells whether the camera was asked for.
    MediaRoutes::shared().openCamera.install([this](platform::ViewController *, const MediaRoutes::CameraRequest &request) {
        cameraUses.append(request.use);
    });
    // Refuses the camera and nothing else. With no camera device this must lead neither to an
    // alert nor to a closed door: the request is still logged.
    platform::Permissions::setProbe([](platform::PermissionKind kind) { return kind != platform::PermissionKind::Camera; });
    screen->addPhotosToTheTrackFromPanel();
    QApplication::processEvents();
    EXPECT_EQ(cameraUses, QList<MediaRoutes::CameraRequest::Use>{MediaRoutes::CameraRequest::Use::Photo});
    EXPECT_EQ(qobject_cast<platform::AlertController *>(topPresented()), nullptr);

    // From here on a camera exists, so the same refusal now counts and the log must stay at one
    // entry.
    platform::CameraCapture::setFactory([](bool withAudio) { return std::make_unique<platform::SimulatedCameraCapture>(withAudio); });
    screen->addPhotosToTheTrackFromPanel();
    QApplication::processEvents();
    EXPECT_EQ(cameraUses.size(), 1) << "a camera whose access is refused stays shut";
    platform::CameraCapture::setFactory({});
}
