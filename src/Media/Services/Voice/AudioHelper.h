#pragma once

#include <QString>

// Lengths of voice files and short sounds, for every screen that shows or checks a voice.
class AudioHelper
{
public:
    // The type codes callers pass as a hint: the AMR voice files and WAV sounds.
    static inline const QString kAmrFileType = QStringLiteral("amrf");
    static inline const QString kWaveFileType = QStringLiteral("WAVE");

    // Seconds of the file: 20 ms an AMR frame up to the first that cannot be decoded, or the
    // samples of a WAV. 0 for no path or a file that cannot be read as the type (or as the
    // other type, which is also tried).
    static double getAudioDurationAtPath(const QString &path, const QString &type = kAmrFileType);

    // Plays a short WAV sound (8000 or more Hz, 16-bit) in place of the one playing.
    static void playSound(const QString &path);
    static void stopSound();
};
