/*
 * Paints a row of five stars, each an empty star with a filled one clipped over it. Setting the
 * share only stores it and asks for a repaint; sizes are worked out from the widget at paint time.
 */
#include "Outings/Screens/Rows/OutingStarsView.h"

#include "Controls/Icons/Icons.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

void OutingStarsView::setFilledShare(double share)
{
    m_share = std::clamp(share, 0.0, 1.0);
    update();
}

void OutingStarsView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const double step = width() / 5.0;
    const double side = std::min(step, double(height()));
    if (side <= 0)
        return;
    const int points = int(std::round(side));
    const double stars = m_share * 5;
    const double top = (height() - side) / 2;
    for (int i = 0; i < 5; ++i) {
        // Each star is centred in its fifth of the width: at 100 by 16 the step is 20, the side 16
        // and the first star starts at 2.
        const QRectF star(i * step + (step - side) / 2, top, side, side);
        p.drawImage(star, Icons::image(IconId::LeaderRateStarEmpty, points));
        // A share of 0.7 is 3.5 stars: the first three get 1, the fourth 0.5 and the last 0.
        const double fill = std::clamp(stars - i, 0.0, 1.0);
        if (fill <= 0)
            continue;
        // The filled star cut at its share, so any fraction the score gives is drawn as such.
        p.save();
        p.setClipRect(QRectF(star.left(), star.top(), side * fill, side));
        p.drawImage(star, Icons::image(IconId::LeaderRateStar, points));
        p.restore();
    }
}
