#include "Platform/UI/ViewUtilities.h"

#include <QGraphicsOpacityEffect>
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
    widget->setProperty(kBackgroundColorProperty, color);
}

QColor backgroundColor(const QWidget *widget)
{
    if (!widget)
        return QColor(Qt::transparent);
    // An ancestor's style sheet may have taken over the background (palette and fill both);
    // the colour given here is still the view's.
    const QColor given = widget->property(kBackgroundColorProperty).value<QColor>();
    if (given.isValid())
        return given.alpha() > 0 ? given : QColor(Qt::transparent);
    if (!widget->autoFillBackground())
        return QColor(Qt::transparent);
    return widget->palette().color(QPalette::Window);
}

QGraphicsOpacityEffect *opacityEffect(QWidget *widget)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    return effect;
}

} // namespace platform
