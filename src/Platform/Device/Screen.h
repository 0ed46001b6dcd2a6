#pragma once

#include <QSize>

#include <functional>

namespace platform::screen {

// The phone screen every window is laid out for, in points.
inline constexpr QSize kPhoneSize{375, 667};

// The width screens are laid out in, in points: the key window's, the phone's while there is
// none. Models that measure a text for their rows read it without reaching a widget.
double width();

// The window layer answers width() once a window is key; an empty source answers the phone's.
void setWidthSource(std::function<double()> source);

} // namespace platform::screen
