/*
 * Checks that a synthesizer speaks one utterance at a time and reports only those that reach their
 * end. The fixture installs a factory for recording backends that share one log, through which the
 * test sees what was spoken or stopped and ends an utterance by hand. The last test uses no
 * fixture and runs the real engine.
 */
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Platform/Device/SpeechSynthesizer.h"


using platform::RecordingSpeechBackend;
using platform::SpeechSynthesizer;

class SpeechSynthesizerTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        log = std::make_shared<RecordingSpeechBackend::Log>();
        // The lambda holds its own shared pointer to the log, so a backend can still write to it
        // whatever becomes of the fixture's member.
        SpeechSynthesizer::setBackendFactory([l = log] { return std::make_unique<RecordingSpeechBackend>(l); });
    }
    void TearDown() override
    {
        // The factory is global to the class, so it is cleared here; otherwise the engine test
        // below would get a recording backend.
        SpeechSynthesizer::setBackendFactory(nullptr);
        PendariTest::TearDown();
    }
    std::shared_ptr<RecordingSpeechBackend::Log> log;
};

TEST_F(SpeechSynthesizerTest, OneUtteranceAtATimeAndStopsAreSilent)
{
    SpeechSynthesizer synth;
    QStringList finished;
    QObject::connect(&synth, &SpeechSynthesizer::didFinishSpeechUtterance,
                     [&finished](const QString &text) { finished << text; });

    synth.speakUtterance({QStringLiteral("前方500米右转"), 0.5f, QStringLiteral("zh-TW")});
    EXPECT_TRUE(synth.isSpeaking());
    // Copied now, because the log's callback belongs to the second utterance once that has
    // started.
    const auto firstEnd = log->finishCurrent;

    // A new utterance cuts the first off mid-word; the first's late end is not reported.
    synth.speakUtterance({QStringLiteral("已偏离轨迹")});
    EXPECT_EQ(log->stopped, QStringList{QStringLiteral("前方500米右转")});
    firstEnd();
    EXPECT_EQ(finished.size(), 0);
    EXPECT_TRUE(synth.isSpeaking());

    log->finishCurrent();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0), QStringLiteral("已偏离轨迹"));
    EXPECT_FALSE(synth.isSpeaking());

    synth.speakUtterance({QStringLiteral("到达终点")});
    synth.stopSpeakingImmediately();
    EXPECT_FALSE(synth.isSpeaking());
    EXPECT_EQ(finished.size(), 1);
    // Utterances that were cut off count as spoken too: one replaced, one finished and one stopped
    // make 3.
    EXPECT_EQ(log->spoken.size(), 3);
}

// The real engine either speaks or fails for want of an audio device; either way the end is
// reported, so callers queueing speech never wedge.
TEST(SpeechSynthesizerEngineTest, RealEngineAlwaysReportsTheEnd)
{
    SpeechSynthesizer synth;
    int finished = 0;
    QObject::connect(&synth, &SpeechSynthesizer::didFinishSpeechUtterance, [&finished] { ++finished; });
    synth.speakUtterance({QStringLiteral("ok")});
    EXPECT_TRUE(testing_support::waitUntil([&] { return finished == 1; }, 20000));
    EXPECT_FALSE(synth.isSpeaking());
}
