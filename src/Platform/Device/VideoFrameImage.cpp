/*
 * Converts a decoded FFmpeg frame to 32-bit RGB at unchanged size and returns it as a QImage that
 * owns its pixels; a missing or empty frame, or a failed allocation, gives a null image.
 */
#include "Platform/Device/VideoFrameImage.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <memory>

namespace platform {

QImage imageFromVideoFrame(const AVFrame *frame)
{
    if (!frame || frame->width <= 0 || frame->height <= 0)
        return QImage();
    struct SwsFreer { void operator()(SwsContext *s) const { sws_freeContext(s); } };
    std::unique_ptr<SwsContext, SwsFreer> scaler(sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format),
                                                                frame->width, frame->height, AV_PIX_FMT_RGB32,
                                                                SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler)
        return QImage();
    uint8_t *planes[4] = {};
    int strides[4] = {};
    // Room for a whole block beyond the last pixel of every row.
    if (av_image_alloc(planes, strides, frame->width + 64, frame->height, AV_PIX_FMT_RGB32, 64) < 0)
        return QImage();
    // All planes share the one allocation that starts at planes[0], so freeing that pointer
    // releases everything, on the early return below too.
    struct BufferFreer { void operator()(uint8_t *p) const { av_freep(&p); } };
    std::unique_ptr<uint8_t, BufferFreer> buffer(planes[0]);
    sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const size_t rowBytes = size_t(frame->width) * 4;
    // Rows go one by one because the strides differ: at width 5 a row copies 20 bytes, while the
    // padded buffer advances 320.
    for (int y = 0; y < frame->height; ++y)
        std::memcpy(image.scanLine(y), planes[0] + size_t(y) * size_t(strides[0]), rowBytes);
    return image;
}

} // namespace platform
