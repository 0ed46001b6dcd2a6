#include "Controls/Buttons/ButtonSubtitle.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/Window.h"

namespace {

QFont helveticaBold(int size)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(true);
    font.setPixelSize(size);
    return font;
}

AttributedText twoLines(const QString &title, const QString &subTitle, const QColor &color)
{
    const bool wide = platform::screenSize().width() >= 375;
    AttributedText text;
    text.append({title + u'\n', helveticaBold(wide ? 20 : 18), color});
    text.append({subTitle, helveticaBold(wide ? 13 : 11), color});
    return text;
}

} // namespace

void ButtonSubtitle::setButtonTitle(KRButton &button, const QString &title, const QString &subTitle)
{
    button.setAttributedTitle(twoLines(title, subTitle, Palette::color(PaletteRole::Brand)), KRButton::Selected);
    button.setAttributedTitle(twoLines(title, subTitle, Palette::color(PaletteRole::SecondaryText)), KRButton::Normal);
}
