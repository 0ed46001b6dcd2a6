/*
 * Turns a press, drag and release into calls on a voice recorder, and passes the recorder's
 * results on as signals. A left press starts a take and opens tracking; moves and the release act
 * only while tracking is on, which also ensures that the recorder already exists.
 */
#include "Messaging/Screens/Chat/Input/VoiceRecordButton.h"

#include "Media/Kit/Voice/LCVoiceRecorder.h"
#include "Platform/Foundation/Localization.h"

#include <QMouseEvent>

VoiceRecordButton::VoiceRecordButton(QWidget *parent) : TouchButton(parent)
{
    setTitle(KRLocalizedString(QStringLiteral("按住 说话")), Normal);
    setTitle(KRLocalizedString(QStringLiteral("松开 发送")), Highlighted);
}

VoiceRecordButton::~VoiceRecordButton()
{
    // A take still running goes with the button, reported to nobody.
    if (m_voiceRecorder)
        m_voiceRecorder->setDelegate(nullptr);
}

void VoiceRecordButton::touchDown()
{
    if (!m_voiceRecorder) {
        m_voiceRecorder = std::make_unique<LCVoiceRecorder>();
        // The panel above the finger.
        m_voiceRecorder->setHudCenterYOffset(-100);
        m_voiceRecorder->setDelegate(this);
    }
    m_voiceRecorder->startRecord();
}

void VoiceRecordButton::mousePressEvent(QMouseEvent *event)
{
    TouchButton::mousePressEvent(event);
    // The base class handles the press first, so isDown() tells whether it accepted it.
    if (event->button() != Qt::LeftButton || !isDown())
        return;
    m_tracking = true;
    m_inside = true;
    touchDown();
}

void VoiceRecordButton::mouseMoveEvent(QMouseEvent *event)
{
    TouchButton::mouseMoveEvent(event);
    if (!m_tracking)
        return;
    const bool inside = hitButton(event->position().toPoint());
    // The recorder is told only when the finger crosses the edge, not on every move.
    if (inside == m_inside)
        return;
    m_inside = inside;
    if (inside)
        m_voiceRecorder->resetCancelRecord();
    else
        m_voiceRecorder->showCancelRecord();
}

void VoiceRecordButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = hitButton(event->position().toPoint());
    TouchButton::mouseReleaseEvent(event);
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    // Tracking ends before the recorder is called, so further moves no longer reach it until a new
    // press.
    m_tracking = false;
    setDown(false);
    // Only where the finger is lifted decides.
    if (inside)
        m_voiceRecorder->stopRecord();
    else
        m_voiceRecorder->cancel();
}

void VoiceRecordButton::voiceRecorderDidFinishRecordToPath(LCVoiceRecorder *recorder, const QString &path)
{
    // Without a recorder the length is reported as 0.
    emit didFinishRecordToPath(path, recorder ? recorder->recordTime() : 0);
}

void VoiceRecordButton::voiceRecorderDidFailedRecord(LCVoiceRecorder *)
{
    emit didFailRecord();
}
