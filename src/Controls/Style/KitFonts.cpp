/*
 * Turns a text role into a QFont or a style sheet size, taking the number from fontSize() in each
 * case.
 */
#include "Controls/Style/KitFonts.h"

#include "Base/Text/TextSizing.h"

namespace KitStyle {

QFont font(FontRole role)
{
    return TextSizing::systemFontOfSize(fontSize(role));
}

QFont boldFont(FontRole role)
{
    return TextSizing::boldSystemFontOfSize(fontSize(role));
}

QFont font(FontRole role, QFont::Weight weight)
{
    QFont stated = font(role);
    stated.setWeight(weight);
    return stated;
}

QFont font(const QString &family, FontRole role, QFont::Weight weight)
{
    QFont named(family);
    named.setPixelSize(fontSize(role));
    named.setWeight(weight);
    return named;
}

QString cssFontSize(FontRole role)
{
    return QString::number(fontSize(role)) + QLatin1String("px");
}

QString cssPointSize(FontRole role)
{
    return QString::number(fontSize(role)) + QLatin1String("pt");
}

QList<FontRole> fontRoles()
{
    QList<FontRole> roles;
    // Relies on FontRole counting up from zero without gaps and on Launch staying last; a role
    // added after Launch would be left out of the list.
    for (int i = 0; i <= int(FontRole::Launch); ++i)
        roles << FontRole(i);
    return roles;
}

} // namespace KitStyle
