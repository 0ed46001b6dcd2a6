/*
 * Paints a button as a rounded shape with a vertical gradient, its colours taken from three tables
 * keyed by control state. The setters change a table or a measure and ask for a repaint;
 * paintEvent reads the state once, looks up that state's colours and draws after KRButton's own
 * painting. configButton fills the tables from a preset and can be run again on a button already
 * in use.
 */
#include "Controls/Gradients/AKGradientButton.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QLinearGradient>
#include <QPainter>

AKGradientButton::AKGradientButton(QWidget *parent)
    : KRButton(parent)
{
}

void AKGradientButton::setRadius(double radius)
{
    m_radius = radius;
    update();
}

void AKGradientButton::setBorderWidth(double width)
{
    m_borderWidth = width;
    update();
}

void AKGradientButton::setHighlightColor(const std::optional<QColor> &color)
{
    m_highlightColor = color;
    update();
}

void AKGradientButton::store(ColorTable &table, const std::optional<QColor> &color, unsigned state)
{
    // Removing the entry is not the same as storing a clear colour: without an entry, lookup falls
    // back to the Normal colour.
    if (color)
        table.insert(state, *color);
    else
        table.remove(state);
    if (state == this->state())
        update();
}

QColor AKGradientButton::lookup(const ColorTable &table, unsigned state)
{
    // The state is matched as a whole number, so a value combining several states needs an entry
    // of its own or gets the Normal colour.
    if (auto it = table.constFind(state); it != table.constEnd())
        return *it;
    return table.value(Normal, QColor(Qt::transparent));
}

void AKGradientButton::setBorderColor(const std::optional<QColor> &color, unsigned state)
{
    store(m_borderColors, color, state);
}

void AKGradientButton::setStartingGradientColor(const std::optional<QColor> &color, unsigned state)
{
    store(m_startColors, color, state);
}

void AKGradientButton::setEndingGradientColor(const std::optional<QColor> &color, unsigned state)
{
    store(m_endColors, color, state);
}

QColor AKGradientButton::borderColorForState(unsigned state) const
{
    return lookup(m_borderColors, state);
}

QColor AKGradientButton::startingGradientColorForState(unsigned state) const
{
    return lookup(m_startColors, state);
}

QColor AKGradientButton::endingGradientColorForState(unsigned state) const
{
    return lookup(m_endColors, state);
}

void AKGradientButton::setHighlighted(bool highlighted)
{
    KRButton::setHighlighted(highlighted);
    update();
}

QPainterPath AKGradientButton::shapePath() const
{
    QPainterPath path;
    // A border of 2 on a 100 by 40 button leaves a shape of 96 by 36. The border pen is centred on
    // this outline and reaches 1 point to either side, so it stays within the bounds.
    const QRectF shape = QRectF(rect()).adjusted(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    path.addRoundedRect(shape, m_radius, m_radius);
    return path;
}

std::optional<QColor> AKGradientButton::presetColor(int preset)
{
    const QList<QColor> &presets = Palette::gradientButtonColours();
    // An index outside the list gives no colour, and configButton then removes the fill entries,
    // which leaves the normal fill clear.
    if (preset < 0 || preset >= presets.size())
        return std::nullopt;
    return presets.at(preset);
}

AKGradientButton *AKGradientButton::buttonWithPreset(int preset, QWidget *parent)
{
    // Without a parent the button belongs to the caller.
    auto *button = new AKGradientButton(parent);
    configButton(*button, preset);
    return button;
}

void AKGradientButton::configButton(AKGradientButton &button, int preset)
{
    const std::optional<QColor> color = presetColor(preset);
    // The same colour at both ends makes the fill flat. Highlighted gets it too, which overwrites
    // any pressed colours set earlier.
    button.setStartingGradientColor(color, Normal);
    button.setEndingGradientColor(color, Normal);
    button.setStartingGradientColor(color, Highlighted);
    button.setEndingGradientColor(color, Highlighted);
    // Drops an entry left by an earlier setup; with none for Normal or Disabled, both border
    // lookups end at transparent.
    button.setBorderColor(std::nullopt, Normal);
    const QColor disabled = Palette::color(PaletteRole::DisabledFill);
    // Disabled needs entries of its own, or lookup would hand it the preset's colour.
    button.setStartingGradientColor(disabled, Disabled);
    button.setEndingGradientColor(disabled, Disabled);
    button.setBorderColor(std::nullopt, Disabled);
    button.setTitleFont(KitStyle::font(FontRole::Body));
    button.setTitleColor(Qt::white, Normal);
}

void AKGradientButton::paintEvent(QPaintEvent *event)
{
    KRButton::paintEvent(event);
    const unsigned current = state();
    const QPainterPath shape = shapePath();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.save();
    painter.setClipPath(shape);
    // Spans the widget's full height, not the inset shape's: with a border of 2 and a height of
    // 40, the shape begins 5 percent into the gradient.
    QLinearGradient gradient(QPointF(width() / 2.0, 0), QPointF(width() / 2.0, height()));
    gradient.setColorAt(0, startingGradientColorForState(current));
    gradient.setColorAt(1, endingGradientColorForState(current));
    painter.fillRect(rect(), gradient);
    if (m_highlightColor) {
        // The light cast into the shape by white outside it, one point down: a line inside
        // the top edge, at two thirds opacity.
        const QPainterPath line = shape.subtracted(shape.translated(0, 1));
        painter.fillPath(line, Palette::color(PaletteRole::FrostLine));
    }
    // Lifts the clip before the border is drawn, since the pen straddles the shape's edge and
    // would lose its outer half.
    painter.restore();

    if (m_borderWidth > 0) {
        painter.setPen(QPen(borderColorForState(current), m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
}
