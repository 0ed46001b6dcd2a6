#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The zoom arithmetic of the two zoomable image pages, without widgets: the limits an image
// gets on a page, where a double tap goes, and where the image stands when centred.
namespace zoom_logic {

struct Limits
{
    double minimum = 1;
    double maximum = 1;
};

// Browser page: an image smaller than the page keeps its own size; zooming in stops at 1.5
// or at the image's own pixels, whichever comes first.
Limits browserLimits(const QSizeF &page, const QSizeF &image);
// Browser double tap: in to the maximum, back to 1 while bouncing above it, out at the
// maximum. Equal limits mean no zoom at all: the current scale comes back.
double browserDoubleTapTarget(const Limits &limits, double scale);
// The rectangle to zoom to for a scale around a point of the image view.
QRectF zoomRect(const QSizeF &page, double scale, const QPointF &around);
// Where an image of that size at that zoom stands centred on the page.
QRectF centredRect(const QSizeF &page, const QSizeF &image, double scale);

// Gallery page: a photo is fitted, small ones enlarged, and may zoom to four times the fit.
Limits galleryLimits(const QSizeF &page, const QSizeF &imageView);
double galleryDoubleTapTarget(const Limits &limits, double scale);
double galleryTwoFingerTapTarget(const Limits &limits, double scale);
// A tap beside the photo, mapped into the image view; nothing inside the photo's frame.
bool mapTapBesidePhoto(const QPointF &tap, const QRectF &imageFrame, const QRectF &imageBounds, double scale,
                       QPointF *mapped);

} // namespace zoom_logic
