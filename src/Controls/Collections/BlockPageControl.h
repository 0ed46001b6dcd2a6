#pragma once

#include "Controls/Style/Palette.h"

#include <QWidget>

// One dot of a page indicator drawn as a small block: grey, and brand green while its page
// is the current one.
class BlockPageControl : public QWidget
{
    Q_OBJECT
public:
    static QColor activeColor() { return Palette::color(PaletteRole::Brand); }
    static QColor inactiveColor() { return QColor(Qt::lightGray); }

    explicit BlockPageControl(QWidget *parent = nullptr);

    void changeActivityState(bool active);
    bool isActive() const { return m_active; }
    QColor backgroundColor() const { return palette().color(QPalette::Window); }

private:
    void setBackgroundColor(const QColor &color);
    bool m_active = false;
};
