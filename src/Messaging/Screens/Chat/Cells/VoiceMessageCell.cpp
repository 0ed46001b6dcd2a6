/*
 * Lays out a voice clip's row and blinks its speaker icon. setMessage places the icon in the
 * bubble, then the length label beside the bubble, then the unread mark, and last the status
 * indicator, which has to avoid the label; layoutSubviews repeats the label and indicator steps
 * for own messages. Blinking is a chain of a delay and a fade, each fade starting the next step.
 * Two flags steer it: m_animateContinue says whether it should go on, m_isAnimating whether a
 * chain is already running.
 */
#include "Messaging/Screens/Chat/Cells/VoiceMessageCell.h"

#include "Base/Text/TextSizing.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Screens/Chat/Cells/ChatCellViews.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"

#include <QLoggingCategory>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {

Q_LOGGING_CATEGORY(lcVoiceCell, "pendari.chat.cells")

constexpr double kSpeakerSide = 23;
// Space between the bubble's edge and the length label, on whichever side the label stands.
constexpr double kDurationGap = 4;
constexpr double kIndicatorShift = 15; // past the length label
constexpr double kUnreadSide = 8;
constexpr int kBlinkDelayMs = 200;
constexpr double kBlinkSeconds = 0.3;

// The red dot of a clip nobody played yet.
class UnreadMark : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::color(PaletteRole::Badge));
        p.drawEllipse(QRectF(rect()));
    }
};

// A message without a file counts as not voice, so setMessage may use message->file() unchecked
// after this test.
bool isVoice(const KorvaIMMessage &message)
{
    const auto file = message.file();
    return file && file->fileType == MessageSubFile::kVoice;
}

} // namespace

VoiceMessageCell::VoiceMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                                   QWidget *parent)
    : MessageCell(cellStyle, sizeLimit, reuseIdentifier, parent)
{
}

// The pending blink step is a timer of the icon and dies with it.
VoiceMessageCell::~VoiceMessageCell()
{
    m_animateContinue = false;
}

void VoiceMessageCell::setMessage(const KorvaIMMessagePtr &message)
{
    MessageCell::setMessage(message);
    if (!message)
        return;
    // A reused cell can still show the parts of an earlier clip. Each was created separately and
    // may not exist yet, hence the single checks.
    if (!isVoice(*message)) {
        qCWarning(lcVoiceCell) << "voice cell given a message of type" << message->messageHeader().messageType;
        if (m_speaker)
            m_speaker->hide();
        if (m_durationInd)
            m_durationInd->hide();
        if (m_unreadMark)
            m_unreadMark->hide();
        updateMessageStatus();
        return;
    }
    // The opacity effect is created with the icon and handed to it by setGraphicsEffect, which
    // takes ownership. Blinking changes the effect's opacity, not the picture.
    if (!m_speaker) {
        m_speaker = new platform::ImageView(bubbleView());
        m_speakerOpacity = new QGraphicsOpacityEffect(m_speaker);
        m_speakerOpacity->setOpacity(1);
        m_speaker->setGraphicsEffect(m_speakerOpacity);
        setMesageContentView(m_speaker);
    }
    if (!m_durationInd)
        m_durationInd = chat_cell_views::label(13, Palette::color(PaletteRole::SecondaryText), contentView());

    const bool own = bubbleSide() == 1;
    const QPointF origin = originalOfMessageContentViewInBubble();
    const QRect bubble = bubbleView()->geometry();
    m_speaker->setImage(Icons::image(own ? IconId::ChatSpeechMine : IconId::ChatSpeechOther, int(kSpeakerSide)));
    // The icon sits near the outer end of the bubble on either side. With a content width of 60
    // and an origin x of 8, an own message centres it at 60 - 8 + 3 = 55, a received one at 8 + 12
    // = 20.
    const double centreX = own ? contentSize().width() - origin.x() + 3 : origin.x() + 12;
    m_speaker->setGeometry(QRectF(centreX - kSpeakerSide / 2, bubble.height() / 2.0 - kSpeakerSide / 2, kSpeakerSide,
                                  kSpeakerSide)
                               .toRect());
    m_speaker->show();

    // The duration is in milliseconds and is rounded down to whole seconds: 5900 shows as 5
    // seconds.
    m_durationInd->setText(StringTimeDisplay::minuteSecondDisplay(std::floor(message->file()->duration / 1000.0)));
    const QSizeF text = TextSizing::adaptiveLabelSingleLineSizeWithFont(m_durationInd->text(), m_durationInd->font());
    const QSizeF size(std::ceil(text.width()), std::ceil(text.height()));
    const double top = bubble.y() + (bubble.height() - size.height()) / 2 + 2;
    // An own message has its label left of the bubble, a received one right of it. For an own
    // bubble at x 200 and a label 30 wide, x is 200 - 4 - 30 = 166.
    const double x = own ? bubble.x() - kDurationGap - size.width() : bubble.x() + bubble.width() + kDurationGap;
    m_durationInd->setGeometry(QRectF(x, top, size.width(), size.height()).toRect());
    m_durationInd->show();

    // The comparison with the whole mask means that all of the operated bits must be set; some of
    // them alone leave the clip unread.
    markOperated((message->status() & KorvaIMMessage::kOperatedBits) == KorvaIMMessage::kOperatedBits);
    // Comes after the label is placed and shown, because the indicator is moved according to the
    // label's geometry.
    updateMessageStatus();
}

void VoiceMessageCell::markOperated(bool operated)
{
    const KorvaIMMessagePtr shown = message();
    // Own messages (side 1) never get the mark. It is also called from outside once a clip is
    // played, so it reads the current message itself.
    const bool unread = shown && bubbleSide() == 0 && !operated && bubbleView();
    if (!unread) {
        if (m_unreadMark)
            m_unreadMark->hide();
        return;
    }
    if (!m_unreadMark)
        m_unreadMark = new UnreadMark(contentView());
    const QRect bubble = bubbleView()->geometry();
    // The centre lies 8 right of the bubble and 5 below its top. For a bubble at x 50 that is 100
    // wide, the centre is at 158 and the dot spans 154 to 162.
    const QPointF centre(bubble.x() + bubble.width() + 8, bubble.y() + 5);
    m_unreadMark->setGeometry(
        QRectF(centre.x() - kUnreadSide / 2, centre.y() - kUnreadSide / 2, kUnreadSide, kUnreadSide).toRect());
    m_unreadMark->show();
    m_unreadMark->raise();
}

QWidget *VoiceMessageCell::updateMessageStatus()
{
    QWidget *indicator = MessageCell::updateMessageStatus();
    if (!indicator)
        return nullptr;
    const bool own = bubbleSide() == 1;
    // The shift is relative to where the base method has just put the indicator, so it has to
    // follow that call.
    indicator->move(indicator->pos() + QPoint(own ? -int(kIndicatorShift) : int(kIndicatorShift), 0));
    // A length of several digits is wider than the shift allows for: keep the indicator past it.
    if (m_durationInd && !m_durationInd->isHidden() && indicator->geometry().intersects(m_durationInd->geometry())) {
        const QRect label = m_durationInd->geometry();
        // QRect::right() is the last column inside the rectangle, so the 1 steps to the real edge
        // and the 2 is the gap. On the own side, a label at 150 and an indicator 20 wide give x
        // 128.
        const int x = own ? label.left() - 2 - indicator->width() : label.right() + 1 + 2;
        indicator->move(x, indicator->y());
    }
    return indicator;
}

void VoiceMessageCell::layoutSubviews()
{
    MessageCell::layoutSubviews();
    // An own label is anchored to the bubble's left edge, which the base layout may have moved, so
    // its x is worked out again; its y is kept.
    if (!message() || !m_durationInd || m_durationInd->isHidden() || bubbleSide() != 1 || !bubbleView())
        return;
    const QRect bubble = bubbleView()->geometry();
    m_durationInd->move(int(std::lround(bubble.x() - kDurationGap - m_durationInd->width())), m_durationInd->y());
    updateMessageStatus(); // the indicator keeps clear of the label's new place
}

void VoiceMessageCell::playAnimate(bool play)
{
    // A running chain reads this flag at its next step, so asking to play twice does not start a
    // second chain.
    m_animateContinue = play;
    if (play) {
        if (!m_isAnimating)
            animate();
    } else {
        // The icon returns to full opacity at once instead of staying half faded; a step still
        // waiting on its timer then sees the flag and ends.
        setSpeakerOpacity(1);
    }
}

double VoiceMessageCell::speakerOpacity() const
{
    // The effect does not exist before the first voice message; the icon then counts as fully
    // visible.
    return m_speakerOpacity ? m_speakerOpacity->opacity() : 1;
}

void VoiceMessageCell::setSpeakerOpacity(double opacity)
{
    if (m_speakerOpacity) {
        // The running fade is stopped first, otherwise it would go on writing over the value set
        // here.
        platform::Animation::stop(m_speakerOpacity, "opacity");
        m_speakerOpacity->setOpacity(opacity);
    }
}

void VoiceMessageCell::animate()
{
    if (!m_speakerOpacity)
        return;
    m_isAnimating = true;
    // Held weakly: a cell destroyed between steps ends the blinking with it.
    QPointer<VoiceMessageCell> self(this);
    // One step waits 200 ms and fades for 0.3 s, so going dim and back takes about one second.
    QTimer::singleShot(kBlinkDelayMs, m_speaker, [self] {
        if (!self || !self->m_speakerOpacity)
            return;
        if (!self->m_animateContinue) {
            self->m_isAnimating = false;
            return;
        }
        // The direction follows from the present opacity: 1 is above 0.99 and fades to 0.01, and
        // 0.01 fades back to 1.
        const double target = self->m_speakerOpacity->opacity() > 0.99 ? 0.01 : 1;
        platform::Animation::animate(self->m_speakerOpacity, "opacity", target, kBlinkSeconds,
                                     platform::Animation::Curve::EaseInOut, [self](bool finished) {
                                         if (!self)
                                             return;
                                         // Cleared before the flag is read; animate sets it again
                                         // if the blinking goes on. A fade that was cut short, or
                                         // a stop request, leaves the icon fully visible.
                                         self->m_isAnimating = false;
                                         if (finished && self->m_animateContinue)
                                             self->animate();
                                         else
                                             self->setSpeakerOpacity(1);
                                     });
    });
}
