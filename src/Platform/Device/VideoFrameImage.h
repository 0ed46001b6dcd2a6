#pragma once

#include <QImage>

struct AVFrame;

namespace platform {

// A decoded video frame as a picture of its own size. swscale's vector code writes whole blocks
// past a row's end, so it converts into a padded buffer first and copies the rows out; writing
// straight into a QImage of an odd width overran the image.
QImage imageFromVideoFrame(const AVFrame *frame);

} // namespace platform
