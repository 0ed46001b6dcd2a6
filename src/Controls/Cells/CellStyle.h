#pragma once

#include "Controls/Style/Palette.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QWidget>

// The named greys the rows are drawn in, and the one way a row colours a label's text.
namespace CellStyle {

inline const QColor kDarkGray = Palette::color(PaletteRole::TextSubtle);
inline const QColor kGray = Palette::color(PaletteRole::SecondaryTextGrey);
inline const QColor kLightGray = Palette::color(PaletteRole::TertiaryText);
// The program's green (cursor tints).
inline const QColor kProgramGreen = Palette::color(PaletteRole::Brand);

inline void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

inline QColor textColor(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// A widget found by its tag among a view's direct children.
inline QWidget *childWithTag(const QWidget *parent, int tag)
{
    for (QWidget *child : parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->property("tag").toInt() == tag)
            return child;
    return nullptr;
}

} // namespace CellStyle
