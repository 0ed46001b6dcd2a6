/*
 * Builds the default text looks for a row's title and detail, and copies a look. Each call makes a
 * new object, so changing the look of one row leaves the others alone.
 */
#include "Controls/Cells/AKLabelAppearence.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Style/KitFonts.h"

std::shared_ptr<AKLabelAppearence> AKLabelAppearence::defaultTitleAppearence()
{
    auto look = std::make_shared<AKLabelAppearence>();
    look->font = KitStyle::font(FontRole::Title);
    look->textColor = CellStyle::kDarkGray;
    look->disabledTextColor = CellStyle::kLightGray;
    return look;
}

std::shared_ptr<AKLabelAppearence> AKLabelAppearence::defaultDetailAppearence()
{
    auto look = std::make_shared<AKLabelAppearence>();
    look->font = KitStyle::font(FontRole::Body);
    look->textColor = CellStyle::kLightGray;
    // The same grey as the enabled colour, so default detail text keeps its colour when the row is
    // disabled.
    look->disabledTextColor = CellStyle::kLightGray;
    return look;
}

std::shared_ptr<AKLabelAppearence> AKLabelAppearence::copy() const
{
    auto look = std::make_shared<AKLabelAppearence>();
    look->width = width;
    look->font = font;
    look->textColor = textColor;
    look->numberOfLine = numberOfLine;
    return look;
}
