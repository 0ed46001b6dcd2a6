/*
 * Fades a widget through a QGraphicsOpacityEffect that is created on demand and then kept, so the
 * effect itself is the only record of the alpha.
 */
#include "Map/Screens/MainMap/ViewAlpha.h"

#include <QGraphicsOpacityEffect>

#include <algorithm>

void setViewAlpha(QWidget *view, double alpha)
{
    if (!view)
        return;
    alpha = std::clamp(alpha, 0.0, 1.0);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    // Spares an opaque widget the cost of an effect. Once an effect exists, 1.0 has to go on to
    // the lines below to undo an earlier fade and its mouse setting.
    if (alpha >= 1.0 && !effect)
        return;
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        // The widget takes ownership and deletes an effect of another kind that was installed
        // before.
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
    // Set on each change, so raising the alpha again restores input: 0.005 lets clicks through,
    // 0.01 takes them.
    view->setAttribute(Qt::WA_TransparentForMouseEvents, alpha < 0.01);
}

double viewAlpha(const QWidget *view)
{
    const auto *effect = view ? qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect()) : nullptr;
    // A null widget, or one without an opacity effect, counts as fully opaque.
    return effect ? effect->opacity() : 1.0;
}
