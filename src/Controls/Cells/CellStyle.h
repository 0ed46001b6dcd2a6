#pragma once

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QWidget>

// The named greys the rows are drawn in, and the one way a row colours a label's text.
namespace CellStyle {

inline const QColor kDarkGray = QColor(85, 85, 85);
inline const QColor kGray = QColor(128, 128, 128);
inline const QColor kLightGray = QColor(170, 170, 170);
// The program's green (cursor tints).
inline const QColor kProgramGreen = QColor(54, 166, 108);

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
