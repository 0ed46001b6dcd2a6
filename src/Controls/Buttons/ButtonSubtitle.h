#pragma once

#include <QString>

class KRButton;

// A two-line title: the title over a smaller subtitle, green when selected and grey otherwise.
// Narrow screens (under 375 points) get the smaller sizes.
class ButtonSubtitle
{
public:
    static void setButtonTitle(KRButton &button, const QString &title, const QString &subTitle);
};
