/*
 * Holds the one shared location link and declares a named check for each of its functions. A check
 * asks whether its function is set when the check is called, so start-up may fill the link after
 * these constants are built.
 */
#include "Tracks/Services/Recording/RecordingLocationLink.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Platform/Foundation/Shared.h"

RecordingLocationLink &RecordingLocationLink::shared()
{
    return platform::Shared<RecordingLocationLink>::instance();
}

// Start-up fills these; the launch test checks that it did.
namespace {
// The field name also becomes part of the constant's name; a new function needs its own line below
// to be checked.
#define RECORDING_LOCATION_LINK(field)                                                                                  \
    const DeclaredLink kLocation_##field("RecordingLocationLink." #field,                                              \
                                         [] { return bool(RecordingLocationLink::shared().field); })
RECORDING_LOCATION_LINK(status);
RECORDING_LOCATION_LINK(currentLocation);
RECORDING_LOCATION_LINK(isMoving);
RECORDING_LOCATION_LINK(warnUnlessUsable);
RECORDING_LOCATION_LINK(observeStatus);
RECORDING_LOCATION_LINK(observeHeadings);
RECORDING_LOCATION_LINK(observeFixes);
RECORDING_LOCATION_LINK(observeMovingStatus);
RECORDING_LOCATION_LINK(stopObservingFixes);
#undef RECORDING_LOCATION_LINK
} // namespace
