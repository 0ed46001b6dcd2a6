/*
 * Turns a press into a whole number of stars, using the base view's filled share as the value to
 * compare with.
 */
#include "Outings/Screens/Rating/ActivityRateStarView.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

void ActivityRateStarView::tapAt(double x)
{
    if (!isEnabled() || width() <= 0)
        return;
    // At width 270 a star spans 54, so x = 100 gives 1 + 1 = 2 stars.
    const int stars = std::clamp(int(std::floor(x / (width() / 5.0))) + 1, 1, 5);
    const double fraction = stars / 5.0;
    if (std::abs(fraction - filledShare()) < 1e-9)
        return;
    setFilledShare(fraction);
    if (onFractionChanged)
        onFractionChanged(fraction);
}

void ActivityRateStarView::mousePressEvent(QMouseEvent *event)
{
    tapAt(event->position().x());
    event->accept();
}
