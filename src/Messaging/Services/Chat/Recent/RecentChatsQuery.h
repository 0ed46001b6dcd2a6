#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"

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

// The conversations of the message store, newest first, read with one seek per conversation
// down the store's conversation index and one pass over its unread index, instead of a fetch
// per conversation: the list rebuilds on every change and a store holds hundreds of them. Of
// equal times the row stored last wins, as in the chat screen's paging. The store is held
// only while its rows are read.
class RecentChatsQuery
{
public:
    explicit RecentChatsQuery(LocalMessageManager &messages) : m_messages(messages) {}

    // Nothing when the store cannot be read.
    std::optional<QList<RecentChat>> load();

private:
    LocalMessageManager &m_messages;
};
