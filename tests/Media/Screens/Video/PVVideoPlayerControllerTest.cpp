// The picker's video preview: the length limits after the export, trimming a long video, a
// failed export, two Done taps, and playback.

#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Media/Screens/Picker/PVImagePickerController.h"
#include "Media/Screens/Video/PVVideoPlayerController.h"
#include "Platform/Device/Permissions.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Device/VideoExport.h"
#include "Platform/Device/VideoPlayback.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/VideoEditorController.h"
#include "Platform/UI/Window.h"
#include "Platform/Device/TestVideo.h"
#include "Platform/UI/UiTestSupport.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

// Runs the event loop and the global queues (where the exports run) until `done` holds.
bool waitFor(const std::function<bool()> &done)
{
    // Each round first lets the queues work for a moment and then handles events on this thread,
    // because an export's outcome needs both to reach the screen. The condition is tested before
    // the first round, so one that already holds costs no wait.
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        // The limit is one minute, checked between rounds. Running out returns false and fails
        // nothing by itself, so callers that depend on the condition assert the result.
        if (limit.elapsed() > 60000)
            return false;
        platform::Dispatch::waitForGlobalQueues(20);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Collects what the picker's two callbacks hand over. The paths are a list and the second callback
// is counted, so a repeated delivery shows up instead of overwriting the first. An invalid edited
// address means that the video was not trimmed.
struct Delivered
{
    QList<QUrl> paths;
    QImage cover;
    QUrl edited;
    int videoBlocks = 0;
};

} // namespace

// Fixture for the preview inside a presented picker. A case makes a clip, describes it as a
// library asset, opens the preview and taps Done; the export then runs in the background, and the
// case waits for a sign of its end, such as a message, an alert or a delivery. The helpers read
// that outcome from the window, the chain of presented controllers and the export folder.
class VideoPreviewScreenTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Every permission is reported as granted, so a refusal cannot change what the cases see.
        platform::Permissions::setProbe([](platform::PermissionKind) { return true; });
        GlobalConfig::installGlobalHooks();
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
        m_root = new platform::ViewController;
        m_window->setRootViewController(m_root);
        m_window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        m_window.reset();
        QCoreApplication::processEvents();
        UiTest::TearDown();
    }

    // A clip of the given length at 10 frames a second.
    QString makeVideo(const QString &name, int frames)
    {
        const QString path = QDir(home()).filePath(name);
        QString error;
        // A non-fatal check, because the fatal kind cannot be used in a function that returns a
        // value. The path is returned even if the write failed. The frame count sets the length:
        // 50 frames give 5 seconds.
        EXPECT_TRUE(test_video::write(path, 64, 48, frames, 10, test_video::Audio::Aac, &error)) << error.toStdString();
        return path;
    }

    static platform::PhotoAsset asset(const QString &path, double seconds)
    {
        platform::PhotoAsset video;
        video.identifier = QFileInfo(path).fileName();
        video.path = path;
        video.mediaType = platform::AssetMediaType::Video;
        // The length is stated by the caller and not read from the file, so a clip of one second
        // can stand for a video of 500 seconds.
        video.duration = seconds;
        return video;
    }

    // The picker presented as the callers present it, its preview pushed as the grid pushes it.
    PVVideoPlayerController *open(const platform::PhotoAsset &video, int max, int min, bool autoDismiss)
    {
        // The maximum length comes before the minimum in this call, the same order as in this
        // helper's own parameters.
        m_picker = new PVImagePickerController(1, 4, nullptr, false, max, min, PVImagePickerController::AlbumList);
        m_picker->setAutoDismiss(autoDismiss);
        // Both callbacks are in place before the picker is presented. They write into the fixture,
        // so the result can still be read after the picker has closed.
        m_picker->didFinishPickingVideoPathHandle = [this](const QUrl &file) { m_delivered.paths << file; };
        m_picker->didFinishPickingVideoHandle = [this](const QImage &cover, const platform::PhotoAsset &, const QUrl &edited) {
            ++m_delivered.videoBlocks;
            m_delivered.cover = cover;
            m_delivered.edited = edited;
        };
        m_root->presentViewController(m_picker, false);
        auto *preview = new PVVideoPlayerController;
        // The asset is set before the push, so the preview has its video when it comes on screen.
        preview->setModel(video);
        m_picker->pushViewController(preview, false);
        QCoreApplication::processEvents();
        return preview;
    }

    // The texts of the short messages showing anywhere in the window.
    QStringList messages() const
    {
        QStringList texts;
        // The search covers the whole window, since a message may hang on the preview or on the
        // editor above it.
        for (ProgressHUD *hud : m_window->findChildren<ProgressHUD *>()) {
            if (!hud->isShown() || !hud->isVisible())
                continue; // hidden with a closed picker of an earlier case
            // A message's text sits in a label of its own.
            const auto *label = qobject_cast<const QLabel *>(hud->customView());
            const QString text = label ? label->text() : hud->labelText();
            // An indicator without text, such as a bare progress sign, is no message and is left
            // out.
            if (!text.isEmpty())
                texts << text;
        }
        return texts;
    }

    platform::AlertController *alert() const
    {
        // Follows the presentation chain upwards from the root, for example root, picker, alert,
        // and returns the first alert on it. The chain ends at a controller that presents nothing,
        // and the result is then null.
        for (platform::ViewController *at = m_root; at; at = at->presentedViewController()) {
            if (auto *found = dynamic_cast<platform::AlertController *>(at))
                return found;
        }
        return nullptr;
    }

    static QStringList exports()
    {
        // Lists the files in the folder shared by all previews, so leftovers of an earlier export
        // are seen as well. A folder that does not exist gives an empty list.
        return QDir(PVVideoPlayerController::tempVideoFolder()).entryList(QDir::Files);
    }

    std::unique_ptr<platform::Window> m_window;
    platform::ViewController *m_root = nullptr;
    // Turns null when the picker is destroyed, which is how the cases tell a closed picker from
    // one that stayed.
    QPointer<PVImagePickerController> m_picker;
    Delivered m_delivered;
};

TEST_F(VideoPreviewScreenTest, WholeSecondsAreCheckedAgainstTheLimits)
{
    // One real clip of one second serves every row; the lengths in the table are what the asset
    // claims. A claimed 2.9 counts as 2 and fails a minimum of 3, while 60.9 counts as 60 and
    // still fits a maximum of 60.
    const QString clip = makeVideo(QStringLiteral("clip.mkv"), 10);
    enum Outcome { HandedBack, TooShort, OfferedTrim };
    struct LimitCase { double seconds; int max, min; Outcome outcome; const char *why; };
    const LimitCase cases[] = {
        {2.0, 60, 3, TooShort, "under the minimum"},
        {3.0, 60, 3, HandedBack, "the minimum itself"},
        {2.9, 60, 3, TooShort, "truncated to 2 s"},
        {60.9, 60, 3, HandedBack, "truncated to 60 s"},
        {61.0, 60, 3, OfferedTrim, "over the maximum"},
        {2.0, 0, 3, TooShort, "no maximum: only the minimum counts"},
        {500.0, 0, 0, HandedBack, "no limits"},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared for each row, otherwise the deliveries of earlier rows would be counted again.
        m_delivered = {};
        PVVideoPlayerController *preview = open(asset(clip, c.seconds), c.max, c.min, false);
        preview->doneButton()->click();
        // The export's address is a sign common to all three outcomes, because even a video that
        // is then refused is exported first.
        ASSERT_TRUE(waitFor([&] { return !preview->videoURL().isEmpty(); }));
        switch (c.outcome) {
        case HandedBack:
            ASSERT_EQ(m_delivered.paths.size(), 1);
            EXPECT_EQ(m_delivered.paths[0], preview->videoURL());
            EXPECT_TRUE(QFile::exists(m_delivered.paths[0].toLocalFile())) << "a playable local file";
            EXPECT_EQ(m_delivered.videoBlocks, 1);
            EXPECT_FALSE(m_delivered.edited.isValid()) << "not trimmed";
            EXPECT_TRUE(m_picker) << "without autoDismiss the picker stays";
            break;
        case TooShort:
            EXPECT_TRUE(m_delivered.paths.isEmpty());
            EXPECT_EQ(messages(), QStringList{QStringLiteral("视频最短时长为%1秒").arg(c.min)});
            EXPECT_EQ(alert(), nullptr);
            break;
        case OfferedTrim:
            EXPECT_TRUE(m_delivered.paths.isEmpty());
            ASSERT_NE(alert(), nullptr);
            EXPECT_EQ(alert()->title(), QStringLiteral("视频长度过长是否进行编辑"));
            EXPECT_TRUE(messages().isEmpty());
            // The alert's view is loaded before its buttons are asked for. The first button
            // declines and the second accepts.
            alert()->loadViewIfNeeded();
            alert()->actionButtons().at(0)->click(); // "否": nothing happens
            QCoreApplication::processEvents();
            EXPECT_EQ(preview->videoEditor(), nullptr);
            break;
        }
        // Each row presents a new picker on the same root, so the current one has to be dismissed
        // first.
        m_root->dismissViewController(false);
        QCoreApplication::processEvents();
    }
}

TEST_F(VideoPreviewScreenTest, ATooLongVideoIsTrimmedAndMeasuredAgain)
{
    // 50 frames are 5 seconds, over the maximum of 3 used here. The minimum is 2, and the picker
    // is to close by itself after a delivery.
    const QString clip = makeVideo(QStringLiteral("long.mkv"), 50);
    PVVideoPlayerController *preview = open(asset(clip, 5.0), 3, 2, true);
    preview->doneButton()->click();
    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    // The path is copied now because it is needed after the trim, when the picker and its preview
    // are expected to be gone.
    const QString exported = preview->videoURL().toLocalFile();
    alert()->loadViewIfNeeded();
    alert()->actionButtons().at(1)->click(); // "是"
    QCoreApplication::processEvents();

    QPointer<platform::VideoEditorController> editor = preview->videoEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->videoPath(), exported);
    EXPECT_DOUBLE_EQ(editor->videoMaximumDuration(), 3.0);
    EXPECT_EQ(editor->videoQuality(), platform::VideoEditorController::Quality::Medium);
    // The range is already within the limit when the editor opens, before any change to it.
    EXPECT_LE(editor->trimEnd() - editor->trimStart(), 3.0);
    testing_support::renderToPng(*m_window, QStringLiteral("Media/PVVideoPlayerController-trim"));

    // Cut shorter than the minimum: refused on the editor, which stays open.
    editor->setTrimRange(0, 1.0);
    // The range from 0 to 1 gives one second, under the minimum of 2. The limits are thus applied
    // again to the trimmed result, and the refusal has its own wording, different from that of the
    // first check.
    editor->save();
    ASSERT_TRUE(waitFor([&] { return !messages().isEmpty(); }));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("发布视频最短时长为2秒")});
    EXPECT_TRUE(editor) << "the editor stays for another try";
    EXPECT_TRUE(m_delivered.paths.isEmpty());

    // From 1 to 4 is 3 seconds, exactly the maximum, which is accepted.
    editor->setTrimRange(1.0, 4.0);
    editor->save();
    ASSERT_TRUE(waitFor([&] { return !m_delivered.paths.isEmpty(); }));
    ASSERT_EQ(m_delivered.paths.size(), 1);
    const QUrl trimmed = m_delivered.paths[0];
    EXPECT_EQ(trimmed, m_delivered.edited) << "the editor's file, not the export";
    EXPECT_NE(trimmed.toLocalFile(), exported);
    // If the length cannot be read, -1 is compared and the check fails. The tolerance of 0.25
    // allows for cuts that fall on frame borders, as one frame lasts 0.1 seconds.
    EXPECT_NEAR(platform::VideoAsset::duration(trimmed.toLocalFile()).value_or(-1), 3.0, 0.25);
    // 64 by 48 is the size makeVideo writes, so the cover has the video's own dimensions.
    EXPECT_EQ(m_delivered.cover.size(), QSize(64, 48)) << "the trimmed file's first frame";
    EXPECT_FALSE(QFile::exists(exported)) << "the untrimmed export was this screen's own";
    // The picker object may outlive the delivery by a moment, so its end is waited for instead of
    // being checked at once.
    EXPECT_TRUE(waitFor([&] { return m_picker.isNull(); })) << "the picker closed before it handed the video back";
}

TEST_F(VideoPreviewScreenTest, AFailedExportIsShownAndHandsNothingOn)
{
    const QString broken = QDir(home()).filePath(QStringLiteral("broken.mp4"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    // The claimed 10 seconds lie within the limits of 3 and 60, so the length cannot be what stops
    // this video; the content is.
    PVVideoPlayerController *preview = open(asset(broken, 10.0), 60, 3, false);
    preview->doneButton()->click();
    ASSERT_TRUE(waitFor([&] { return !messages().isEmpty(); }));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("视频导出失败")});
    EXPECT_TRUE(m_delivered.paths.isEmpty()) << "never the raw file";
    EXPECT_EQ(m_delivered.videoBlocks, 0);
    EXPECT_TRUE(exports().isEmpty()) << "no half-written file is left";
    EXPECT_TRUE(m_picker);
}

// The export shows in the progress view with a cancel; stopped, it hands nothing on, says
// nothing and leaves no file once it has ended.
TEST_F(VideoPreviewScreenTest, ACancelledExportHandsNothingOnAndKeepsNoFile)
{
    const QString clip = makeVideo(QStringLiteral("clip.mkv"), 50);
    // A claimed 2 seconds fits the limits of 1 and 60, so this video would be handed back if its
    // export finished. An empty delivery is therefore the work of the cancel.
    PVVideoPlayerController *preview = open(asset(clip, 2.0), 60, 1, false);
    preview->doneButton()->click();
    // Looked up straight after the tap, without handling events, so the progress view must be
    // there as soon as Done returns. The guarded pointer later shows that it was removed.
    QPointer<TaskProgressView> progress = TaskProgressView::viewInView(preview->view());
    ASSERT_TRUE(progress);
    ASSERT_FALSE(progress->cancelButton()->isHidden());
    progress->cancelButton()->click();
    // The click just asks the export to stop. The file and the messages are checked once the task
    // reports itself cancelled, since the file may exist until then.
    ASSERT_TRUE(waitFor([&] { return preview->exportTask()->state().kind == TaskState::Kind::Cancelled; }));
    EXPECT_FALSE(progress);
    EXPECT_TRUE(exports().isEmpty()) << "the stopped export's file is gone";
    EXPECT_TRUE(m_delivered.paths.isEmpty());
    EXPECT_TRUE(messages().isEmpty()) << "a cancel is no failure";
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(m_picker);
}

TEST_F(VideoPreviewScreenTest, DoneTwiceHandsBackOnlyTheLaterExport)
{
    const QString clip = makeVideo(QStringLiteral("clip.mkv"), 10);
    PVVideoPlayerController *preview = open(asset(clip, 10.0), 60, 3, false);
    preview->doneButton()->click();
    // No events are handled between the two taps, so the second arrives before the first export
    // can report back here.
    preview->doneButton()->click();
    ASSERT_TRUE(waitFor([&] { return !m_delivered.paths.isEmpty(); }));
    // After the first delivery the queues are drained and then the events they posted are handled.
    // Without this a second delivery could still be on its way, and the count of one below would
    // prove nothing.
    waitFor([] { return platform::Dispatch::waitForGlobalQueues(0); });
    QCoreApplication::processEvents();
    ASSERT_EQ(m_delivered.paths.size(), 1);
    EXPECT_EQ(exports(), QStringList{m_delivered.paths[0].fileName()}) << "the earlier one was dropped";
    EXPECT_TRUE(QFile::exists(m_delivered.paths[0].toLocalFile()));
}

TEST_F(VideoPreviewScreenTest, PlayHidesTheBarsAndStartsAgainAfterTheEnd)
{
    const QString clip = makeVideo(QStringLiteral("clip.mkv"), 20);
    // The 2 seconds are under the minimum of 3, but the limits play no part because Done is not
    // tapped.
    PVVideoPlayerController *preview = open(asset(clip, 2.0), 60, 3, false);
    ASSERT_NE(preview->player(), nullptr);
    EXPECT_TRUE(preview->toolBar()->isVisibleTo(preview->view()));
    EXPECT_EQ(preview->doneButton()->text(), m_picker->doneBtnTitleStr);
    EXPECT_EQ(preview->title(), m_picker->previewBtnTitleStr);
    EXPECT_FALSE(preview->playButton()->icon().isNull()) << "the play picture while paused";
    testing_support::renderToPng(*m_window, QStringLiteral("Media/PVVideoPlayerController"));

    // The same method starts and pauses, depending on the current state. The toolbar, the picker's
    // navigation bar and the button's picture have to change together with it.
    preview->playButtonClick();
    EXPECT_TRUE(preview->isPlaying());
    EXPECT_FALSE(preview->toolBar()->isVisibleTo(preview->view()));
    EXPECT_TRUE(m_picker->isNavigationBarHidden());
    EXPECT_TRUE(preview->playButton()->icon().isNull());

    preview->playButtonClick();
    EXPECT_FALSE(preview->isPlaying()) << "a tap while playing pauses";
    EXPECT_TRUE(preview->toolBar()->isVisibleTo(preview->view()));
    EXPECT_FALSE(m_picker->isNavigationBarHidden());

    preview->player()->seek(preview->player()->duration());
    // The end is announced by hand after moving the position there, so the case need not wait for
    // the clip to play through.
    emit preview->player()->playedToEnd();
    EXPECT_TRUE(preview->toolBar()->isVisibleTo(preview->view()));
    preview->playButtonClick();
    EXPECT_TRUE(preview->isPlaying());
    // The position was at the end, about 2 seconds, so a value near zero shows that play went back
    // to the start. It is read at once, before playback can move it far.
    EXPECT_LT(preview->player()->currentTime(), 0.01) << "from the beginning again";
}
