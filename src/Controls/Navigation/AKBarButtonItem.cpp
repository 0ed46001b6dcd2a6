/*
 * Makes a back button item whose tap handler is tied to the life of a target object.
 */
#include "Controls/Navigation/AKBarButtonItem.h"

#include "Controls/Icons/Icons.h"

#include <QPointer>

AKBarButtonItem *AKBarButtonItem::backButtonItemWithTarget(QObject *target, std::function<void()> action)
{
    // Held weakly: the item doesn't keep target alive, and after its deletion, or with a null
    // target, taps do nothing.
    QPointer<QObject> guard(target);
    auto *item = new AKBarButtonItem(Icons::image(IconId::Back, 30, PaletteRole::OnBrand, 1),
                                     Style::Plain, [guard, action](platform::BarButtonItem *) {
                                         if (guard && action)
                                             action();
                                     });
    item->setImageRenderingMode(ImageRenderingMode::AlwaysOriginal);
    return item;
}
