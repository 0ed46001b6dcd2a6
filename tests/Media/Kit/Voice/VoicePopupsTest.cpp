/*
 * Runs the recording and playback popups against a frozen clock and a microphone fed from a file.
 * A popup is opened through MediaRoutes, directly, or by way of the point screens' classes; pass()
 * then moves time on so that the counter and the recorder react, and a tap, the clock or the
 * voice's end finishes the scene. Takes are converted on worker threads, so results are read after
 * settle(), which pass() also calls at its end. Expected sizes follow from the AMR layout: a
 * 6-byte header, then 13 bytes for each 20 ms frame.
 */
#include "Media/Kit/Voice/VoiceTestSupport.h"

#include "Media/Kit/Voice/LCVoiceRecorder.h"
#include "Media/Screens/Voice/PlaySoundView.h"
#include "Media/Screens/Voice/RecordingView.h"
#include "Media/Kit/Voice/VoicePlayer.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ImageView.h"
#include "Points/Screens/Attachments/PointMediaPlayback.h"
#include "Points/Screens/Editor/DevicePoiMediaSource.h"
#include "Media/MediaRoutes.h"
#include "Media/Services/Codec/Other2Amr.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using testing_support::toneSamples;

// Gathers what the recording route reports in three lists. They are members, so a result that
// comes as late as the settle() in TearDown() still has a place to go.
class VoicePopupsTest : public VoiceTest
{
protected:
    void SetUp() override
    {
        VoiceTest::SetUp();
        MediaRoutes::install();
    }

    // Opens the recording popup through its route, keeping what it reports.
    RecordingView *openRecording()
    {
        MediaRoutes::shared().openVoiceRecording(
            window->rootViewController(),
            [this](const QByteArray &amr, const QString &file) {
                recordedData.append(amr);
                recordedFiles.append(file);
            },
            [this](const QString &reason) { reasons.append(reason); });
        // The popup is picked up as the current alert; the cast gives null if another kind of
        // alert is showing, and the check reports that before the null is returned.
        auto *popup = dynamic_cast<RecordingView *>(QXAlertView::currentAlert());
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    QString voice(int milliseconds)
    {
        QFile raw(path(QStringLiteral("take.lpcm")));
        EXPECT_TRUE(raw.open(QIODevice::WriteOnly));
        raw.write(toneSamples(330, milliseconds));
        raw.close();
        const QString amr = path(QStringLiteral("voice-%1.amr").arg(milliseconds));
        auto converter = Other2Amr::initWithSourceAndDest(raw.fileName(), amr);
        EXPECT_TRUE(converter && converter->startTransfer());
        return amr;
    }
    // Delivered voices are kept in the Voice folder, while the recorder's own takes pass through
    // the generated-file folder; looking at both tells a saved voice from a leftover.
    QStringList voiceFiles() const { return filesIn(LocalFileManager::folderUrlForFileType(LocalFileManager::Voice)); }
    QStringList takes() const { return filesIn(gGeneratedFileDirectory(), QStringLiteral("*.amr")); }

    QList<QByteArray> recordedData;
    QStringList recordedFiles;
    QStringList reasons;
};

TEST_F(VoicePopupsTest, ARecordingIsSavedAsAVoiceFileWhenItIsDone)
{
    // A QPointer, because the popup may be deleted while settle() runs events; it then reads as
    // null and the visibility check still holds.
    QPointer<RecordingView> popup = openRecording();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->titleLabel()->text(), QStringLiteral("录音"));
    EXPECT_EQ(popup->otherButton()->text(), QStringLiteral("完成"));
    EXPECT_FALSE(popup->recorder()->isBusy()) << "recording waits a moment for the popup";
    pass(0.25);
    EXPECT_TRUE(popup->recorder()->isBusy());
    EXPECT_FALSE(popup->recorder()->showRecordHudView());
    pass(3);
    EXPECT_EQ(popup->timingLabel()->text(), QStringLiteral("00:03"));
    EXPECT_FALSE(popup->recordFaildLab()->isVisible());
    EXPECT_EQ(popup->recorder()->voiceHud(), nullptr) << "no floating panel over the popup";
    testing_support::renderToPng(*window, QStringLiteral("Media/RecordingView"));

    popup->tapOtherButton();
    settle();
    EXPECT_FALSE(popup && popup->isVisibleAlert());
    ASSERT_EQ(recordedFiles.size(), 1);
    EXPECT_TRUE(reasons.isEmpty());
    EXPECT_TRUE(recordedData.first().startsWith("#!AMR\n"));
    // The tap comes at 3.25 s, so the take lasts 3.05 s, or 152.5 frames; the half frame is
    // dropped, which leaves 6 + 13 * 152 = 1982 bytes.
    EXPECT_EQ(recordedData.first().size(), 6 + 13 * 152) << "3.05 s: the take began 0.2 s after the popup";
    EXPECT_EQ(QFileInfo(recordedFiles.first()).fileName().left(9), QStringLiteral("gerVoice_"));
    QFile saved(recordedFiles.first());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), recordedData.first());
    EXPECT_TRUE(takes().isEmpty()) << "the take's own file is removed";
}

TEST_F(VoicePopupsTest, ShortAndCancelledTakesAreNotDelivered)
{
    struct Case { double seconds; bool cancel; QStringList reasons; const char *why; };
    const Case cases[] = {
        {0.8, false, {QStringLiteral("录音时间过短.")}, "done after 0.8 s is too short"},
        {30, true, {}, "cancelled after 30 s: nothing"},
    };
    for (const Case &c : cases) {
        // The reasons are compared case by case, but the recorded files are not cleared, as none
        // may appear in either case.
        reasons.clear();
        RecordingView *popup = openRecording();
        pass(c.seconds);
        c.cancel ? popup->tapCancelButton() : popup->tapOtherButton();
        settle();
        EXPECT_EQ(reasons, c.reasons) << c.why;
        EXPECT_TRUE(recordedFiles.isEmpty()) << c.why;
        EXPECT_TRUE(takes().isEmpty()) << c.why;
        EXPECT_TRUE(voiceFiles().isEmpty()) << c.why;
    }
}

TEST_F(VoicePopupsTest, ATakeOfTwoMinutesIsDeliveredWithoutATap)
{
    RecordingView *popup = openRecording();
    // The take starts at 0.2 s and ends by itself after 120 s of sound; running on to 123 s leaves
    // time for the limit to act and the file to be delivered.
    pass(123, 0.1);
    ASSERT_EQ(recordedFiles.size(), 1);
    // 120 s at 50 frames a second are 6000 frames, 78006 bytes with the header.
    EXPECT_EQ(recordedData.first().size(), 6 + 13 * 6000);
    EXPECT_TRUE(popup->isVisibleAlert()) << "the popup stays until a button is tapped";
    EXPECT_EQ(popup->timingLabel()->text(), QStringLiteral("02:00"));
    EXPECT_FALSE(popup->isCounting());
    popup->tapCancelButton();
    settle();
    EXPECT_EQ(recordedFiles.size(), 1) << "the button changes nothing that was delivered";
    EXPECT_TRUE(reasons.isEmpty());
}

TEST_F(VoicePopupsTest, ARefusedMicrophoneStopsTheCount)
{
    // The probe installed by the base SetUp() reads this flag each time it is asked, so it is
    // enough to change it before the popup opens.
    microphoneAllowed = false;
    RecordingView *popup = openRecording();
    pass(3);
    EXPECT_FALSE(popup->isCounting());
    EXPECT_EQ(popup->timingLabel()->text(), QStringLiteral("00:00"));
    EXPECT_TRUE(popup->recordFaildLab()->isVisible());
    // The settings alert stands over the popup; once it is answered the popup says why.
    auto *alert = dynamic_cast<platform::AlertController *>(navigation->currentTopPresentedViewController());
    ASSERT_NE(alert, nullptr);
    alert->dismissViewController(false);
    settle();
    testing_support::renderToPng(*window, QStringLiteral("Media/RecordingView-refused"));
    popup->tapOtherButton();
    settle();
    EXPECT_TRUE(reasons.isEmpty());
    EXPECT_TRUE(recordedFiles.isEmpty());
}

TEST_F(VoicePopupsTest, ATakeStillConvertingWhenThePopupGoesIsDelivered)
{
    QPointer<RecordingView> popup = openRecording();
    pass(2.2);
    popup->tapOtherButton();
    // Deleted with no settle() in between, so the conversion begun by the tap reports after the
    // popup has gone. Delivery and the removal of the take must not depend on a living popup.
    delete popup.data();
    settle();
    EXPECT_EQ(recordedFiles.size(), 1);
    EXPECT_TRUE(takes().isEmpty());
}

TEST_F(VoicePopupsTest, ClockTexts)
{
    struct Case { qint64 seconds; const char *text; };
    // Minutes run on past 59 without turning into hours: 6005 s is 100 * 60 + 5, hence 100:05.
    const Case cases[] = {{0, "00:00"}, {5, "00:05"}, {75, "01:15"}, {605, "10:05"}, {3599, "59:59"}, {6005, "100:05"}};
    for (const Case &c : cases)
        EXPECT_EQ(PlaySoundView::computeTimeString(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST_F(VoicePopupsTest, ThePlaybackPopupClosesWhenTheVoiceHasBeenHeard)
{
    MediaRoutes::shared().openVoicePlayback(window->rootViewController(), voice(65'000));
    QPointer<PlaySoundView> popup = dynamic_cast<PlaySoundView *>(QXAlertView::currentAlert());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->titleLabel()->text(), QStringLiteral("正在播放录音文件"));
    EXPECT_EQ(popup->soundTimeLab()->text(), QStringLiteral("01:05"));
    EXPECT_DOUBLE_EQ(popup->time(), 65);
    settle();
    ASSERT_EQ(played->played.size(), 1) << "the voice plays";
    // A little past each whole second, as a real event loop would come to it.
    pass(3.1);
    EXPECT_EQ(popup->recordTimeLab()->text(), QStringLiteral("00:03"));
    testing_support::renderToPng(*window, QStringLiteral("Media/PlaySoundView"));
    // Takes the clock from 3.1 s to 64.1 s, just short of the voice's 65 s; the one second after
    // that reaches 65.1 s and closes the popup.
    pass(61, 0.5);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisibleAlert());
    EXPECT_EQ(popup->recordTimeLab()->text(), QStringLiteral("01:04"));
    pass(1, 0.5);
    EXPECT_FALSE(popup && popup->isVisibleAlert()) << "closed once 65 s have passed";
    // The logged output has not been told to finish, so the player is still busy: a popup closed
    // by its count leaves the voice alone, while one closed by a tap stops it.
    EXPECT_TRUE(VoicePlayer::sharedInstance().isPlaying()) << "its end is the voice's own";
}

TEST_F(VoicePopupsTest, ClosingThePlaybackPopupStopsTheVoice)
{
    int ends = 0;
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(&observer, VoicePlayer::kDidFinishPlayNotification, nullptr,
                                                              [&ends](const platform::Notification &) { ++ends; });
    MediaRoutes::shared().openVoicePlayback(window->rootViewController(), voice(10'000));
    QPointer<PlaySoundView> popup = dynamic_cast<PlaySoundView *>(QXAlertView::currentAlert());
    ASSERT_TRUE(popup);
    // pass() ends with settle(), so the voice is converted and playing before the tap, and the
    // empty folder checked below means that its WAV was removed.
    pass(2);
    popup->tapCancelButton();
    EXPECT_FALSE(VoicePlayer::sharedInstance().isPlaying());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(popup && popup->isVisibleAlert());
    EXPECT_TRUE(filesIn(gTemporaryDirectory(), QStringLiteral("*.wav")).isEmpty());
}

TEST_F(VoicePopupsTest, AVoiceOfUnknownLengthKeepsThePopupUntilItHasPlayed)
{
    auto *popup = new PlaySoundView(QStringLiteral("正在播放录音文件"), QString(), QStringLiteral("关闭"), QString());
    QPointer<PlaySoundView> guard(popup);
    // With a time of 0 the count still runs but does not close the popup, which then waits for the
    // end of the voice.
    popup->setTime(0);
    popup->show();
    popup->playSoundAtPath(voice(4'000));
    settle();
    pass(6.1);
    ASSERT_TRUE(guard);
    EXPECT_TRUE(popup->isVisibleAlert()) << "not closed after a second for want of a length";
    EXPECT_EQ(popup->recordTimeLab()->text(), QStringLiteral("00:06"));
    played->finishCurrent(true);
    EXPECT_FALSE(guard && guard->isVisibleAlert()) << "closed when the voice has ended";
}

TEST_F(VoicePopupsTest, ThePointScreensRecordAndPlayThroughThePopups)
{
    DevicePoiMediaSource source;
    QList<QByteArray> amrs;
    QStringList files;
    source.recordVoice(
        window->rootViewController(), [&](const QByteArray &amr, const QString &file) { amrs.append(amr), files.append(file); },
        [this](const QString &reason) { reasons.append(reason); });
    auto *recording = dynamic_cast<RecordingView *>(QXAlertView::currentAlert());
    ASSERT_NE(recording, nullptr) << "the recording popup, not a stand-in";
    pass(2.5);
    recording->tapOtherButton();
    settle();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QFile::exists(files.first())) << "the voice file the point keeps a copy of";
    EXPECT_TRUE(amrs.first().startsWith("#!AMR\n"));

    EXPECT_NEAR(PointMediaPlayback::getAudioDurationAtPath(files.first()), 2.3, 1e-9) << "from 0.2 s to 2.5 s";
    ASSERT_TRUE(PointMediaPlayback::playSoundAtPath(files.first()));
    settle();
    ASSERT_EQ(played->played.size(), 1);
    // 2.3 s are 115 frames, each decoded to 160 samples of two bytes: 36800 bytes.
    EXPECT_EQ(played->played.first().size(), 115 * 320);
    PointMediaPlayback::stop();
    EXPECT_FALSE(PointMediaPlayback::isPlaying());
}
