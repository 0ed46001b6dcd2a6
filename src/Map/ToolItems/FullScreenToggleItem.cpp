/*
 * Sets up a 35 x 35 map button with separate normal and selected images.
 */
#include "Map/ToolItems/FullScreenToggleItem.h"

FullScreenToggleItem::FullScreenToggleItem(QWidget *parent) : MapItemButton(parent)
{
    resize(35, 35);
    setBackgroundImage(QStringLiteral("btn_full_screen_nor"), Normal);
    setBackgroundImage(QStringLiteral("btn_out_full_screen_nor"), Selected);
}
