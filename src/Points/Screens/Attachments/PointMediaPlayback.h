#include "Media/MediaRoutes.h"
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Voice notes of points: the AMR voice is measured by AudioHelper and played by the shared
// VoicePlayer. Videos play in the video player screen (MediaRoutes::presentVideoPlayer).
class PointMediaPlayback
{
public:
    // Seconds of an AMR voice file (20 ms a frame); 0 for no path or a file that is not AMR.
    static double getAudioDurationAtPath(const QString &path);
    // Stops what plays and plays the voice file; false when it is not an AMR voice (a voice
    // that then cannot be converted or heard ends with the player's finish notification).
    static bool playSoundAtPath(const QString &path);
    static void stop();
    static bool isPlaying();
};
