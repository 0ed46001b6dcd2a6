/*
 * Turns one frame of a local video file into a picture with FFmpeg. The public entry points all
 * end in frameOfVideo, which opens the file, picks a video stream and its decoder, seeks when a
 * time above 0 is asked for, lets firstFrame decode until a suitable frame comes out, then
 * converts and turns it. When a step up to the decoding fails, the result is a null image and the
 * owning pointers release what was opened.
 */
#include "Base/Images/VideoPreview.h"

#include "Base/Images/ImagesLogging.h"
#include "Platform/Device/VideoFrameImage.h"

#include <QFile>
#include <QTransform>

#include <cmath>
#include <memory>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/log.h>
}

namespace {

// FFmpeg's free functions take the address of a pointer and set it to null; here they clear the
// by-value parameter, which lets unique_ptr own these objects.
struct InputCloser { void operator()(AVFormatContext *c) const { avformat_close_input(&c); } };
struct CodecFreer { void operator()(AVCodecContext *c) const { avcodec_free_context(&c); } };
struct FrameFreer { void operator()(AVFrame *f) const { av_frame_free(&f); } };
struct PacketFreer { void operator()(AVPacket *p) const { av_packet_free(&p); } };

// Enough packets to get past the headers and leading audio of any ordinary file.
constexpr int kMaxPackets = 2000;

// The first decoded frame whose time is at or after `from` (in the stream's time base).
std::unique_ptr<AVFrame, FrameFreer> firstFrame(AVFormatContext *input, int streamIndex, AVCodecContext *decoder,
                                                int64_t from = AV_NOPTS_VALUE)
{
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    // Packets of other streams count towards the limit too, so a long run of them can end the
    // search without a frame.
    for (int read = 0; read < kMaxPackets; ++read) {
        const int status = av_read_frame(input, packet.get());
        if (status < 0) {
            avcodec_send_packet(decoder, nullptr); // the end: let the decoder give what it holds
        } else if (packet->stream_index != streamIndex) {
            av_packet_unref(packet.get());
            continue;
        } else {
            avcodec_send_packet(decoder, packet.get());
            av_packet_unref(packet.get());
        }
        // A packet may yield no frame or several, so the decoder is emptied after each one. Frames
        // before `from` are dropped; one without a timestamp is accepted, since it cannot be
        // compared.
        while (avcodec_receive_frame(decoder, frame.get()) == 0) {
            if (from == AV_NOPTS_VALUE || frame->best_effort_timestamp == AV_NOPTS_VALUE
                || frame->best_effort_timestamp >= from)
                return frame;
            av_frame_unref(frame.get());
        }
        if (status < 0)
            break;
    }
    return nullptr;
}

// The display matrix's rotation is read counter-clockwise: a phone held upright records -90,
// which the picture needs turned clockwise.
QImage turnedAsRecorded(const QImage &picture, const AVStream *stream)
{
    const uint8_t *matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return picture;
    const double degrees = -av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
    if (!std::isfinite(degrees))
        return picture;
    // Rounds to quarter turns, and `& 3` brings negative ones into 0 to 3. A recorded -90 gives
    // degrees 90 and quarter 1, a clockwise turn of 90; a recorded 90 gives -90, quarter -1 & 3 =
    // 3, a turn of 270.
    const int quarter = int(std::lround(degrees / 90.0)) & 3;
    return quarter == 0 ? picture : picture.transformed(QTransform().rotate(90.0 * quarter));
}

} // namespace

QImage VideoPreview::imageFromLocalVideoPath(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    return getVideoPreViewImageWithVideoURL(QUrl::fromLocalFile(path));
}

QImage VideoPreview::getVideoPreViewImageWithVideoURL(const QUrl &url)
{
    return frameOfVideo(url, 0);
}

QImage VideoPreview::imageFromLocalVideoPath(const QString &path, double seconds)
{
    if (path.isEmpty())
        return QImage();
    return frameOfVideo(QUrl::fromLocalFile(path), seconds);
}

QImage VideoPreview::frameOfVideo(const QUrl &url, double seconds)
{
    if (!url.isLocalFile())
        return QImage();
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });

    const QByteArray file = QFile::encodeName(url.toLocalFile());
    AVFormatContext *opened = nullptr;
    if (avformat_open_input(&opened, file.constData(), nullptr, nullptr) < 0)
        return QImage();
    // Owned only from here: avformat_open_input frees the context itself when it fails.
    std::unique_ptr<AVFormatContext, InputCloser> input(opened);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return QImage();
    const AVCodec *codec = nullptr;
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec)
        return QImage();
    const AVStream *stream = input->streams[index];
    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0
        || avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return QImage();
    int64_t from = AV_NOPTS_VALUE;
    if (seconds > 0) {
        const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        // Seconds go through microseconds into the stream's own units, counted from its start
        // time. With a time base of 1/90000 and a start of 0, 2.5 s becomes 2500000 and then
        // 225000.
        from = start + av_rescale_q(int64_t(std::llround(seconds * AV_TIME_BASE)), AV_TIME_BASE_Q, stream->time_base);
        // Lands on a keyframe at or before the target, because later frames cannot be decoded
        // without it; firstFrame then discards those that come too early.
        if (av_seek_frame(input.get(), index, from, AVSEEK_FLAG_BACKWARD) < 0)
            return QImage();
        avcodec_flush_buffers(decoder.get());
    }
    const auto frame = firstFrame(input.get(), index, decoder.get(), from);
    if (!frame) {
        qCInfo(lcImages) << "no video frame to preview";
        return QImage();
    }
    const QImage picture = platform::imageFromVideoFrame(frame.get());
    return picture.isNull() ? picture : turnedAsRecorded(picture, stream);
}
