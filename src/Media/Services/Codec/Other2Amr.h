#pragma once

#include "Media/Services/Codec/myamrnbcodec.h"

#include <QString>

#include <memory>

// Converts a raw recording (signed 16-bit little-endian mono samples at 8000 Hz, no header)
// into an AMR-NB file of 4.75 kbit/s frames. One converter per pair of paths.
class Other2Amr
{
public:
    // Null when no encoder could be made.
    static std::unique_ptr<Other2Amr> initWithSourceAndDest(const QString &sourcePath, const QString &destPath);

    QString sourcePath() const { return m_sourcePath; }
    QString destPath() const { return m_destPath; }

    // Writes the magic and one frame per whole 20 ms block of the source; a trailing rest
    // shorter than a block is dropped. False, with errorString(), when a path is missing, a
    // file cannot be opened or the AMR file cannot be written whole (nothing is left then).
    bool startTransfer();
    QString errorString() const { return m_error; }
    int frameCount() const { return m_frameCount; }

private:
    struct EncoderDeleter
    {
        void operator()(MyAMRNBEnc *encoder) const { DeleteEnc(encoder); }
    };

    Other2Amr(QString sourcePath, QString destPath, MyAMRNBEnc *encoder);

    QString m_sourcePath;
    QString m_destPath;
    std::unique_ptr<MyAMRNBEnc, EncoderDeleter> amrEncoder;
    QString m_error;
    int m_frameCount = 0;
};
