#pragma once

#include "Base/Extensions/ObjectUtility.h"

#include <QMetaObject>
#include <QVariantMap>

namespace platform {
class ViewController;
}

// Finding the screen the user looks at, and making screens from property dictionaries.
class ViewControllerUtility
{
public:
    // The screen on top of the key window's root; null without a key window or root.
    static platform::ViewController *currentViewController();
    // Follows presentations, then the top of a stack or the selected tab, down to a screen
    // that shows none of these; null for null.
    static platform::ViewController *findBestViewController(platform::ViewController *controller);

    // A new screen, plainly made, with its properties set from the dictionary by their setters.
    template <class Screen>
    static Screen *initWithPropertyDictionary(const QVariantMap &properties)
    {
        auto *screen = new Screen;
        if (!properties.isEmpty())
            setPropertyValuesFromDictionary(screen, properties);
        return screen;
    }
    // The same for a screen class known by its meta-object (its constructor is Q_INVOKABLE);
    // null when the class cannot be made or is not a screen.
    static platform::ViewController *initWithPropertyDictionary(const QMetaObject &screenClass,
                                                                const QVariantMap &properties);
};
