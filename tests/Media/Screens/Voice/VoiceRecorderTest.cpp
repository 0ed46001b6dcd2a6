/*
 * Runs the voice recorder from microphone to finished AMR file and checks what its delegate hears
 * and which files remain. A take is first written raw to the temporary folder, then converted into
 * the generated-files folder, and the delegate gets either the new path or a failure. The tests
 * start a recording, let time go by with pass(), stop or cancel it, and call settle() before they
 * look at the outcome. The panel test also follows the display that runs beside the recording.
 */
#include "Media/Kit/Voice/VoiceTestSupport.h"

#include "Media/Screens/Voice/LCVoiceHud.h"
#include "Media/Kit/Voice/LCVoiceRecorder.h"
#include "Media/Services/Voice/VoiceReorderDelegate.h"
#include "Platform/UI/AlertController.h"
#include "Media/Services/Codec/AmrDecoder.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

using testing_support::rootMeanSquare;

namespace {

// Keeps what the recorder reports, so a test can tell one delivery from two, and a failure from
// silence.
struct Heard : VoiceReorderDelegate
{
    QStringList paths;
    int failures = 0;
    void voiceRecorderDidFinishRecordToPath(LCVoiceRecorder *, const QString &path) override { paths.append(path); }
    void voiceRecorderDidFailedRecord(LCVoiceRecorder *) override { ++failures; }
};

} // namespace

class VoiceRecorderTest : public VoiceTest
{
protected:
    void SetUp() override
    {
        VoiceTest::SetUp();
        recorder = std::make_unique<LCVoiceRecorder>();
        recorder->setDelegate(&heard);
    }
    void TearDown() override
    {
        // The recorder goes first, while its delegate and the base fixture are still there for it
        // to use.
        recorder.reset();
        VoiceTest::TearDown();
    }

    // The pattern repeats the spelling of the recorder's own raw file name; with another spelling
    // the list would be empty whatever was left behind.
    QStringList takesLeft() const { return filesIn(gTemporaryDirectory(), QStringLiteral("recoredSound*")); }
    // Gives null both when nothing is presented and when the top controller is not an alert.
    platform::AlertController *shownAlert() const
    {
        return dynamic_cast<platform::AlertController *>(navigation->currentTopPresentedViewController());
    }

    Heard heard;
    std::unique_ptr<LCVoiceRecorder> recorder;
};

TEST_F(VoiceRecorderTest, AToneFromTheMicrophoneArrivesAsAnAmrVoiceOfTheSameLengthAndLevel)
{
    recorder->setShowRecordHudView(false);
    recorder->startRecord();
    EXPECT_EQ(recorder->recordUrl(), QDir(gTemporaryDirectory()).filePath(QStringLiteral("recoredSound.lpcm")));
    pass(3.0);
    recorder->stopRecord();
    settle();

    ASSERT_EQ(heard.paths.size(), 1);
    EXPECT_EQ(heard.failures, 0);
    const QFileInfo amr(heard.paths.first());
    EXPECT_EQ(amr.absolutePath(), QDir(gGeneratedFileDirectory()).absolutePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^rcd\\d{13}_\\d{6}\\.amr$")).match(amr.fileName()).hasMatch())
        << amr.fileName().toStdString();
    // A frame covers 20 ms, so 3 s gives 150 frames and a file of 6 + 1950 = 1956 bytes.
    EXPECT_EQ(amr.size(), 6 + 13 * 150) << "3 s is 150 frames of 13 bytes behind the magic";
    EXPECT_NEAR(recorder->recordTime(), 3.0, 0.051);

    const AmrPcm pcm = AmrDecoder::decodeFile(amr.filePath());
    ASSERT_TRUE(pcm.ok());
    EXPECT_EQ(pcm.frameCount, 150);
    // The codec changes the wave but keeps its level; its first frames are still settling.
    const QByteArray steady = pcm.samples.mid(8000, 8000 * 2);
    const double want = rootMeanSquare(feed.mid(8000, 8000 * 2));
    EXPECT_NEAR(rootMeanSquare(steady), want, want * 0.25);
    EXPECT_TRUE(takesLeft().isEmpty()) << "the raw take is removed once converted";
}

TEST_F(VoiceRecorderTest, NothingIsRecordedWithoutTheMicrophone)
{
    microphoneAllowed = false;
    recorder->startRecord();
    settle();
    EXPECT_TRUE(recorder->isCancelled());
    EXPECT_FALSE(recorder->isBusy());
    EXPECT_EQ(recorder->recorder(), nullptr) << "no recorder was made";
    ASSERT_NE(shownAlert(), nullptr) << "the alert that says where to allow it";
    EXPECT_EQ(recorder->voiceHud(), nullptr);
    // Time passing and a stop after the refusal must bring neither a voice nor a failure report.
    pass(2);
    recorder->stopRecord();
    settle();
    EXPECT_TRUE(heard.paths.isEmpty());
    EXPECT_EQ(heard.failures, 0);
    EXPECT_TRUE(filesIn(gGeneratedFileDirectory()).isEmpty());
}

TEST_F(VoiceRecorderTest, ACancelledOrAbandonedTakeLeavesNothing)
{
    recorder->startRecord();
    pass(2);
    recorder->cancel();
    settle();
    EXPECT_TRUE(takesLeft().isEmpty());
    EXPECT_EQ(recorder->voiceHud(), nullptr);

    // Starting again after a cancel records into the same file.
    recorder->startRecord();
    pass(1.5);
    EXPECT_TRUE(QFile::exists(recorder->recordUrl()));
    // Destroys the recorder in the middle of a take, without a stop or cancel before it.
    recorder.reset();
    settle();

    EXPECT_TRUE(heard.paths.isEmpty());
    EXPECT_EQ(heard.failures, 0);
    EXPECT_TRUE(takesLeft().isEmpty()) << "a recorder released while recording removes its take";
    EXPECT_TRUE(filesIn(gGeneratedFileDirectory()).isEmpty());
}

TEST_F(VoiceRecorderTest, ThePanelCountsToTheLongestTakeAndEndsItOnce)
{
    recorder->setHudCenterYOffset(-100);
    recorder->startRecord();
    EXPECT_EQ(recorder->voiceHud(), nullptr) << "the panel comes from the main queue";
    pass(4.5);
    LCVoiceHud *hud = recorder->voiceHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->isVisible());
    // The sum gives x 112 and y 258 - 100 = 158; the height used for centring is 150 although the
    // panel is 130 high.
    EXPECT_EQ(hud->hudView()->geometry(), QRect((375 - 150) / 2, (667 - 150) / 2 - 100, 150, 130))
        << "100 points above the centred place";
    ASSERT_NE(hud->timeLabel(), nullptr);
    EXPECT_EQ(hud->timeLabel()->text(), QStringLiteral("00:04/02:00"));
    EXPECT_GT(hud->progress(), 0) << "the tone shows as a level";
    testing_support::renderToPng(*window, QStringLiteral("Media/LCVoiceHud"));

    // The cancel message takes the place of the panel and resetCancelRecord swaps them back; the
    // recording goes on meanwhile.
    recorder->showCancelRecord();
    EXPECT_TRUE(hud->showCancelMsgView()->isVisible());
    EXPECT_FALSE(hud->hudView()->isVisible());
    testing_support::renderToPng(*window, QStringLiteral("Media/LCVoiceHud-cancel"));
    recorder->resetCancelRecord();
    EXPECT_FALSE(hud->showCancelMsgView()->isVisible());
    EXPECT_TRUE(hud->hudView()->isVisible());

    // This makes 119.5 s in total, and the label shows whole seconds rounded down. The next two
    // seconds cross the limit of 120 s, after which the panel is closed and hud is not used again.
    pass(115);
    EXPECT_EQ(hud->timeLabel()->text(), QStringLiteral("01:59/02:00"));
    pass(2);
    EXPECT_EQ(heard.paths.size(), 1) << "delivered at 120 s without a tap";
    EXPECT_EQ(recorder->voiceHud(), nullptr) << "the panel closed";
    // 120 s is 6000 frames, so 78,006 bytes. value(0) gives an empty path for an empty list, so a
    // missing delivery fails the check without a crash.
    EXPECT_EQ(QFileInfo(heard.paths.value(0)).size(), 6 + 13 * 6000);
    // A stop that comes after the automatic end must not deliver the same take again.
    recorder->stopRecord();
    pass(1);
    EXPECT_EQ(heard.paths.size(), 1) << "once";
}

TEST_F(VoiceRecorderTest, TakesOfTheSameMillisecondGetNamesOfTheirOwn)
{
    QSet<QString> names;
    for (int i = 0; i < 50; ++i) {
        const QString path = LCVoiceRecorder::newAmrPath(gGeneratedFileDirectory());
        EXPECT_FALSE(names.contains(path));
        names.insert(path);
        // Creating the file makes the name taken on disk too, as it would be after a real take.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
}

TEST_F(VoiceRecorderTest, ATakeThatCannotBeConvertedIsReportedAndNotDelivered)
{
    // No generated-files folder to write the voice into.
    recorder->setShowRecordHudView(false);
    recorder->startRecord();
    pass(2);
    // The folder is removed only after the recording has run, so that the conversion is the step
    // that fails.
    ASSERT_TRUE(QDir(gGeneratedFileDirectory()).removeRecursively());
    recorder->stopRecord();
    settle();
    EXPECT_TRUE(heard.paths.isEmpty());
    EXPECT_EQ(heard.failures, 1);
    // The raw take is removed after a failed conversion as well.
    EXPECT_TRUE(takesLeft().isEmpty());
}
