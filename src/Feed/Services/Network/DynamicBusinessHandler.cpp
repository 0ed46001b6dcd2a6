/*
 * Turns two kinds of notification into feed events: a pushed comment becomes a chat notice and a
 * DidReceivedDynamicCommentNote, and heartbeats are counted until a request for unread friends'
 * posts is due. prepareForHandle has to run first, as it registers both observers and sets the
 * counter; stopHandler undoes this and lets the shared instance go. The unread flag links the
 * parts: while it is set, no further request is sent.
 */
#include "Feed/Services/Network/DynamicBusinessHandler.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Network/DynamicCommentNotice.h"
#include "Feed/Services/Network/DynamicHttpHelper.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Socket/KorvaneIMPackage.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"

#include <QCoreApplication>
#include <QMutexLocker>

using platform::NotificationCenter;

// The handler lives from login to sign-out; observers and replies hold it weakly, so a push
// still being read on a socket thread keeps it alive until it is done.
DynamicBusinessHandler &DynamicBusinessHandler::sharedInstance()
{
    return platform::Shared<DynamicBusinessHandler>::instance();
}

platform::Shared<DynamicBusinessHandler>::Hold DynamicBusinessHandler::hold()
{
    return platform::Shared<DynamicBusinessHandler>::hold();
}

bool DynamicBusinessHandler::hasSharedInstance()
{
    return platform::Shared<DynamicBusinessHandler>::exists();
}

void DynamicBusinessHandler::stopHandler()
{
    {
        // Made if none is left: the sign-out still clears the flag.
        const auto handler = hold();
        // Observers go first, so no new push or beat is delivered while the flag is being cleared.
        // The inner scope ends this local hold before the shared one is released.
        handler->stopObserving();
        handler->setHasUnreadFriendsDynamic(false);
    }
    platform::Shared<DynamicBusinessHandler>::release();
}

DynamicBusinessHandler::~DynamicBusinessHandler()
{
    stopObserving();
}

void DynamicBusinessHandler::stopObserving()
{
    auto &center = NotificationCenter::defaultCenter();
    if (m_pushToken)
        center.removeObserver(m_pushToken);
    if (m_beatToken)
        center.removeObserver(m_beatToken);
    // Zeroed tokens make a second call do nothing, as when the destructor follows stopHandler.
    m_pushToken = m_beatToken = 0;
}

void DynamicBusinessHandler::prepareForHandle()
{
    const std::weak_ptr<DynamicBusinessHandler> weak = weak_from_this();
    // Without this, a repeated call would overwrite the tokens and leave the earlier observers
    // registered, handling each push twice.
    stopObserving();
    auto &center = NotificationCenter::defaultCenter();
    m_pushToken = center.observe<SeverDataPushNote>(QCoreApplication::instance(), [weak](const SeverDataPushNote &note) {
        const KorvaneIMPackageSendPtr &push = note.push;
        if (const auto self = weak.lock(); self && push)
            self->revceiveSeverPushHandle(*push);
    });
    m_beatToken = center.addObserver(QCoreApplication::instance(), kHeartBeatNote, nullptr, [weak](const platform::Notification &) {
        if (const auto self = weak.lock())
            self->timeBeatNotificationHandle();
    });
    m_timeCount = kFirstTimeCount;
}

void DynamicBusinessHandler::setHasUnreadFriendsDynamic(bool hasUnread)
{
    // Stored before posting, so an observer that reads the flag back gets the new value.
    m_hasUnread = hasUnread;
    NotificationCenter::defaultCenter().post(HasUnreadFriendsDynamicNote{hasUnread});
}

void DynamicBusinessHandler::timeBeatNotificationHandle()
{
    ++m_timeCount;
    // Starting from 177, the fourth beat reaches 181 and triggers the first check. After the reset
    // to 0, the next one takes 181 beats.
    if (m_timeCount > kCheckInterval) {
        checkUnreadFriendsDynamic();
        m_timeCount = 0;
    }
}

void DynamicBusinessHandler::checkUnreadFriendsDynamic()
{
    if (m_hasUnread)
        return;
    // The token goes away with the handler, so a late reply returns before it uses this. A failed
    // reply or one without unread posts leaves the flag as it is.
    std::weak_ptr<bool> alive = m_alive;
    DynamicHttpHelper::dynamic_reqUnreadFriendsDynamicInfo([this, alive](qint32 code, const QString &, bool hasUnread) {
        if (alive.expired())
            return;
        if (code == 0 && hasUnread)
            setHasUnreadFriendsDynamic(true);
    });
}

void DynamicBusinessHandler::revceiveSeverPushHandle(const KorvaneIMPackageSend &push)
{
    if (push.command.main != kModuleLetter || push.command.sub != kCommentPush)
        return;
    KorvaneIMPackageData data(push.userData);
    // The post id precedes the comment in the data, so the order of these two reads matters.
    const qint64 postId = data.extractLonglong();
    const FeedCommentInfoPtr comment = FeedCommentInfo::initByExtractingDataFromData(data);
    if (postId == 0 || !comment)
        return;
    DynamicCommentNoticeFields fields = dynamicCommentNoticeFieldsOf(*comment);
    // The comment does not supply the post id, and makeDynamicCommentNotice gives null for an id
    // of 0.
    fields.postId = postId;
    if (const KorvaIMMessagePtr notice = makeDynamicCommentNotice(fields))
        MessageHandler::sharedInstance().receiveMessage(notice);
    NotificationCenter::defaultCenter().post(DidReceivedDynamicCommentNote{postId, comment});
}
