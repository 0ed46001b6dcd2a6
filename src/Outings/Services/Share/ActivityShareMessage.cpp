#include "Outings/Services/Share/ActivityShareMessage.h"

#include "Messaging/Services/Messages/MessageHandler.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

namespace activity_share_message {

KorvaIMMessagePtr make(const KRActivityBaseInfo &outing, qint64 receiverId, quint8 receiverType)
{
    return KorvaIMMessage::initSendingActivityShareMessage(outing.activityID, outing.activityName, outing.source,
                                                           outing.urlOfCoverPicWithSpecification(kIconSpecification),
                                                           receiverId, receiverType);
}

void send(const KRActivityBaseInfo &outing, qint64 receiverId, quint8 receiverType)
{
    // A failure shows on the message in the chat, where it can be sent again.
    MessageHandler::sharedInstance().sendMessage(make(outing, receiverId, receiverType), true);
}

} // namespace activity_share_message
