#pragma once

#include "Messaging/Screens/Chat/Cells/MessageCell.h"

class QGraphicsOpacityEffect;
class QLabel;

namespace platform {
class ImageView;
}

// The chat row of a voice clip: a speaker icon in the bubble, the clip's length beside it, a
// red mark on a received clip nobody played yet, and a blinking icon while it plays.
class VoiceMessageCell : public MessageCell
{
    Q_OBJECT
public:
    VoiceMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                     QWidget *parent = nullptr);
    ~VoiceMessageCell() override;

    QPointF contentOriginalCoordinate() const override { return QPointF(8, 8); }
    void setMessage(const KorvaIMMessagePtr &message) override;
    // The base indicator, moved clear of the length label.
    QWidget *updateMessageStatus() override;
    void layoutSubviews() override;

    // Whether the clip has been played: hides the unread mark.
    void markOperated(bool operated);
    // Starts or stops the blinking of the speaker icon.
    void playAnimate(bool play);

    QLabel *durationInd() const { return m_durationInd; }
    QWidget *unreadMark() const { return m_unreadMark; }
    platform::ImageView *speakerView() const { return m_speaker; }
    bool animateContinue() const { return m_animateContinue; }
    bool isAnimating() const { return m_isAnimating; }
    // The speaker icon's opacity, 0.01 to 1 while blinking.
    double speakerOpacity() const;

private:
    void animate();
    void setSpeakerOpacity(double opacity);

    platform::ImageView *m_speaker = nullptr;
    QGraphicsOpacityEffect *m_speakerOpacity = nullptr;
    QLabel *m_durationInd = nullptr;
    QWidget *m_unreadMark = nullptr;
    bool m_animateContinue = false;
    bool m_isAnimating = false;
};
