#pragma once

#include <QString>

class LCVoiceRecorder;

// What a voice recorder's owner hears; both optional.
class VoiceReorderDelegate
{
public:
    virtual ~VoiceReorderDelegate() = default;
    // The take was converted: the AMR file at path is the receiver's.
    virtual void voiceRecorderDidFinishRecordToPath(LCVoiceRecorder *recorder, const QString &path)
    {
        (void)recorder;
        (void)path;
    }
    // The take is gone: it could not be written or converted.
    virtual void voiceRecorderDidFailedRecord(LCVoiceRecorder *recorder) { (void)recorder; }
};
