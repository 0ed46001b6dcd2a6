#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QWidget;

// Resource pictures read without the named-image cache, view snapshots, one picture drawn
// over another, and rounded corners.
class ImageExtension
{
public:
    // The application's resource picture of that file name (":/images/<name>"), read afresh;
    // a null image when there is none.
    static QImage imageWithName(const QString &fileName);
    // The same for "<name>.png".
    static QImage imageWithNameType(const QString &name);

    // The view drawn on a canvas of its size at the screen's scale.
    static QImage imageFromView(QWidget *view);
    // The background at its own size with the image stretched into the frame over it, at the
    // screen's scale.
    static QImage drawImage(const QImage &image, const QImage &background, const QRectF &frame);

    // The image stretched over a bitmap of the size (whole pixels) clipped to a rectangle whose
    // corners are quarter circles of the radius in pixels; scale 1. Radius 0 keeps the corners.
    static QImage createRoundedRectImage(const QImage &image, const QSizeF &size, int radius);
    static QImage createRoundedRectImage(const QImage &image, int radius);
    // Radius half the width: a square picture becomes a disc.
    static QImage createRoundedRectImage(const QImage &image);
};
