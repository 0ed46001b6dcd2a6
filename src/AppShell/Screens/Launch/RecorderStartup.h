#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"

class AppDelegate;

// Creates the recorder for the whole run and installs every link it and its screens use: the
// alerts, messages, track editor, session, navigation, speech and track list of the running
// application, and the sport services it and the step engine share. The resume prompt's "结束并保存" asks the main map screen to end the recording.
void installRecorderStartup(AppDelegate &delegate);

// The answer to the launch's resume prompt: 0 continues the recording, 1 ends and saves it.
void answerUnfinishedRecordingPrompt(int index);

// What the track information editor stores when the user confirms without changing anything:
// the day as the name when there is none, not backed up, no longer recording, the logged-in
// user as creator (the first creator kept as origin). Returns whether the store took it.
bool storeTrackWithEditorDefaults(const KorvaTrackDataPtr &data);
