#pragma once

#include "Core/Files/KorvaFileInfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {
class ViewController;
}

// Where the point editor gets new attachments from. The device source (the default) asks
// "图片来源" and reads the camera or the photo album, records the microphone as AMR and
// records video with the camera; a test may install its own.
class PoiMediaSource
{
public:
    using PhotosPicked = std::function<void(const QStringList &temporaryJpegPaths)>;
    // The AMR bytes and the recorder's own file, which the caller removes.
    using VoiceRecorded = std::function<void(const QByteArray &amr, const QString &recorderFile)>;
    using VoiceFailed = std::function<void(const QString &reason)>;
    // A new generated video file (type 2), or null when nothing was recorded.
    using VideoRecorded = std::function<void(const KorvaFileInfoPtr &video)>;

    virtual ~PoiMediaSource() = default;
    virtual void pickPhotos(int limit, platform::ViewController *from, PhotosPicked picked) = 0;
    virtual void recordVoice(platform::ViewController *from, VoiceRecorded recorded, VoiceFailed failed) = 0;
    virtual void recordVideo(platform::ViewController *from, VideoRecorded recorded) = 0;

    static PoiMediaSource &current();
    // Null restores the device source.
    static void setCurrent(std::unique_ptr<PoiMediaSource> source);
};
