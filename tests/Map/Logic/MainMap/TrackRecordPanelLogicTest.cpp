/*
 * Runs the recording panel's logic against the application's recorder and checks its title,
 * buttons, notes, toggles and what a stop saves. The fixture builds a new logic object for each
 * test over the recorder, settings, location service, speaker and defaults. Tests change those
 * shared objects directly and then ask the logic, which has to give an answer that fits their
 * present state. Where points matter, a test calls start(), then walk(), and looks at the outcome
 * of a stop only after settle().
 */
#include "Tracks/Services/Recording/RecordingFixture.h"

#include "Core/Setting/SettingManager.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Map/Logic/MainMap/TrackRecordPanelLogic.h"
#include "Navigation/Services/Speech/TextSpeaker.h"
#include "Sport/Services/SportHelper.h"

#include <optional>

// The recording panel's rules over the application's recorder, settings and defaults,
// without a window.
class TrackRecordPanelLogicTest : public RecordingTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first, because the recorder and the defaults handed to the
        // logic are reached through it.
        RecordingTest::SetUp();
        logic.emplace(recorder(), SettingManager::defaultManager(), KRLocationService::sharedService(), TextSpeaker::sharedInstance(),
                      standard());
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: an unfinished recording is dropped and the logic destroyed
        // while the base fixture still stands.
        if (recorder().hasUnfinishedRecordingTask())
            recorder().resetRecordingProcess();
        logic.reset();
        RecordingTest::TearDown();
    }

    // The counter runs on between calls, so a second walk continues the first: walk(10) twice
    // feeds 0 to 9 and then 10 to 19, never the same fix again.
    void walk(int count)
    {
        for (int i = 0; i < count; ++i, ++m_second) {
            tick();
            feed(fix(m_second, m_second));
        }
    }

    // Optional so that it can be built after the base SetUp and destroyed in the middle of a test,
    // as the stop test does.
    std::optional<TrackRecordPanelLogic> logic;
    int m_second = 0;
};

TEST_F(TrackRecordPanelLogicTest, TitleIsTheSportsElseTheTrackTypes)
{
    const std::optional<QVariantMap> sport = SportHelper::getIconImageTitleWith(1);
    ASSERT_TRUE(sport);
    const QString sportTitle = sport->value(QStringLiteral("title")).toString();
    ASSERT_FALSE(sportTitle.isEmpty());
    // With sport type -1 the track type decides, and type 8 gives an empty title. With sport 1 the
    // track types 0 and 1 give the same title, so the sport wins.
    const struct { qint64 sportType; qint8 trackType; QString title; } cases[] = {
        {-1, 1, QStringLiteral("驾车")},
        {-1, 8, QString()},
        {1, 0, sportTitle},
        {1, 1, sportTitle},
    };
    for (const auto &c : cases) {
        start(c.sportType, c.trackType);
        EXPECT_EQ(logic->title(), c.title) << c.sportType << " " << int(c.trackType);
        recorder().resetRecordingProcess();
    }
}

TEST_F(TrackRecordPanelLogicTest, ButtonsAndTheAutoPauseNoteFollowTheStatusAndThePosition)
{
    using Buttons = TrackRecordPanelLogic::Buttons;
    TrackRecordPanelLogic::Layout layout = logic->layout();
    EXPECT_EQ(layout.buttons, Buttons::None);
    // Before a recording the layout asks neither to show the note nor to hide it.
    EXPECT_FALSE(layout.showAutoPauseNote || layout.hideNote);

    start();
    layout = logic->layout();
    EXPECT_EQ(layout.buttons, Buttons::Pause);
    EXPECT_TRUE(layout.hideNote);

    recorder().pauseRecording();
    layout = logic->layout();
    EXPECT_EQ(layout.buttons, Buttons::ContinueAndStop);
    EXPECT_TRUE(layout.hideNote);

    recorder().continueRecording();
    // The switch goes on before autoPause(), and the assert ends the test if the pause was not
    // taken, since the cases below would then look at an ordinary recording.
    SettingManager::defaultManager().setAutoPauseSwitch(true);
    recorder().autoPause();
    ASSERT_EQ(recorder().recrodingStatus(), TrackRecordingManager::AutoPaused);
    const struct { quint32 location; bool shown; } cases[] = {
        {KRLocationStatusLocated, true},
        {KRLocationStatusLocating, false},
        {KRLocationStatusFailed, false},
    };
    for (const auto &c : cases) {
        KRLocationService::sharedService().setStatus(c.location);
        layout = logic->layout();
        // An automatic pause still offers Pause, unlike the user's own pause above, which offers
        // ContinueAndStop.
        EXPECT_EQ(layout.buttons, Buttons::Pause) << c.location;
        EXPECT_EQ(layout.showAutoPauseNote, c.shown) << c.location;
        // Without a position the note says how the position is, not that it paused.
        EXPECT_FALSE(layout.hideNote) << c.location;
    }
}

TEST_F(TrackRecordPanelLogicTest, PauseTogglesAndAnAutomaticPauseBecomesTheUsers)
{
    using Result = TrackRecordPanelLogic::ToggleResult;
    EXPECT_EQ(logic->togglePause(), Result::NothingToToggle);
    start();
    EXPECT_EQ(logic->togglePause(), Result::Paused);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Paused);
    EXPECT_TRUE(recorder().disableAutoPause());
    EXPECT_EQ(logic->togglePause(), Result::Resumed);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Recording);
    EXPECT_FALSE(recorder().disableAutoPause());

    SettingManager::defaultManager().setAutoPauseSwitch(true);
    recorder().autoPause();
    ASSERT_EQ(recorder().recrodingStatus(), TrackRecordingManager::AutoPaused);
    // Toggling during an automatic pause does not resume: the status goes from AutoPaused to
    // Paused, and automatic pausing is disabled until the user resumes.
    EXPECT_EQ(logic->togglePause(), Result::Paused);
    EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Paused);
    EXPECT_TRUE(recorder().disableAutoPause());
}

// The panel reads the flag the main map keeps in the defaults; the answer comes even when
// the panel has gone, since the main map waits for it.
TEST_F(TrackRecordPanelLogicTest, StopSavesTheTrackAloneForATrackOnlyRecordingAndAlwaysAnswers)
{
    const struct { const char *name; bool onlyTrackDefault; int sportsSaved; } cases[] = {
        {"a sport recording", false, 1},
        {"a sport recording the map marked track-only", true, 0},
    };
    for (const auto &c : cases) {
        // The count is taken anew in each case and only the difference is checked, as sports saved
        // earlier stay in it.
        const int sportsBefore = TrackDataManager::manager()->numberOfLocalSports();
        standard().setBool(c.onlyTrackDefault, kIsOnlyTrackRecordDefault);
        start(1, 0);
        walk(10);
        bool finished = false;
        logic->stop([&] { finished = true; });
        settle();
        EXPECT_TRUE(finished) << c.name;
        EXPECT_EQ(recorder().recrodingStatus(), TrackRecordingManager::Idle) << c.name;
        EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports() - sportsBefore, c.sportsSaved) << c.name;
    }

    std::function<void(int)> pendingAnswer;
    // Holds the alert's answer back instead of giving it at once, so the logic can be destroyed
    // between the question and the answer.
    TrackRecordingManager::links().showAlert = [&](const QString &, const QString &, const QString &, const QString &,
                                                   std::function<void(int)> answer) { pendingAnswer = std::move(answer); };
    start(1, 0);
    walk(10);
    bool finished = false;
    logic->stop([&] { finished = true; });
    logic.reset();
    ASSERT_TRUE(pendingAnswer);
    pendingAnswer(1);
    settle();
    EXPECT_TRUE(finished);
}

TEST_F(TrackRecordPanelLogicTest, TheTogglesWriteTheSettingsTheMainMapSharesAndTheDataGuideShowsOnce)
{
    SettingManager &settings = SettingManager::defaultManager();
    // Both starting values are tried, so each toggle is seen going on and going off.
    for (bool initial : {false, true}) {
        settings.setIsVoiceBroadcastOpen(initial);
        settings.setKeepScreenWake(initial);
        EXPECT_EQ(logic->toggles().toggleVoiceBroadcast(), !initial);
        EXPECT_EQ(settings.isVoiceBroadcastOpen(), !initial);
        EXPECT_EQ(logic->toggles().isVoiceBroadcastOn(), !initial);
        EXPECT_EQ(logic->toggles().toggleKeepScreenWake(), !initial);
        EXPECT_EQ(settings.keepScreenWake(), !initial);
        EXPECT_EQ(logic->toggles().isKeepScreenWakeOn(), !initial);
    }

    // False means the guide is still to be shown: the first take answers true and sets the flag,
    // so the second answers false.
    standard().setBool(false, kGuideShowPannelViewDataDefault);
    EXPECT_TRUE(logic->takeDataGuide());
    EXPECT_FALSE(logic->takeDataGuide());
    EXPECT_TRUE(standard().boolForKey(kGuideShowPannelViewDataDefault));
}

TEST_F(TrackRecordPanelLogicTest, TheChartDataIsEveryPointRecordedSoFar)
{
    // One segment is there even before a recording, so the segment count alone proves nothing; the
    // point count below does.
    EXPECT_EQ(logic->recordedTrackData()->trackSegments().size(), 1);
    start();
    walk(4);
    const KorvaTrackDataPtr data = logic->recordedTrackData();
    ASSERT_EQ(data->trackSegments().size(), 1);
    EXPECT_EQ(data->trackSegments().first().pointCount(), 4u);
}
