/*
 * Draws a map pin with a name plate above it. The constructor fixes the whole geometry from the
 * pin and badge sizes, and the setters then change just the image and the text. Two child widgets
 * show the picture and the name, while paintEvent draws the plate beneath them from the same
 * badgeRect that placed the label.
 */
#include "Tracks/Screens/Detail/PosInfoAnnotationView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

PosInfoAnnotationView::PosInfoAnnotationView(const platform::AnnotationPtr &annotation, const QString &reuseIdentifier,
                                             QSizeF pinSize, QSizeF badgeSize, QWidget *parent)
    : platform::AnnotationView(annotation, reuseIdentifier, parent), m_pinSize(pinSize), m_badgeSize(badgeSize)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCanShowCallout(false);
    const double width = std::max(pinSize.width(), badgeSize.width());
    // The parts are stacked, so the larger width counts and the heights add up: a 20 x 30 pin with
    // a 40 x 18 badge gives a 40 x 48 view with the pin at (10, 18).
    const double height = pinSize.height() + badgeSize.height();
    resize(int(std::ceil(width)), int(std::ceil(height)));
    m_pin = new platform::ImageView(this);
    m_pin->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_pin->setGeometry(QRectF((width - pinSize.width()) / 2, badgeSize.height(), pinSize.width(), pinSize.height()).toRect());
    m_name = new QLabel(this);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    QFont font = m_name->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Caption));
    m_name->setFont(font);
    m_name->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // The label gives up the same bottom 3 pixels as the plate in paintEvent, so the name centres
    // on the plate alone, without the pointer.
    m_name->setGeometry(badgeRect().adjusted(0, 0, 0, -3).toRect());
    // The view is placed by its whole height: the point lies at its bottom centre.
    setCenterOffset(QPointF(0, -height / 2));
}

QRectF PosInfoAnnotationView::badgeRect() const
{
    const double width = std::max(m_pinSize.width(), m_badgeSize.width());
    return {(width - m_badgeSize.width()) / 2, 0, m_badgeSize.width(), m_badgeSize.height()};
}

void PosInfoAnnotationView::setPinImage(const QImage &image)
{
    m_pin->setImage(image);
}

void PosInfoAnnotationView::setName(const QString &name)
{
    m_name->setText(name);
}

QString PosInfoAnnotationView::name() const
{
    return m_name->text();
}

void PosInfoAnnotationView::paintEvent(QPaintEvent *)
{
    // The badge: a rounded plate with a small pointer down to the pin.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF badge = badgeRect();
    const QRectF plate = badge.adjusted(0, 0, 0, -3);
    QPainterPath path;
    path.addRoundedRect(plate, 4, 4);
    // The triangle is 6 wide and 3 high; its tip ends at the badge's bottom edge, where the pin's
    // frame begins.
    QPainterPath pointer;
    pointer.moveTo(plate.center().x() - 3, plate.bottom());
    pointer.lineTo(plate.center().x(), badge.bottom());
    pointer.lineTo(plate.center().x() + 3, plate.bottom());
    pointer.closeSubpath();
    path = path.united(pointer);
    painter.fillPath(path, Palette::color(PaletteRole::BrandDeep));
}
