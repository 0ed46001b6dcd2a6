#pragma once

#include "Controls/Alerts/AlertView.h"

class QPushButton;

// The pop-up of the long press on the recording panel's photo button: text, voice and video
// marks stacked in a small card that closes on a tap outside. Each button closes the alert;
// the owner adds what it does.
class NewMarkPointAlert : public AlertView
{
    Q_OBJECT
public:
    NewMarkPointAlert();

    QPushButton *addTextAnnotationButton() const { return m_text; }
    QPushButton *addAuidoAnnotationButton() const { return m_audio; }
    QPushButton *addVedioAnnotationButton() const { return m_video; }

private:
    QPushButton *m_text = nullptr;
    QPushButton *m_audio = nullptr;
    QPushButton *m_video = nullptr;
};
