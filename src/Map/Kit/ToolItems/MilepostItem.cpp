#include "Map/Kit/ToolItems/MilepostItem.h"

#include "Controls/Style/Palette.h"

MilepostItem::MilepostItem(QWidget *parent) : MapItemButton(parent)
{
    resize(35, 35);
    // The glyph stands on the map on a plate of its own.
    setFillColor(Palette::color(PaletteRole::Frost));
    setCornerRadius(3);
    setBackgroundImage(QStringLiteral("icon_km"), Normal);
    setBackgroundImage(QStringLiteral("icon_km_select"), Selected);
}
