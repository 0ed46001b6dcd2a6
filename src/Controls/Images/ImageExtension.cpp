/*
 * Loads pictures from the resource folder and composes new ones by painting onto a fresh canvas.
 * The painting methods share one course: get a canvas, hand it back unpainted if it is null, else
 * draw on it. The shorter createRoundedRectImage overloads work out the radius or size and end in
 * the longest one, where the clipping is done.
 */
#include "Controls/Images/ImageExtension.h"

#include "Base/Images/ImageCanvas.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

QImage ImageExtension::imageWithName(const QString &fileName)
{
    // Names come from code, but never let one climb out of the pictures' folder.
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\'))
        return QImage();
    const QString path = QStringLiteral(":/images/") + fileName;
    if (!QFile::exists(path))
        return QImage();
    return QImage(path);
}

QImage ImageExtension::imageWithNameType(const QString &name)
{
    return imageWithName(name + QStringLiteral(".png"));
}

QImage ImageExtension::imageFromView(QWidget *view)
{
    if (!view)
        return QImage();
    QImage out = image_canvas::canvas(QSizeF(view->size()), image_canvas::screenScale());
    if (out.isNull())
        return out;
    QPainter painter(&out);
    view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
}

QImage ImageExtension::drawImage(const QImage &image, const QImage &background, const QRectF &frame)
{
    const QSizeF size = image_canvas::pointSize(background);
    QImage out = image_canvas::canvas(size, image_canvas::screenScale());
    if (out.isNull())
        return out;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The background goes first so that the image lies over it; the frame is in the background's
    // points.
    painter.drawImage(QRectF(QPointF(0, 0), size), background);
    painter.drawImage(frame, image);
    return out;
}

QImage ImageExtension::createRoundedRectImage(const QImage &image, const QSizeF &size, int radius)
{
    QImage out = image_canvas::canvas(QSizeF(int(size.width()), int(size.height())), 1);
    if (out.isNull())
        return out;
    // Taken from the canvas, not from size, so that clip and picture end on whole pixels: a width
    // of 40.7 gives 40.
    const QRectF bounds(0, 0, out.width(), out.height());
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (radius > 0) {
        QPainterPath path;
        path.addRoundedRect(bounds, radius, radius);
        // The clip must be set before drawing, as it has no effect on what is already painted.
        painter.setClipPath(path);
    }
    painter.drawImage(bounds, image);
    return out;
}

QImage ImageExtension::createRoundedRectImage(const QImage &image, int radius)
{
    return createRoundedRectImage(image, image_canvas::pointSize(image), radius);
}

QImage ImageExtension::createRoundedRectImage(const QImage &image)
{
    // The radius is cut to a whole number: a width of 41 gives 20.
    return createRoundedRectImage(image, int(image_canvas::pointSize(image).width() * 0.5));
}
