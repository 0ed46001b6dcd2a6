#pragma once

// What the settings screens give the services below them: the clear-cache screen that the
// low-storage warning opens and the question whether to log in first. Start-up calls it once.
void installSettingsLinks();
