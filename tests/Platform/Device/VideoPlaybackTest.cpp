// The video layer beside the conversion: a part of a video exported, the silent player of the
// offscreen platform, and the trimming editor.

#include "Platform/Device/VideoExport.h"
#include "Platform/Device/VideoPlayback.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/UI/PlayerView.h"
#include "Platform/UI/VideoEditorController.h"

#include "TestVideo.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>

#include <atomic>
#include <cstdlib>

using platform::VideoAsset;
using platform::VideoEditorController;
using platform::VideoExportSession;
using platform::VideoPlayer;

namespace {

struct EditorAnswers : platform::VideoEditorControllerDelegate
{
    QStringList saved;
    QStringList errors;
    int cancels = 0;
    void didSaveEditedVideoToPath(VideoEditorController *, const QString &path) override { saved << path; }
    void didFailWithError(VideoEditorController *, const QString &error) override { errors << error; }
    void videoEditorControllerDidCancel(VideoEditorController *) override { ++cancels; }
};

} // namespace

class VideoPlaybackTest : public PendariTest
{
protected:
    void TearDown() override
    {
        platform::Clock::resume();
        PendariTest::TearDown();
    }

    // frames at 10 a second: 50 frames are 5 s.
    QString makeVideo(const char *name, int frames)
    {
        const QString path = QDir(home()).filePath(QString::fromLatin1(name));
        QString error;
        EXPECT_TRUE(test_video::write(path, 64, 48, frames, 10, test_video::Audio::Aac, &error)) << error.toStdString();
        return path;
    }
};

TEST_F(VideoPlaybackTest, ATimeRangeExportsOnlyThatPartStartingAtZero)
{
    const QString source = makeVideo("five.mkv", 50);
    struct RangeCase { double start, length, want; const char *why; };
    const RangeCase cases[] = {
        {1.0, 2.0, 2.0, "a part in the middle"},
        {0.0, 0.0, 5.0, "no range: the whole video"},
        {3.0, 0.0, 2.0, "no length: from the start to the end"},
        {4.0, 10.0, 1.0, "a length past the end stops at the end"},
    };
    int n = 0;
    for (const RangeCase &c : cases) {
        auto session = VideoExportSession::create(source, VideoExportSession::PresetLowQuality);
        const QString output = QDir(home()).filePath(QStringLiteral("part%1.mp4").arg(n++));
        session->setOutputPath(output);
        session->setTimeRange(c.start, c.length);
        std::atomic<bool> done{false};
        session->exportAsynchronously([&] { done = true; });
        ASSERT_TRUE(testing_support::waitUntil([&] { return done.load(); }, 60000)) << c.why;
        ASSERT_EQ(session->status(), VideoExportSession::Status::Completed) << c.why << ": "
                                                                           << session->errorString().toStdString();
        EXPECT_NEAR(VideoAsset::duration(output).value_or(-1), c.want, 0.25) << c.why;
    }
}

TEST_F(VideoPlaybackTest, TheOffscreenPlayerDecodesFramesAndRunsOnTheClock)
{
    const QString path = makeVideo("clip.mkv", 30);
    platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
    auto player = VideoPlayer::create();
    QSignalSpy ended(player.get(), &VideoPlayer::playedToEnd);
    player->setSource(QUrl::fromLocalFile(path));
    EXPECT_NEAR(player->duration(), 3.0, 0.1);
    const QImage first = player->currentFrame();
    ASSERT_FALSE(first.isNull()) << "a picture before playing";
    EXPECT_EQ(first.size(), QSize(64, 48));

    player->seek(2.0);
    EXPECT_DOUBLE_EQ(player->currentTime(), 2.0);
    EXPECT_NE(player->currentFrame(), first) << "the picture follows the position";

    player->seek(0);
    player->play();
    EXPECT_TRUE(player->isPlaying());
    platform::Clock::advance(1.5);
    player->pause();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->currentTime(), 1.5, 0.01) << "paused where the clock had got to";

    player->play();
    platform::Clock::advance(5);
    ASSERT_TRUE(testing_support::waitUntil([&] { return ended.count() == 1; }));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->currentTime(), player->duration(), 0.01);
    player->play();
    EXPECT_FALSE(player->isPlaying()) << "at the end it needs a seek back first";

    platform::PlayerView view;
    view.resize(200, 300);
    view.setPlayer(player.get());
    EXPECT_FALSE(view.shownImage().isNull());
}

TEST_F(VideoPlaybackTest, TheOffscreenPlayerReportsAnUnreadableFile)
{
    QFile bad(QDir(home()).filePath("bad.mp4"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no video here");
    bad.close();
    auto player = VideoPlayer::create();
    QSignalSpy failed(player.get(), &VideoPlayer::failed);
    player->setSource(QUrl::fromLocalFile(bad.fileName()));
    ASSERT_TRUE(testing_support::waitUntil([&] { return failed.count() == 1; }));
    EXPECT_FALSE(player->errorString().isEmpty());
    player->play();
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlaybackTest, TheEditorKeepsTheRangeWithinTheMaximumAndSavesNewFiles)
{
    const QString path = makeVideo("six.mkv", 60);
    EXPECT_TRUE(VideoEditorController::canEditVideoAtPath(path));
    EXPECT_FALSE(VideoEditorController::canEditVideoAtPath(QDir(home()).filePath("missing.mp4")));

    EditorAnswers answers;
    VideoEditorController editor;
    editor.setDelegate(&answers);
    editor.setVideoPath(path);
    editor.setVideoMaximumDuration(4);
    editor.view()->resize(375, 667);
    EXPECT_NEAR(editor.videoDuration(), 6.0, 0.1);
    EXPECT_DOUBLE_EQ(editor.trimEnd() - editor.trimStart(), 4.0) << "opened at the maximum";

    struct TrimCase { double start, end, wantStart, wantEnd; const char *why; };
    const TrimCase cases[] = {
        {1.0, 3.0, 1.0, 3.0, "inside the maximum: as asked"},
        {0.5, 3.0, 0.5, 3.0, "start moved back"},
        {0.5, 6.0, 2.0, 6.0, "end moved out: the start follows"},
        {0.0, 6.0, 0.0, 4.0, "start moved back: the end follows"},
        {3.0, 2.0, 3.0, 3.0, "start past the end pushes the end"},
    };
    for (const TrimCase &c : cases) {
        editor.setTrimRange(c.start, c.end);
        EXPECT_NEAR(editor.trimStart(), c.wantStart, 1e-6) << c.why;
        EXPECT_NEAR(editor.trimEnd(), c.wantEnd, 1e-6) << c.why;
    }
    EXPECT_FALSE(editor.saveButton()->isEnabled()) << "nothing to keep";

    editor.setTrimRange(1.0, 3.5);
    EXPECT_EQ(editor.startSlider()->value(), 10);
    EXPECT_EQ(editor.endSlider()->value(), 35);
    editor.saveButton()->click();
    ASSERT_TRUE(testing_support::waitUntil([&] { return answers.saved.size() == 1; }, 60000));
    EXPECT_NEAR(VideoAsset::duration(answers.saved[0]).value_or(-1), 2.5, 0.25);

    editor.save();
    ASSERT_TRUE(testing_support::waitUntil([&] { return answers.saved.size() == 2; }, 60000));
    EXPECT_NE(answers.saved[0], answers.saved[1]) << "each save writes a file of its own";
    EXPECT_TRUE(QFile::exists(answers.saved[0]));
    EXPECT_TRUE(answers.errors.isEmpty());

    editor.cancelButton()->click();
    EXPECT_EQ(answers.cancels, 1);
}

TEST_F(VideoPlaybackTest, TheEditorReportsATrimThatFails)
{
    const QString path = makeVideo("two.mkv", 20);
    EditorAnswers answers;
    VideoEditorController editor;
    editor.setDelegate(&answers);
    editor.setVideoPath(path);
    editor.view()->resize(375, 667);
    QFile::remove(path); // gone before the save reads it
    editor.save();
    ASSERT_TRUE(testing_support::waitUntil([&] { return answers.errors.size() == 1; }, 60000));
    EXPECT_TRUE(answers.saved.isEmpty());
    const QDir trims(QDir(platform::Paths::tmp()).filePath(QStringLiteral("videoEditor")));
    EXPECT_TRUE(trims.entryList({QStringLiteral("*.mp4")}, QDir::Files).isEmpty()) << "a failed trim leaves no file";
}

TEST_F(VideoPlaybackTest, FramesOfWidthsThatAreNoBlockMultipleComeBackWhole)
{
    // The vector scaler writes whole blocks; widths like these used to overrun the picture.
    for (const int width : {34, 90, 362}) {
        SCOPED_TRACE(width);
        const QString path = QDir(home()).filePath(QStringLiteral("odd-%1.mkv").arg(width));
        QString error;
        ASSERT_TRUE(test_video::write(path, width, 30, 5, 10, test_video::Audio::None, &error)) << error.toStdString();
        const QImage frame = VideoAsset::frameAt(path, 0.2);
        ASSERT_EQ(frame.size(), QSize(width, 30));
        // The gradient runs along the row: its last pixel is not a copy of the first.
        EXPECT_GT(std::abs(qGray(frame.pixel(width - 1, 15)) - qGray(frame.pixel(0, 15))), 8);
    }
}
