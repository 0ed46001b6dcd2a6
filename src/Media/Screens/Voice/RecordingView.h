#pragma once

#include "Controls/Alerts/QXAlertView.h"
#include "Media/Services/Voice/VoiceReorderDelegate.h"

#include <QByteArray>
#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

class LCVoiceRecorder;
class QLabel;
class RecordingView;

namespace platform {
class ImageView;
class Timer;
}

// What the recording popup's owner hears; both optional, neither after a cancel.
class RecordingViewDelegate
{
public:
    virtual ~RecordingViewDelegate() = default;
    // The take's AMR data and the voice file it was saved as (empty when saving failed).
    virtual void didRecorderFinished(RecordingView *view, const QByteArray &data, const QString &filePath)
    {
        (void)view;
        (void)data;
        (void)filePath;
    }
    // "录音时间过短." or "录音失败.".
    virtual void didRecorderError(RecordingView *view, const QString &reason)
    {
        (void)view;
        (void)reason;
    }
};

// The popup in which a voice attachment of a mark or an interest point is recorded: an
// animation and the time while its recorder (without the floating panel) records, stopping by
// itself after 120 s; "完成" ends the take, "取消" drops it. A take of 1 s or less is refused.
// Recording starts shortly after creation, once the microphone is allowed; with the microphone
// refused the popup stops counting and says so. A take still converting when the popup closes
// is delivered all the same.
class RecordingView : public QXAlertView, public VoiceReorderDelegate
{
    Q_OBJECT
public:
    static constexpr int kMaxSeconds = 120;
    static constexpr double kStartDelay = 0.2;

    // Every caller passes the title "录音", no message, "取消" and "完成".
    RecordingView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                  const QString &otherButtonTitle);
    ~RecordingView() override;

    // Not owned; cleared by an owner that goes first.
    RecordingViewDelegate *recordingDelegate() const;
    void setRecordingDelegate(RecordingViewDelegate *delegate);
    // In place of a delegate.
    using Finished = std::function<void(const QByteArray &data, const QString &filePath)>;
    using Failed = std::function<void(const QString &reason)>;
    void setResultHandlers(Finished finished, Failed failed);

    platform::ImageView *animatedView() const { return m_animatedView; }
    QLabel *timingLabel() const { return m_timingLabel; }
    QLabel *recordFaildLab() const { return m_recordFaildLab; }
    LCVoiceRecorder *recorder() const { return m_recorder.get(); }
    bool isCounting() const;

    void voiceRecorderDidFinishRecordToPath(LCVoiceRecorder *recorder, const QString &path) override;
    void voiceRecorderDidFailedRecord(LCVoiceRecorder *recorder) override;

    // What is delivered outlives the popup (a take may finish converting after it closed).
    struct Outcome;

private:
    void setUpRecording();
    void startRecording();
    void countTick();
    void stopCounting();
    void otherButtonTapped();
    void cancelButtonTapped();

    QWidget *m_backImgView = nullptr;
    platform::ImageView *m_animatedView = nullptr;
    QLabel *m_timingLabel = nullptr;
    QLabel *m_recordFaildLab = nullptr;
    QLabel *m_minuteLab = nullptr;
    QDateTime m_startDate;
    double m_startTime = 0; // Clock seconds, for whole seconds that do not lose one to rounding
    std::unique_ptr<LCVoiceRecorder> m_recorder;
    std::unique_ptr<platform::Timer> m_countTimer;
    std::unique_ptr<platform::Timer> m_animationTimer;
    int m_animationFrame = 0;
    bool m_isDelete = false;
    std::shared_ptr<Outcome> m_outcome;
};
