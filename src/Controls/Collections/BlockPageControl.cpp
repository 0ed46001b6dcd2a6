/*
 * Paints a block in its palette's window colour, visible because the constructor turns on
 * background filling; a change of activity only swaps that colour.
 */
#include "Controls/Collections/BlockPageControl.h"

BlockPageControl::BlockPageControl(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundColor(inactiveColor());
}

void BlockPageControl::changeActivityState(bool active)
{
    m_active = active;
    setBackgroundColor(active ? activeColor() : inactiveColor());
}

void BlockPageControl::setBackgroundColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}
