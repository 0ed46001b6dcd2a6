#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Voice notes and videos of points: the AMR voice is decoded and played through the shared
// voice output; a video opens in the system's video player.
class PointMediaPlayback
{
public:
    // Seconds of an AMR voice file (20 ms a frame); 0 for no path or a file that is not AMR.
    static double getAudioDurationAtPath(const QString &path);
    // Stops what plays and plays the voice file; false when it cannot be decoded or heard.
    static bool playSoundAtPath(const QString &path);
    static void stop();
    static bool isPlaying();

    // Opens a video file; the default hands it to the desktop's player.
    using VideoOpener = std::function<bool(const QUrl &file)>;
    static bool playVideo(const QUrl &file);
    static void setVideoOpener(VideoOpener opener);
};
