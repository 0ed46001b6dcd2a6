#pragma once

#include "Platform/Foundation/Shared.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QVariantMap>

#include <functional>
#include <memory>

class KorvaneIMPackageSend;

inline const QString kDidAddNewFriendNote = QStringLiteral("didAddNewFriendNoteName");
struct DidAddNewFriendNote
{
    static const QString &name() { return kDidAddNewFriendNote; }
    KorvaIMBaseUserInfoPtr friendInfo;
};
inline const QString kDidFinishLoadFriendNote = QStringLiteral("didFinishLoadFriendNoteName");
inline const QString kChangeFriendRemarkNameNote = QStringLiteral("changeFriendRemarkName");
inline const QString kDidAddCustomerMaskStateNote = QStringLiteral("didAddCustomerMaskState");
inline const QString kDidRemoveCustomerMaskStateNote = QStringLiteral("didRemoveCustomerMaskState");

// The friend relation of the logged-in user: the friend pushes of the socket become messages
// and contact updates, the local friend flags follow the server's list after every login, a
// chat refused for "not a friend" offers the application, and the HTTP calls of the friend
// family. Lives from prepareForHandle (login, or start-up while logged in) to
// releaseSharedInstance (sign-out).
class FriendBusinessHandler
{
public:
    static constexpr quint8 kModuleLetter = 'F';
    static constexpr quint16 kApplyCommand = 2886; // F, 11
    static constexpr int kPageSize = 30;
    // A failed page is asked again after 5 s, then twice as long each time up to 5 min; after
    // this many failures the load stops until the next login.
    static constexpr double kFirstRetrySeconds = 5;
    static constexpr double kLongestRetrySeconds = 300;
    static constexpr int kMaxLoadAttempts = 8;
    // Replies to a friend application: sent and waiting for consent; friends at once; friends
    // already; the other side's request was pending, so the two are friends now.
    static constexpr qint32 kApplyWaitingCode = 707;
    static constexpr qint32 kApplyFriendsCode = 0;
    static constexpr qint32 kApplyAlreadyFriendsCode = 705;
    static constexpr qint32 kApplyMutualCode = 719;
    // Given without sending when the application names no user.
    static constexpr qint32 kApplyNoUserCode = -1;

    // What a reply code of the application means for the screens.
    enum class ApplyOutcome { Waiting, Friends, Failed };
    static ApplyOutcome applyOutcome(qint32 code);

    using ReplyBlock = std::function<void(qint32 code, const QString &text, const QByteArray &data)>;
    using CodeBlock = std::function<void(qint32 code, const QString &message)>;
    using ListBlock = std::function<void(qint32 code, const QString &message, const QList<KorvaIMBaseUserInfoPtr> &users)>;
    using PhoneBlock =
        std::function<void(qint32 code, const QString &message, const QHash<QString, KorvaIMBaseUserInfoPtr> &users)>;

    // Dropped at the sign-out while the application runs: off the main thread it is reached
    // through hold(), which keeps it alive for the call.
    static constexpr bool kSharedReleasedAtRuntime = true;
    static platform::Shared<FriendBusinessHandler>::Hold hold();

    static FriendBusinessHandler &sharedInstance();
    static void releaseSharedInstance();
    static bool hasSharedInstance();
    FriendBusinessHandler();
    ~FriendBusinessHandler();

    void prepareForHandle();
    void loadFriends();
    void revceivedPushHandle(const KorvaneIMPackageSend &push);
    void SendMessageFailForNotFriendNoteHandle(const QString &errorText, qint64 userId);
    void addFriendWithUserId(qint64 userId);

    qint32 currentLoadPageIndex() const;
    int loadAttempts() const;
    double nextRetryDelay() const;

    static void addFrinedapplyConfirmApplyMsg(const QString &message, const KorvaIMBaseUserInfoPtr &user, ReplyBlock actionBlock);
    static void friendCustomerRemarkWithFriendId(qint64 friendId, const QString &remarkName, CodeBlock completion);
    static void friendEditCustomerMaskStateWithTargetUserId(qint64 userId, bool add, CodeBlock completion);
    static void friendAuthorMasklistWithPageIndex(qint32 pageIndex, qint32 pageSize, ListBlock completion);
    // The numbers go in the request only: never into a log.
    static void friendPhonesCheck(const QStringList &phones, PhoneBlock completion);

private:
    void pageLoaded(const QVariant &response, bool success);
    void scheduleRetry();

    mutable QMutex m_mutex;
    qint32 m_currentLoadPageIndex = 1;
    QList<KorvaIMFriendSimpleInfoPtr> m_friendsList;
    int m_failedAttempts = 0;
    quint64 m_retry = 0;
    QList<quint64> m_observerTokens;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
