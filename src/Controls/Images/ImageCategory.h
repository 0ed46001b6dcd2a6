#pragma once

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;
class QWidget;

// A picture that stretches by repeating its middle: the cap insets (in points) keep their
// size at the edges and corners.
struct ResizableImage
{
    enum ResizingMode { Tile = 0, Stretch = 1 };

    QImage image;
    QMarginsF capInsets; // left, top, right, bottom
    ResizingMode resizingMode = Tile;

    bool isNull() const { return image.isNull(); }
    // The picture drawn over the rectangle, corners as they are, edges and middle repeated.
    void draw(QPainter &painter, const QRectF &rect) const;
};

// Images the screens need everywhere: plain colours, stretchable pictures, snapshots, the
// blurred backdrop, parts of pictures.
class ImageCategory
{
public:
    // 1 × 2 points of the colour.
    static QImage imageWithColor(const QColor &color);
    // The size of the colour at scale 1; a null image for an empty size.
    static QImage imageWithColor(const QColor &color, const QSizeF &size);

    // The kit's named picture made stretchable about its middle.
    static ResizableImage resizeImage(const QString &name);
    // Cap insets of x × the width left and right and y × the height top and bottom.
    static ResizableImage resizeImage(const QString &name, const QPointF &point);

    // What the view shows inside the rectangle (its own coordinates) at the screen's scale; a
    // null image for an empty rectangle.
    static QImage screenshot(QWidget *view, const QRectF &rect);

    // A blurred copy without alpha at scale 1, for backdrops; blur from 0 to 1 (outside that,
    // half). A null image when the blur cannot be made.
    static QImage boxblurImageWithBlur(const QImage &image, double blur);
    // The side of the square box of a blur amount: odd, 1 for 0, 21 for half or outside 0 to 1.
    static int boxKernelSize(double blur);

    // The pixels of the image inside the rectangle (pixels) at scale 1; a null image when the
    // rectangle misses the image.
    static QImage getSubImage(const QImage &image, const QRect &rect);

    // The resource picture "<name>.<type>", read afresh; a null image when there is none.
    static QImage imageWithName(const QString &name, const QString &type);
};
