#pragma once

#include <QImage>
#include <QString>

// The pictures of the interest point screens, drawn in the flat style of the track lists:
// the type icons ("interestPoint-<type>", "poi_<type>", "poi_all"), the attachment tiles and
// badges, the map bubble and pin, and the bar icons. Names the track lists already draw
// (check boxes, badges, bar icons, "sad") come from there; an unknown name gives a small grey
// disc so a row keeps its layout.
class PointScreenImages
{
public:
    static QImage imageNamed(const QString &name);
    // One frame of the voice-playing animation (0 to 2: how many waves show).
    static QImage voicePlayingFrame(int frame);
};
