/*
 * Puts the shared VoicePlayer and AudioHelper through AMR and WAV files that the tests make
 * themselves, with a log in place of the sound output. A tone is written as raw samples, converted
 * to AMR and handed to the player, which turns it into a temporary WAV off the main thread and
 * then plays it. A voice reaches the log only after settle() has run the workers and the queued
 * main-thread work, so checks before and after that call see different stages. A logged voice ends
 * when a test calls finishCurrent() or when the player stops or replaces it.
 */
#include "Media/Kit/Voice/VoiceTestSupport.h"

#include "Media/Services/Voice/AudioHelper.h"
#include "Media/Kit/Voice/VoicePlayer.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Application.h"
#include "Media/Services/Codec/Other2Amr.h"

#include <QtEndian>

using testing_support::toneSamples;

// Keeps the object of each finish notification in the order posted, so a test can check how often
// an end was announced and for which message; a voice played by path is announced with null.
class VoicePlayerTest : public VoiceTest
{
protected:
    void SetUp() override
    {
        VoiceTest::SetUp();
        platform::NotificationCenter::defaultCenter().addObserver(
            &observer, VoicePlayer::kDidFinishPlayNotification, nullptr,
            [this](const platform::Notification &note) { finished.append(note.object); });
    }

    // An AMR voice of the tone, frames of 20 ms.
    QString voice(const QString &name, int milliseconds, double hertz = 440)
    {
        const QString raw = path(name + QStringLiteral(".lpcm"));
        QFile file(raw);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(toneSamples(hertz, milliseconds));
        // Closing flushes QFile's buffer; the converter opens the file by its path and could miss
        // samples still held in memory.
        file.close();
        auto converter = Other2Amr::initWithSourceAndDest(raw, path(name));
        // EXPECT, since a fatal ASSERT returns without a value and does not compile in a function
        // that returns a QString.
        EXPECT_TRUE(converter && converter->startTransfer());
        return path(name);
    }
    KorvaIMMessagePtr message(const QString &file)
    {
        auto message = KorvaIMMessage::create();
        auto body = MessageSubFile::initWithFile(file, 1, QStringLiteral("amr"));
        body->setLocalFilePath(file);
        message->setBody(body);
        return message;
    }
    QStringList wavsLeft() const { return filesIn(gTemporaryDirectory(), QStringLiteral("*.wav")); }

    QObject observer;
    QList<const void *> finished;
};

TEST_F(VoicePlayerTest, AVoiceIsConvertedOffTheMainThreadPlayedAndCleanedUp)
{
    VoicePlayer &player = VoicePlayer::sharedInstance();
    ASSERT_TRUE(player.playAtPath(voice(QStringLiteral("a.amr"), 1000)));
    EXPECT_TRUE(player.isPlaying()) << "already while it converts";
    EXPECT_TRUE(played->played.isEmpty());
    settle();
    ASSERT_EQ(played->played.size(), 1);
    // 1000 ms are 50 frames of 20 ms; at 8000 Hz each has 160 samples of two bytes, so 16000 bytes
    // are expected.
    EXPECT_EQ(played->played.first().size(), 50 * 320) << "every frame's 160 samples";
    EXPECT_EQ(played->formats.first().sampleRate, 8000);
    EXPECT_EQ(wavsLeft().size(), 1);
    EXPECT_TRUE(finished.isEmpty());

    played->finishCurrent(true);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(finished, QList<const void *>{nullptr}) << "one notification, no message";
    EXPECT_TRUE(wavsLeft().isEmpty()) << "no WAV is left once the voice has ended";
}

TEST_F(VoicePlayerTest, ANewVoiceAnnouncesTheEndOfTheOneBefore)
{
    VoicePlayer &player = VoicePlayer::sharedInstance();
    const KorvaIMMessagePtr first = message(voice(QStringLiteral("1.amr"), 400));
    const KorvaIMMessagePtr second = message(voice(QStringLiteral("2.amr"), 600));
    QList<KorvaIMMessagePtr> heard;
    QObject chat;
    player.addObserver(&chat, [&heard](const KorvaIMMessagePtr &m) { heard.append(m); });
    player.addObserver(&chat, [&heard](const KorvaIMMessagePtr &m) { heard.append(m); });

    ASSERT_TRUE(player.playVoiceMessage(first));
    settle();
    ASSERT_TRUE(player.playVoiceMessage(second));
    // Checked before settle(): the replaced voice's end has to be announced within the play call,
    // not when the new conversion arrives.
    EXPECT_EQ(finished, QList<const void *>{first.get()});
    EXPECT_EQ(heard, QList<KorvaIMMessagePtr>{first}) << "registered twice, told once";
    settle();
    EXPECT_EQ(player.currentVoiceMessage(), second);
    ASSERT_EQ(played->played.size(), 2);
    EXPECT_EQ(played->played.last().size(), 30 * 320);

    // By path while a message plays: the message's end is told, and no message plays after.
    ASSERT_TRUE(player.playAtPath(voice(QStringLiteral("3.amr"), 200)));
    EXPECT_EQ(finished.last(), second.get());
    EXPECT_EQ(player.currentVoiceMessage(), nullptr);
    settle();
    player.stop();
    // The three ends are the first message, the second, and the voice by path that stop() cut off.
    EXPECT_EQ(finished.size(), 3);
    EXPECT_TRUE(wavsLeft().isEmpty());
}

TEST_F(VoicePlayerTest, WhatIsNoVoiceIsRefusedAndAVoiceThatCannotBeConvertedEnds)
{
    VoicePlayer &player = VoicePlayer::sharedInstance();
    QFile text(path(QStringLiteral("note.amr")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a voice at all");
    text.close();
    // An empty path, a path with no file behind it, and a file that does not begin with the AMR
    // header; each is turned down before the player becomes busy.
    for (const QString &file : {QString(), path(QStringLiteral("missing.amr")), text.fileName()}) {
        EXPECT_FALSE(player.playAtPath(file)) << file.toStdString();
        EXPECT_FALSE(player.isPlaying());
    }
    settle();
    EXPECT_TRUE(finished.isEmpty()) << "nothing was playing, nothing ends";
    EXPECT_TRUE(played->played.isEmpty());

    // The WAV cannot be written: the playback ends at once instead of playing an empty file.
    const QString amr = voice(QStringLiteral("v.amr"), 400);
    // The voice is made before the folder goes, so playAtPath() can still accept it; the failure
    // comes up in the conversion and shows only after settle().
    ASSERT_TRUE(QDir(gTemporaryDirectory()).removeRecursively());
    ASSERT_TRUE(player.playAtPath(amr));
    settle();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(played->played.isEmpty());
}

TEST_F(VoicePlayerTest, AVoiceStoppedWhileConvertingIsNeverHeard)
{
    VoicePlayer &player = VoicePlayer::sharedInstance();
    ASSERT_TRUE(player.playAtPath(voice(QStringLiteral("a.amr"), 2000)));
    // Stopping before settle() means the conversion's result arrives after the stop; it must start
    // no sound, post no second end and leave no WAV.
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    settle();
    EXPECT_TRUE(played->played.isEmpty());
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(wavsLeft().isEmpty()) << "the late conversion's file is removed";
}

TEST_F(VoicePlayerTest, AMemoryWarningDropsOnlyAnIdlePlayer)
{
    auto &center = platform::NotificationCenter::defaultCenter();
    VoicePlayer &player = VoicePlayer::sharedInstance();
    ASSERT_TRUE(player.playAtPath(voice(QStringLiteral("a.amr"), 400)));
    settle();
    center.post(platform::UIApplicationDidReceiveMemoryWarningNotification);
    EXPECT_TRUE(platform::Shared<VoicePlayer>::exists());
    EXPECT_TRUE(player.isPlaying());

    played->finishCurrent(true);
    // Drops the entry for the voice's own end, so that the check below sees only what the player
    // posts as it is destroyed.
    finished.clear();
    center.post(platform::UIApplicationDidReceiveMemoryWarningNotification);
    // The reference player dangles from here on, which is why the last check asks sharedInstance()
    // again.
    EXPECT_FALSE(platform::Shared<VoicePlayer>::exists());
    EXPECT_EQ(finished, QList<const void *>{nullptr}) << "it says so once as it goes";
    EXPECT_TRUE(VoicePlayer::sharedInstance().playAtPath(voice(QStringLiteral("b.amr"), 200))) << "a new one is made";
}

TEST_F(VoicePlayerTest, DurationsOfVoicesAndSounds)
{
    const QString amr = voice(QStringLiteral("3500.amr"), 3500);
    QFile cut(path(QStringLiteral("cut.amr")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    QFile whole(amr);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // A frame takes 13 bytes here, so losing 5 spoils only the last one: 174 whole frames of 20 ms
    // are 3.48 s.
    cut.write(whole.readAll().chopped(5));
    cut.close();

    QByteArray wav = QByteArray("RIFF") + QByteArray(4, 0) + "WAVEfmt ";
    auto u32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    // The fmt chunk: 16 bytes long, PCM, one channel, 16000 samples and 32000 bytes a second, 2
    // bytes a sample, 16 bits.
    u32(16); u16(1); u16(1); u32(16000); u32(32000); u16(2); u16(16);
    wav.append("data");
    // 64000 bytes at 32000 a second make the 2 s expected below.
    u32(16000 * 2 * 2);
    wav.append(QByteArray(16000 * 2 * 2, 0));
    QFile sound(path(QStringLiteral("ding.wav")));
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    sound.write(wav);
    sound.close();

    struct Case { QString path; QString type; double seconds; const char *why; };
    // microphone.raw is the headerless tone that the base SetUp() wrote, so that case has a real
    // file which must still give 0.
    const Case cases[] = {
        {amr, AudioHelper::kAmrFileType, 3.5, "175 frames of 20 ms"},
        {cut.fileName(), AudioHelper::kAmrFileType, 3.48, "a last frame cut short does not count"},
        {sound.fileName(), AudioHelper::kWaveFileType, 2.0, "a WAV by its samples"},
        {sound.fileName(), AudioHelper::kAmrFileType, 2.0, "a WAV passed as AMR is still measured"},
        {path(QStringLiteral("missing.amr")), AudioHelper::kAmrFileType, 0, "a missing file"},
        {QString(), AudioHelper::kAmrFileType, 0, "no path"},
        {path(QStringLiteral("microphone.raw")), AudioHelper::kAmrFileType, 0, "neither AMR nor WAV"},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(AudioHelper::getAudioDurationAtPath(c.path, c.type), c.seconds, 1e-9) << c.why;

    AudioHelper::playSound(sound.fileName());
    ASSERT_EQ(played->played.size(), 1);
    EXPECT_EQ(played->formats.first().sampleRate, 16000);
    AudioHelper::stopSound();
    EXPECT_EQ(played->stops, 1);
}
