/*
 * Measures the screen and derives the medal grid's sizes from a screen width.
 */
#include "Profile/Screens/Medals/MedalLayout.h"

#include "Platform/UI/Window.h"

#include <cmath>

namespace MedalLayout {

QSize screenSize()
{
    return platform::screenSize();
}

bool isSmallScreen()
{
    return screenSize().height() <= 480;
}

double iconSide(double screenWidth)
{
    return (screenWidth - 80) / 3;
}

double groupRowHeight(qint64 medalCount, double screenWidth)
{
    // Four medals at width 320: two lines of 80 + 40, plus 40, make 280.
    return std::ceil(double(medalCount) / 3.0) * (iconSide(screenWidth) + 40) + 40;
}

} // namespace MedalLayout
