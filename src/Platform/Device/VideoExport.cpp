/*
 * Converts a video into an MPEG-4 file, and reads a video's length or a still picture from it. A
 * session checks its preset and output path, then hands both to a transcoder that reads the source
 * packet by packet: pictures are decoded, scaled and encoded again, while AAC sound is copied and
 * other sound is converted. Both kinds of stream meet in one output, whose streams must exist
 * before its header is written and whose encoders must be flushed before its trailer. The
 * session's atomic progress, status and cancel flag link the queue that converts with the threads
 * that watch.
 */
#include "Platform/Device/VideoExport.h"

#include "Platform/Device/VideoFrameImage.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Logging.h"

#include <QFile>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform {

// The names are keys that presetSpec compares exactly. A preset added here also needs a branch
// there, or run refuses it as unknown.
const QString VideoExportSession::PresetLowQuality = QStringLiteral("LowQuality");
const QString VideoExportSession::PresetMediumQuality = QStringLiteral("MediumQuality");
const QString VideoExportSession::PresetHighestQuality = QStringLiteral("HighestQuality");
const QString VideoExportSession::Preset640x480 = QStringLiteral("640x480");
const QString VideoExportSession::Preset960x540 = QStringLiteral("960x540");
const QString VideoExportSession::Preset1280x720 = QStringLiteral("1280x720");
const QString VideoExportSession::Preset1920x1080 = QStringLiteral("1920x1080");

namespace {

// The box is stored by long and short side, not by width and height, so that one entry serves both
// landscape and portrait pictures; fitSize turns it.
struct PresetSpec
{
    int boxLong = 0, boxShort = 0; // 0: keep the size
    qint64 videoBitRate = 0;       // 0: from the picture size
    // Applies when the sound is encoded again; an AAC source is copied and keeps its own rate.
    qint64 audioBitRate = 0;
};

// An unknown name gives nullopt, which isKnownPreset reports as false and the session's run turns
// into a failure.
std::optional<PresetSpec> presetSpec(const QString &name)
{
    if (name == VideoExportSession::PresetLowQuality)
        return PresetSpec{224, 168, 200000, 48000};
    if (name == VideoExportSession::PresetMediumQuality)
        return PresetSpec{480, 360, 900000, 96000};
    // The zeros leave the picture at its own size and let openVideo derive the bit rate from it.
    if (name == VideoExportSession::PresetHighestQuality)
        return PresetSpec{0, 0, 0, 160000};
    if (name == VideoExportSession::Preset640x480)
        return PresetSpec{640, 480, 1500000, 128000};
    if (name == VideoExportSession::Preset960x540)
        return PresetSpec{960, 540, 2500000, 128000};
    if (name == VideoExportSession::Preset1280x720)
        return PresetSpec{1280, 720, 4000000, 128000};
    if (name == VideoExportSession::Preset1920x1080)
        return PresetSpec{1920, 1080, 8000000, 160000};
    return std::nullopt;
}

// FFmpeg writes progress and statistics to stderr; only its errors belong in our log.
void quietLibraries()
{
    // The log level belongs to the whole process, and call_once keeps threads that start together
    // from setting it twice.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

QString avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Owners for the FFmpeg objects, so that every early return below frees what was opened so far.
// Several of the freeing functions take the address of a pointer and null it; here that is the
// deleter's own copy.
struct InputCloser { void operator()(AVFormatContext *c) const { avformat_close_input(&c); } };
struct CodecFreer { void operator()(AVCodecContext *c) const { avcodec_free_context(&c); } };
struct FrameFreer { void operator()(AVFrame *f) const { av_frame_free(&f); } };
struct PacketFreer { void operator()(AVPacket *p) const { av_packet_free(&p); } };
struct SwsFreer { void operator()(SwsContext *s) const { sws_freeContext(s); } };
struct SwrFreer { void operator()(SwrContext *s) const { swr_free(&s); } };
struct FifoFreer { void operator()(AVAudioFifo *f) const { av_audio_fifo_free(f); } };
// The file handle has to be closed before the context that holds it is freed. pb is still null
// when the setup failed before avio_open, and a format with AVFMT_NOFILE does its own input and
// output.
struct OutputCloser
{
    void operator()(AVFormatContext *c) const
    {
        if (c->pb && !(c->oformat->flags & AVFMT_NOFILE))
            avio_closep(&c->pb);
        avformat_free_context(c);
    }
};

using Input = std::unique_ptr<AVFormatContext, InputCloser>;
using Output = std::unique_ptr<AVFormatContext, OutputCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

// Returns null on failure. The error pointer may be null here, whereas openDecoder and the
// transcoder's methods write to theirs unchecked.
Input openInput(const QString &path, QString *error)
{
    AVFormatContext *raw = nullptr;
    const int rc = avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr);
    if (rc < 0) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, avError(rc));
        return nullptr;
    }
    return Input(raw);
}

// Builds a decoder from the parameters the container states for the stream. The context is
// separate from the stream, so the stream must already carry its codec parameters.
Codec openDecoder(AVStream *stream, QString *error)
{
    const AVCodec *decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) {
        *error = QStringLiteral("no decoder for %1").arg(QString::fromLatin1(avcodec_get_name(stream->codecpar->codec_id)));
        return nullptr;
    }
    Codec context(avcodec_alloc_context3(decoder));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) {
        *error = QStringLiteral("cannot set up the decoder");
        return nullptr;
    }
    // Packets carry times in the stream's units; the decoder needs this base to interpret them.
    context->pkt_timebase = stream->time_base;
    const int rc = avcodec_open2(context.get(), decoder, nullptr);
    if (rc < 0) {
        *error = QStringLiteral("cannot open the decoder: %1").arg(avError(rc));
        return nullptr;
    }
    return context;
}

// Fits width × height into the preset's box (turned to the picture's orientation), never
// enlarging; encoders want even sizes.
void fitSize(int width, int height, const PresetSpec &spec, int *outWidth, int *outHeight)
{
    // For example 1920 × 1080 in the 480 × 360 box gives min(1, 0.25, 0.333) = 0.25, so 480 × 270.
    // Without a box the scale stays 1 and only the rounding to even acts: 853 × 480 becomes 852 ×
    // 480. The lower limit of 2 keeps a very narrow picture from rounding to zero.
    double scale = 1.0;
    if (spec.boxLong > 0) {
        const bool portrait = height > width;
        const int boxWidth = portrait ? spec.boxShort : spec.boxLong;
        const int boxHeight = portrait ? spec.boxLong : spec.boxShort;
        scale = std::min({1.0, double(boxWidth) / width, double(boxHeight) / height});
    }
    *outWidth = std::max(2, int(std::lround(width * scale)) & ~1);
    *outHeight = std::max(2, int(std::lround(height * scale)) & ~1);
}

} // namespace

// One conversion from an opened input to an MPEG-4 output.
class VideoTranscoder
{
public:
    // The session is held by reference and its paths, range and cancel flag are read during run,
    // so it must outlive the transcoder.
    VideoTranscoder(VideoExportSession &session, const PresetSpec &spec)
        : m_session(session)
        , m_spec(spec)
    {
    }

    // Good for one call per object: the last time stamp, the sample count and the past-end mark
    // are not reset. Returning false with an empty error means the session was cancelled.
    bool run(QString *error);

private:
    // openVideo and openAudio need the input, the stream indexes and the output context in place,
    // and both add their stream to the output before the header is written.
    bool openVideo(QString *error);
    bool openAudio(QString *error);
    // A null packet or frame passed to the decode and encode methods means flush: what the codec
    // still holds back comes out.
    bool decodeVideo(const AVPacket *packet, QString *error);
    bool encodeVideo(AVFrame *frame, QString *error);
    bool decodeAudio(const AVPacket *packet, QString *error);
    bool drainAudioFifo(bool flush, QString *error);
    bool encodeAudio(AVFrame *frame, QString *error);
    // Shared by both encoders: moves whatever packets the encoder has ready into the output.
    bool writeEncoded(AVCodecContext *encoder, AVStream *stream, QString *error);
    bool copyAudio(AVPacket *packet, QString *error);
    // Where a time of the stream lies against the range: -1 before, 0 inside, 1 after.
    int placeInRange(qint64 pts, AVRational base) const;

    VideoExportSession &m_session;
    PresetSpec m_spec;
    Input m_input;
    Output m_output;

    // An index below zero means no such stream. Video is required, while a negative audio index
    // simply matches no packet and the output stays silent.
    int m_videoIndex = -1;
    Codec m_videoDecoder, m_videoEncoder;
    AVStream *m_videoOut = nullptr;
    std::unique_ptr<SwsContext, SwsFreer> m_scaler;
    // Reused for every picture, so memory is not allocated anew for each frame's scaled copy.
    Frame m_decoded, m_scaled;
    // In the video encoder's time base. It lets decodeVideo keep the time stamps strictly rising.
    qint64 m_lastVideoPts = AV_NOPTS_VALUE;

    int m_audioIndex = -1;
    // When set, the audio decoder, encoder, resampler and sample buffer all stay null, and run
    // skips flushing them.
    bool m_copyAudio = false;
    Codec m_audioDecoder, m_audioEncoder;
    AVStream *m_audioOut = nullptr;
    std::unique_ptr<SwrContext, SwrFreer> m_resampler;
    // Evens out the sizes: decoded frames may hold any number of samples, while the encoder wants
    // blocks of its own frame size.
    std::unique_ptr<AVAudioFifo, FifoFreer> m_fifo;
    // Samples handed to the audio encoder so far. As its time base is one sample, this is also the
    // next frame's time stamp.
    qint64 m_audioSamples = 0;
    qint64 m_startTime = 0; // of the input, in AV_TIME_BASE units; the output starts at 0
    qint64 m_endTime = AV_NOPTS_VALUE; // the range's end in the same units; nothing: the end
    // Set by the first decoded picture at or after the range's end; it stops the reading loop in
    // run.
    bool m_pastEnd = false;

    // One packet serves both encoders, since writeEncoded empties it into the output before asking
    // for the next.
    Packet m_encoded{av_packet_alloc()};
};

// Opens the decoder and the encoder, adds the output stream and prepares the two working frames.
// The output context must exist already, because its format decides an encoder flag.
bool VideoTranscoder::openVideo(QString *error)
{
    AVStream *in = m_input->streams[m_videoIndex];
    m_videoDecoder = openDecoder(in, error);
    if (!m_videoDecoder)
        return false;

    // H.264 is preferred; a build of FFmpeg without libx264 falls back to MPEG-4 part 2.
    const AVCodec *encoder = avcodec_find_encoder_by_name("libx264");
    if (!encoder)
        encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) {
        *error = QStringLiteral("no MPEG-4 video encoder");
        return false;
    }
    m_videoEncoder.reset(avcodec_alloc_context3(encoder));
    AVCodecContext *e = m_videoEncoder.get();
    int width = 0, height = 0;
    fitSize(m_videoDecoder->width, m_videoDecoder->height, m_spec, &width, &height);
    e->width = width;
    e->height = height;
    e->pix_fmt = AV_PIX_FMT_YUV420P;
    // Both sides are scaled by the same factor, so apart from rounding the shape of a pixel
    // carries over unchanged.
    e->sample_aspect_ratio = m_videoDecoder->sample_aspect_ratio;
    // The average rate comes first, then the stream's base rate. A missing rate or one above 240
    // is taken as a misreading of the container, and 30 is used instead.
    AVRational rate = in->avg_frame_rate.num > 0 ? in->avg_frame_rate : in->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 240)
        rate = AVRational{30, 1};
    e->framerate = rate;
    // MPEG-4 part 2 allows time-base denominators up to 65535 only.
    e->time_base = encoder->id == AV_CODEC_ID_H264 ? AVRational{1, 90000} : av_inv_q(rate);
    if (e->time_base.den > 65535)
        e->time_base = AVRational{1, 30};
    // Without a preset rate it is four bits per pixel and second, with a floor: 1920 × 1080 gives
    // 8294400, while 640 × 480 would give 1228800 and is raised to 2000000.
    e->bit_rate = m_spec.videoBitRate > 0 ? m_spec.videoBitRate : std::max<qint64>(2000000, qint64(width) * height * 4);
    // A key frame at least about every two seconds: 30 frames per second give 60, and 30000/1001
    // rounds to 60 as well.
    e->gop_size = std::max(1, int(std::lround(av_q2d(rate) * 2)));
    // MP4 keeps the codec's setup data in the file's header rather than in the packets. The flag
    // must be set before avcodec_open2, which produces that data, so that it can be copied to the
    // stream below.
    if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
        e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (encoder->id == AV_CODEC_ID_H264) {
        av_opt_set(e->priv_data, "preset", "veryfast", 0);
        av_opt_set(e->priv_data, "profile", "main", 0);
    }
    int rc = avcodec_open2(e, encoder, nullptr);
    if (rc < 0) {
        *error = QStringLiteral("cannot open the video encoder: %1").arg(avError(rc));
        return false;
    }
    m_videoOut = avformat_new_stream(m_output.get(), nullptr);
    if (!m_videoOut || avcodec_parameters_from_context(m_videoOut->codecpar, e) < 0) {
        *error = QStringLiteral("cannot add the video stream");
        return false;
    }
    // Only a proposal: avformat_write_header may choose another base, which is why packets are
    // rescaled to the stream's base when they are written.
    m_videoOut->time_base = e->time_base;
    // Keep the rotation a phone recorded, so the picture stays upright.
    size_t size = 0;
    if (const uint8_t *matrix = av_stream_get_side_data(in, AV_PKT_DATA_DISPLAYMATRIX, &size)) {
        if (uint8_t *copy = av_stream_new_side_data(m_videoOut, AV_PKT_DATA_DISPLAYMATRIX, size))
            std::memcpy(copy, matrix, size);
    }
    m_decoded.reset(av_frame_alloc());
    m_scaled.reset(av_frame_alloc());
    m_scaled->format = e->pix_fmt;
    m_scaled->width = e->width;
    m_scaled->height = e->height;
    rc = av_frame_get_buffer(m_scaled.get(), 0);
    if (rc < 0) {
        *error = QStringLiteral("out of memory: %1").arg(avError(rc));
        return false;
    }
    return true;
}

// Either copies AAC as it is or builds the chain decoder, resampler, sample buffer, encoder.
// Copying avoids a second lossy encoding and ignores the preset's audio rate.
bool VideoTranscoder::openAudio(QString *error)
{
    AVStream *in = m_input->streams[m_audioIndex];
    if (in->codecpar->codec_id == AV_CODEC_ID_AAC) {
        m_copyAudio = true;
        m_audioOut = avformat_new_stream(m_output.get(), nullptr);
        if (!m_audioOut || avcodec_parameters_copy(m_audioOut->codecpar, in->codecpar) < 0) {
            *error = QStringLiteral("cannot add the audio stream");
            return false;
        }
        // The tag comes from the source container and may mean nothing in MP4; zero lets the
        // writer choose its own.
        m_audioOut->codecpar->codec_tag = 0;
        m_audioOut->time_base = in->time_base;
        return true;
    }
    m_audioDecoder = openDecoder(in, error);
    if (!m_audioDecoder)
        return false;
    const AVCodec *encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!encoder) {
        *error = QStringLiteral("no AAC encoder");
        return false;
    }
    m_audioEncoder.reset(avcodec_alloc_context3(encoder));
    AVCodecContext *e = m_audioEncoder.get();
    AVCodecContext *d = m_audioDecoder.get();
    // Some sources state only a number of channels. The resampler needs to know their arrangement,
    // so the usual one for that number is assumed.
    if (d->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&d->ch_layout, std::max(1, d->ch_layout.nb_channels));
    // At most stereo: six channels are mixed down to two, mono stays mono.
    av_channel_layout_default(&e->ch_layout, std::min(2, std::max(1, d->ch_layout.nb_channels)));
    static const int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
    // The source's rate is kept if it is in the list, otherwise 44100 is used: 48000 stays 48000,
    // 37800 becomes 44100.
    e->sample_rate = 44100;
    for (int rate : rates) {
        if (rate == d->sample_rate)
            e->sample_rate = rate;
    }
    e->sample_fmt = AV_SAMPLE_FMT_FLTP;
    e->bit_rate = m_spec.audioBitRate;
    e->time_base = AVRational{1, e->sample_rate};
    if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
        e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int rc = avcodec_open2(e, encoder, nullptr);
    if (rc < 0) {
        *error = QStringLiteral("cannot open the audio encoder: %1").arg(avError(rc));
        return false;
    }
    m_audioOut = avformat_new_stream(m_output.get(), nullptr);
    if (!m_audioOut || avcodec_parameters_from_context(m_audioOut->codecpar, e) < 0) {
        *error = QStringLiteral("cannot add the audio stream");
        return false;
    }
    m_audioOut->time_base = e->time_base;
    SwrContext *swr = nullptr;
    rc = swr_alloc_set_opts2(&swr, &e->ch_layout, e->sample_fmt, e->sample_rate, &d->ch_layout, d->sample_fmt,
                             d->sample_rate, 0, nullptr);
    // Taken over before the check, so the resampler is freed on failure too.
    m_resampler.reset(swr);
    if (rc < 0 || swr_init(swr) < 0) {
        *error = QStringLiteral("cannot set up audio resampling");
        return false;
    }
    // The size is just a start, as the buffer grows when more is written. The lower limit of 1
    // covers an encoder that states no frame size.
    m_fifo.reset(av_audio_fifo_alloc(e->sample_fmt, e->ch_layout.nb_channels, std::max(1, e->frame_size)));
    if (!m_decoded)
        m_decoded.reset(av_frame_alloc());
    return m_fifo != nullptr;
}

bool VideoTranscoder::writeEncoded(AVCodecContext *encoder, AVStream *stream, QString *error)
{
    // EAGAIN means the encoder wants more input and EOF that it is fully flushed; both end the
    // loop as success.
    for (;;) {
        const int rc = avcodec_receive_packet(encoder, m_encoded.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0) {
            *error = QStringLiteral("encoding failed: %1").arg(avError(rc));
            return false;
        }
        // Must use the stream's base as it stands after the header was written, not the one
        // proposed when the stream was added.
        av_packet_rescale_ts(m_encoded.get(), encoder->time_base, stream->time_base);
        m_encoded->stream_index = stream->index;
        // The writer orders the packets of both streams by time and takes over the packet's data,
        // leaving it blank for the next round.
        const int written = av_interleaved_write_frame(m_output.get(), m_encoded.get());
        if (written < 0) {
            *error = QStringLiteral("cannot write: %1").arg(avError(written));
            return false;
        }
    }
}

bool VideoTranscoder::encodeVideo(AVFrame *frame, QString *error)
{
    const int rc = avcodec_send_frame(m_videoEncoder.get(), frame);
    if (rc < 0 && rc != AVERROR_EOF) {
        *error = QStringLiteral("video encoding failed: %1").arg(avError(rc));
        return false;
    }
    return writeEncoded(m_videoEncoder.get(), m_videoOut, error);
}

// Sends one packet, then takes out every picture it yields, drops those outside the range, scales
// the rest and passes them on. One packet may yield no picture or several, as codecs reorder
// frames.
bool VideoTranscoder::decodeVideo(const AVPacket *packet, QString *error)
{
    // The loop below empties the decoder each time, so it has room for the next packet here.
    int rc = avcodec_send_packet(m_videoDecoder.get(), packet);
    if (rc < 0 && rc != AVERROR_EOF) {
        // A damaged packet costs a frame, not the whole video.
        qCWarning(lcFoundation).noquote() << "video packet skipped:" << avError(rc);
        return true;
    }
    const AVRational inBase = m_input->streams[m_videoIndex]->time_base;
    for (;;) {
        rc = avcodec_receive_frame(m_videoDecoder.get(), m_decoded.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0) {
            *error = QStringLiteral("video decoding failed: %1").arg(avError(rc));
            return false;
        }
        AVFrame *in = m_decoded.get();
        const int place = placeInRange(in->best_effort_timestamp, inBase);
        if (place != 0) {
            // Judged by decoded pictures, not packets: packets come in decoding order, so one past
            // the end may precede one still inside. Pictures leave the decoder in display order.
            m_pastEnd = m_pastEnd || place > 0;
            av_frame_unref(in);
            continue;
        }
        // Reuses the scaler while size and format stay the same, and replaces it if they change
        // within the stream. The call may free the old context itself, so ownership is released
        // first to avoid freeing it twice.
        m_scaler.reset(sws_getCachedContext(m_scaler.release(), in->width, in->height, AVPixelFormat(in->format),
                                            m_scaled->width, m_scaled->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC,
                                            nullptr, nullptr, nullptr));
        // The encoder may still hold a reference to the previous picture's buffer; without this,
        // scaling would overwrite a frame not yet encoded.
        if (!m_scaler || av_frame_make_writable(m_scaled.get()) < 0) {
            *error = QStringLiteral("cannot scale the picture");
            return false;
        }
        sws_scale(m_scaler.get(), in->data, in->linesize, 0, in->height, m_scaled->data, m_scaled->linesize);
        // Shifts the time so that the range's start becomes 0. With a source base of 1/600, an
        // encoder base of 1/30 and a start at 2.5 s, a time of 1520 becomes 76, less 75 gives 1. A
        // picture without a time follows its predecessor by one unit.
        qint64 pts = in->best_effort_timestamp;
        pts = pts == AV_NOPTS_VALUE ? (m_lastVideoPts == AV_NOPTS_VALUE ? 0 : m_lastVideoPts + 1)
                                    : av_rescale_q(pts, inBase, m_videoEncoder->time_base)
                                          - av_rescale_q(m_startTime, AV_TIME_BASE_Q, m_videoEncoder->time_base);
        // Encoders refuse repeated or falling time stamps.
        if (m_lastVideoPts != AV_NOPTS_VALUE && pts <= m_lastVideoPts)
            pts = m_lastVideoPts + 1;
        m_lastVideoPts = pts;
        m_scaled->pts = pts;
        av_frame_unref(in);
        if (!encodeVideo(m_scaled.get(), error))
            return false;
    }
}

bool VideoTranscoder::encodeAudio(AVFrame *frame, QString *error)
{
    const int rc = avcodec_send_frame(m_audioEncoder.get(), frame);
    if (rc < 0 && rc != AVERROR_EOF) {
        *error = QStringLiteral("audio encoding failed: %1").arg(avError(rc));
        return false;
    }
    return writeEncoded(m_audioEncoder.get(), m_audioOut, error);
}

// Cuts the buffered samples into encoder-sized frames. With a frame size of 1024 and 2500 samples,
// two frames go out and 452 stay for the next call; with flush those leave as a shorter last
// frame. Flush belongs at the very end, since the encoder accepts a short frame only as its last.
bool VideoTranscoder::drainAudioFifo(bool flush, QString *error)
{
    AVCodecContext *e = m_audioEncoder.get();
    const int frameSize = e->frame_size > 0 ? e->frame_size : 1024;
    while (av_audio_fifo_size(m_fifo.get()) >= frameSize || (flush && av_audio_fifo_size(m_fifo.get()) > 0)) {
        const int count = std::min(frameSize, av_audio_fifo_size(m_fifo.get()));
        Frame frame(av_frame_alloc());
        frame->nb_samples = count;
        frame->format = e->sample_fmt;
        frame->sample_rate = e->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &e->ch_layout);
        if (av_frame_get_buffer(frame.get(), 0) < 0
            || av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void **>(frame->data), count) < count) {
            *error = QStringLiteral("audio buffering failed");
            return false;
        }
        // Times are counted from samples, not taken from the source, so they rise without repeats
        // whatever the source's stamps do.
        frame->pts = m_audioSamples;
        m_audioSamples += count;
        if (!encodeAudio(frame.get(), error))
            return false;
    }
    return true;
}

// Decodes one packet, converts the samples to the encoder's rate, layout and format, and collects
// them in the buffer, which is then drained of full frames. A packet the decoder refuses is logged
// and skipped.
bool VideoTranscoder::decodeAudio(const AVPacket *packet, QString *error)
{
    int rc = avcodec_send_packet(m_audioDecoder.get(), packet);
    if (rc < 0 && rc != AVERROR_EOF) {
        qCWarning(lcFoundation).noquote() << "audio packet skipped:" << avError(rc);
        return true;
    }
    AVCodecContext *e = m_audioEncoder.get();
    for (;;) {
        Frame frame(av_frame_alloc());
        rc = avcodec_receive_frame(m_audioDecoder.get(), frame.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            break;
        if (rc < 0) {
            *error = QStringLiteral("audio decoding failed: %1").arg(avError(rc));
            return false;
        }
        // Whole frames are kept or dropped by their start time; none is split at the range's
        // edges.
        if (placeInRange(frame->best_effort_timestamp, m_input->streams[m_audioIndex]->time_base) != 0)
            continue;
        // Room for the new samples plus those the resampler still holds, rounded up. From 37800 to
        // 44100 with nothing held, 1024 samples need 1194.67, so 1195.
        const int capacity = int(av_rescale_rnd(swr_get_delay(m_resampler.get(), m_audioDecoder->sample_rate) + frame->nb_samples,
                                                e->sample_rate, m_audioDecoder->sample_rate, AV_ROUND_UP));
        uint8_t **converted = nullptr;
        if (av_samples_alloc_array_and_samples(&converted, nullptr, e->ch_layout.nb_channels, capacity, e->sample_fmt, 0) < 0) {
            *error = QStringLiteral("out of memory");
            return false;
        }
        // extended_data reaches all planes, even for planar sound with more than eight channels,
        // where data does not.
        const int produced = swr_convert(m_resampler.get(), converted, capacity,
                                         const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
        const bool ok = produced >= 0 && av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void **>(converted), produced) >= produced;
        // The samples lie in one block that the first plane points to; it goes first, then the
        // array of pointers.
        av_freep(&converted[0]);
        av_freep(&converted);
        if (!ok) {
            *error = QStringLiteral("audio resampling failed");
            return false;
        }
    }
    return drainAudioFifo(false, error);
}

// Passes an AAC packet on without decoding, moved so that the range's start becomes 0. Display and
// decoding time shift by the same offset, which keeps their distance. The packet is left blank
// after writing, so the caller's unref does no harm.
bool VideoTranscoder::copyAudio(AVPacket *packet, QString *error)
{
    AVStream *in = m_input->streams[m_audioIndex];
    if (placeInRange(packet->pts, in->time_base) != 0)
        return true;
    const qint64 offset = av_rescale_q(m_startTime, AV_TIME_BASE_Q, in->time_base);
    if (packet->pts != AV_NOPTS_VALUE)
        packet->pts -= offset;
    if (packet->dts != AV_NOPTS_VALUE)
        packet->dts -= offset;
    av_packet_rescale_ts(packet, in->time_base, m_audioOut->time_base);
    packet->stream_index = m_audioOut->index;
    // The byte position refers to the source file and says nothing about the output; -1 marks it
    // unknown.
    packet->pos = -1;
    const int rc = av_interleaved_write_frame(m_output.get(), packet);
    if (rc < 0) {
        *error = QStringLiteral("cannot write: %1").arg(avError(rc));
        return false;
    }
    return true;
}

// The start belongs to the range, the end does not. With a range from 2500000 to 5500000 and a
// base of 1/600, time 1500 is inside and 3300 is after it. An unknown time counts as inside, so
// such frames are kept.
int VideoTranscoder::placeInRange(qint64 pts, AVRational base) const
{
    if (pts == AV_NOPTS_VALUE)
        return 0;
    const qint64 at = av_rescale_q(pts, base, AV_TIME_BASE_Q);
    if (at < m_startTime)
        return -1;
    return m_endTime != AV_NOPTS_VALUE && at >= m_endTime ? 1 : 0;
}

// The whole conversion in order: open the source, fix the range, set up the streams, write the
// header, pump packets, flush, write the trailer.
bool VideoTranscoder::run(QString *error)
{
    m_input = openInput(m_session.m_sourcePath, error);
    if (!m_input)
        return false;
    int rc = avformat_find_stream_info(m_input.get(), nullptr);
    if (rc < 0) {
        *error = QStringLiteral("unreadable video: %1").arg(avError(rc));
        return false;
    }
    m_videoIndex = av_find_best_stream(m_input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_videoIndex < 0) {
        *error = QStringLiteral("no video stream in %1").arg(m_session.m_sourcePath);
        return false;
    }
    // Naming the video stream makes the search prefer sound that belongs to the same program.
    m_audioIndex = av_find_best_stream(m_input.get(), AVMEDIA_TYPE_AUDIO, -1, m_videoIndex, nullptr, 0);
    if (m_input->start_time != AV_NOPTS_VALUE)
        m_startTime = m_input->start_time;
    if (m_session.m_rangeStart > 0 || m_session.m_rangeLength > 0) {
        // Range times count from the source's own start, which need not be 0. With a start time of
        // 500000, a range from 2 s lasting 3 s gives 2500000 to 5500000. A length of 0 leaves the
        // end open.
        const qint64 origin = m_startTime;
        m_startTime = origin + qint64(std::llround(std::max(0.0, m_session.m_rangeStart) * AV_TIME_BASE));
        if (m_session.m_rangeLength > 0)
            m_endTime = m_startTime + qint64(std::llround(m_session.m_rangeLength * AV_TIME_BASE));
        // From the key frame before the start; the frames up to it are decoded and dropped.
        if (m_startTime > origin && avformat_seek_file(m_input.get(), -1, INT64_MIN, m_startTime, m_startTime, 0) < 0) {
            *error = QStringLiteral("cannot seek to %1 s").arg(m_session.m_rangeStart);
            return false;
        }
    }

    const QByteArray outPath = QFile::encodeName(m_session.m_outputPath);
    AVFormatContext *rawOut = nullptr;
    // The format is named outright, so the output path's extension does not matter.
    if (avformat_alloc_output_context2(&rawOut, nullptr, "mp4", outPath.constData()) < 0 || !rawOut) {
        *error = QStringLiteral("no MPEG-4 writer");
        return false;
    }
    m_output.reset(rawOut);
    if (!openVideo(error))
        return false;
    if (m_audioIndex >= 0 && !openAudio(error))
        return false;

    // Opened after both codecs are set up, so a failure there leaves no file behind.
    rc = avio_open(&m_output->pb, outPath.constData(), AVIO_FLAG_WRITE);
    if (rc < 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(m_session.m_outputPath, avError(rc));
        return false;
    }
    AVDictionary *options = nullptr;
    // Moves the index to the front of the file when it is finished, so playback can begin before
    // the whole file has arrived.
    if (m_session.m_optimizeForNetwork)
        av_dict_set(&options, "movflags", "faststart", 0);
    rc = avformat_write_header(m_output.get(), &options);
    // The header call leaves options it did not use in the dictionary, so it must be freed whether
    // the call worked or not.
    av_dict_free(&options);
    if (rc < 0) {
        *error = QStringLiteral("cannot start the file: %1").arg(avError(rc));
        return false;
    }

    // The part of the source that is converted, for the progress.
    qint64 span = m_endTime != AV_NOPTS_VALUE ? m_endTime - m_startTime : AV_NOPTS_VALUE;
    // Without a stated end the range runs to the end of the source: 10 s of video from 4 s on
    // gives 6 s. If the duration is unknown too, span stays negative and no progress is reported
    // on the way.
    if (span == AV_NOPTS_VALUE && m_input->duration != AV_NOPTS_VALUE && m_input->duration > 0) {
        const qint64 origin = m_input->start_time != AV_NOPTS_VALUE ? m_input->start_time : 0;
        span = origin + m_input->duration - m_startTime;
    }
    Packet packet(av_packet_alloc());
    while (!m_pastEnd && (rc = av_read_frame(m_input.get(), packet.get())) >= 0) {
        // Checked once per packet, so a cancel takes effect at the next one. The error stays
        // empty; the session tells a cancel from a failure by its flag.
        if (m_session.m_cancelled.load())
            return false;
        bool ok = true;
        if (packet->stream_index == m_videoIndex && span > 0 && packet->pts != AV_NOPTS_VALUE) {
            const qint64 at = av_rescale_q(packet->pts, m_input->streams[m_videoIndex]->time_base, AV_TIME_BASE_Q);
            // Packets before the start, read after seeking to a key frame, clamp to 0. The value
            // stops at 0.99 because 1 is reserved for a finished file.
            m_session.setProgress(float(std::clamp(double(at - m_startTime) / double(span), 0.0, 0.99)));
        }
        if (packet->stream_index == m_videoIndex)
            ok = decodeVideo(packet.get(), error);
        else if (packet->stream_index == m_audioIndex)
            ok = m_copyAudio ? copyAudio(packet.get(), error) : decodeAudio(packet.get(), error);
        av_packet_unref(packet.get());
        if (!ok)
            return false;
    }
    // After stopping at the range's end, rc still holds the last successful read, so it is checked
    // only if the loop ended by reading.
    if (!m_pastEnd && rc != AVERROR_EOF) {
        *error = QStringLiteral("reading failed: %1").arg(avError(rc));
        return false;
    }
    // Flush decoders, the sample buffer and encoders.
    if (!decodeVideo(nullptr, error) || !encodeVideo(nullptr, error))
        return false;
    // Null when the sound was copied or absent. Otherwise the order matters: the decoder fills the
    // buffer, the buffer feeds the encoder, and the encoder accepts nothing after its own flush.
    if (m_audioDecoder) {
        if (!decodeAudio(nullptr, error) || !drainAudioFifo(true, error) || !encodeAudio(nullptr, error))
            return false;
    }
    rc = av_write_trailer(m_output.get());
    if (rc < 0) {
        *error = QStringLiteral("cannot finish the file: %1").arg(avError(rc));
        return false;
    }
    return true;
}

// In seconds; nullopt for an empty path, an unreadable file or one whose length stays unknown even
// after probing.
std::optional<double> VideoAsset::duration(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    quietLibraries();
    QString error;
    Input input = openInput(path, &error);
    if (!input)
        return std::nullopt;
    // The header's duration when it states one; otherwise what a quick probe finds.
    if (input->duration == AV_NOPTS_VALUE && avformat_find_stream_info(input.get(), nullptr) < 0)
        return std::nullopt;
    if (input->duration == AV_NOPTS_VALUE || input->duration < 0)
        return std::nullopt;
    return double(input->duration) / AV_TIME_BASE;
}

// Seeks to a key frame at or before the time, then decodes forward to the first picture not
// earlier than it. A time of zero or less gives the first picture decoded. Any failure, or a time
// past the last picture, gives a null image.
QImage VideoAsset::frameAt(const QString &path, double seconds)
{
    if (path.isEmpty())
        return QImage();
    quietLibraries();
    QString error;
    Input input = openInput(path, &error);
    if (!input || avformat_find_stream_info(input.get(), nullptr) < 0)
        return QImage();
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return QImage();
    AVStream *stream = input->streams[index];
    Codec decoder = openDecoder(stream, &error);
    if (!decoder)
        return QImage();
    int64_t from = AV_NOPTS_VALUE;
    if (seconds > 0) {
        // Stream times need not begin at 0. With a start of 3000 in units of 1/90000, 2 s becomes
        // 183000.
        const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        from = start + av_rescale_q(int64_t(std::llround(seconds * AV_TIME_BASE)), AV_TIME_BASE_Q, stream->time_base);
        if (av_seek_frame(input.get(), index, from, AVSEEK_FLAG_BACKWARD) < 0)
            return QImage();
    }
    Packet packet(av_packet_alloc());
    Frame frame(av_frame_alloc());
    bool found = false;
    // The limit bounds the decoding when no picture fits. Packets of other streams are not
    // counted, so a source rich in sound does not use it up.
    for (int reads = 0; !found && reads < 4000;) {
        const int status = av_read_frame(input.get(), packet.get());
        if (status >= 0 && packet->stream_index != index) {
            av_packet_unref(packet.get());
            continue;
        }
        ++reads;
        // At the end of the file the null packet makes the decoder give up the pictures it held
        // back; the last one may be among them. A refused packet is passed over and the next is
        // tried.
        avcodec_send_packet(decoder.get(), status < 0 ? nullptr : packet.get());
        av_packet_unref(packet.get());
        while (!found && avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            // A picture without a time is accepted, as it cannot be compared with the wanted one.
            found = from == AV_NOPTS_VALUE || frame->best_effort_timestamp == AV_NOPTS_VALUE
                || frame->best_effort_timestamp >= from;
            if (!found)
                av_frame_unref(frame.get());
        }
        if (status < 0)
            break;
    }
    if (!found)
        return QImage();
    QImage image = imageFromVideoFrame(frame.get());
    if (image.isNull())
        return QImage();
    // The display matrix turns counter-clockwise: a phone held upright records -90.
    if (const uint8_t *matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
        const double degrees = -av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
        // Rounds to quarter turns, and & 3 brings negative ones into 0 to 3. A recorded -90 gives
        // 90, so one clockwise turn; a recorded 90 gives -1, which becomes 3, so 270 degrees. An
        // unusable matrix yields NaN and no turn.
        const int quarter = std::isfinite(degrees) ? int(std::lround(degrees / 90.0)) & 3 : 0;
        if (quarter != 0)
            image = image.transformed(QTransform().rotate(90.0 * quarter));
    }
    return image;
}

bool VideoExportSession::isKnownPreset(const QString &preset)
{
    return presetSpec(preset).has_value();
}

// The session must be owned by a shared_ptr, because exportAsynchronously calls shared_from_this.
// An unknown preset is accepted here and reported when the export runs.
std::shared_ptr<VideoExportSession> VideoExportSession::create(const QString &sourcePath, const QString &preset)
{
    quietLibraries();
    return std::shared_ptr<VideoExportSession>(new VideoExportSession(sourcePath, preset));
}

VideoExportSession::VideoExportSession(const QString &sourcePath, const QString &preset)
    : m_sourcePath(sourcePath)
    , m_preset(preset)
{
}

// This and the other setters take no lock while the export reads the values on its queue, so they
// must be called before it starts.
void VideoExportSession::setOutputPath(const QString &path)
{
    m_outputPath = path;
}

void VideoExportSession::setShouldOptimizeForNetworkUse(bool optimize)
{
    m_optimizeForNetwork = optimize;
}

void VideoExportSession::setTimeRange(double start, double length)
{
    // Negative values become 0, which for the start means the beginning and for the length means
    // up to the end.
    m_rangeStart = std::max(0.0, start);
    m_rangeLength = std::max(0.0, length);
}

// Returns a copy taken under the lock, since the export may store its message from another thread.
QString VideoExportSession::errorString() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

// The inner block releases the lock before logging, so a slow log does not hold up errorString.
void VideoExportSession::fail(const QString &message)
{
    {
        std::lock_guard lock(m_mutex);
        m_error = message;
    }
    qCWarning(lcFoundation).noquote() << "video export failed:" << message;
}

void VideoExportSession::setProgress(float progress)
{
    // Only forward: a late packet of another stream never takes it back.
    float seen = m_progress.load();
    // A failed exchange reloads seen, so the loop tries again until it stores the value or finds
    // one at least as high.
    while (progress > seen && !m_progress.compare_exchange_weak(seen, progress)) {
    }
}

// Returns at once without waiting. A running export notices at its next packet; one not yet
// started ends as cancelled without touching the output.
void VideoExportSession::cancelExport()
{
    m_cancelled = true;
}

VideoExportSession::Status VideoExportSession::run()
{
    const auto spec = presetSpec(m_preset);
    if (!spec) {
        fail(QStringLiteral("unknown export preset %1").arg(m_preset));
        return Status::Failed;
    }
    if (m_outputPath.isEmpty()) {
        fail(QStringLiteral("no output file"));
        return Status::Failed;
    }
    // An existing file is left alone: returning here also keeps it out of reach of the removal
    // below.
    if (QFile::exists(m_outputPath)) {
        fail(QStringLiteral("%1 exists already").arg(m_outputPath));
        return Status::Failed;
    }
    QString error;
    bool ok = false;
    {
        VideoTranscoder transcoder(*this, *spec);
        ok = transcoder.run(&error);
    } // closes the output before it may be removed
    if (ok) {
        setProgress(1);
        return Status::Completed;
    }
    // Drops the partial file after a failure or a cancel. If both happened, the flag wins and no
    // error is stored.
    QFile::remove(m_outputPath);
    if (m_cancelled.load())
        return Status::Cancelled;
    fail(error);
    return Status::Failed;
}

// The exchange lets just the first caller through; a later call returns without its completion
// being run. The completion runs on the queue's thread, or directly on the caller's if the session
// was cancelled beforehand.
void VideoExportSession::exportAsynchronously(std::function<void()> completion)
{
    Status expected = Status::Waiting;
    if (!m_status.compare_exchange_strong(expected, Status::Exporting))
        return; // one export per session
    if (m_cancelled.load()) {
        m_status = Status::Cancelled;
        if (completion)
            completion();
        return;
    }
    // The captured pointer keeps the session alive until the work is done, even if the caller lets
    // go of it.
    auto self = shared_from_this();
    Dispatch::async(QueuePriority::Default, [self, completion = std::move(completion)] {
        // The status is stored before the completion runs, so the completion can already read the
        // outcome.
        self->m_status = self->run();
        if (completion)
            completion();
    });
}

} // namespace platform
