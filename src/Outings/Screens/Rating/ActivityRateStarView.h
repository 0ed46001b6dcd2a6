#pragma once

#include "Outings/Screens/Rows/OutingStarsView.h"

#include <functional>

// The five stars of a rating form: a tap selects whole stars, the one under the finger and all
// before it, and reports the new fraction of the five; a tap that changes nothing reports nothing.
class ActivityRateStarView : public OutingStarsView
{
    Q_OBJECT
public:
    using OutingStarsView::OutingStarsView;

    std::function<void(double fraction)> onFractionChanged;

    // The tap at x, in the view's coordinates.
    void tapAt(double x);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
