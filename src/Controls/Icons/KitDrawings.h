#pragma once

#include "Controls/Icons/Icons.h"

#include <QList>
#include <utility>

// The controls kit's own drawings (the alert's frame, the step bar's arrows, the refresh
// illustration, the logo), which the registry starts with.
namespace icons_internal {
QList<std::pair<IconId, Icons::Drawing>> kitDrawings();
}
