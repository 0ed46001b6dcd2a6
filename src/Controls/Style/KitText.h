#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// Labels as the screens make them: a font (usually a role's), a colour and the few flags that
// differ from one screen to another, so a screen states what its text looks like in one call.
namespace KitText {

// How a label takes its colour. A palette leaves the style alone; a style sheet is for labels
// that other code also styles by sheet, and the clearing one keeps them see-through over a
// picture or a tinted row.
enum class Colouring { Palette, StyleSheet, ClearStyleSheet };

struct LabelStyle {
    QFont font;
    QColor color; // none: the palette's own text colour
    Colouring colouring = Colouring::Palette;
    Qt::Alignment alignment = {}; // none: the label's own
    bool wordWrap = false;
    Qt::TextFormat format = Qt::AutoText;
    bool passesTouches = false; // taps go through to the view below
};

QLabel *makeLabel(QWidget *parent, const LabelStyle &style, const QString &text = {});
QLabel *makeLabel(QWidget *parent, const QRect &frame, const LabelStyle &style, const QString &text = {});

// A widget's text colour through its palette (what a label draws its text in).
void setTextColor(QWidget *widget, const QColor &color);

// How wide a text lays out on one line in a widget's font; a label's own text by default.
int textWidth(const QWidget *widget, const QString &text);
int textWidth(const QLabel *label);

} // namespace KitText
