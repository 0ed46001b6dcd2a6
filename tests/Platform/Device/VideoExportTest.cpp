/*
 * Checks reading a video's duration and exporting it to MP4, with sources generated on the spot. A
 * session is created from a source and a preset, given an output path and started; the tests wait
 * for its completion callback before they look at the status. Finished files are opened again
 * directly with libavformat, so the result is judged independently of the exporter. Further tests
 * cover failure, cancellation and progress.
 */
#include "Platform/Device/VideoExport.h"

#include "Platform/Foundation/Dispatch.h"
#include "TestVideo.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>

extern "C" {
#include <libavformat/avformat.h>
}

using platform::VideoAsset;
using platform::VideoExportSession;

namespace {

// The defaults describe a file that could not be opened, or one without the stream in question.
struct Probe
{
    bool opened = false;
    double duration = 0;
    AVCodecID video = AV_CODEC_ID_NONE, audio = AV_CODEC_ID_NONE;
    int width = 0, height = 0;
};

Probe probe(const QString &path)
{
    Probe p;
    AVFormatContext *input = nullptr;
    // On failure avformat_open_input frees the context itself, so nothing has to be closed here.
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return p;
    // Reads some packets to fill in what the header alone does not tell.
    avformat_find_stream_info(input, nullptr);
    p.opened = true;
    // The container's duration is in units of AV_TIME_BASE, so 2000000 becomes 2.0 seconds. An
    // unknown duration becomes 0.
    p.duration = input->duration == AV_NOPTS_VALUE ? 0 : double(input->duration) / AV_TIME_BASE;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters *par = input->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            p.video = par->codec_id;
            p.width = par->width;
            p.height = par->height;
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            p.audio = par->codec_id;
        }
    }
    avformat_close_input(&input);
    return p;
}

} // namespace

class VideoExportTest : public PendariTest
{
protected:
    // 50 pictures at 25 per second make each clip 2 seconds long, which is the duration the tests
    // expect.
    QString makeVideo(const char *name, int width, int height, test_video::Audio audio)
    {
        const QString path = QDir(home()).filePath(QString::fromLatin1(name));
        QString error;
        EXPECT_TRUE(test_video::write(path, width, height, 50, 25, audio, &error)) << error.toStdString();
        return path;
    }

    // Runs the export to its end and returns its final status.
    static VideoExportSession::Status exportAndWait(const std::shared_ptr<VideoExportSession> &session)
    {
        // Atomic, so the completion callback may set it from another thread than the one waiting.
        std::atomic<bool> done{false};
        session->exportAsynchronously([&] { done = true; });
        EXPECT_TRUE(testing_support::waitUntil([&] { return done.load(); }, 60000));
        return session->status();
    }
};

TEST_F(VideoExportTest, DurationComesFromTheFileHeader)
{
    const QString path = makeVideo("clip.mkv", 64, 48, test_video::Audio::None);
    const auto seconds = VideoAsset::duration(path);
    ASSERT_TRUE(seconds);
    EXPECT_NEAR(*seconds, 2.0, 0.05);

    QFile text(QDir(home()).filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a video");
    text.close();
    // Text, a missing file and an empty path must each give no duration at all, not 0.
    EXPECT_FALSE(VideoAsset::duration(text.fileName()));
    EXPECT_FALSE(VideoAsset::duration(QDir(home()).filePath("missing.mp4")));
    EXPECT_FALSE(VideoAsset::duration(QString()));
}

TEST_F(VideoExportTest, MediumQualityExportShrinksThePictureAndEncodesTheSound)
{
    // The picture is larger than the preset allows and the sound is PCM, so both scaling and audio
    // encoding have to take place.
    const QString source = makeVideo("wide.mkv", 640, 360, test_video::Audio::Pcm);
    auto session = VideoExportSession::create(source, VideoExportSession::PresetMediumQuality);
    const QString output = QDir(home()).filePath("out.mp4");
    session->setOutputPath(output);
    session->setShouldOptimizeForNetworkUse(true);
    ASSERT_EQ(exportAndWait(session), VideoExportSession::Status::Completed) << session->errorString().toStdString();

    const Probe result = probe(output);
    ASSERT_TRUE(result.opened);
    // Not every FFmpeg build has an H.264 encoder, so MPEG-4 part 2 is accepted as well.
    EXPECT_TRUE(result.video == AV_CODEC_ID_H264 || result.video == AV_CODEC_ID_MPEG4);
    EXPECT_EQ(result.width, 480) << "fitted into the medium box";
    // The width shrinks from 640 to 480, a factor of 0.75, and 360 * 0.75 = 270 keeps the
    // proportions.
    EXPECT_EQ(result.height, 270);
    EXPECT_EQ(result.audio, AV_CODEC_ID_AAC);
    EXPECT_NEAR(result.duration, 2.0, 0.15);

    // Optimised for network use: the index comes before the media data.
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Must be checked first: a missing moov gives -1, which would pass the comparison below.
    ASSERT_GE(bytes.indexOf("moov"), 0);
    EXPECT_LT(bytes.indexOf("moov"), bytes.indexOf("mdat"));
}

TEST_F(VideoExportTest, AacSoundIsCopiedAndSmallPicturesKeepTheirSize)
{
    const QString source = makeVideo("small.mkv", 320, 240, test_video::Audio::Aac);
    auto session = VideoExportSession::create(source, VideoExportSession::PresetMediumQuality);
    const QString output = QDir(home()).filePath("small.mp4");
    session->setOutputPath(output);
    ASSERT_EQ(exportAndWait(session), VideoExportSession::Status::Completed) << session->errorString().toStdString();
    const Probe result = probe(output);
    // The source is narrower than the 480 that the wide clip was fitted into, so it keeps its
    // size.
    EXPECT_EQ(result.width, 320) << "never enlarged";
    EXPECT_EQ(result.height, 240);
    EXPECT_EQ(result.audio, AV_CODEC_ID_AAC);
    EXPECT_NEAR(result.duration, 2.0, 0.15);
}

TEST_F(VideoExportTest, FailuresAndCancellationLeaveNoFile)
{
    QFile text(QDir(home()).filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a video");
    text.close();

    struct Case { QString source, preset; const char *why; };
    const QString video = makeVideo("clip.mkv", 64, 48, test_video::Audio::None);
    // The first two cases fail because of the source, the third has a good source and fails only
    // because of its preset.
    const Case cases[] = {
        {text.fileName(), VideoExportSession::PresetMediumQuality, "not a video"},
        {QDir(home()).filePath("missing.mov"), VideoExportSession::PresetMediumQuality, "no such file"},
        {video, QStringLiteral("BogusQuality"), "an unknown preset"},
    };
    int n = 0;
    for (const Case &c : cases) {
        auto session = VideoExportSession::create(c.source, c.preset);
        // The counter gives each case its own output name, so a file left by one case cannot
        // affect the check of another.
        const QString output = QDir(home()).filePath(QStringLiteral("failed%1.mp4").arg(n++));
        session->setOutputPath(output);
        EXPECT_EQ(exportAndWait(session), VideoExportSession::Status::Failed) << c.why;
        EXPECT_FALSE(session->errorString().isEmpty()) << c.why;
        EXPECT_FALSE(QFile::exists(output)) << c.why;
    }

    auto cancelled = VideoExportSession::create(video, VideoExportSession::PresetLowQuality);
    cancelled->setOutputPath(QDir(home()).filePath("cancelled.mp4"));
    // Cancelled before it is started. The export must still call its completion callback, since
    // exportAndWait waits for it, and must end as Cancelled rather than Failed.
    cancelled->cancelExport();
    EXPECT_EQ(exportAndWait(cancelled), VideoExportSession::Status::Cancelled);
    EXPECT_FALSE(QFile::exists(cancelled->outputPath()));
}

// Runs without the fixture and therefore keeps its files in a temporary folder of its own.
TEST(VideoExportProgress, RunsFromZeroToOneAsTheSourceIsRead)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.mp4"));
    QString error;
    ASSERT_TRUE(test_video::write(source, 64, 48, 30, 10, test_video::Audio::None, &error)) << error.toStdString();
    const auto session = platform::VideoExportSession::create(source, platform::VideoExportSession::PresetMediumQuality);
    session->setOutputPath(dir.filePath(QStringLiteral("out.mp4")));
    EXPECT_EQ(session->progress(), 0.0f);
    std::atomic<bool> done{false};
    QList<float> seen;
    session->exportAsynchronously([&done] { done = true; });
    // Samples the progress from this thread until the callback has set the flag, so the list holds
    // values from during the export.
    while (!done) {
        seen.append(session->progress());
        platform::Dispatch::waitForGlobalQueues(1);
    }
    EXPECT_EQ(session->status(), platform::VideoExportSession::Status::Completed);
    EXPECT_EQ(session->progress(), 1.0f);
    // Equal neighbours are allowed, as two samples may fall between steps of progress; only a drop
    // fails.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "never backwards";
}
