#pragma once

// The discover card's own pictures: the shade under an outing's date band and the plates of
// its state. They are registered with the icon registry when this file is linked.
namespace DiscoverCellDrawings {
void ensureRegistered();
}
