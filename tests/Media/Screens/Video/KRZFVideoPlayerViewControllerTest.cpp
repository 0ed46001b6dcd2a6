// The full-screen video player: which cover it shows, playing at once, its controls, and the
// route the attachment screens present it through.

#include "Platform/UI/UiTestSupport.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Media/Kit/Video/KRZFPlayerView.h"
#include "Media/Screens/Video/KRZFVideoPlayerViewController.h"
#include "Platform/Device/TestVideo.h"
#include "Platform/Device/VideoPlayback.h"
#include "Platform/UI/Window.h"
#include "Points/Screens/Attachments/FileInfoBrowserViewController.h"
#include "Media/MediaRoutes.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <memory>

// Drives the full-screen video player in a real window, with a short generated clip as its video.
// Some cases build the screen directly and look at its player view; others have a root controller
// present it, by the media route or through the attachment browser, and then find it by walking
// from the presenter. SetUp must finish the window and the clip before a case runs, and events are
// processed after a presentation before the result is looked up.
class VideoPlayerScreenTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        GlobalConfig::installGlobalHooks();
        MediaRoutes::install();
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
        m_root = new platform::ViewController;
        m_window->setRootViewController(m_root);
        m_window->makeKeyAndVisible();
        QString error;
        m_clip = QDir(home()).filePath(QStringLiteral("clip.mkv"));
        // 30 frames at 10 a second make a clip of 3 seconds, the total the time label is checked
        // against. A failed write is fatal here, so the test body is skipped.
        ASSERT_TRUE(test_video::write(m_clip, 160, 120, 30, 10, test_video::Audio::Aac, &error)) << error.toStdString();
    }
    void TearDown() override
    {
        // The window goes first and pending events are handled while the base fixture is still set
        // up.
        m_window.reset();
        QCoreApplication::processEvents();
        UiTest::TearDown();
    }

    KRZFVideoPlayerViewController *presented() const
    {
        // The cast gives null both when nothing is presented and when another kind of screen is.
        // It looks one level deep, directly above the root.
        return dynamic_cast<KRZFVideoPlayerViewController *>(m_root->presentedViewController());
    }

    std::unique_ptr<platform::Window> m_window;
    platform::ViewController *m_root = nullptr;
    QString m_clip;
};

TEST_F(VideoPlayerScreenTest, TheCoverIsTheGivenPictureElseAFrameOfALocalVideo)
{
    QImage given(40, 30, QImage::Format_RGB32);
    given.fill(Qt::red);
    // wantCover tells whether any picture is expected, wantGiven whether it must be the supplied
    // one; the second makes sense just together with the first.
    struct CoverCase { QUrl video; QImage cover; bool wantCover; bool wantGiven; const char *why; };
    const CoverCase cases[] = {
        {QUrl::fromLocalFile(m_clip), QImage(), true, false, "a local video without settings: its frame"},
        {QUrl::fromLocalFile(m_clip), given, true, true, "the given picture comes first"},
        {QUrl(QStringLiteral("http://127.0.0.1:9/files/7.mp4")), QImage(), false, false, "a server video without id: none"},
    };
    for (const CoverCase &c : cases) {
        KRZFVideoPlayerViewController screen(c.video, QString());
        // The cover is set before the view is first asked for, so the player view is checked with
        // the picture already known.
        screen.setCoverPic(c.cover);
        screen.view()->resize(375, 667);
        KRZFPlayerView *player = screen.playerView();
        EXPECT_EQ(!player->coverImage().isNull(), c.wantCover) << c.why;
        if (c.wantGiven) {
            // QImage compares by content, so an equal copy passes too.
            EXPECT_EQ(player->coverImage(), given) << c.why;
        }
        EXPECT_EQ(player->playerModel().videoURL, c.video) << c.why;
        EXPECT_FALSE(player->hasDownload());
    }
}

TEST_F(VideoPlayerScreenTest, TheRoutePresentsAPlayingVideoThatBackCloses)
{
    MediaRoutes::shared().presentVideoPlayer(m_root, QUrl::fromLocalFile(m_clip), QImage(), 0);
    QCoreApplication::processEvents();
    // The guarded pointer turns null by itself if closing destroys the screen, which the check
    // after the back button relies on.
    QPointer<KRZFVideoPlayerViewController> screen = presented();
    ASSERT_TRUE(screen);
    KRZFPlayerView *player = screen->playerView();
    ASSERT_NE(player->player(), nullptr);
    EXPECT_TRUE(player->player()->isPlaying()) << "plays at once";
    EXPECT_FALSE(player->controlsShown()) << "the controls give way to the picture";
    EXPECT_EQ(player->geometry(), screen->view()->rect());

    // The video is playing at this point, so the toggle pauses it. Staying paused also keeps the
    // position still for the seek and the label check below.
    player->playOrPause();
    EXPECT_FALSE(player->player()->isPlaying());
    EXPECT_TRUE(player->controlsShown()) << "paused: the controls are back";
    player->player()->seek(1.0);
    EXPECT_EQ(player->timeLabel()->text(), QStringLiteral("00:01 / 00:03"));
    testing_support::renderToPng(*m_window, QStringLiteral("Media/KRZFVideoPlayerViewController"));

    player->backButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_root->presentedViewController(), nullptr);
    // The order matters: the player view is a plain pointer, and it is followed only if the screen
    // still exists.
    EXPECT_TRUE(!screen || !player->player()) << "the player is let go when the screen leaves";

    // The first screen is already gone, so a null result here means that the empty address
    // presented nothing.
    MediaRoutes::shared().presentVideoPlayer(m_root, QUrl(), QImage(), 0);
    EXPECT_EQ(m_root->presentedViewController(), nullptr) << "no video, no screen";
}

TEST_F(VideoPlayerScreenTest, AnUnreadableVideoSaysSo)
{
    const QString bad = QDir(home()).filePath(QStringLiteral("bad.mp4"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a video");
    // Closing writes the buffered text to disk before the player opens the file.
    file.close();
    KRZFVideoPlayerViewController screen(QUrl::fromLocalFile(bad), QString());
    screen.view()->resize(375, 667);
    // This screen is not put in a window, so the label is asked whether it would show within its
    // own view; plain visibility would be false. The failure is waited for, as it may arrive after
    // the view is set up.
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen.playerView()->failureLabel()->isVisibleTo(screen.view()); }));
    EXPECT_EQ(screen.playerView()->failureLabel()->text(), QStringLiteral("视频加载失败"));
    EXPECT_FALSE(screen.playerView()->player()->isPlaying());
}

TEST_F(VideoPlayerScreenTest, TheAttachmentBrowserPlaysAVideoInThePlayerScreen)
{
    struct OneVideo : FileInfoBrowserViewControllerDelegate
    {
        KorvaFileInfoPtr file;
        quint64 numberOfFileInfo() override { return 1; }
        // The index can be ignored because the count is fixed at one.
        KorvaFileInfoPtr fileInfoAtIndex(quint64) override { return file; }
    } source;
    source.file = KorvaFileInfo::initWithFileAtPath(m_clip, 2);
    auto *browser = new FileInfoBrowserViewController;
    browser->setDelegate(&source);
    m_root->presentViewController(browser, false);
    QCoreApplication::processEvents();
    browser->playTheVedio();
    QCoreApplication::processEvents();
    // The player is presented by the browser, not by the root, so presented() would not find it.
    auto *screen = dynamic_cast<KRZFVideoPlayerViewController *>(browser->presentedViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->videoURL(), QUrl::fromLocalFile(m_clip));
    EXPECT_EQ(screen->coverPicId(), 0);
    EXPECT_FALSE(screen->playerView()->coverImage().isNull()) << "a frame of the file as cover";
    // The source lives on this function's stack while the browser stays presented until TearDown,
    // so the link is cut before the source goes away.
    browser->setDelegate(nullptr);
}
