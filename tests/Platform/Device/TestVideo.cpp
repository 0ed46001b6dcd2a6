/*
 * Builds a short Matroska file with the FFmpeg libraries, so the video tests need no stored media.
 * The encoders are opened first, then streams are made from their parameters and the header is
 * written. After that all pictures and then the optional tone are generated, encoded and passed to
 * the muxer. Each encoder is flushed with a null frame before the trailer ends the file.
 */
#include "TestVideo.h"

#include <QFile>

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace test_video {

namespace {

// Moves every packet the encoder has ready into the file and returns false if a write failed. The
// loop ends on any nonzero result, be it that the encoder wants more input or that it is fully
// flushed. The muxer takes over each packet's data and leaves the packet blank, so one packet
// serves the whole loop.
bool drain(AVFormatContext *out, AVCodecContext *encoder, AVStream *stream)
{
    AVPacket *packet = av_packet_alloc();
    bool ok = true;
    while (avcodec_receive_packet(encoder, packet) == 0) {
        // The encoder counts in its own time base, while the muxer may have chosen another when
        // the header was written. Picture 1 at 1/25 second becomes 40 in a stream that counts
        // milliseconds.
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(out, packet) < 0)
            ok = false;
    }
    av_packet_free(&packet);
    return ok;
}

// Allocates an encoder, lets setUp fill in its parameters and opens it, in that order because the
// parameters must be set before opening. Returns null if it cannot be opened, since
// avcodec_free_context clears the pointer. The caller owns the result.
AVCodecContext *openEncoder(const AVCodec *codec, AVFormatContext *out, const std::function<void(AVCodecContext *)> &setUp)
{
    AVCodecContext *context = avcodec_alloc_context3(codec);
    setUp(context);
    // Containers with this flag keep codec headers once in the file header instead of in the
    // packets. The encoder has to know before it opens.
    if (out->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context, codec, nullptr) < 0)
        avcodec_free_context(&context);
    return context;
}

} // namespace

// Writes frames pictures at fps, so 50 at 25 last 2 seconds. The error pointer must not be null,
// because each failure writes to it.
bool write(const QString &path, int width, int height, int frames, int fps, Audio audio, QString *error)
{
    const QByteArray file = QFile::encodeName(path);
    AVFormatContext *out = nullptr;
    // The format is named outright, so the file is Matroska whatever its extension; one export
    // test calls its source source.mp4.
    if (avformat_alloc_output_context2(&out, nullptr, "matroska", file.constData()) < 0) {
        *error = "no matroska muxer";
        return false;
    }
    AVCodecContext *video = openEncoder(avcodec_find_encoder(AV_CODEC_ID_MPEG4), out, [&](AVCodecContext *c) {
        c->width = width;
        c->height = height;
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one picture, which lets the loop below use the picture's index as its
        // timestamp.
        c->time_base = AVRational{1, fps};
        c->framerate = AVRational{fps, 1};
        c->bit_rate = 400000;
    });
    AVCodecContext *sound = nullptr;
    if (audio != Audio::None) {
        const bool aac = audio == Audio::Aac;
        sound = openEncoder(avcodec_find_encoder(aac ? AV_CODEC_ID_AAC : AV_CODEC_ID_PCM_S16LE), out, [&](AVCodecContext *c) {
            c->sample_fmt = aac ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
            c->sample_rate = aac ? 44100 : 8000;
            av_channel_layout_default(&c->ch_layout, 1);
            c->time_base = AVRational{1, c->sample_rate};
            c->bit_rate = 64000;
        });
    }
    if (!video || (audio != Audio::None && !sound)) {
        *error = "cannot open the test encoders";
        return false;
    }
    AVStream *videoStream = avformat_new_stream(out, nullptr);
    // Copied after the encoder is open, because opening may add codec headers that the stream
    // needs.
    avcodec_parameters_from_context(videoStream->codecpar, video);
    videoStream->time_base = video->time_base;
    AVStream *soundStream = nullptr;
    if (sound) {
        soundStream = avformat_new_stream(out, nullptr);
        avcodec_parameters_from_context(soundStream->codecpar, sound);
        soundStream->time_base = sound->time_base;
    }
    if (avio_open(&out->pb, file.constData(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(out, nullptr) < 0) {
        *error = "cannot start the test file";
        return false;
    }

    AVFrame *picture = av_frame_alloc();
    picture->format = video->pix_fmt;
    picture->width = width;
    picture->height = height;
    av_frame_get_buffer(picture, 0);
    for (int i = 0; i < frames; ++i) {
        // The encoder may still hold a reference to the last picture's buffer; this gives the
        // frame a buffer of its own before it is drawn over.
        av_frame_make_writable(picture);
        // The brightness gradient moves by 3 levels per picture and wraps at 256. Rows are
        // addressed by linesize, which can be larger than the width because of padding.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture->data[0][y * picture->linesize[0] + x] = uint8_t(x + y + i * 3);
        // In YUV 4:2:0 both colour planes have half the width and half the height.
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x) {
                picture->data[1][y * picture->linesize[1] + x] = uint8_t(128 + y + i * 2);
                picture->data[2][y * picture->linesize[2] + x] = uint8_t(64 + x + i * 5);
            }
        picture->pts = i;
        avcodec_send_frame(video, picture);
        drain(out, video, videoStream);
    }
    // A null frame tells the encoder that no more input comes, so it releases packets it held
    // back.
    avcodec_send_frame(video, nullptr);
    drain(out, video, videoStream);
    av_frame_free(&picture);

    if (sound) {
        // Makes the sound as long as the pictures: 8000 * 50 / 25 = 16000 samples of PCM. The cast
        // comes first so the product is computed in 64 bits.
        const qint64 total = qint64(sound->sample_rate) * frames / fps;
        // PCM reports a frame size of 0 and takes any amount, so 800 samples are used, a tenth of
        // a second at 8000 Hz.
        const int chunk = sound->frame_size > 0 ? sound->frame_size : 800;
        AVFrame *samples = av_frame_alloc();
        for (qint64 done = 0; done < total; done += chunk) {
            samples->nb_samples = int(std::min<qint64>(chunk, total - done));
            if (sound->frame_size > 0)
                samples->nb_samples = chunk; // fixed-size encoders take whole frames
            // The fields are set anew for each chunk because av_frame_unref at the end of the loop
            // resets them along with the buffer.
            samples->format = sound->sample_fmt;
            samples->sample_rate = sound->sample_rate;
            av_channel_layout_copy(&samples->ch_layout, &sound->ch_layout);
            av_frame_get_buffer(samples, 0);
            for (int s = 0; s < samples->nb_samples; ++s) {
                // The phase comes from the position in the whole tone, so chunks join without a
                // jump. The peak of 0.3 becomes about 9830 in 16 bits.
                const double value = 0.3 * std::sin(2 * M_PI * 440 * double(done + s) / sound->sample_rate);
                if (sound->sample_fmt == AV_SAMPLE_FMT_S16)
                    reinterpret_cast<int16_t *>(samples->data[0])[s] = int16_t(value * 32767);
                else
                    reinterpret_cast<float *>(samples->data[0])[s] = float(value);
            }
            samples->pts = done;
            avcodec_send_frame(sound, samples);
            drain(out, sound, soundStream);
            av_frame_unref(samples);
        }
        avcodec_send_frame(sound, nullptr);
        drain(out, sound, soundStream);
        av_frame_free(&samples);
    }
    // The trailer goes first, as it still needs the open output; the output is closed before the
    // format context that holds its pointer is freed.
    const bool ok = av_write_trailer(out) == 0;
    avcodec_free_context(&video);
    avcodec_free_context(&sound);
    avio_closep(&out->pb);
    avformat_free_context(out);
    if (!ok)
        *error = "cannot finish the test file";
    return ok;
}

} // namespace test_video
