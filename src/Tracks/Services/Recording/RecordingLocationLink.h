#pragma once

#include "Platform/Device/Location.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// What the recorder asks of the location service: whether location can be used, the user's
// position and moving flag, the warning when it cannot be used, and word of fixes, headings,
// status and moving changes. Start-up installs the device's location service here
// (installRecordingLocationLink), before the recorder is first made; so do tests that drive
// the recorder. An unset entry reads, with a warning, as a location service that has not
// started: no fix, not moving, no news.
struct RecordingLocationLink
{
    static RecordingLocationLink &shared();

    // The location service's status codes; Located, Locating and Failed count as usable.
    enum Status : quint32 { Located = 0, Locating = 1, ServicesOff = 2, NotAllowed = 3, Failed = 4 };

    std::function<quint32()> status;
    // The user's last accepted fix, if any.
    std::function<std::optional<platform::Location>()> currentLocation;
    std::function<bool()> isMoving;
    // Shows the location warning with message when location cannot be used.
    std::function<void(const QString &message)> warnUnlessUsable;

    // Observations made for observer; each ends with the observer's destruction, the fixes and
    // the moving flag also with stopObservingFixes. Calls come on the main thread.
    // Every status change.
    std::function<void(QObject *observer, std::function<void()> changed)> observeStatus;
    // Every heading that carries one.
    std::function<void(QObject *observer, std::function<void(const platform::Heading &)> heading)> observeHeadings;
    // Every fix broadcast by the service; none when the broadcast carries no location.
    std::function<void(QObject *observer, std::function<void(const std::optional<platform::Location> &)> fix)> observeFixes;
    // Every change of the user's moving flag, with the new flag.
    std::function<void(QObject *observer, std::function<void(bool moving)> changed)> observeMovingStatus;
    std::function<void(QObject *observer)> stopObservingFixes;
};
