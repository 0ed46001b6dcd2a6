#pragma once

#include <QString>

// Writes a small Matroska video for the conversion tests: MPEG-4 part 2 pictures of a moving
// gradient, and optionally a tone as 16-bit PCM or AAC.
namespace test_video {

enum class Audio { None, Pcm, Aac };

bool write(const QString &path, int width, int height, int frames, int fps, Audio audio, QString *error);

} // namespace test_video
