#pragma once

#include <QWidget>

// A widget's alpha as the screen fades its controls: an opacity effect, and no touches while
// it is invisible.
void setViewAlpha(QWidget *view, double alpha);
double viewAlpha(const QWidget *view);
