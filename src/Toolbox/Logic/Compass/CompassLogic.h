#pragma once

#include "Platform/Device/Location.h"

#include <QString>

#include <optional>

class SettingManager;
namespace platform {
class NotificationCenter;
}

// What the compass screen decides without its widgets: which heading it shows and how, the size
// of its card, the coordinate bar's texts, and the choice of the compass over the main map.
class CompassLogic
{
public:
    // The settings' `compassType`.
    enum CompassType : qint64 { SmallCompass = 0, BigCompass = 1, NoCompass = 2 };

    // The true heading when it is above 0, else the magnetic one.
    static double headingDegrees(const platform::Heading &heading);
    // "%d˚" of the whole part: 359.7 shows 359.
    static QString headingText(double degrees);
    // The card's side on a screen of that height: 180 below 500 points, 220 below 600, else 260.
    static int cardSide(int screenHeight);
    // The card's top: half the room the card leaves, less 10, but 75 or more under the bar.
    static int cardTop(int screenHeight, int side, int coordinateBarBottom);

    struct CoordinateTexts
    {
        QString longitude;
        QString latitude;
        QString accuracy;
    };
    // `formatted` is the coordinate in the user's notation, longitude first and then ", " and
    // the latitude; the accuracy is the larger of the two, "±%.1fm" (0.0 m without a fix).
    static CoordinateTexts coordinateTexts(const QString &formatted, const std::optional<platform::Location> &location);

    static qint64 storedCompassType(const SettingManager &settings);
    // Stores the choice and announces it, so that the main map changes its compass at once.
    static void chooseCompassType(CompassType type, SettingManager &settings, platform::NotificationCenter &center);
};
