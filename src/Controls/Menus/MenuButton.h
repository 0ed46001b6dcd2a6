#pragma once

#include "Controls/Buttons/KRButton.h"

#include <QFont>
#include <QSizeF>

// A button with its image centred at the top and its title centred under it, which can tell
// the size it needs for both.
class MenuButton : public KRButton
{
    Q_OBJECT
public:
    explicit MenuButton(QWidget *parent = nullptr);

    QFont titleFont() const { return m_titleFont; }
    // Also the title label's font.
    void setTitleFont(const QFont &font);
    float padding() const { return m_padding; }
    void setPadding(float padding);
    // Added to the computed width and height.
    QSizeF extentSize() const { return m_extentSize; }
    void setExtentSize(const QSizeF &size);
    QSizeF titleSize() const { return m_titleSize; }

    // The widest of image and title, and both heights with the gap between them.
    QSizeF sizeOfButton();

    // Both ignore the rectangle passed in and use the button's own bounds.
    QRectF imageRectForContentRect(const QRectF &contentRect);
    QRectF titleRectForContentRect(const QRectF &contentRect);

    void layoutSubviews() override;
    QSizeF sizeThatFits(const QSizeF &size) const override;

private:
    QFont m_titleFont;
    float m_padding = 0;
    QSizeF m_extentSize;
    QSizeF m_titleSize;
};
