#pragma once

#include "Controls/Style/Palette.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>

// Colours and fonts of the chat input bar and its panels, by the palette's roles.
namespace InputStyle {

// The bar and its text view: white at 98 %.
inline QColor barBackground() { return Palette::color(PaletteRole::PageLight); }
inline QColor textBackground() { return Palette::color(PaletteRole::PageLight); }
inline QColor textBorder() { return Palette::color(PaletteRole::Separator); }
inline QColor topLine() { return Palette::color(PaletteRole::Separator); }
inline QColor text() { return Palette::color(PaletteRole::TextBlack); }
inline QColor placeholder() { return Palette::color(PaletteRole::PlaceholderLight); }
// The hold-to-talk button: white at 88 %, the brand green while held.
inline QColor voiceButtonBackground() { return Palette::color(PaletteRole::Fill); }
inline QColor voiceButtonHeld() { return Palette::color(PaletteRole::Brand); }
inline QColor praiseTitle() { return Palette::color(PaletteRole::SecondaryTextGrey); }
inline QColor panelBackground() { return Palette::color(PaletteRole::OnBrand); }
// The emoticon pages: white at 95 %.
inline QColor emoticonPages() { return Palette::color(PaletteRole::FillPale); }
inline QColor pageDot() { return Palette::color(PaletteRole::SeparatorLight); }
inline QColor currentPageDot() { return Palette::color(PaletteRole::SecondaryTextGrey); }
inline QColor sendButton() { return Palette::color(PaletteRole::Brand); }
inline QColor sendTitle() { return Palette::color(PaletteRole::OnBrand); }
inline QColor mediaLabel() { return Palette::color(PaletteRole::SecondaryTextGrey); }
inline QColor mediaButton() { return Palette::color(PaletteRole::FillPale); }

// The system font at a size in points (one pixel a point, as the screens are laid out).
inline QFont systemFont(int points)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(points);
    return font;
}

} // namespace InputStyle
