#pragma once

#include "Platform/Foundation/Shared.h"
#include "Feed/Services/Model/FeedCommentInfo.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

class KorvaneIMPackageSend;

// The socket pushed a comment (or a praise) on one of the user's posts.
inline const QString kDidReceivedDynamicCommentNote = QStringLiteral("didReceivedDynamicCommentNotification");
struct DidReceivedDynamicCommentNote
{
    static const QString &name() { return kDidReceivedDynamicCommentNote; }
    qint64 dynamicId = 0;
    FeedCommentInfoPtr comment;
};
// The unread friends' posts flag, posted on every set.
inline const QString kHasUnreadFriendsDynamicNote = QStringLiteral("hasUnreadFriendsDynamicNotification");
struct HasUnreadFriendsDynamicNote
{
    static const QString &name() { return kHasUnreadFriendsDynamicNote; }
    bool hasUnread = false;
};

// The feed pushes of the socket (a new comment on one of the user's posts) and the heartbeat's
// check for unread friends' posts. Lives from prepareForHandle (a user logged in) to stopHandler.
class DynamicBusinessHandler : public std::enable_shared_from_this<DynamicBusinessHandler>
{
public:
    static constexpr quint8 kModuleLetter = 'D';
    static constexpr quint8 kCommentPush = 13;
    static constexpr qint64 kFirstTimeCount = 177;
    static constexpr qint64 kCheckInterval = 180; // a check when the counter goes past this

    // Dropped at the sign-out while the application runs: off the main thread it is reached
    // through hold(), which keeps it alive for the call.
    static constexpr bool kSharedReleasedAtRuntime = true;
    static platform::Shared<DynamicBusinessHandler>::Hold hold();

    static DynamicBusinessHandler &sharedInstance();
    static bool hasSharedInstance();
    // Clears the flag (posting it) and drops the handler; the next sharedInstance is a new one.
    static void stopHandler();
    ~DynamicBusinessHandler();

    void prepareForHandle();
    bool hasUnreadFriendsDynamic() const { return m_hasUnread.load(); }
    void setHasUnreadFriendsDynamic(bool hasUnread);
    qint64 timeCount() const { return m_timeCount; }

    void checkUnreadFriendsDynamic();
    void timeBeatNotificationHandle();
    void revceiveSeverPushHandle(const KorvaneIMPackageSend &push);

private:
    void stopObserving();

    std::atomic<bool> m_hasUnread{false};
    qint64 m_timeCount = 0;
    quint64 m_pushToken = 0;
    quint64 m_beatToken = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
