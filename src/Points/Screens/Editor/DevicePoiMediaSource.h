#pragma once

#include "Points/Kit/Editor/PoiMediaSource.h"

// The machine's own media: the photo album folder and the camera for photos, the microphone
// for voice (at most 120 s, encoded to AMR) and the camera for video (MPEG-4).
class DevicePoiMediaSource : public PoiMediaSource
{
public:
    static constexpr double kMaxVoiceSeconds = 120;

    void pickPhotos(int limit, platform::ViewController *from, PhotosPicked picked) override;
    void recordVoice(platform::ViewController *from, VoiceRecorded recorded, VoiceFailed failed) override;
    void recordVideo(platform::ViewController *from, VideoRecorded recorded) override;
};
