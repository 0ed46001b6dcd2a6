/*
 * Supplies the pictures of the search screens by name, preferring those of ControlImages and
 * painting a substitute for the names it knows. Each painter function draws on a canvas with fixed
 * coordinates, so a new size means new coordinates as well. The substitutes are painted again on
 * every call.
 */
#include "Navigation/SearchViews/SearchViewImages.h"

#include "Controls/Images/ImageCanvas.h"
#include "Controls/Views/ControlImages.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor kGreen(54, 166, 108);
const QColor kGrey(120, 120, 120);

// One pixel a point: the buttons and markers size themselves by the picture's pixels.
QImage canvas(int w, int h)
{
    return image_canvas::canvas(QSizeF(w, h), 1);
}

// A map pin: a drop with a white dot, its tip at the bottom middle.
QImage pin()
{
    QImage image = canvas(24, 31);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath drop;
    drop.moveTo(12, 30.5);
    drop.cubicTo(4, 20, 1, 16, 1, 11.5);
    // Qt counts angles counterclockwise from the right, so starting at 180 and sweeping -180 goes
    // from the left edge (1, 11.5) over the top to (23, 11.5), where the second curve begins.
    drop.arcTo(QRectF(1, 0.5, 22, 22), 180, -180);
    drop.cubicTo(23, 16, 20, 20, 12, 30.5);
    p.setPen(QPen(QColor(160, 30, 30), 1));
    p.setBrush(QColor(230, 60, 50));
    p.drawPath(drop);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(8, 7.5, 8, 8));
    return image;
}

QImage leftArrow()
{
    QImage image = canvas(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kGrey, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(13, 3), QPointF(6, 10), QPointF(13, 17)}));
    return image;
}

QImage share()
{
    QImage image = canvas(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kGreen, 1.6));
    p.drawLine(QPointF(7, 12), QPointF(17, 6));
    p.drawLine(QPointF(7, 12), QPointF(17, 18));
    // The brush is set after the lines and the dots are drawn last, so they cover the line ends.
    p.setBrush(kGreen);
    for (const QPointF &c : {QPointF(6, 12), QPointF(18, 5.5), QPointF(18, 18.5)})
        p.drawEllipse(c, 3, 3);
    return image;
}

QImage goThere()
{
    QImage image = canvas(22, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow(QPointF(11, 2));
    arrow.lineTo(19, 19);
    // This point lies 4 above the two lower corners and cuts the notch into the arrow's base.
    arrow.lineTo(11, 15);
    arrow.lineTo(3, 19);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPath(arrow);
    return image;
}

QImage interest()
{
    QImage image = canvas(22, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // Even steps are tips, odd ones the inner corners, 36 degrees apart. Step 0 is at 90
        // degrees with radius 9.5, giving (11, 2), the top tip; step 1 is at 126 degrees with
        // radius 4.2, about (8.5, 8.1).
        const double r = i % 2 ? 4.2 : 9.5;
        const double a = M_PI / 2 + i * M_PI / 5;
        // The sine is subtracted because y grows downwards in the image.
        const QPointF pt(11 + r * std::cos(a), 11.5 - r * std::sin(a));
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPath(star);
    return image;
}

QImage around()
{
    QImage image = canvas(22, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kGreen, 1.6));
    p.drawEllipse(QRectF(3, 3, 16, 16));
    // Set only now, so the outer ring stays hollow; the dot shares its centre, (11, 11).
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(8.5, 8.5, 5, 5));
    return image;
}

QImage bin()
{
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(101, 93, 79), 1.3));
    p.drawLine(QPointF(2, 4), QPointF(14, 4));
    p.drawLine(QPointF(6, 2), QPointF(10, 2));
    p.drawRect(QRectF(4, 4, 8, 10));
    p.drawLine(QPointF(7, 7), QPointF(7, 12));
    p.drawLine(QPointF(9, 7), QPointF(9, 12));
    return image;
}

QImage noResult()
{
    QImage image = canvas(80, 80);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 200), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(12, 12, 40, 40));
    // The circle has centre (32, 32) and radius 20, so its lower right edge at 45 degrees is near
    // (46.1, 46.1), where the handle starts.
    p.drawLine(QPointF(46, 46), QPointF(66, 66));
    return image;
}

} // namespace

QImage SearchViewImages::imageNamed(const QString &name)
{
    // Asked first, so a picture available there replaces the painted one without a change here.
    QImage image = ControlImages::imageNamed(name);
    if (!image.isNull())
        return image;
    if (name == QStringLiteral("location_searchResult_nor"))
        return pin();
    if (name == QStringLiteral("icon_nav__arrow_left"))
        return leftArrow();
    if (name == QStringLiteral("share_vexa_img"))
        return share();
    if (name == QStringLiteral("search_gotoThereIcon"))
        return goThere();
    if (name == QStringLiteral("search_interestIcon"))
        return interest();
    if (name == QStringLiteral("search_searchArround"))
        return around();
    if (name == QStringLiteral("delete-user"))
        return bin();
    if (name == QStringLiteral("search_team_no_result"))
        return noResult();
    // An unknown name gives a null image, which callers can test with isNull().
    return {};
}
