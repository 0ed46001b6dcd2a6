#pragma once

// The shop home page's own pictures: the floating cart button, normal and pressed.
namespace ShopHomeDrawings {
// The registrations run when their file is linked; calling this makes sure it is.
void ensureRegistered();
} // namespace ShopHomeDrawings
