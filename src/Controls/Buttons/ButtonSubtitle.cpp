/*
 * Builds the two lines as attributed text, two runs sharing one colour, and stores it on the
 * button once for Selected and once for Normal, with font sizes chosen from the screen width at
 * the time of the call.
 */
#include "Controls/Buttons/ButtonSubtitle.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/Window.h"

namespace {

AttributedText twoLines(const QString &title, const QString &subTitle, const QColor &color)
{
    const bool wide = platform::screenSize().width() >= 375;
    const QString family = QStringLiteral("Helvetica");
    AttributedText text;
    text.append({title + u'\n', KitStyle::font(family, wide ? FontRole::Figure : FontRole::Heading, QFont::Bold), color});
    text.append({subTitle, KitStyle::font(family, wide ? FontRole::Detail : FontRole::Footnote, QFont::Bold), color});
    return text;
}

} // namespace

void ButtonSubtitle::setButtonTitle(KRButton &button, const QString &title, const QString &subTitle)
{
    // Pressing a selected button gives the combined state 5, which gets no entry here and falls
    // back to the Normal title.
    button.setAttributedTitle(twoLines(title, subTitle, Palette::color(PaletteRole::Brand)), KRButton::Selected);
    button.setAttributedTitle(twoLines(title, subTitle, Palette::color(PaletteRole::SecondaryText)), KRButton::Normal);
}
