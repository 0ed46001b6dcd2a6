#pragma once

#include "Messaging/Services/Chat/Recent/RecentChatsQuery.h"
#include "Messaging/Services/Chat/Recent/RecentChatTexts.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// The decisions of the recent chats list, without widgets: which conversations show, the
// texts of a row, which rows a delete or clear touches, and the once-a-tick rebuild.
class RecentChatsLogic
{
public:
    static constexpr double kRowHeight = 64;
    static constexpr qint64 kTutorialChannel = RecentChatTexts::kTutorialChannel;
    // The received help calls' row (receiver type SosReceiver) heads the list.
    static constexpr quint16 kSosMessageType = 433;

    // The notice channels of receiver type 6 the list knows, each with its own screen.
    enum class NoticeChannel { System, Feed, Apply, Outing, OutingRecommend, Tutorial };
    struct NoticeRow
    {
        QString name;
        QString imageName;
    };
    // Receiver ids -2 and -24 are tested first, then chatter ids -5, -7, -9 and -32.
    static std::optional<NoticeChannel> noticeChannel(const KorvaIMMessage &message);
    static NoticeRow noticeRow(NoticeChannel channel);

    // Whether a channel's screen can be opened; a channel that cannot stays out of the list.
    using ChannelOpens = std::function<bool(NoticeChannel)>;
    // The rows shown, in order: persons, teams, the help calls' row and the known notice
    // channels that open.
    static QList<RecentChat> shownRows(const QList<RecentChat> &conversations, const ChannelOpens &opens);
    static bool isShown(const KorvaIMMessage &message, const ChannelOpens &opens);

    // The row's texts, as RecentChatTexts writes them.
    static QString badgeText(qint64 unread);
    static QString dateText(const QDateTime &time, const QDateTime &now);
    static QString summary(const KorvaIMMessage &message);

    // Rows of the receiver type and chatter; chatter 0 matches every chatter of the type.
    static QList<int> rowsOfChatter(const QList<RecentChat> &rows, qint64 chatter, quint8 type);
    static std::optional<int> rowOfMessage(const QList<RecentChat> &rows, const KorvaIMMessage &message);

    // Changes may come from any thread, many within a tick; each tick takes them at once.
    void noteChange() { m_changed.store(true); }
    bool takeChange() { return m_changed.exchange(false); }

private:
    std::atomic<bool> m_changed{false};
};
