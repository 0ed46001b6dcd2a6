/*
 * Paints a dot at the view's centre and a bubble whose bottom edge rests on that centre. Nothing
 * is cached: each paint asks the current annotation for its distance and date, and the presence of
 * a date picks the bubble's size. watch() ties repainting to the annotation's valuesChanged signal
 * and has to run again whenever the annotation is replaced.
 */
#include "Map/Kit/AnnotationViews/LocationView.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Annotation/LocationAnnotation.h"
#include "Controls/Icons/Icons.h"
#include "Map/Screens/AnnotationViews/AnnotationDrawings.h"

#include <QPainter>

namespace {
constexpr double kFontSize = KitStyle::fontSize(FontRole::Caption);
}

LocationView::LocationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier, QWidget *parent)
    : platform::AnnotationView(annotation, reuseIdentifier, parent)
{
    AnnotationDrawings::ensureRegistered();
    setAttribute(Qt::WA_TranslucentBackground);
    resize(int(kSide), int(kSide));
    // Needed here because a virtual call made while the base class is being constructed would not
    // reach this class's setAnnotation().
    watch();
}

void LocationView::setAnnotation(const platform::AnnotationPtr &annotation)
{
    // The base call comes first, since watch() reads the annotation back through annotation().
    platform::AnnotationView::setAnnotation(annotation);
    watch();
    update();
}

void LocationView::watch()
{
    // Without this, a reused view would go on repainting for its former annotation, and setting
    // the same one twice would connect it twice.
    disconnect(m_watch);
    if (LocationAnnotation *location = locationAnnotation())
        m_watch = connect(location, &LocationAnnotation::valuesChanged, this, qOverload<>(&QWidget::update));
}

LocationAnnotation *LocationView::locationAnnotation() const
{
    // Null for a missing annotation or one of another type; the callers then fall back to "0m", no
    // date and the small bubble.
    return qobject_cast<LocationAnnotation *>(annotation().get());
}

QRectF LocationView::bubbleRect() const
{
    const LocationAnnotation *location = locationAnnotation();
    const bool dated = location && location->date();
    // Half the width and the full height. In the 100x100 view the centre is (50, 50), so a dated
    // bubble is (0, 4, 100, 46) and an undated one (20, 24, 60, 26); both end at y = 50.
    const double a = dated ? 50 : 30;
    const double b = dated ? 46 : 26;
    const QPointF c = QRectF(rect()).center();
    return {c.x() - a, c.y() - b, 2 * a, b};
}

QString LocationView::distanceText() const
{
    const LocationAnnotation *location = locationAnnotation();
    // The conversion drops any fraction, so 12.9 reads "12m".
    return QStringLiteral("%1m").arg(location ? qint64(location->distence()) : 0);
}

QString LocationView::dateText() const
{
    const LocationAnnotation *location = locationAnnotation();
    if (!location || !location->date())
        return {};
    return DateUtility::timeDateFormatter(*location->date(), 22);
}

void LocationView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF c = QRectF(rect()).center();
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::color(PaletteRole::FrostMedium));
    // Drawn before the bubble, which therefore covers whatever it overlaps of the dot's upper
    // half.
    p.drawEllipse(c, 8, 8);

    const QRectF bubble = bubbleRect();
    const double a = bubble.width() / 2;
    // The two halves meet at the centre line. Each picture is requested at 50x46, the dated half's
    // size, and is scaled down to 30x26 without a date.
    p.drawImage(QRectF(bubble.left(), bubble.top(), a, bubble.height()),
                Icons::image(IconId::PointTitleLeft, QSize(50, 46), PaletteRole::BrandDeep));
    p.drawImage(QRectF(c.x(), bubble.top(), a, bubble.height()),
                Icons::image(IconId::PointTitleRight, QSize(50, 46), PaletteRole::BrandDeep));

    p.setFont(TextSizing::systemFontOfSize(kFontSize));
    p.setPen(Qt::white);
    // This line spans 4 to 24 below the bubble's top, which fits the undated height of 26; the
    // date line, 20 to 40, needs the taller 46.
    p.drawText(QRectF(bubble.left(), bubble.top() + 4, bubble.width(), 20), Qt::AlignHCenter | Qt::AlignTop,
               distanceText());
    const QString date = dateText();
    if (!date.isEmpty())
        p.drawText(QRectF(bubble.left(), bubble.top() + 20, bubble.width(), 20), Qt::AlignHCenter | Qt::AlignTop, date);
}
