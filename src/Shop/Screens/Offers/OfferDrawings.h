#pragma once

// The time-limited offer's own picture: the mark at the left of its header.
namespace OfferDrawings {
// The registrations run when their file is linked; calling this makes sure it is.
void ensureRegistered();
} // namespace OfferDrawings
