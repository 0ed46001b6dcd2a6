/*
 * Turns a distance in metres into a badge title by comparing the rounded-up value with rising
 * limits, and resizes the button whenever the distance is set.
 */
#include "Messaging/Screens/Chat/Cells/DistanceIndicator.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <cmath>

DistanceIndicator::DistanceIndicator(QWidget *parent)
    : KRButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setTitleFont(KitStyle::font(FontRole::Badge));
    setTitleColor(Palette::color(PaletteRole::SecondaryText), Normal);
    setImage(Icons::image(IconId::ChatDistance, 12, PaletteRole::SecondaryText), Normal);
}

DistanceIndicator *DistanceIndicator::indicatorWithDistance(float metres, QWidget *parent)
{
    auto *indicator = new DistanceIndicator(parent);
    indicator->setDistance(metres);
    return indicator;
}

void DistanceIndicator::setDistance(float metres)
{
    m_distance = metres;
    setTitle(distanceStringFromValue(metres), Normal);
    sizeToFit();
}

QString DistanceIndicator::distanceStringFromValue(float metres)
{
    // NaN and infinities give an empty title; negative values pass and end up in the first step.
    if (!std::isfinite(metres))
        return QString(); // no distance to speak of
    const double n = std::ceil(double(metres));
    if (n <= 49)
        return QStringLiteral("<50m");
    if (n <= 99)
        return QStringLiteral("<100m");
    if (n <= 499)
        return QStringLiteral("<500m");
    if (n <= 999)
        return QStringLiteral("<1km");
    // The kilometres come from the unrounded metres: 1234 gives "1.2km", and 999.5, which rounds
    // up to 1000 and so passes the last limit, gives "1.0km".
    return QString::asprintf("%.1fkm", double(metres) / 1000);
}
