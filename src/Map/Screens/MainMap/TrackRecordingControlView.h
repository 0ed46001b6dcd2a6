#pragma once

#include "Base/Extensions/NotificationExt.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

class RoundIconButton;

// The bar at the bottom of the main map: the start button while nothing records; pause or
// resume, camera and stop while a recording exists, with the recorder's status text above
// them. It only shows: the main map screen wires its buttons and gives it the status.
class TrackRecordingControlView : public QWidget
{
    Q_OBJECT
public:
    explicit TrackRecordingControlView(QWidget *parent = nullptr);

    RoundIconButton *startButton() const { return m_startButton; }
    RoundIconButton *pauseButton() const { return m_pauseButton; }
    RoundIconButton *cameraButton() const { return m_cameraButton; }
    RoundIconButton *stopButton() const { return m_stopButton; }
    QWidget *recordBgView() const { return m_recordBgView; }
    // Null until a status text was first shown.
    QLabel *autoPauseLabel() const { return m_autoPauseLabel; }

    quint64 status() const { return m_status; }
    // 0 idle, 1 paused, 2 recording, 3 auto-paused; other values change nothing.
    void setStatus(quint64 status);
    void showLocationStatus();
    void autoPauseLabelShowString(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void initialSetup();
    QLabel *autoPauseLabelMade();

    QWidget *m_recordBgView = nullptr;
    RoundIconButton *m_startButton = nullptr;
    RoundIconButton *m_pauseButton = nullptr;
    RoundIconButton *m_cameraButton = nullptr;
    RoundIconButton *m_stopButton = nullptr;
    QPointer<QLabel> m_autoPauseLabel;
    quint64 m_status = 0;
    NotificationExt m_observers;
};
