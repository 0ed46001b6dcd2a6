#pragma once

#include "Platform/UI/BarItems.h"

#include <functional>

// The kit's bar button item: the platform's item with the standard back button of the
// screens that set their own left item.
class AKBarButtonItem : public platform::BarButtonItem
{
    Q_OBJECT
public:
    using platform::BarButtonItem::BarButtonItem;

    // The plain back button with the picture "navigation_left_btn" in its own colours. A tap
    // runs action while target lives.
    static AKBarButtonItem *backButtonItemWithTarget(QObject *target, std::function<void()> action);
};
