/*
 * Sets up a 35 by 35 button with a normal and a selected picture.
 */
#include "Map/ToolItems/MilepostItem.h"

MilepostItem::MilepostItem(QWidget *parent) : MapItemButton(parent)
{
    resize(35, 35);
    setBackgroundImage(QStringLiteral("icon_km"), Normal);
    setBackgroundImage(QStringLiteral("icon_km_select"), Selected);
}
