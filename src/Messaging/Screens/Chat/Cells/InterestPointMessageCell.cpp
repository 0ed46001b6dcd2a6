/*
 * Fills a reusable chat row with a card that holds an icon and a name taken from the message body.
 * The base cell's setMessage has to run first, because it creates the bubble and works out the
 * content size by which the card is placed. The card and its children are built for the first
 * suitable message and refilled for later ones, while a message with another body just hides the
 * card.
 */
#include "Messaging/Screens/Chat/Cells/InterestPointMessageCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Messaging/Screens/Chat/Cells/ChatCellViews.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Platform/UI/ImageView.h"

#include <QLoggingCategory>

#include <cmath>

namespace {

Q_LOGGING_CATEGORY(lcPointCell, "pendari.chat.cells")

} // namespace

InterestPointMessageCell::InterestPointMessageCell(quint8 cellStyle, const QSizeF &sizeLimit,
                                                   const QString &reuseIdentifier, QWidget *parent)
    : MessageCell(cellStyle, sizeLimit, reuseIdentifier, parent)
{
}

void InterestPointMessageCell::setMessage(const KorvaIMMessagePtr &message)
{
    MessageCell::setMessage(message);
    if (!message)
        return;
    const auto body = std::dynamic_pointer_cast<MessageInterestPointBody>(message->body());
    if (!body || !body->point) {
        qCWarning(lcPointCell) << "interest point cell given a message of type" << message->messageHeader().messageType;
        // The row may still hold the card of the message it showed before, which must not stand in
        // for this one.
        if (m_card)
            m_card->hide();
        updateMessageStatus();
        return;
    }
    if (!m_card) {
        m_card = new ChatCellCard(3, std::nullopt, bubbleView());
        setMesageContentView(m_card);
        m_icon = new platform::ImageView(m_card);
        m_name = new ChatFittingLabel(KitStyle::boldFont(FontRole::Heading), Qt::black, 3, 0.3, m_card);
        m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    const QSizeF size = contentSize();
    m_card->setGeometry(QRectF(originalOfMessageContentViewInBubble(), size).toRect());
    m_card->show();
    // With a content size of 320 by 70 the icon is a 50 point square at (10, 10), and the name
    // starts at 70 and is 240 wide, which leaves 10 free on the right. The lower bound of 0 keeps
    // a very low row from giving a negative size.
    const double side = std::max(0.0, size.height() - 20);
    m_icon->setGeometry(QRectF(10, 10, side, side).toRect());
    m_icon->setImage(Icons::imageForName(QStringLiteral("interestPoint-%1").arg(body->point->pointType()),
                                         int(std::lround(side))));
    m_name->setGeometry(QRectF(10 + side + 10, 5, std::max(0.0, size.width() - size.height() - 10),
                               std::max(0.0, size.height() - 10))
                            .toRect());
    m_name->setText(body->point->name());
    updateMessageStatus();
}
