#pragma once

#include "Controls/Cells/CellStyle.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/Palette.h"
#include "Teams/Screens/TeamsStyle.h"

#include <QColor>
#include <QLabel>

// The colours of the team lists and the creation form, by the palette's roles.
namespace TeamListStyle {

// The "已加载" badge of the team shown on the map.
inline QColor loadedBadge() { return Palette::color(PaletteRole::LoadedBadge); }
// The "我已共享" and "已加入" badges.
inline QColor ownBadge() { return TeamsStyle::teamOwnBadge(); }
inline QColor onBadge() { return Palette::color(PaletteRole::OnBrand); }
// The red number of "n 人共享位置".
inline QColor shareCount() { return Palette::color(PaletteRole::Danger); }
inline QColor formBackground() { return Palette::color(PaletteRole::Background); }
inline QColor shareToggleTitle() { return Palette::color(PaletteRole::ToggleTitle); }

// A plain text of a team row; the row takes the taps.
inline QLabel *rowLabel(QWidget *parent, double points, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(points));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextFormat(Qt::PlainText);
    CellStyle::setTextColor(label, colour);
    return label;
}

} // namespace TeamListStyle
