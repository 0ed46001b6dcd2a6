#pragma once

#include <QRect>

class QWidget;

// A 6-point red dot at the top right corner of a button, hanging half outside its right edge.
// Qt clips a child to its parent, so the dot lives beside the button in the button's parent
// and follows it; it is found again by its tag and its button.
class ButtonBadge
{
public:
    static constexpr int kTag = 35734;

    static void showBadge(QWidget &button);
    static void hideBadge(QWidget &button);
    static void removeBadge(QWidget &button);
    static QWidget *badge(const QWidget &button);
    // The dot's frame in the button's coordinates.
    static QRect badgeFrame(const QWidget &button);
};
