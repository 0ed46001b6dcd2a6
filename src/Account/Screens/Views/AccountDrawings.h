#pragma once

// The account screens' own drawings (the login background), registered with the icon registry.
namespace AccountDrawings {

// Called by the screens that show a drawing, so that this file is linked with them.
void ensureRegistered();

} // namespace AccountDrawings
