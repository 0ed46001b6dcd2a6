#pragma once

#include "Outings/Services/Events/ActivityDataManager.h"
#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform {
template <class T> class Shared;
}

// Posted for every event of a sync reply and after a group's signed points were reloaded; the
// event is also the object, for comparison.
inline const QString kHasUpdateActivityFromeSeverNotification = QStringLiteral("HasUpdateActivityFromeSeverNotification");
struct HasUpdateActivityFromeSeverNote
{
    static const QString &name() { return kHasUpdateActivityFromeSeverNotification; }
    KROutdoorActivityInfoPtr event;
};
// Posted by the event watcher, with the event as object too, when a signed point was shown or
// got its rank.
inline const QString kSignedActivityPointNotification = QStringLiteral("signedActivityPoint");
struct SignedActivityPointNote
{
    static const QString &name() { return kSignedActivityPointNotification; }
    KROutdoorActivityInfoPtr event;
};

// The one way to the event store: syncs the user's events with the server when a screen asks
// (the event list, the event detail, the me page; never by itself), settles an arriving event
// against the stored groups of its event, deletes a registration on request, and passes store
// queries through with the logged-in user's id. Main thread for the requests; stores from any.
class ActivityManager
{
public:
    // (code, success, message): -404 and false without a reply; the server's code otherwise.
    using Completion = std::function<void(int code, bool success, const QString &message)>;
    using PointsCompletion = std::function<void(int code, const std::optional<QList<KRActivitySingPointPtr>> &points,
                                                bool success, const QString &message)>;
    // Asks a yes/no question; done gets 1 for yes, 0 for no. Installed at start-up with the
    // application's alert; without one every question is answered no.
    using YesOrNoPresenter = std::function<void(const QString &message, std::function<void(int index)> done)>;

    static ActivityManager &sharedManager();
    void setYesOrNoPresenter(YesOrNoPresenter presenter) { m_yesOrNo = std::move(presenter); }

    // The logged-in user's uid (remembered), or 0 while nobody is logged in.
    qint64 userId();
    void setUserId(qint64 userId) { m_userId = userId; }

    // A new sync cancels the one in flight; the cancelled caller is answered as a transport
    // failure (-404), so every caller hears back exactly once.
    void updateAllMyActivityInfoFromeSeverWithCompletionBlock(Completion completion);
    // Joins the sync in flight (its completion comes with that sync's, also when a newer sync
    // took over), or starts one when none is: a caller that only keeps the store current (the me
    // page) never cancels a screen's sync.
    void joinMyActivitySync(Completion completion);
    void reqMyActivityInfoSuccessWithResponse(const QVariantMap &response);

    // Stores an arriving event by the group rules; with alert the user is asked before stored
    // sign-ins are replaced or a group is replaced or added. Without alert (the sync) nothing
    // stored is ever deleted: another group of the event stays beside the new one.
    void saveAndUpdateOutdoorActivity(const KROutdoorActivityInfoPtr &event, bool withAlert);
    void saveOutdoorActivityAndDeleteOutdoorActivityOtherGroupeWithActivity(const KROutdoorActivityInfoPtr &event,
                                                                          bool withWarning);
    bool compareSeameGroupWithActivityArray(const QList<KROutdoorActivityInfoPtr> &stored,
                                            const KROutdoorActivityInfoPtr &event, bool withWarning);
    void compareSeameActivityAndDefferenteGroupWithActivityArray(const QList<KROutdoorActivityInfoPtr> &stored,
                                                                 const KROutdoorActivityInfoPtr &event, bool withWarning);
    // Arriving events take the row, track link, team, status and sign times of their stored match.
    static void dataHandleWithActivityArray(const QList<KROutdoorActivityInfoPtr> &arriving,
                                            const QList<KROutdoorActivityInfoPtr> &local);

    // A later deletion cancels one still in flight, which then ends as a transport failure
    // (-404) with its row kept; every deletion calls its completion once. A nil one is allowed.
    // One the server took but the store refused ends with kLocalDeletionRefusedCode and
    // "删除失败", never as a success.
    void deleteActivityMessageInSeverAndLocalWithActivityInfo(const KROutdoorActivityInfoPtr &event,
                                                              Completion completion);
    // Likewise: a later reload cancels one still in flight, which ends as a transport failure.
    void refreashActivitySignedPointArrayWithActivityInfo(const KROutdoorActivityInfoPtr &event,
                                                          PointsCompletion completion);

    // Events stored while nobody was logged in are offered to the user who logs in; they are
    // bound to the account only on yes and otherwise stay unowned (asked again next login).
    void boundAtivityToAccount();
    // One unowned event to the account: the account's copy of the group, when there is one,
    // takes its sign-ins; false when the store refused (the unowned event then stays).
    bool bindUnownedActivity(const KROutdoorActivityInfoPtr &event, qint64 uid);
    // Signed points of from that into has unsigned, and from's track when into has none.
    static void mergeSignIns(const KROutdoorActivityInfoPtr &into, const KROutdoorActivityInfo &from);

    bool saveOutdoorActivity(const KROutdoorActivityInfoPtr &event);
    // False when the store refused; the event stays then.
    [[nodiscard]] bool deleteOutdoorActivity(const KROutdoorActivityInfoPtr &event);
    [[nodiscard]] bool deleteOutdoorActivityWihtId(qint64 activityId, qint64 groupId);
    // The code a deletion ends with when the server deleted the registration and this device's
    // store refused to: the event stays listed here.
    static constexpr int kLocalDeletionRefusedCode = -3;
    QList<KROutdoorActivityInfoPtr> allActivityInfoOfID(qint64 activityId);
    KROutdoorActivityInfoPtr activityInfoOfID(qint64 activityId, qint64 groupId);
    QList<KROutdoorActivityInfoPtr> getActivitiesOnGoingAtTime(const QDateTime &time, double threshold, quint64 status);
    QList<KROutdoorActivityInfoPtr> getActivitiesByStatus(quint64 status);
    QList<KROutdoorActivityInfoPtr> getActivitiesByGoingStatus(qint8 goingState);
    QList<KROutdoorActivityInfoPtr> getAllActivities();
    KorvaTrackInfoPtr getActivityRouteWithTrackId(qint64 trackId);
    QList<KROutdoorActivityInfoPtr> getTempAccountActivity();

    // The "localIds" of a sync: "id,group,stamp" per stored event joined by ";".
    static QString localIdsOfActivities(const QList<KROutdoorActivityInfoPtr> &events);
    // The event form of a track record's outing (its "activityInfo", the event's archive keys),
    // owned by the logged-in user when it names no owner; none without an event id.
    static KROutdoorActivityInfoPtr activityFromTrackOuting(const std::optional<QVariantMap> &outing);

private:
    friend class platform::Shared<ActivityManager>;
    ActivityManager() = default;

    void ask(const QString &message, std::function<void(bool yes)> answer);

    struct PendingDeletion
    {
        Completion completion;
        bool answered = false;
    };
    void finishDeletion(const std::shared_ptr<PendingDeletion> &call, int code, bool success, const QString &message);

    // The sync in flight: its caller, those who joined it, and whether its reply is being
    // applied (then a newer sync no longer cancels it). Main thread.
    struct PendingSync
    {
        Completion completion;
        QList<Completion> joiners;
        bool replied = false;
        bool answered = false;
    };
    void finishSync(const std::shared_ptr<PendingSync> &call, int code, bool success, const QString &message);
    struct PendingPoints
    {
        PointsCompletion completion;
        bool answered = false;
    };

    qint64 m_userId = 0;
    YesOrNoPresenter m_yesOrNo;
    // None while no sync is in flight.
    std::shared_ptr<PendingSync> m_pendingSync;
    // The signed-points reload in flight, the one the next reload cancels.
    std::shared_ptr<PendingPoints> m_pendingPoints;
    // The deletion in flight, the one the next deletion cancels; group rules delete from any thread.
    QMutex m_deletionMutex;
    std::shared_ptr<PendingDeletion> m_pendingDeletion;
};
