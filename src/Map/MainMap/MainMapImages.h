#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// The pictures of the main map screen and its recording screens by resource name, drawn here
// as white glyphs (buttons carry their own coloured discs). Unknown names give a null image.
class MainMapImages
{
public:
    static QImage imageNamed(const QString &name);
};

// A widget's alpha as the screen fades its controls: an opacity effect, and no touches while
// it is invisible.
void setViewAlpha(QWidget *view, double alpha);
double viewAlpha(const QWidget *view);
