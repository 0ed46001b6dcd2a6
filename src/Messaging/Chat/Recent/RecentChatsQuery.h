#pragma once

#include "Messaging/Messages/KorvaIMMessage.h"

#include <QList>

#include <optional>

class LocalMessageManager;

// One row of the recent chats: the newest message of a conversation (receiver type, chatter
// id) and how many received messages of it are unread.
struct RecentChat
{
    KorvaIMMessagePtr message;
    qint64 unread = 0;
};

// The conversations of the message store, newest first, read with one grouped pass over the
// (receiverType, chatterID, time, status) index instead of a fetch per conversation: the
// list rebuilds on every change and a store holds hundreds of them. Of equal times the row
// stored last wins, as in the chat screen's paging.
class RecentChatsQuery
{
public:
    explicit RecentChatsQuery(LocalMessageManager &messages) : m_messages(messages) {}

    // Nothing when the store cannot be read.
    std::optional<QList<RecentChat>> load();

private:
    bool ensureIndex();
    LocalMessageManager &m_messages;
};
