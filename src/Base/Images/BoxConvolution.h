#pragma once

#include <QImage>

#include <optional>

// The box blur of four 8-bit channels: every channel of every pixel becomes the rounded mean
// of the n × n pixels around it, the edge pixels repeated beyond the border.
class BoxConvolution
{
public:
    enum Error { InvalidKernelSize = -21767, MemoryAllocationError = -21771, InvalidImageFormat = -21778 };

    // Reads source, writes destination (same size, 32 bits per pixel, made when null); an error
    // code when the kernel is not a positive odd number, the formats do not fit or memory runs out.
    static std::optional<Error> convolve(const QImage &source, QImage &destination, int kernelSize);
};
