#pragma once

// Gives the messages what they need of the tracks (a track message's texts, whether a leader's
// track is stored or downloading); start-up installs it, as do the tests of messages.
void installTrackMessageLinks();
