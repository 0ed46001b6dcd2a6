#pragma once

#include <QPointF>
#include <QSizeF>

// The fitting rules of the picture viewer, without widgets: how far a picture may be zoomed in
// a frame and where it stands while smaller than the frame.
class ImageEditorZoomLogic
{
public:
    struct Limits
    {
        double minimum = 1;
        double maximum = 1;
    };

    // The whole picture fits at the minimum and is never enlarged to fit; the maximum shows
    // about one picture pixel a point, and never less than the minimum. Nothing for an empty
    // frame or picture.
    static bool zoomLimits(const QSizeF &frame, const QSizeF &image, Limits *limits);
    // The top-left corner of the picture at `zoom`: centred on each axis where it is smaller
    // than the frame, else at the edge so that it pans from there.
    static QPointF centredOrigin(const QSizeF &frame, const QSizeF &image, double zoom);
};
