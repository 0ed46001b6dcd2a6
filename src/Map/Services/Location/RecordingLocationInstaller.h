#pragma once

// Puts the device's location service behind the track recorder's location link. Start-up
// calls it before the recorder is first made; so do tests that drive the recorder.
void installRecordingLocationLink();
