#pragma once

#include "Controls/Buttons/KRButton.h"

#include <QColor>
#include <QHash>
#include <QPainterPath>
#include <optional>

// The drawn action button: a rounded shape filled top to bottom with a gradient, with a
// border, its colours kept per control state. The presets give flat fills in the program's
// colours (3 is its green, 0 red).
class AKGradientButton : public KRButton
{
    Q_OBJECT
public:
    explicit AKGradientButton(QWidget *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    // Any colour here draws a white inner glow along the top edge.
    std::optional<QColor> highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const std::optional<QColor> &color);

    // No colour (nullopt) removes the state's entry.
    void setBorderColor(const std::optional<QColor> &color, unsigned state);
    void setStartingGradientColor(const std::optional<QColor> &color, unsigned state);
    void setEndingGradientColor(const std::optional<QColor> &color, unsigned state);
    // A state without an entry draws the normal state's colour; normal without one is clear.
    QColor borderColorForState(unsigned state) const;
    QColor startingGradientColorForState(unsigned state) const;
    QColor endingGradientColorForState(unsigned state) const;

    void setHighlighted(bool highlighted) override;

    // The button's shape: the bounds inset by the border width, rounded by the radius.
    QPainterPath shapePath() const;

    static std::optional<QColor> presetColor(int preset);
    static AKGradientButton *buttonWithPreset(int preset, QWidget *parent = nullptr);
    static void configButton(AKGradientButton &button, int preset);

protected:
    void paintEvent(QPaintEvent *event) override;
    void stateDidChange() override { update(); }

private:
    using ColorTable = QHash<unsigned, QColor>;
    void store(ColorTable &table, const std::optional<QColor> &color, unsigned state);
    static QColor lookup(const ColorTable &table, unsigned state);

    double m_radius = 0;
    double m_borderWidth = 0;
    std::optional<QColor> m_highlightColor;
    ColorTable m_borderColors, m_startColors, m_endColors;
};
