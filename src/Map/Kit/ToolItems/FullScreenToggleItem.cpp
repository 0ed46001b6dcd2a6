#include "Map/Kit/ToolItems/FullScreenToggleItem.h"

#include "Controls/Style/Palette.h"

FullScreenToggleItem::FullScreenToggleItem(QWidget *parent) : MapItemButton(parent)
{
    resize(35, 35);
    // The glyph stands on the map on a plate of its own.
    setFillColor(Palette::color(PaletteRole::Frost));
    setCornerRadius(3);
    setBackgroundImage(QStringLiteral("btn_full_screen_nor"), Normal);
    setBackgroundImage(QStringLiteral("btn_out_full_screen_nor"), Selected);
}
