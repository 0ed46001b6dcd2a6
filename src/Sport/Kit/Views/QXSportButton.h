#pragma once

#include "Controls/Style/Palette.h"

#include <QColor>
#include <QPushButton>

#include <optional>

// The round start-sport button: a disc in the main colour inside a white border, with a light
// inner band (state 0) or a pale cover (state 1). The title is drawn over it.
class QXSportButton : public QPushButton
{
    Q_OBJECT
public:
    static inline const QColor kDefaultMainColor = Palette::color(PaletteRole::Brand);

    explicit QXSportButton(QWidget *parent = nullptr);

    std::optional<QColor> mainColor() const { return m_mainColor; }
    void setMainColor(const std::optional<QColor> &color);
    double qxBorderWidth() const { return m_borderWidth; }
    void setQxBorderWidth(double width);
    std::optional<QColor> qxBorderColor() const { return m_borderColor; }
    void setQxBorderColor(const std::optional<QColor> &color);
    quint64 sportButtonState() const { return m_state; }
    void setSportButtonState(quint64 state);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_mainColor;
    double m_borderWidth = 0;
    std::optional<QColor> m_borderColor;
    quint64 m_state = 0;
};
