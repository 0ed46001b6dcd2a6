/*
 * Checks that a still picture can be taken from the start of a local video, that it respects the
 * rotation stored in the file, and that anything else gives a null image. Clips are generated on
 * the spot with a known brightness gradient, so two pixels are enough to tell which way up the
 * picture is. For the rotated case the clip is repackaged without re-encoding, with a display
 * matrix added to its video track.
 */
#include "Base/Images/VideoPreview.h"

#include "Platform/Device/TestVideo.h"
#include "support/PendariTest.h"

#include <QDir>
#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

namespace {

// Copies the video into an MPEG-4 file whose video track says to turn the picture clockwise by
// the given degrees before showing it, as a phone held upright records it.
bool copyTurned(const QString &from, const QString &to, double degrees)
{
    const QByteArray in = QFile::encodeName(from);
    const QByteArray out = QFile::encodeName(to);
    AVFormatContext *input = nullptr;
    // On failure avformat_open_input frees the context itself, so returning at once leaves nothing
    // to close.
    if (avformat_open_input(&input, in.constData(), nullptr, nullptr) < 0)
        return false;
    AVFormatContext *output = nullptr;
    bool ok = avformat_find_stream_info(input, nullptr) >= 0
              && avformat_alloc_output_context2(&output, nullptr, "mp4", out.constData()) >= 0;
    for (unsigned i = 0; ok && i < input->nb_streams; ++i) {
        AVStream *stream = avformat_new_stream(output, nullptr);
        ok = stream && avcodec_parameters_copy(stream->codecpar, input->streams[i]->codecpar) >= 0;
        if (!ok)
            break;
        // Codec tags belong to a container. Zero lets the MP4 writer choose its own instead of
        // inheriting the one from the source file.
        stream->codecpar->codec_tag = 0;
        stream->time_base = input->streams[i]->time_base;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            // The matrix is three by three 32-bit integers, owned by the stream. It has to be in
            // place before the header is written.
            auto *matrix = reinterpret_cast<int32_t *>(
                av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
            ok = matrix != nullptr;
            if (ok)
                av_display_rotation_set(matrix, degrees);
        }
    }
    ok = ok && avio_open(&output->pb, out.constData(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(output, nullptr) >= 0;
    AVPacket *packet = av_packet_alloc();
    while (ok && av_read_frame(input, packet) >= 0) {
        // Writing the header may change the time base of an output stream, so the timestamps are
        // converted from the input's base to the one now in force.
        av_packet_rescale_ts(packet, input->streams[packet->stream_index]->time_base,
                             output->streams[packet->stream_index]->time_base);
        // The byte position refers to the input file and means nothing in the output, so it is
        // marked unknown.
        packet->pos = -1;
        // This call takes over the packet's data and leaves the packet blank, so it can be filled
        // again without releasing it here.
        ok = av_interleaved_write_frame(output, packet) >= 0;
    }
    av_packet_free(&packet);
    // A trailer may only follow a header that was written, which ok guarantees at this point.
    ok = ok && av_write_trailer(output) == 0;
    if (output) {
        // The file handle is stored in the output context, so it is closed before the context is
        // freed. A handle that was never opened is accepted.
        avio_closep(&output->pb);
        avformat_free_context(output);
    }
    avformat_close_input(&input);
    return ok;
}

} // namespace

class VideoPreviewTest : public PendariTest
{
protected:
    QString video(int width, int height, test_video::Audio audio)
    {
        const QString path = QDir(home()).filePath(QStringLiteral("clip.mkv"));
        QString error;
        // A fatal assertion needs a function that returns void, so a failed write is recorded and
        // the path is returned all the same.
        EXPECT_TRUE(test_video::write(path, width, height, 6, 10, audio, &error)) << error.toStdString();
        return path;
    }
};

TEST_F(VideoPreviewTest, TheFirstFrameOfAVideo)
{
    const QImage frame = VideoPreview::imageFromLocalVideoPath(video(64, 32, test_video::Audio::Pcm));
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), QSize(64, 32));
    // The fixture's first picture brightens from the top-left corner to the bottom-right.
    EXPECT_LT(qGray(frame.pixel(2, 2)), qGray(frame.pixel(60, 30)));
}

TEST_F(VideoPreviewTest, APortraitRecordingComesOutUpright)
{
    const QString turned = QDir(home()).filePath(QStringLiteral("portrait.mp4"));
    // The sides differ, 64 by 32, so a quarter turn shows in the size of the frame alone.
    ASSERT_TRUE(copyTurned(video(64, 32, test_video::Audio::None), turned, 90));
    const QImage frame = VideoPreview::getVideoPreViewImageWithVideoURL(QUrl::fromLocalFile(turned));
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), QSize(32, 64));
    // Turned a quarter clockwise: the dark corner moves to the top right.
    EXPECT_LT(qGray(frame.pixel(29, 2)), qGray(frame.pixel(2, 61)));
}

TEST_F(VideoPreviewTest, NoFrameWithoutAVideo)
{
    EXPECT_TRUE(VideoPreview::imageFromLocalVideoPath(QString()).isNull());
    // The name ends like a video, so the content has to be what gets it refused.
    const QString text = QDir(home()).filePath(QStringLiteral("notes.mp4"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a video at all");
    file.close();
    EXPECT_TRUE(VideoPreview::imageFromLocalVideoPath(text).isNull());
    EXPECT_TRUE(VideoPreview::imageFromLocalVideoPath(QDir(home()).filePath(QStringLiteral("missing.mp4"))).isNull());
    EXPECT_TRUE(VideoPreview::getVideoPreViewImageWithVideoURL(QUrl(QStringLiteral("http://127.0.0.1:9/clip.mp4"))).isNull())
        << "only local files";
}
