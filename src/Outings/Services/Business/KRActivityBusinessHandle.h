#pragma once

#include "Platform/Foundation/Shared.h"
#include "Core/Network/MutableDictionaryHttp.h"
#include "Platform/Foundation/RunLoop.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Services/Records/CCommentInfo.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class KorvaneIMPackageSend;

// The eleven outing notifications of the socket's outing pushes (object none), each with what
// its push carried.
inline const QString kApplyJoinActivityNote = QStringLiteral("APPLYJOINTACTIVITYNOTIFICATION");
struct ApplyJoinActivityNote
{
    static const QString &name() { return kApplyJoinActivityNote; }
    KRActivityMemberInfoPtr member; // the applicant, with order number and the applied role
};
inline const QString kApplyJoinResultNote = QStringLiteral("APPLYJOINTRESULTNOTIFICATION");
struct ApplyJoinResultNote
{
    static const QString &name() { return kApplyJoinResultNote; }
    qint64 activityId = 0;
    quint8 accept = 0; // 1 accepted
};
inline const QString kJoinActivityInvitationNote = QStringLiteral("JOINTACTIVITYINVITATION_NOTIFICATION");
struct JoinActivityInvitationNote
{
    static const QString &name() { return kJoinActivityInvitationNote; }
    KRActivityMemberInfoPtr inviter;
    qint64 activityId = 0;
};
inline const QString kActivityMemberChangeNote = QStringLiteral("MEMBERCHANGE_NOTIFICATION");
struct ActivityMemberChangeNote
{
    static const QString &name() { return kActivityMemberChangeNote; }
    qint64 activityId = 0;
    qint64 userId = 0;
    quint8 type = 0;
};
inline const QString kTellOutNote = QStringLiteral("TELLOUTNOTIFICATION");
struct TellOutNote
{
    static const QString &name() { return kTellOutNote; }
    qint64 activityId = 0;
};
inline const QString kActivityReportResultNote = QStringLiteral("ACTIVITYREPORTRESULTNOTIFICATION");
struct ActivityReportResultNote
{
    static const QString &name() { return kActivityReportResultNote; }
    qint64 activityId = 0;
    quint8 result = 0; // 1 passed
};
inline const QString kActivityZanCommentNote = QStringLiteral("ACTIVITYZANCOMMENTNOTIFICATION");
struct ActivityZanCommentNote
{
    static const QString &name() { return kActivityZanCommentNote; }
    qint64 activityId = 0;
    KRActivityCommentInfoPtr comment;
};
inline const QString kActivityExitNote = QStringLiteral("ACTIVITYEXITNOTIFICATION");
struct ActivityExitNote
{
    static const QString &name() { return kActivityExitNote; }
    qint64 activityId = 0;
    KRActivityMemberInfoPtr exiter;
};
inline const QString kCancelActivityNote = QStringLiteral("CANCLEACTIVITYNOTIFICATION");
struct CancelActivityNote
{
    static const QString &name() { return kCancelActivityNote; }
    qint64 activityId = 0;
    quint8 type = 0; // 0: closed by the administrators
    KRActivityMemberBriefInfoPtr publisher;
};
inline const QString kPermissionChangeNote = QStringLiteral("PERMISSIONCHANGENOTIFICATION");
struct PermissionChangeNote
{
    static const QString &name() { return kPermissionChangeNote; }
    qint64 activityId = 0;
    quint8 role = 0;
};
inline const QString kActivityModifyNote = QStringLiteral("ACTIVITYMODIFY_NOTIFICATION");
struct ActivityModifyNote
{
    static const QString &name() { return kActivityModifyNote; }
    qint64 activityId = 0;
    QString activityName;
    QString content;
};
// Posted by the publishing form once a new outing was published (object: the form's copy of
// the outing, for comparison); the outing lists reload.
inline const QString kCreatNewKRActivityInfoMessage = QStringLiteral("CreatNewKRActivityInfoMessage");
// The event-staff role of the logged-in user changed.
inline const QString kActivityVolunteerChangeNote = QStringLiteral("ActivityVolunteerChangeNotification");
struct ActivityVolunteerChangeNote
{
    static const QString &name() { return kActivityVolunteerChangeNote; }
    qint64 activityId = 0;
    bool isVolunteer = false;
};

// The process-wide handle of outing business: the user's complete joined and published lists
// (reconciled into the outing store), an outing's detail, sign-up times, members (a page, or
// the classified member cache on disk) and comments; and the outing pushes of the socket. Lives
// from its first use to releaseSharedInstance (logout). Outing requests carry the session's
// "authCode" in a header, never in the URL.
class KRActivityBusinessHandle
{
public:
    static constexpr quint8 kModuleLetter = 'O';
    static constexpr int kListPageSize = 20;
    static constexpr int kJoinedList = 0, kPublishedList = 1;
    // A failed list load is asked again after 60 s, then twice as long each time up to this;
    // one timer for both lists, cancelled with the handle.
    static constexpr double kFirstRetrySeconds = 60;
    static constexpr double kLongestRetrySeconds = 960;
    static constexpr qint32 kNetworkFailedCode = -10000;
    // The detail, member and comment reads follow the shared read rule (OutingReads): the same
    // question joins the running read of its path, another replaces it. A replaced or cancelled
    // read is answered as such (this code, or `cancelled`), with no text: no failure to show.
    static constexpr qint32 kCancelledCode = -10001;

    using ListBlock = std::function<void(qint32 code, const QString &message, qint32 insuranceMode,
                                         const std::optional<QList<KRActivityBaseInfoPtr>> &activities)>;
    using DetailBlock = std::function<void(qint32 errCode, const KRActivityInfoPtr &activity, bool success)>;
    using SignTimesBlock = std::function<void(const QString &message, bool success, const std::optional<QVariantList> &signTimes)>;
    using MemberPageBlock = std::function<void(const QString &message,
                                               const std::optional<QList<KRActivityMemberApplyInfoPtr>> &members, bool success,
                                               bool cancelled)>;
    using MemberCacheBlock = std::function<void(const QString &message, bool success, bool cancelled)>;
    using CommentBlock = std::function<void(const QString &message,
                                            const std::optional<QList<KRActivityCommentInfoPtr>> &comments, bool success,
                                            bool cancelled)>;

    // Dropped at the sign-out while the application runs: off the main thread it is reached
    // through hold(), which keeps it alive for the call.
    static constexpr bool kSharedReleasedAtRuntime = true;
    static platform::Shared<KRActivityBusinessHandle>::Hold hold();

    static KRActivityBusinessHandle &sharedInstance();
    // Cancels the pending list retry and deletes the member caches (other people's data) of
    // the user folder given, or of the current one.
    static void releaseSharedInstance(const QString &userDirectory = QString());
    static bool hasSharedInstance();
    KRActivityBusinessHandle();
    ~KRActivityBusinessHandle();

    // Registers for the outing pushes once however often called, and, with a user logged in,
    // loads both lists and reconciles the outing store with them.
    void prepareForHandle();
    void getActivityListwithGetActivityType(qint32 type, ListBlock completion);

    // An id of 0 sends nothing and answers nothing. A replaced read answers
    // (kCancelledCode, none, false).
    static void loadActivityInfoByid(qint64 activityId, qint8 source, DetailBlock completion);
    static void getActivitySignTimesWithActivityIDs(const std::optional<QList<qint64>> &activityIds, SignTimesBlock completion);
    static void getActivityMembersWithActivityID(qint64 activityId, qint8 source, PageInfo page, MemberPageBlock completion);
    // The complete list, classified into the outing's member cache.
    static void getActivityMembersWithActivityID(qint64 activityId, qint8 source, MemberCacheBlock completion);
    static void getActivityCommentWithActivityID(qint64 activityId, qint8 source, PageInfo page, CommentBlock completion);

    // The member cache: "activityMembers/activityID<id>.txt" of the user's folder, mode 0600.
    // Entries keep what the member screens show; insurance numbers, messages and the like
    // are left out.
    static bool classificationAndSortingJsonDataWithJson(const QVariantMap &reply, qint64 activityId);
    static QString memberCacheFolder();
    static QString memberCacheFolderOf(const QString &userDirectory);
    static QString memberCachePath(qint64 activityId);
    static std::optional<QVariantMap> memberCacheOfActivity(qint64 activityId);
    static void deleteMemberCaches(const QString &userDirectory = QString());

    void revceivedSeverPushHandle(const KorvaneIMPackageSend &push) { applyOutingPush(push); }
    // Pushes reach here from up to 12 socket threads at once; they are applied one at a time.
    static void applyOutingPush(const KorvaneIMPackageSend &push);

    // The list types waiting for the retry, and its delay.
    QSet<qint32> pendingRetryTypes() const;
    double nextRetryDelay() const;
    bool hasRetryTimer() const;

private:
    void loadListPage(qint32 type, quint64 serial, QList<KRActivityBaseInfoPtr> gathered, qint32 pageIndex,
                      ListBlock completion);
    bool isLatestWalk(qint32 type, quint64 serial) const;
    void scheduleRetry(qint32 type);
    void retryFailedLists();

    mutable QMutex m_mutex;
    QSet<qint32> m_failedTypes;
    int m_failedAttempts = 0;
    platform::PerformId m_retry = 0;
    // The latest walk of each list: an older walk's late answer neither retries, clears nor is stored.
    QHash<qint32, quint64> m_listSerials;
    QList<quint64> m_observerTokens;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The single push of the event-staff module: the user became, or stopped being, staff of an
// event activity.
class ActivityBusinessHandler
{
public:
    static constexpr quint8 kModuleLetter = 'H';
    static ActivityBusinessHandler &sharedInstance();
    ~ActivityBusinessHandler();
    void prepareForHandle();
    void revceiveSeverPushHandle(const KorvaneIMPackageSend &push);

private:
    QMutex m_pushMutex;
    QList<quint64> m_observerTokens;
};
