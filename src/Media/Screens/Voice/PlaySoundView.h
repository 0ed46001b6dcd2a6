#pragma once

#include "Controls/Alerts/QXAlertView.h"

#include <QDateTime>

#include <memory>

class QLabel;

namespace platform {
class ImageView;
class Timer;
}

// The popup that plays a voice attachment: an animated speaker, the voice's length and a
// running clock; it closes itself when the length has passed, and "关闭" stops the voice.
// A voice of unknown length closes when it has finished playing (or by the user), not at once.
class PlaySoundView : public QXAlertView
{
    Q_OBJECT
public:
    // Every caller passes the title "正在播放录音文件", no message, "关闭" and no other button.
    PlaySoundView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                  const QString &otherButtonTitle);
    ~PlaySoundView() override;

    // The length after which the popup closes itself; 0 when unknown.
    double time() const { return m_time; }
    void setTime(double seconds);
    // Measures the voice, writes its length and plays it through the voice player.
    void playSoundAtPath(const QString &path);

    void setThePlayTime(double seconds);
    // "mm:ss"; minutes beyond 99 take more digits.
    static QString computeTimeString(qint64 seconds);
    void recordSpendTime();
    void removePlaySoundView();
    void cancelButtonClickedOnAlertView();

    platform::ImageView *imageView() const { return m_imageView; }
    QLabel *soundTimeLab() const { return m_soundTimeLab; }
    QLabel *recordTimeLab() const { return m_recordTimeLab; }
    bool isTiming() const;

private:
    void initialSetupPlayer();
    void stopTiming();

    platform::ImageView *m_imageView = nullptr;
    QLabel *m_soundTimeLab = nullptr;
    QLabel *m_recordTimeLab = nullptr;
    QDateTime m_startDate;
    double m_startTime = 0; // Clock seconds, for whole seconds that do not lose one to rounding
    std::unique_ptr<platform::Timer> m_countTimer;
    std::unique_ptr<platform::Timer> m_animationTimer;
    int m_animationFrame = 0;
    double m_time = 0;
    bool m_playing = false;
};
