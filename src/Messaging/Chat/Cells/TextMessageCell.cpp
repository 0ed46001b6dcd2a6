/*
 * Shows a message as text inside the chat bubble and turns clicks on that bubble into taps on the
 * text. The text view is built at the first non-null message and reused for later ones, each of
 * which sets its font, text, place and colour again. hitTest() hands the bubble's touches to that
 * view, whose press and release end in textTapped().
 */
#include "Messaging/Chat/Cells/TextMessageCell.h"

#include "Controls/RichText/EmoticonLabel.h"
#include "Messaging/Chat/Cells/MessageBubbleButton.h"

#include <QMouseEvent>

#include <functional>

namespace {

// The text view takes its own touches and those of its bubble: a press and a release within
// the bubble make a tap.
class MessageTextView : public EmoticonLabel
{
public:
    MessageTextView(std::function<void()> tapped, QWidget *parent)
        : EmoticonLabel(parent)
        , m_tapped(std::move(tapped))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // The bubble in this view's own coordinates, since event positions are relative to the
        // view: with the view at (11, 8) in its parent the area starts at (-11, -8).
        const QRect area = parentWidget() ? QRect(mapFromParent(QPoint(0, 0)), parentWidget()->size()) : rect();
        // The press is cleared on each release, even one outside the bubble, so a later release
        // without a press cannot count as a tap.
        if (std::exchange(m_pressed, false) && area.contains(event->position().toPoint()) && m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
    bool m_pressed = false;
};

} // namespace

TextMessageCell::TextMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                                 QWidget *parent)
    : MessageCell(cellStyle, sizeLimit, reuseIdentifier, parent)
{
}

void TextMessageCell::setTextColor(const QColor &color)
{
    m_textColor = color;
    if (m_textView)
        m_textView->setTextColor(color);
}

QString TextMessageCell::textToDisplay() const
{
    return message() ? message()->displayString() : QString();
}

void TextMessageCell::setMessage(const KorvaIMMessagePtr &message)
{
    MessageCell::setMessage(message);
    if (!message) {
        if (m_textView)
            m_textView->setText(QString());
        return;
    }
    if (!m_textView) {
        m_textView = new MessageTextView([this] { textTapped(); }, bubbleView());
        m_textView->setAttribute(Qt::WA_TranslucentBackground);
        setMesageContentView(m_textView);
    }
    m_textView->setFont(messageCellFont(*message));
    m_textView->setText(textToDisplay());
    const QPointF origin = originalOfMessageContentViewInBubble();
    const QSizeF size = contentSize();
    // Before rounding, the view reaches 1 left of the content and 0.5 past its right edge: origin
    // 12 and width 100 span 11 to 112.5.
    m_textView->setGeometry(QRectF(origin.x() - 1, origin.y(), size.width() + 1.5, size.height()).toRect());
    m_textView->setTextColor(m_textColor.value_or(QColor(Qt::black)));
    m_textView->show();
    updateMessageStatus();
}

QWidget *TextMessageCell::hitTest(const QPointF &point) const
{
    QWidget *hit = MessageCell::hitTest(point);
    if (m_textView && hit == bubbleView())
        return m_textView;
    return hit;
}

void TextMessageCell::textTapped()
{
    // Other kinds shown as text are tapped as a row; a plain text ignores taps on its words.
    if (delegate() && message() && message()->messageHeader().messageType != 0)
        delegate()->didTapMessageCell(this);
}
