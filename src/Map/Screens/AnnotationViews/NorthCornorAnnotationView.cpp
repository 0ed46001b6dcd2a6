/*
 * Draws a filled sector between north and the annotation's angle, with a small box that tells the
 * angle in degrees. The annotation is the source of angle, radius, colour and direction; watch
 * ties its valuesChanged signal to a repaint, and paintEvent asks sectorPath, labelBoxRect and
 * bearingText afresh each time. Angles come in radians. With an annotation of another type nothing
 * is drawn.
 */
#include "Map/Screens/AnnotationViews/NorthCornorAnnotationView.h"

#include "Controls/Images/ImageCategory.h"
#include "Controls/Style/KitFonts.h"
#include "Map/Services/Annotation/NorthCornorAnnotation.h"
#include "Controls/Icons/Icons.h"
#include "Map/Screens/AnnotationViews/AnnotationDrawings.h"

#include <QPainter>

#include <cmath>
#include <numbers>

NorthCornorAnnotationView::NorthCornorAnnotationView(const platform::AnnotationPtr &annotation,
                                                     const QString &reuseIdentifier, QWidget *parent)
    : platform::AnnotationView(annotation, reuseIdentifier, parent)
{
    AnnotationDrawings::ensureRegistered();
    setAttribute(Qt::WA_TranslucentBackground);
    resize(int(kWidth), int(kHeight));
    // The base constructor cannot reach this class's setAnnotation, so the first annotation is
    // watched from here.
    watch();
}

void NorthCornorAnnotationView::setAnnotation(const platform::AnnotationPtr &annotation)
{
    platform::AnnotationView::setAnnotation(annotation);
    watch();
    update();
}

void NorthCornorAnnotationView::watch()
{
    // The old link goes first, so that an annotation this view has left no longer repaints it.
    // Before the first connection this does nothing.
    disconnect(m_watch);
    if (NorthCornorAnnotation *north = northAnnotation())
        m_watch = connect(north, &NorthCornorAnnotation::valuesChanged, this, qOverload<>(&QWidget::update));
}

NorthCornorAnnotation *NorthCornorAnnotationView::northAnnotation() const
{
    return qobject_cast<NorthCornorAnnotation *>(annotation().get());
}

QPainterPath NorthCornorAnnotationView::sectorPath() const
{
    QPainterPath path;
    const NorthCornorAnnotation *north = northAnnotation();
    if (!north)
        return path;
    const QPointF c = QRectF(rect()).center();
    const double r = north->radius();
    const double degrees = north->angle() * 180 / std::numbers::pi;
    path.moveTo(c);
    // The line ends at north on the circle, where arcTo begins, so the arc joins it without an
    // extra edge.
    path.lineTo(c.x(), c.y() - r);
    // Qt counts angles anticlockwise from east on screen; north is 90 and a clockwise sweep
    // is negative.
    path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90, north->clockWise() ? -degrees : degrees);
    path.closeSubpath();
    return path;
}

QRectF NorthCornorAnnotationView::labelBoxRect() const
{
    const NorthCornorAnnotation *north = northAnnotation();
    const QPointF c = QRectF(rect()).center();
    const double angle = north ? north->angle() : 0;
    const double r = north ? north->radius() : 0;
    // Small bearings leave the space below the centre free; larger ones sweep into it.
    const double top = angle < std::numbers::pi / 2 ? c.y() + kLabelHeight + 10 : c.y() - r - kLabelHeight - 10;
    // In the 200 high view the centre is at 100: an angle of 1 puts the top at 134, and an angle
    // of 2 with radius 50 puts it at 16.
    return {c.x() - kLabelWidth / 2, top, kLabelWidth, kLabelHeight};
}

QString NorthCornorAnnotationView::bearingText() const
{
    const NorthCornorAnnotation *north = northAnnotation();
    const double angle = north ? north->angle() : 0;
    // The cast drops the fraction rather than rounding: 1 radian is 57.3 degrees and shows as 57.
    return QStringLiteral("%1º").arg(int(angle / std::numbers::pi * 180));
}

void NorthCornorAnnotationView::paintEvent(QPaintEvent *)
{
    const NorthCornorAnnotation *north = northAnnotation();
    if (!north)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(north->fillColor());
    p.drawPath(sectorPath());

    const QRectF box = labelBoxRect();
    ResizableImage background{Icons::image(IconId::AnnotationFrame, 12), QMarginsF(3, 3, 3, 3),
                              ResizableImage::Stretch};
    background.draw(p, box);
    p.setFont(KitStyle::font(FontRole::Caption));
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, bearingText());
}
