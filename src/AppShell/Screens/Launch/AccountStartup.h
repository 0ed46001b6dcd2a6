#pragma once

// Gives the login and logout their per-user steps from the subsystems that exist, the message
// services and the sport features their view of the session, and the account screens the
// social login. Called once at
// launch, before any login can arrive; steps left unset are named in the log when a login or
// logout first meets them.
void installAccountStartup();

// The share service's user information for the social logins and bindings: the platform's
// sign-in page over the top screen, with the application's open-platform keys.
void installSocialLogin();

// The feedback reply service's login and logout steps, and the me badge redrawn when a reply
// comes or the history is left.
void installFeedbackStartup();
