#include "Platform/UI/ViewUtilities.h"

#include <QPalette>
#include <QWidget>

namespace platform {

void setBackgroundColor(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(color.isValid() && color.alpha() > 0);
}

QColor backgroundColor(const QWidget *widget)
{
    if (!widget || !widget->autoFillBackground())
        return QColor(Qt::transparent);
    return widget->palette().color(QPalette::Window);
}

} // namespace platform
