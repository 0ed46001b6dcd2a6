#pragma once

#include "Media/Services/Codec/AmrDecoder.h"

#include <QString>

// Converts an AMR-NB voice file into a WAV file of 8000 Hz, 16-bit mono samples, for players
// that take only WAV. One converter per pair of paths.
class Amr2Wav
{
public:
    Amr2Wav(QString sourcePath, QString destPath);

    QString sourcePath() const { return m_sourcePath; }
    QString destPath() const { return m_destPath; }

    // True when the source was a readable AMR file and the WAV was written; it then holds every
    // whole frame up to the end, a no-data frame or a frame cut short (see
    // result().stopReason). False, with result().error, and no WAV left behind, otherwise.
    bool startTransfer();
    const AmrDecodeResult &result() const { return m_result; }

private:
    QString m_sourcePath;
    QString m_destPath;
    AmrDecodeResult m_result;
};
