#include "Controls/Cells/AKLabelAppearence.h"

#include "Controls/Cells/CellStyle.h"
#include "Base/Text/TextSizing.h"

std::shared_ptr<AKLabelAppearence> AKLabelAppearence::defaultTitleAppearence()
{
    auto look = std::make_shared<AKLabelAppearence>();
    look->font = TextSizing::systemFontOfSize(16);
    look->textColor = CellStyle::kDarkGray;
    look->disabledTextColor = CellStyle::kLightGray;
    return look;
}

std::shared_ptr<AKLabelAppearence> AKLabelAppearence::defaultDetailAppearence()
{
    auto look = std::make_shared<AKLabelAppearence>();
    look->font = TextSizing::systemFontOfSize(14);
    look->textColor = CellStyle::kLightGray;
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
