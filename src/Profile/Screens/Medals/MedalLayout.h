#pragma once

#include <QSize>

// The measures the pavilion and its card take from the phone's screen (the application's
// window stands for it).
namespace MedalLayout {

QSize screenSize();
// A screen 480 points high or less takes the small screens' offsets.
bool isSmallScreen();
// The side of one medal icon, three to a line: (W − 80) / 3.
double iconSide(double screenWidth);
// A group of n medals: ceil(n / 3) lines of an icon, its name and the spacing, plus the title.
double groupRowHeight(qint64 medalCount, double screenWidth);

} // namespace MedalLayout
