#pragma once

#include "Controls/Buttons/TouchButton.h"
#include "Media/Services/Voice/VoiceReorderDelegate.h"

#include <memory>

class LCVoiceRecorder;

// The hold-to-talk button of the chat input bar's voice mode: holding records, lifting the
// finger inside sends, lifting it outside cancels; dragging out and back in only switches the
// recorder's panel between its cancel hint and the recording look. The recorder stops by
// itself at its longest take and reports then.
class VoiceRecordButton : public TouchButton, public VoiceReorderDelegate
{
    Q_OBJECT
public:
    explicit VoiceRecordButton(QWidget *parent = nullptr);
    ~VoiceRecordButton() override;

    // Made on the first touch and kept for every later take.
    LCVoiceRecorder *voiceRecorder() const { return m_voiceRecorder.get(); }

    void voiceRecorderDidFinishRecordToPath(LCVoiceRecorder *recorder, const QString &path) override;
    void voiceRecorderDidFailedRecord(LCVoiceRecorder *recorder) override;

signals:
    // The take was converted; the AMR file and its length in seconds.
    void didFinishRecordToPath(const QString &path, double seconds);
    void didFailRecord();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void touchDown();

    std::unique_ptr<LCVoiceRecorder> m_voiceRecorder;
    bool m_tracking = false;
    bool m_inside = false;
};
