/*
 * Turns the text row into a centred notice panel. The text row's setMessage first lays out bubble
 * and text; in style 0 the panel look, size and position are then applied on top, so the order
 * cannot be swapped. Later layouts only centre the panel again.
 */
#include "Messaging/Screens/Chat/Cells/NotificationMessageCell.h"

#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Screens/MessagingStyle.h"

#include <cmath>

namespace {

// The notice panel: a translucent dark grey behind white text.
const QColor kPanelColor = MessagingStyle::noticePlate();
const QColor kOtherStyleTextColor = MessagingStyle::noticeStyledText();

} // namespace

NotificationMessageCell::NotificationMessageCell(quint8 cellStyle, const QSizeF &sizeLimit,
                                                 const QString &reuseIdentifier, QWidget *parent)
    : TextMessageCell(cellStyle, sizeLimit, reuseIdentifier, parent)
{
}

void NotificationMessageCell::setMessage(const KorvaIMMessagePtr &message)
{
    TextMessageCell::setMessage(message);
    if (!message)
        return;
    switch (cellStyle()) {
    case 0: {
        headBtn()->hide();
        MessageBubbleButton *bubble = bubbleView();
        bubble->setBackgroundImage(ResizableImage());
        bubble->setBackgroundColor(kPanelColor);
        bubble->setCornerRadius(4);
        const QRect frame = bubble->geometry();
        // The shrinking starts from the frame the base has just laid out for this message. It must
        // not move into layoutSubviews, where each pass would take off another 4 and 8 points.
        bubble->setGeometry(frame.x(), frame.y(), frame.width() - 4, frame.height() - 8);
        centreBubble();
        if (QWidget *content = mesageContentView()) {
            // The text was placed for the taller bubble, so it is centred again: a panel 40 high
            // with text 30 high puts it at 5.
            const double top = bubble->height() / 2.0 - content->height() / 2.0;
            content->move(content->x(), int(std::lround(top)));
        }
        setTextColor(Qt::white);
        // The indicator, if any, follows the panel to its new place.
        updateMessageStatus();
        break;
    }
    case 2:
    case 3:
        setTextColor(Qt::white);
        break;
    default:
        setTextColor(kOtherStyleTextColor);
        break;
    }
}

void NotificationMessageCell::layoutSubviews()
{
    TextMessageCell::layoutSubviews();
    // The centre depends on the row's width, which may have changed since setMessage.
    if (cellStyle() == 0 && message() && bubbleView()) {
        centreBubble();
        updateMessageStatus();
    }
}

void NotificationMessageCell::centreBubble()
{
    MessageBubbleButton *bubble = bubbleView();
    const double left = width() / 2.0 - bubble->width() / 2.0;
    bubble->move(int(std::lround(left)), bubble->y());
}

QWidget *NotificationMessageCell::hitTest(const QPointF &point) const
{
    // The text row passes touches on its bubble to the text view, where links and mentions answer.
    // Handing them back to the bubble makes the whole panel one target.
    QWidget *hit = TextMessageCell::hitTest(point);
    if (hit && hit == mesageContentView())
        return bubbleView();
    return hit;
}
