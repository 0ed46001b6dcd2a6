#pragma once

// The experience records' place in the start-up and the session: the hooks through which the
// tracks' services reward a backup or a download, the login and logout steps of the level
// handler, and the me tab's dot it redraws. Called once at launch, before any login.
void installExperienceStartup();

// Services block, logged in: the level handler subscribed, the pending records sent and the
// medal flag asked for.
void startExperienceServices();

// End of the services block: the day's first-open experience (logged in), then the purge of
// the records older than 7 days that went up or that the server refused.
void finishExperienceServices();
