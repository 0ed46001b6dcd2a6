#pragma once

// The shop tiles' own pictures: the badge plate behind a product's tag text.
namespace ProductCellDrawings {
// The registrations run when their file is linked; calling this makes sure it is.
void ensureRegistered();
} // namespace ProductCellDrawings
