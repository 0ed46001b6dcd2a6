/*
 * Makes the compass screen's decisions: which heading counts, where the card goes, how the
 * coordinates read, and how a chosen type is stored and announced.
 */
#include "Toolbox/Logic/Compass/CompassLogic.h"

#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Settings/Services/SettingsNotes.h"

#include <algorithm>
#include <cmath>

double CompassLogic::headingDegrees(const platform::Heading &heading)
{
    // A negative true heading, such as -1, gives way to the magnetic one.
    return heading.trueHeading > 0 ? heading.trueHeading : heading.magneticHeading;
}

QString CompassLogic::headingText(double degrees)
{
    // The fraction is cut off, not rounded: 359.9 reads 359.
    return QStringLiteral("%1˚").arg(int(degrees));
}

int CompassLogic::cardSide(int screenHeight)
{
    if (screenHeight < 500)
        return 180;
    if (screenHeight < 600)
        return 220;
    return 260;
}

int CompassLogic::cardTop(int screenHeight, int side, int coordinateBarBottom)
{
    // Height 568 and side 220 give 164, but a bar ending at 100 pushes the card down to 175.
    return std::max((screenHeight - side) / 2 - 10, coordinateBarBottom + 75);
}

CompassLogic::CoordinateTexts CompassLogic::coordinateTexts(const QString &formatted,
                                                            const std::optional<platform::Location> &location)
{
    CoordinateTexts texts;
    // Longitude comes first; value() yields an empty text for a missing piece.
    const QStringList pieces = formatted.split(u',');
    texts.longitude = pieces.value(0).trimmed();
    texts.latitude = pieces.value(1).trimmed();
    // The worse of the two accuracies is shown; no location or negative values read ±0.0m.
    const double accuracy = location ? std::max(location->horizontalAccuracy(), location->verticalAccuracy()) : 0.0;
    texts.accuracy = QStringLiteral("±%1m").arg(std::max(0.0, accuracy), 0, 'f', 1);
    return texts;
}

qint64 CompassLogic::storedCompassType(const SettingManager &settings)
{
    return settings.compassType();
}

void CompassLogic::chooseCompassType(CompassType type, SettingManager &settings, platform::NotificationCenter &center)
{
    // Stored before the post, so an observer reading the setting gets the new type.
    settings.setCompassType(qint64(type));
    center.post(kUpdateCompassTypeNote);
}
