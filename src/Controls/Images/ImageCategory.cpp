/*
 * Makes plain fills, stretchable pictures, widget snapshots, blurred backdrops and crops, and
 * paints the stretchable kind. resizeImage stores a picture with its insets and mode; the cutting
 * into nine parts waits until draw, when the target rectangle is known. Insets and target are in
 * points, while the source parts are cut in pixels. Failure travels as a null image, so a result
 * must be tested with isNull before its pixels are used.
 */
#include "Controls/Images/ImageCategory.h"

#include "Controls/Icons/Icons.h"
#include "Base/Images/BoxConvolution.h"
#include "Base/Images/ImageCanvas.h"
#include "Controls/Images/ImageExtension.h"
#include "Base/Images/ImagesLogging.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QWidget>

#include <cmath>

void ResizableImage::draw(QPainter &painter, const QRectF &rect) const
{
    if (image.isNull())
        return;
    const QSizeF size = image_canvas::pointSize(image);
    // The right inset gets what the left one leaves, and the bottom what the top leaves, so the
    // cuts stay in order. A picture 10 points wide with insets of 8 and 8 is cut at 8 and 8: left
    // 8, middle 0, right 2.
    const double left = std::min(capInsets.left(), size.width());
    const double right = std::min(capInsets.right(), size.width() - left);
    const double top = std::min(capInsets.top(), size.height());
    const double bottom = std::min(capInsets.bottom(), size.height() - top);
    const double scale = image.devicePixelRatio();
    const double xs[4] = {0, left, size.width() - right, size.width()};
    const double ys[4] = {0, top, size.height() - bottom, size.height()};
    const double xd[4] = {rect.left(), rect.left() + left, rect.right() - right, rect.right()};
    const double yd[4] = {rect.top(), rect.top() + top, rect.bottom() - bottom, rect.bottom()};
    painter.save();
    // Corners keep their size even in a rectangle too small for them. With insets of 8 in a width
    // of 5 the left corner reaches 3 points past the edge and is cut here. Intersecting keeps a
    // clip the caller has already set.
    painter.setClipRect(rect, Qt::IntersectClip);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The cuts are in points but drawImage and copy count source pixels, hence the scale.
            const QRectF source(xs[column] * scale, ys[row] * scale, (xs[column + 1] - xs[column]) * scale,
                                (ys[row + 1] - ys[row]) * scale);
            const QRectF target(QPointF(xd[column], yd[row]), QPointF(xd[column + 1], yd[row + 1]));
            // Besides saving work, this keeps pw and ph above zero; with a zero step the loops
            // below would not end.
            if (source.isEmpty() || target.width() <= 0 || target.height() <= 0)
                continue;
            const bool corner = row != 1 && column != 1;
            if (corner || resizingMode == Stretch) {
                painter.drawImage(target, image, source);
                continue;
            }
            // Edges repeat along their length, the middle both ways.
            const QImage piece = image.copy(source.toAlignedRect());
            // The step is the part's own size along a repeated axis and the whole target across
            // it. A middle 20 pixels wide at scale 2 gives steps of 10 points, so a target 35 wide
            // takes four draws, the last cut to 5.
            const double pw = column == 1 ? source.width() / scale : target.width();
            const double ph = row == 1 ? source.height() / scale : target.height();
            painter.save();
            painter.setClipRect(target, Qt::IntersectClip); // the last repeat is cut, not spilled
            for (double y = target.top(); y < target.bottom(); y += ph)
                for (double x = target.left(); x < target.right(); x += pw)
                    painter.drawImage(QRectF(x, y, pw, ph), piece);
            painter.restore();
        }
    }
    painter.restore();
}

QImage ImageCategory::imageWithColor(const QColor &color)
{
    return imageWithColor(color, QSizeF(1, 2));
}

QImage ImageCategory::imageWithColor(const QColor &color, const QSizeF &size)
{
    QImage out = image_canvas::canvas(size, 1);
    if (!out.isNull())
        out.fill(color);
    return out;
}

ResizableImage ImageCategory::resizeImage(const QString &name)
{
    return resizeImage(name, QPointF(0.5, 0.5));
}

ResizableImage ImageCategory::resizeImage(const QString &name, const QPointF &point)
{
    ResizableImage out;
    out.image = Icons::imageForName(name);
    const QSizeF size = image_canvas::pointSize(out.image);
    // The insets are fractions of the picture: 40 × 20 points with (0.5, 0.5) gives 20 left and
    // right, 10 top and bottom.
    const double horizontal = point.x() * size.width();
    const double vertical = point.y() * size.height();
    out.capInsets = QMarginsF(horizontal, vertical, horizontal, vertical);
    out.resizingMode = ResizableImage::Tile;
    return out;
}

QImage ImageCategory::screenshot(QWidget *view, const QRectF &rect)
{
    if (!view)
        return QImage();
    QImage out = image_canvas::canvas(rect.size(), image_canvas::screenScale());
    if (out.isNull())
        return out;
    QPainter painter(&out);
    // Moves the rectangle's corner to the canvas origin, so for a rectangle starting at (30, 40)
    // that point of the view lands on (0, 0).
    painter.translate(-rect.topLeft());
    view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
}

int ImageCategory::boxKernelSize(double blur)
{
    const int size = (blur < 0 || blur > 1) ? 20 : int(blur * 40);
    // Setting the lowest bit makes an even size odd, so the box has a centre pixel: 0.25 gives 10,
    // then 11; 1 gives 40, then 41.
    return size | 1;
}

QImage ImageCategory::boxblurImageWithBlur(const QImage &image, double blur)
{
    if (image.isNull())
        return QImage();
    // Through JPEG first, as the backdrops always were: alpha gone, a little softer already.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(67);
    if (!writer.write(image))
        return QImage();
    // A grey JPEG can decode to another pixel layout; the conversion gives source one 32-bit
    // format, which both work images take over. A failed decode stays null through it.
    QImage source = QImage::fromData(jpeg, "jpeg").convertToFormat(QImage::Format_RGB32);
    if (source.isNull())
        return QImage();

    const int n = boxKernelSize(blur);
    QImage first(source.size(), source.format());
    QImage second(source.size(), source.format());
    if (first.isNull() || second.isNull()) {
        qCWarning(lcImages) << "No pixelbuffer";
        return QImage();
    }
    // Three box passes come close to a Gaussian blur. They run source to second, back to source,
    // then to first, so no pass reads the image it writes. Overwriting source is fine because it
    // is the decoded copy, not the caller's image.
    for (auto [from, to] : {std::pair{&source, &second}, std::pair{&second, &source}, std::pair{&source, &first}}) {
        if (const auto error = BoxConvolution::convolve(*from, *to, n)) {
            qCWarning(lcImages, "error from convolution %ld", long(*error));
            return QImage();
        }
    }
    first.setDevicePixelRatio(1);
    return first;
}

QImage ImageCategory::getSubImage(const QImage &image, const QRect &rect)
{
    // QImage::copy would fill the area outside the image with blank pixels, so the rectangle is
    // cut first: (-5, -5, 20, 20) on a large image becomes (0, 0, 15, 15).
    const QRect inside = rect.intersected(image.rect());
    if (inside.isEmpty())
        return QImage();
    QImage out = image.copy(inside);
    out.setDevicePixelRatio(1);
    return out;
}

QImage ImageCategory::imageWithName(const QString &name, const QString &type)
{
    return ImageExtension::imageWithName(type.isEmpty() ? name : name + u'.' + type);
}
