/*
 * Checks how the shared TextSpeaker orders, interrupts and drops texts, using the recording speech
 * backend behind speech(). A text stays current until a test calls finishCurrent, which stands in
 * for the engine reporting the end of an utterance and lets the next queued text start. A new
 * speaker begins with a priming space, so the queue tests finish that one before they speak. The
 * last test puts in its own backend and system version, because it looks at the speaking rate
 * instead of the order.
 */
#include "Navigation/Services/Engine/NavigationTestSupport.h"

#include "Navigation/Services/Speech/TextSpeaker.h"

#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Shared.h"

class TextSpeakerTest : public NavigationTest
{
protected:
    // The check comes first because calling an empty callback would throw. A failed ASSERT leaves
    // only this helper; the test that called it goes on.
    void finishCurrent()
    {
        ASSERT_TRUE(speech().finishCurrent);
        speech().finishCurrent();
    }
};

TEST_F(TextSpeakerTest, QueuedTextsFollowOneAnotherAndTheSessionReturnsToMixing)
{
    TextSpeaker &speaker = TextSpeaker::sharedInstance();
    finishCurrent(); // the priming space
    EXPECT_EQ(speaker.audioSessionOptions(), TextSpeaker::kIdleSessionOptions);

    speaker.speakText(QStringLiteral("第一"));
    speaker.speakText(QStringLiteral("第二"));
    EXPECT_EQ(spoken(), QStringList{QStringLiteral("第一")});
    EXPECT_EQ(speaker.audioSessionOptions(), TextSpeaker::kSpeakingSessionOptions);

    finishCurrent();
    EXPECT_EQ(spoken(), (QStringList{QStringLiteral("第一"), QStringLiteral("第二")}));
    EXPECT_TRUE(speech().stopped.isEmpty()) << "the second text waits for the first";
    finishCurrent();
    // Nothing is queued after the second end, so the session options go back to idle here and not
    // between the two texts.
    EXPECT_EQ(speaker.audioSessionOptions(), TextSpeaker::kIdleSessionOptions);
}

TEST_F(TextSpeakerTest, ImmediateTextCutsInAndTheQueueContinuesAfterIt)
{
    TextSpeaker &speaker = TextSpeaker::sharedInstance();
    finishCurrent();
    speaker.speakText(QStringLiteral("甲"));
    speaker.speakText(QStringLiteral("乙"));
    // 甲 is being spoken and 乙 is waiting. The urgent text stops 甲, which is not taken up again:
    // the next end leads to 乙.
    speaker.speakTextImmediately(QStringLiteral("急"));
    EXPECT_EQ(speech().stopped, QStringList{QStringLiteral("甲")});
    EXPECT_EQ(speech().current, QStringLiteral("急"));
    finishCurrent();
    EXPECT_EQ(speech().current, QStringLiteral("乙"));
}

TEST_F(TextSpeakerTest, TurningVoiceBroadcastOffSilencesAndForgets)
{
    TextSpeaker &speaker = TextSpeaker::sharedInstance();
    finishCurrent();
    speaker.speakText(QStringLiteral("一"));
    speaker.speakText(QStringLiteral("二"));
    speaker.speakText(QStringLiteral("三"));
    // One text is current and two are pending. The test touches just the setting, so the speaker
    // itself has to notice the change.
    SettingManager::defaultManager().setIsVoiceBroadcastOpen(false);
    EXPECT_TRUE(speaker.pendingList().isEmpty());
    EXPECT_EQ(speech().stopped, QStringList{QStringLiteral("一")});

    speaker.speakText(QStringLiteral("关闭时"));
    SettingManager::defaultManager().setIsVoiceBroadcastOpen(true);
    EXPECT_EQ(spoken(), QStringList{QStringLiteral("一")}) << "nothing is remembered while off";
    speaker.speakText(QStringLiteral("再开"));
    EXPECT_EQ(speech().current, QStringLiteral("再开"));
}

TEST_F(TextSpeakerTest, OldSystemsSpeakSlower)
{
    struct Case { const char *version; float rate; };
    // 9.0 is the first version with the default rate. "12" has no minor part and, compared as
    // text, would sort before "9.0".
    const Case cases[] = {{"8.4", TextSpeaker::kOldSystemRate}, {"9.0", platform::SpeechSynthesizer::kDefaultRate},
                          {"12", platform::SpeechSynthesizer::kDefaultRate}};
    for (const Case &c : cases) {
        // Starts at a value that no case expects, so a speaker that never reaches the backend
        // fails the comparison.
        float rate = -1;
        platform::SpeechSynthesizer::setBackendFactory([&rate] {
            struct RateBackend : platform::SpeechBackend
            {
                float *out;
                explicit RateBackend(float *o) : out(o) {}
                // The end callback is dropped, so an utterance never finishes here. That is why
                // the test speaks immediately: a queued text would stay behind the priming space.
                void speak(const platform::SpeechUtterance &u, std::function<void()>) override { *out = u.rate; }
                void stop() override {}
            };
            return std::make_unique<RateBackend>(&rate);
        });
        TextSpeaker::setSystemVersionProvider([c] { return QString::fromLatin1(c.version); });
        // The factory and the version are in place before the reset, so that the speaker built by
        // the next sharedInstance call uses them.
        platform::Shared<TextSpeaker>::reset();
        TextSpeaker::sharedInstance().speakTextImmediately(QStringLiteral("速"));
        EXPECT_FLOAT_EQ(rate, c.rate) << c.version;
    }
    TextSpeaker::setSystemVersionProvider({});
    platform::Shared<TextSpeaker>::reset();
}
