/*
 * Picks the conversations the recent chats list shows, names the notice channels and finds rows by
 * chatter or message. shownRows() filters through isShown(), which sends notices on to
 * noticeChannel() and accepts other messages by receiver type. The row searches work on a list
 * such as shownRows() returns, where each row has a message; the row texts come from
 * RecentChatTexts.
 */
#include "Messaging/Logic/Chat/Recent/RecentChatsLogic.h"

#include "Messaging/Services/Chat/Recent/RecentChatTexts.h"

QList<RecentChat> RecentChatsLogic::shownRows(const QList<RecentChat> &conversations, const ChannelOpens &opens)
{
    QList<RecentChat> out;
    out.reserve(conversations.size());
    for (const RecentChat &row : conversations) {
        // A conversation without a message is dropped here, which lets rowsOfChatter() and
        // rowOfMessage() dereference the message untested.
        if (row.message && isShown(*row.message, opens))
            out.append(row);
    }
    return out;
}

bool RecentChatsLogic::isShown(const KorvaIMMessage &message, const ChannelOpens &opens)
{
    const KorvaIMMessageHeader &header = message.messageHeader();
    const quint8 type = header.receiverType;
    if (type == KorvaIMMessage::NoticeReceiver) {
        const std::optional<NoticeChannel> channel = noticeChannel(message);
        // An empty opens function lets each known channel through; an unknown channel stays hidden
        // either way.
        return channel && (!opens || opens(*channel));
    }
    return type == KorvaIMMessage::UserReceiver || type == KorvaIMMessage::TeamReceiver
           || (type == KorvaIMMessage::SosReceiver && header.messageType == kSosMessageType);
}

std::optional<RecentChatsLogic::NoticeChannel> RecentChatsLogic::noticeChannel(const KorvaIMMessage &message)
{
    // Needed for direct callers, since the ids below are read as channels only for notices.
    if (message.messageHeader().receiverType != KorvaIMMessage::NoticeReceiver)
        return std::nullopt;
    const qint64 receiver = message.messageHeader().receiverID;
    // The receiver decides before the chatter: receiver -2 with chatter -5 gives System, not
    // Apply.
    if (receiver == -2)
        return NoticeChannel::System;
    if (receiver == -24)
        return NoticeChannel::Feed;
    switch (message.chatterID()) {
    case -5: return NoticeChannel::Apply;
    case -7: return NoticeChannel::Outing;
    case -9: return NoticeChannel::OutingRecommend;
    case kTutorialChannel: return NoticeChannel::Tutorial;
    default: return std::nullopt;
    }
}

RecentChatsLogic::NoticeRow RecentChatsLogic::noticeRow(NoticeChannel channel)
{
    switch (channel) {
    case NoticeChannel::System: return {QStringLiteral("系统通知"), QStringLiteral("icon_system_msg")};
    case NoticeChannel::Feed: return {QStringLiteral("动态通知"), QStringLiteral("icon_track_be_prized")};
    case NoticeChannel::Apply: return {QStringLiteral("验证消息"), QStringLiteral("icon_apply_msg")};
    case NoticeChannel::Outing: return {QStringLiteral("活动通知"), QStringLiteral("icon_activity_msg")};
    case NoticeChannel::OutingRecommend: return {QStringLiteral("活动推荐"), QStringLiteral("icon_outing_information")};
    case NoticeChannel::Tutorial: return {QStringLiteral("推荐您阅读教程"), QStringLiteral("icon_system_noti")};
    }
    // Reached only by a value outside the enum, which gets an empty name and image.
    return {};
}

QString RecentChatsLogic::badgeText(qint64 unread)
{
    return RecentChatTexts::badgeText(unread);
}

QString RecentChatsLogic::dateText(const QDateTime &time, const QDateTime &now)
{
    return RecentChatTexts::dateText(time, now);
}

QString RecentChatsLogic::summary(const KorvaIMMessage &message)
{
    return RecentChatTexts::summary(message);
}

QList<int> RecentChatsLogic::rowsOfChatter(const QList<RecentChat> &rows, qint64 chatter, quint8 type)
{
    QList<int> out;
    for (int i = 0; i < rows.size(); ++i) {
        // Precondition: each row holds a message.
        const KorvaIMMessage &message = *rows[i].message;
        // Indices come out in ascending order, so a caller removing rows by them must go from last
        // to first, or the later indices shift.
        if (message.messageHeader().receiverType == type && (chatter == 0 || message.chatterID() == chatter))
            out.append(i);
    }
    return out;
}

std::optional<int> RecentChatsLogic::rowOfMessage(const QList<RecentChat> &rows, const KorvaIMMessage &message)
{
    for (int i = 0; i < rows.size(); ++i) {
        // The first match wins, and each row must hold a message here too.
        if (rows[i].message->isTheSameToMessage(message))
            return i;
    }
    return std::nullopt;
}
