#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"

class KRActivityBaseInfo;

namespace activity_share_message {

// The cover at the picture size of the outing card in the chat.
inline constexpr qint32 kIconSpecification = 21;

// The outing-share chat message (type 5) of `outing` to a person or a team.
KorvaIMMessagePtr make(const KRActivityBaseInfo &outing, qint64 receiverId, quint8 receiverType);
// Hands it to the dispatcher: stored, shown in the chat, sent over the socket.
void send(const KRActivityBaseInfo &outing, qint64 receiverId, quint8 receiverType);

} // namespace activity_share_message
