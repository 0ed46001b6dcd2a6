#pragma once

#include "Points/Editor/PoiMediaSource.h"

// The machine's own media: the photo album folder and the camera for photos, the microphone
// for voice (at most 120 s, encoded to AMR) and the camera for video (MPEG-4).
class DevicePoiMediaSource : public PoiMediaSource
{
public:
    static constexpr double kMaxVoiceSeconds = 120;

    void pickPhotos(int limit, platform::ViewController *from, PhotosPicked picked) override;
    void recordVoice(platform::ViewController *from, VoiceRecorded recorded, VoiceFailed failed) override;
    void recordVideo(platform::ViewController *from, VideoRecorded recorded) override;

    // A picked photo as the picker hands it on: the shorter side at most 1280 points, JPEG of
    // quality 67, in a temporary file; empty when the image cannot be read or written.
    static QString temporaryJpegForImageAt(const QString &path);
    // The raw samples as an AMR file next to them; empty with *error set on failure.
    static QString amrFromSamples(const QByteArray &samples, QString *error);
};
