/*
 * Supplies the shared sport link and declares a named check for each of its five functions. The
 * lambdas look at the link when they are called, not during static initialisation, so functions
 * installed later count as set.
 */
#include "Tracks/Services/Recording/RecordingSportLink.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Platform/Foundation/Shared.h"

RecordingSportLink &RecordingSportLink::shared()
{
    return platform::Shared<RecordingSportLink>::instance();
}

// Start-up fills these; the launch test checks that it did.
namespace {
#define RECORDING_SPORT_LINK(field)                                                                                     \
    const DeclaredLink kSport_##field("RecordingSportLink." #field, [] { return bool(RecordingSportLink::shared().field); })
RECORDING_SPORT_LINK(calories);
RECORDING_SPORT_LINK(countsSteps);
RECORDING_SPORT_LINK(stopStepRecording);
RECORDING_SPORT_LINK(stepCountFrom);
RECORDING_SPORT_LINK(attributeDayToSteps);
#undef RECORDING_SPORT_LINK
} // namespace
