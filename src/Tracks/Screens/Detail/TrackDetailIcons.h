#pragma once

#include "Controls/Icons/Icons.h"

// The track screens' menus and bottom bars are white: an icon whose own colour is the one for
// the green bar is drawn in the text colour there, the others keep theirs (a done state its
// green, a delete its red). Unknown names give a null image.
inline QImage trackIconOnWhite(const QString &name, int points = 24)
{
    bool known = false;
    const IconId id = Icons::idForName(name, &known);
    if (!known)
        return {};
    const PaletteRole role = Icons::defaultRole(id);
    return Icons::image(id, points, role == PaletteRole::OnBrand ? PaletteRole::Text : role);
}
