#pragma once

#include "Media/Screens/Voice/LCVoiceHud.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class VoiceReorderDelegate;

namespace platform {
class AudioRecorder;
class Timer;
}

// Records a voice take of at most 120 s from the microphone into the temporary file
// "recoredSound.lpcm", with the floating level panel while it records (unless told not to),
// then converts it on a worker thread into an AMR file in the generated-files folder and
// tells its delegate the path. Starts only once the microphone is allowed. Main thread.
class LCVoiceRecorder : public QObject, public LCVoiceHudOperationDelegate
{
    Q_OBJECT
public:
    static constexpr double kMaxRecordSeconds = 120;
    static constexpr double kMeterInterval = 0.05;

    LCVoiceRecorder();
    ~LCVoiceRecorder() override;

    void startRecord();
    // Ends the take normally; the conversion and the delegate follow.
    void stopRecord();
    // Ends the take with nothing delivered and removes its file.
    void cancel();
    void showCancelRecord();
    void resetCancelRecord();

    // Whether the microphone may be used; when not, the settings alert is shown.
    static bool canRecordVoice();

    platform::AudioRecorder *recorder() const { return m_recorder.get(); }
    // Not owned; the owner clears it before it goes.
    VoiceReorderDelegate *delegate() const { return m_delegate; }
    void setDelegate(VoiceReorderDelegate *delegate) { m_delegate = delegate; }
    double recordTime() const { return m_recordTime; }
    bool showRecordHudView() const { return m_showRecordHudView; }
    void setShowRecordHudView(bool show) { m_showRecordHudView = show; }
    double hudCenterYOffset() const { return m_hudCenterYOffset; }
    void setHudCenterYOffset(double offset) { m_hudCenterYOffset = offset; }
    QString recordUrl() const { return m_recordUrl; }
    void setRecordUrl(const QString &path) { m_recordUrl = path; }
    bool isCancelled() const { return m_isCancelled; }
    // While a take runs or is being converted.
    bool isBusy() const { return m_recording || m_converting; }
    LCVoiceHud *voiceHud() const { return m_voiceHud; }

    // The name of a new AMR take in folder: "rcd" with the time to the millisecond and a random
    // part, never one that exists.
    static QString newAmrPath(const QString &folder);

    void voiceHudDidTappedFinishButton(LCVoiceHud *hud) override;
    void voiceHudDidTappedCancelButton(LCVoiceHud *hud) override;
    void LCVoiceHudCancelAction(LCVoiceHud *hud) override;

signals:
    void didFinishRecordToPath(const QString &path);
    void didFailRecord();

private:
    void meterTick();
    void setHudShown(bool shown);
    void takeFinished(bool successfully);
    void encodeFailed(const QString &description);
    void fail();

    std::unique_ptr<platform::AudioRecorder> m_recorder;
    VoiceReorderDelegate *m_delegate = nullptr;
    double m_recordTime = 0;
    bool m_showRecordHudView = true;
    double m_hudCenterYOffset = 0;
    QString m_recordUrl;
    QPointer<LCVoiceHud> m_voiceHud;
    std::unique_ptr<platform::Timer> m_timer;
    bool m_isCancelled = false;
    bool m_recording = false;
    bool m_converting = false;
    bool m_encodeFailed = false;
    quint64 m_hudRequest = 0;
};
