#pragma once

#include <QWidget>

class LCVoiceHud;
class QLabel;
class QPushButton;

namespace platform {
class ImageView;
}

// What the level panel asks of its recorder.
class LCVoiceHudOperationDelegate
{
public:
    virtual ~LCVoiceHudOperationDelegate() = default;
    virtual void voiceHudDidTappedFinishButton(LCVoiceHud *hud) = 0;
    virtual void voiceHudDidTappedCancelButton(LCVoiceHud *hud) = 0;
    virtual void LCVoiceHudCancelAction(LCVoiceHud *hud) = 0;
};

// The floating panel of a voice take: a microphone with the level rising in it, the time
// towards the longest take and the hint to slide up to cancel, over the dimmed window. When the
// time reaches the longest take it asks its recorder to finish.
class LCVoiceHud : public QWidget
{
    Q_OBJECT
public:
    LCVoiceHud();
    ~LCVoiceHud() override;

    // Over the key window (or window), covering it.
    void show();
    void showInWindow(QWidget *window);
    void hide();

    // The level, 0 to 1 (clamped).
    void setProgress(float level);
    float progress() const { return m_progress; }
    void setDuration(double seconds);
    double duration() const { return m_duration; }
    void showCancelRecord();
    void resetCancelRecord();
    void finishRecord();
    void cancelRecord();

    LCVoiceHudOperationDelegate *delegate() const { return m_delegate; }
    void setDelegate(LCVoiceHudOperationDelegate *delegate) { m_delegate = delegate; }
    double centerYOffset() const { return m_centerYOffset; }
    void setCenterYOffset(double offset);
    int maxDur() const { return m_maxDur; }
    void setMaxDur(int seconds) { m_maxDur = seconds; }

    QWidget *hudView() const { return m_hudView; }
    QWidget *showCancelMsgView() const { return m_cancelView; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QPushButton *hideButton() const { return m_hideButton; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPanel();

    QWidget *m_hudView = nullptr;
    platform::ImageView *m_talkingImageView = nullptr;
    QWidget *m_dynamicProgress = nullptr;
    QWidget *m_cancelView = nullptr;
    QLabel *m_timeLabel = nullptr;
    QPushButton *m_hideButton = nullptr;
    LCVoiceHudOperationDelegate *m_delegate = nullptr;
    float m_progress = 0;
    double m_duration = 0;
    double m_centerYOffset = 0;
    int m_maxDur = 120;
    bool m_finishAsked = false;
};
