#pragma once

#include <QFont>
#include <QList>
#include <QString>

// The text sizes of the application, named for what the text is. Screens ask for a role, never
// for a number, so a change of the type scale is this one table.
enum class FontRole {
    Micro, // units under small figures, the award ribbon
    Tiny, // chart axes, the count on a point cluster
    Badge, // badges, the map's scale bar, a month under its day
    Footnote, // tags, levels and notes under a row
    Caption, // captions, times and hints
    Detail, // the second line of a row
    Body, // body text and the buttons of a row
    Text, // the text of a row, form fields
    Title, // row titles, a sheet's buttons
    Headline, // titles of cells, alerts and pickers
    Heading, // navigation bar titles, headings of a page
    Prompt, // empty-list prompts, a gallery's title
    Figure, // figures and day numbers, result counts
    LargeFigure, // a month's number, a certificate's title, the clear buttons' cross
    Amount, // the picker wheel's rows, an award's amount
    Symbol, // an attachment's text preview, arrow buttons
    Display, // the sport detail's figures
    Dial, // the compass heading, an offer's countdown colons
    Hero, // the big figure of a track's detail and of the alarm distance
    Launch, // the title of the launch placeholder
};

namespace KitStyle {

// The size of a role in pixels (one point is one logical pixel). The few texts sized in type
// points (the launch title, the sport figures' rich text) take the same numbers as points.
constexpr int fontSize(FontRole role)
{
    switch (role) {
    case FontRole::Micro: return 8;
    case FontRole::Tiny: return 9;
    case FontRole::Badge: return 10;
    case FontRole::Footnote: return 11;
    case FontRole::Caption: return 12;
    case FontRole::Detail: return 13;
    case FontRole::Body: return 14;
    case FontRole::Text: return 15;
    case FontRole::Title: return 16;
    case FontRole::Headline: return 17;
    case FontRole::Heading: return 18;
    case FontRole::Prompt: return 19;
    case FontRole::Figure: return 20;
    case FontRole::LargeFigure: return 22;
    case FontRole::Amount: return 23;
    case FontRole::Symbol: return 24;
    case FontRole::Display: return 25;
    case FontRole::Dial: return 26;
    case FontRole::Hero: return 30;
    case FontRole::Launch: return 32;
    }
    return 14;
}

// The system font at a role's size, plain and bold.
QFont font(FontRole role);
QFont boldFont(FontRole role);
// The same with its weight stated even when normal, so that it holds over a bold parent's font
// (a widget's) or a bold device's (a painter's) where the plain font would take theirs.
QFont font(FontRole role, QFont::Weight weight);
// A named family at a role's size and a weight, for the few figures drawn in a face of their own.
QFont font(const QString &family, FontRole role, QFont::Weight weight);
// A role's size for a style sheet or a rich text span: "14px", or "14pt" where a text is sized
// in type points.
QString cssFontSize(FontRole role);
QString cssPointSize(FontRole role);
// Every role, smallest first.
QList<FontRole> fontRoles();

} // namespace KitStyle
