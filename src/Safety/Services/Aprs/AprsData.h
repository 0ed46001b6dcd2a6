#pragma once

// The hand-microphone packets live with the messaging core, whose SOS messages carry them.
#include "Messaging/Services/Messages/AprsData.h"
