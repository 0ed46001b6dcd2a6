#include "Controls/Navigation/AKBarButtonItem.h"

#include "Controls/Navigation/NavigationImages.h"

#include <QPointer>

AKBarButtonItem *AKBarButtonItem::backButtonItemWithTarget(QObject *target, std::function<void()> action)
{
    QPointer<QObject> guard(target);
    auto *item = new AKBarButtonItem(NavigationImages::imageNamed(QStringLiteral("navigation_left_btn")),
                                     Style::Plain, [guard, action](platform::BarButtonItem *) {
                                         if (guard && action)
                                             action();
                                     });
    item->setImageRenderingMode(ImageRenderingMode::AlwaysOriginal);
    return item;
}
