/*
 * Blurs in two passes with running sums, so the cost per pixel does not grow with the kernel. The
 * first pass stores horizontal sums of the source in a buffer, and the second adds those
 * vertically and divides once. No source pixel is read after the first destination write.
 */
#include "Base/Images/BoxConvolution.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

bool isFourByte(const QImage &image)
{
    return image.depth() == 32;
}

} // namespace

std::optional<BoxConvolution::Error> BoxConvolution::convolve(const QImage &source, QImage &destination, int n)
{
    if (n < 1 || n % 2 == 0)
        return InvalidKernelSize;
    if (source.isNull() || !isFourByte(source))
        return InvalidImageFormat;
    if (destination.isNull()) {
        destination = QImage(source.size(), source.format());
        if (destination.isNull())
            return MemoryAllocationError;
    }
    if (destination.size() != source.size() || !isFourByte(destination))
        return InvalidImageFormat;

    const int w = source.width();
    const int h = source.height();
    const int half = n / 2;
    // Row sums first, then column sums of those: n + n additions per pixel instead of n × n.
    std::vector<quint32> rows;
    // The buffer takes 16 bytes per pixel, a 32-bit sum for each channel.
    try {
        rows.resize(size_t(w) * size_t(h) * 4);
    } catch (const std::bad_alloc &) {
        return MemoryAllocationError;
    }
    for (int y = 0; y < h; ++y) {
        const uchar *line = source.constScanLine(y);
        quint32 *out = rows.data() + size_t(y) * w * 4;
        for (int c = 0; c < 4; ++c) {
            quint32 sum = 0;
            // The window starts centred on pixel 0; clamping counts the border pixel once for each
            // position outside.
            for (int k = -half; k <= half; ++k)
                sum += line[std::clamp(k, 0, w - 1) * 4 + c];
            for (int x = 0; x < w; ++x) {
                out[x * 4 + c] = sum;
                // The entering pixel is added before the leaving one is subtracted, so the
                // unsigned sum cannot drop below zero.
                sum += line[std::min(x + half + 1, w - 1) * 4 + c];
                sum -= line[std::max(x - half, 0) * 4 + c];
            }
        }
    }
    const quint32 area = quint32(n) * quint32(n);
    for (int x = 0; x < w; ++x) {
        for (int c = 0; c < 4; ++c) {
            auto at = [&](int y) { return rows[(size_t(std::clamp(y, 0, h - 1)) * w + x) * 4 + c]; };
            quint64 sum = 0;
            for (int k = -half; k <= half; ++k)
                sum += at(k);
            for (int y = 0; y < h; ++y) {
                // Half the area is added to round to nearest: with n = 3, a sum of 104 gives (104
                // + 4) / 9 = 12.
                destination.scanLine(y)[x * 4 + c] = uchar((sum + area / 2) / area);
                sum += at(y + half + 1);
                sum -= at(y - half);
            }
        }
    }
    return std::nullopt;
}
