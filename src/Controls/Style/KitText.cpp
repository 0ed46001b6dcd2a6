/*
 * Builds labels from a LabelStyle and measures text in a widget's font. Apart from the font, a
 * setting is applied only where the style departs from its default, so the label otherwise keeps
 * Qt's own behaviour.
 */
#include "Controls/Style/KitText.h"

#include "Controls/Style/Palette.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>

namespace KitText {

QLabel *makeLabel(QWidget *parent, const LabelStyle &style, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setFont(style.font);
    // A default QColor is invalid and leaves the colour alone. PaletteRole::Clear is a valid
    // colour, so it is applied and makes the text invisible.
    if (style.color.isValid()) {
        switch (style.colouring) {
        case Colouring::Palette:
            setTextColor(label, style.color);
            break;
        case Colouring::StyleSheet:
            label->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(style.color)));
            break;
        case Colouring::ClearStyleSheet:
            label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(style.color)));
            break;
        }
    }
    if (style.alignment)
        label->setAlignment(style.alignment);
    if (style.wordWrap)
        label->setWordWrap(true);
    if (style.format != Qt::AutoText)
        label->setTextFormat(style.format);
    if (style.passesTouches)
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel *makeLabel(QWidget *parent, const QRect &frame, const LabelStyle &style, const QString &text)
{
    QLabel *label = makeLabel(parent, style, text);
    label->setGeometry(frame);
    return label;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    // Changes a copy and sets it back, so the palette's other roles keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

int textWidth(const QWidget *widget, const QString &text)
{
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

int textWidth(const QLabel *label)
{
    return textWidth(label, label->text());
}

} // namespace KitText
