#pragma once

// Gives the login and logout their per-user steps from the subsystems that exist, and the
// sport features the account's body data. Called once at launch, before any login can arrive;
// steps left unset are named in the log when a login or logout first meets them.
void installAccountStartup();
