#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The track watermark's decisions, without widgets: the figures of a mark point on its track,
// their texts, the layout fitted to the photo's rectangle and the picture of the track line.
class QXTrackOverlayLogic
{
public:
    // What the watermark shows of one mark point.
    struct Values
    {
        double distance = 0; // metres
        QString duration; // "01:02:03"
        double altitude = 0; // metres
        QString placeName;
        bool needsGeocoding = false; // the point has no address yet
    };
    // recordingIdle: the recording manager is neither recording nor paused.
    static Values values(const TrackPointDataPtr &point, const KorvaTrackDataPtr &track, bool recordingIdle);

    // "1.50" and "km" above 1000 m, else "1000.00" and "m".
    struct Figure
    {
        QString number;
        QString unit;
    };
    static Figure distanceFigure(double metres);
    static Figure altitudeFigure(double metres);

    // Heights and font sizes of the five lines, in points.
    struct Fonts
    {
        double user = 10, name = 15, altitude = 15, duration = 15, distance = 35;
        bool operator==(const Fonts &) const = default;
    };

    // Where the watermark goes for a photo shown in photoRect of an overlay of overlaySize.
    struct Layout
    {
        QRectF box; // the track line's box
        double logoScale = 1; // of the logo's own size
        Fonts fonts; // line heights, equal to their font sizes
        bool smallFonts = false; // the photo is shown under 90 points high
        double userBottom = 0; // the user line's bottom edge
        double gap = 10; // between the lines
    };
    static constexpr double kBoxSide = 80;
    static constexpr double kBoxMargin = 15;
    static constexpr double kBoxTop = 55;
    static constexpr double kBoxInset = 5;
    static Layout layout(const QRectF &photoRect, const QSizeF &overlaySize, double screenHeight);

    // Every segment's line in Web-Mercator map points, in one common frame. Takes the
    // segments rather than the track, so a worker never reads a track the screens may change.
    static QList<QPolygonF> trackLines(const TrackSegmentList &segments);
    // The lines drawn in color, fitted with their aspect ratio kept and centred into a square
    // picture of pixels a side; the line is 1/60 of that side wide. Null for no line.
    static QImage drawTrackLines(const QList<QPolygonF> &lines, int pixels, const QColor &color);
};
