/*
 * Brings the user's events in step with the server, decides how an arriving event joins the stored
 * ones, and passes store calls on with the current login's user id filled in. A sync sends the ids
 * of the listed events, runs each returned event through the group rules and posts a note for it.
 * Sync, deletion and sign point reload each keep one pending call; a newer request takes its
 * place, and the displaced caller is answered as a failure because the engine stays silent about
 * cancelled requests. Events saved while logged out can later be bound to an account, which merges
 * their sign-ins into its rows.
 */
#include "Outings/Services/Events/ActivityManager.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcActivityManager, "pendari.outing.events")

namespace {

const QString kEventSyncPath = QStringLiteral("activity/reqMyActivityInfo");
const QString kEventDeletePath = QStringLiteral("activity/deleteSignInRecord");
const QString kEventGroupSignPath = QStringLiteral("activity/reqGroupSignInfo");
// Reaches completions together with success false. A code from the server's errCode comes with
// success true, even when it is a refusal, so callers must look at both.
constexpr int kEventNoReplyCode = -404;

QString eventNoReplyText()
{
    return KRLocalizedString(QStringLiteral("没有连接上服务器，请检查您的网络"));
}

// Sends a GET of the event API with the session's "authCode" in a header. Each request cancels
// the one of its path still in flight; the engine answers nobody for a cancelled one.
void sendEventRequest(const QString &path, const QVariantMap &parameters,
                      std::function<void(const QVariant &response, bool success)> done)
{
    HttpClientEngine::shareClientEngine().sessionRequest(
        "GET", path, parameters, true,
        [done = std::move(done)](const QVariant &, const QVariant &response, bool success) { done(response, success); });
}

void postEventServerUpdate(const KROutdoorActivityInfoPtr &event)
{
    platform::NotificationCenter::defaultCenter().post(HasUpdateActivityFromeSeverNote{event}, event.get());
}

std::shared_ptr<ActivityDataManager> eventStore()
{
    // Asks for the manager on each call instead of keeping a pointer to it.
    return ActivityDataManager::manager();
}

} // namespace

ActivityManager &ActivityManager::sharedManager()
{
    return platform::Shared<ActivityManager>::instance();
}

// Gives 0 while nobody is logged in, the owner under which events are then stored. When a login
// exists but its user info is not at hand, the last id seen is returned; the login check comes
// first so that this old id is not used after a logout.
qint64 ActivityManager::userId()
{
    if (!AccountManager::hasLoggedIn())
        return 0;
    if (const auto user = AccountManager::loggedInUserInfo())
        m_userId = user->uid;
    return m_userId;
}

// Puts a yes-or-no question to the user. The answer may come much later, so callers must capture
// what they need by value. Without a presenter the answer is no, at once and on the calling
// thread.
void ActivityManager::ask(const QString &message, std::function<void(bool yes)> answer)
{
    if (!m_yesOrNo) {
        qCWarning(lcActivityManager) << "no one to ask about a stored event; it is left as it is";
        answer(false);
        return;
    }
    // Copied, so the question is still asked if m_yesOrNo is replaced before the main thread gets
    // to it.
    YesOrNoPresenter presenter = m_yesOrNo;
    platform::Dispatch::runOnMain([presenter, message, answer = std::move(answer)] {
        // Index 1 is yes; any other index, whatever way the dialog was closed, is no.
        presenter(message, [answer](int index) { answer(index == 1); });
    });
}

// ---- sync

QString ActivityManager::localIdsOfActivities(const QList<KROutdoorActivityInfoPtr> &events)
{
    // Event 12 in group 3 updated at 1700 and event 15 in group 0 updated at 0 give
    // "12,3,1700;15,0,0"; no events give an empty string.
    QStringList items;
    for (const KROutdoorActivityInfoPtr &e : events)
        items.append(QStringLiteral("%1,%2,%3").arg(e->activityID).arg(e->groupId).arg(e->activityUpdateTime));
    return items.join(u';');
}

void ActivityManager::updateAllMyActivityInfoFromeSeverWithCompletionBlock(Completion completion)
{
    QVariantMap parameters = NSParameterHelper::baseParameter();
    // The list covers the account's own events and also those stored while nobody was logged in,
    // as getAllActivities returns both.
    NSParameterHelper::zuzSetObject(parameters, localIdsOfActivities(getAllActivities()), QStringLiteral("localIds"));
    parameters.insert(QStringLiteral("version"), 1);
    auto call = std::make_shared<PendingSync>();
    call->completion = std::move(completion);
    // This sync cancels the one in flight. The engine answers nobody for that one, so its caller
    // is answered here as a transport failure (a screen showing "正在刷新" always hears back);
    // those who joined it wait on this one. A sync whose reply is already being applied is not
    // cancelled any more and answers for itself.
    if (const std::shared_ptr<PendingSync> cancelled = std::exchange(m_pendingSync, call); cancelled && !cancelled->replied) {
        // The joiners move over before the cancelled call is finished, otherwise finishSync would
        // answer them with the failure too.
        call->joiners = std::exchange(cancelled->joiners, {});
        finishSync(cancelled, kEventNoReplyCode, false, eventNoReplyText());
    }
    sendEventRequest(kEventSyncPath, parameters, [call](const QVariant &response, bool success) {
        if (call->answered)
            return; // cancelled and answered already
        // Set before the reply is stored: an observer that starts another sync meanwhile then
        // leaves this call alone, and finishSync answers it directly instead of queueing the
        // answer.
        call->replied = true;
        int code = kEventNoReplyCode;
        QString message = eventNoReplyText();
        // Without a reply the code stays -404 with the no-connection text. A reply with a nonzero
        // errCode stores nothing, and its code and message go to the caller.
        if (success) {
            const QVariantMap reply = response.toMap();
            code = intValueForKey(reply, QStringLiteral("errCode"));
            message = stringForKey(reply, QStringLiteral("errMsg"));
            // Who joins while the reply is stored (a new event's observers) is answered with it.
            if (code == 0)
                sharedManager().reqMyActivityInfoSuccessWithResponse(reply);
        }
        ActivityManager &manager = sharedManager();
        // The slot may already belong to a newer sync, which must stay pending.
        if (manager.m_pendingSync == call)
            manager.m_pendingSync.reset();
        manager.finishSync(call, code, success, message);
    });
}

void ActivityManager::finishSync(const std::shared_ptr<PendingSync> &call, int code, bool success, const QString &message)
{
    if (call->answered)
        return;
    // Set before anything is called, so a call is answered once even if a cancel and a late reply
    // both get here.
    call->answered = true;
    // The completions are moved into a local list first; one that starts or joins another sync
    // cannot change the list being walked.
    QList<Completion> waiting{std::exchange(call->completion, {})};
    waiting.append(std::exchange(call->joiners, {}));
    // A cancelled caller is answered after the call that cancelled it has returned, as the
    // engine answers: never from inside another caller's request.
    auto answer = [waiting = std::move(waiting), code, success, message] {
        for (const Completion &completion : waiting)
            if (completion)
                completion(code, success, message);
    };
    if (call->replied)
        answer();
    else
        platform::Dispatch::asyncOnMain(std::move(answer));
}

// Waits on a running sync instead of cancelling it, and starts one only if none is pending. If A
// starts a sync, B joins it and C then calls the update method directly, A is answered with -404
// while B and C both get the reply to C's request.
void ActivityManager::joinMyActivitySync(Completion completion)
{
    if (m_pendingSync) {
        m_pendingSync->joiners.append(std::move(completion));
        return;
    }
    updateAllMyActivityInfoFromeSeverWithCompletionBlock(std::move(completion));
}

void ActivityManager::reqMyActivityInfoSuccessWithResponse(const QVariantMap &response)
{
    QList<KROutdoorActivityInfoPtr> events;
    // All items are parsed before the first is saved; entries that are not maps are skipped.
    for (const QVariant &item : response.value(QStringLiteral("activityInfo")).toList())
        if (item.typeId() == QMetaType::QVariantMap)
            events.append(KROutdoorActivityInfo::initWithDict(item.toMap()));
    for (const KROutdoorActivityInfoPtr &event : events) {
        // A sync never asks the user: with the alert off, the group rules decide by themselves.
        // The note goes out after the rules have run, so observers that read the store see their
        // result.
        saveAndUpdateOutdoorActivity(event, false);
        postEventServerUpdate(event);
    }
}

// ---- group rules

void ActivityManager::saveAndUpdateOutdoorActivity(const KROutdoorActivityInfoPtr &event, bool withAlert)
{
    saveOutdoorActivityAndDeleteOutdoorActivityOtherGroupeWithActivity(event, withAlert);
}

// Applies the rules in order: an outdated event is dropped, an event without a group or without
// stored groups to compare is saved, then the same group is tried, and only then the other groups.
void ActivityManager::saveOutdoorActivityAndDeleteOutdoorActivityOtherGroupeWithActivity(
    const KROutdoorActivityInfoPtr &event, bool withWarning)
{
    if (!event)
        return;
    const KROutdoorActivityInfoPtr stored = activityInfoOfID(event->activityID, event->groupId);
    // A stored time of 200 turns away an arriving 150; equal times go on, so the same version can
    // be applied again.
    if (stored && stored->activityUpdateTime > event->activityUpdateTime)
        return; // the stored version is newer
    // Group 0 is outside the group rules: such an event is saved directly, and stored rows of
    // group 0 are taken out below so that they are neither merged nor replaced.
    if (event->groupId == 0) {
        saveOutdoorActivity(event);
        return;
    }
    QList<KROutdoorActivityInfoPtr> rows = allActivityInfoOfID(event->activityID);
    rows.removeIf([](const KROutdoorActivityInfoPtr &row) { return row->groupId == 0; });
    if (rows.isEmpty()) {
        saveOutdoorActivity(event);
        return;
    }
    if (!compareSeameGroupWithActivityArray(rows, event, withWarning))
        compareSeameActivityAndDefferenteGroupWithActivityArray(rows, event, withWarning);
}

// Returns true as soon as the group is stored, even if the user has yet to answer or says no. The
// caller then leaves the other groups alone.
bool ActivityManager::compareSeameGroupWithActivityArray(const QList<KROutdoorActivityInfoPtr> &stored,
                                                         const KROutdoorActivityInfoPtr &event, bool withWarning)
{
    const auto same = std::find_if(stored.cbegin(), stored.cend(),
                                   [&](const KROutdoorActivityInfoPtr &row) { return row->groupId == event->groupId; });
    if (same == stored.cend())
        return false;
    const KROutdoorActivityInfoPtr row = *same;
    // A row without sign-ins holds nothing the user would miss, so no question is asked even with
    // warnings on.
    if (!row->hasSignedPoint()) {
        saveOutdoorActivity(event); // replaces the row's content
        return true;
    }
    // The order matters: the row's sign-ins are first carried into the arriving event, because the
    // save overwrites the row's sign points with the event's. Both records are captured by value
    // to outlive the wait for an answer.
    auto merge = [row, event] {
        dataHandleWithActivityArray({event}, {row});
        sharedManager().saveOutdoorActivity(event);
    };
    if (!withWarning) {
        merge();
        return true;
    }
    ask(KRLocalizedString(QStringLiteral("是否更新 “我的活动”下“活动%1 %2”的活动信息与签到点信息？"))
            .arg(event->name, event->subGroup),
        [merge](bool yes) {
            if (yes)
                merge();
        });
    return true;
}

// Handles each stored group other than the arriving one by itself. Suppose group 1 has sign-ins,
// group 2 has none and group 3 arrives without warnings: group 1 stays and 3 is saved beside it,
// then the deletion of 2 is requested and 3 is saved again, onto the row it already has.
void ActivityManager::compareSeameActivityAndDefferenteGroupWithActivityArray(
    const QList<KROutdoorActivityInfoPtr> &stored, const KROutdoorActivityInfoPtr &event, bool withWarning)
{
    for (const KROutdoorActivityInfoPtr &other : stored) {
        if (other->groupId == event->groupId)
            continue;
        if (!other->hasSignedPoint()) {
            // A group without sign-ins gives way to the arriving one, on the server too.
            auto replace = [other, event] {
                // The deletion is only requested here. The other group's row goes when the server
                // has accepted, so for a while both groups can be stored.
                sharedManager().deleteActivityMessageInSeverAndLocalWithActivityInfo(other, nullptr);
                sharedManager().saveOutdoorActivity(event);
            };
            if (!withWarning) {
                replace();
                continue;
            }
            ask(KRLocalizedString(QStringLiteral("是否将“我的活动”中的“%1 %2”替换为“%3 %4”"))
                    .arg(other->name, other->subGroup, event->name, event->subGroup),
                [replace](bool yes) {
                    if (yes)
                        replace();
                });
        } else if (!withWarning) {
            saveOutdoorActivity(event); // beside the group with sign-ins
        } else {
            ask(KRLocalizedString(QStringLiteral("是否在“我的活动下”生成新增“活动%1 %2”")).arg(event->name, event->subGroup),
                [event](bool yes) {
                    if (yes)
                        sharedManager().saveOutdoorActivity(event);
                });
        }
    }
}

// Carries local state into the arriving events, which are changed in place; nothing is saved here.
// Events without a local counterpart of the same event and group stay as they came.
void ActivityManager::dataHandleWithActivityArray(const QList<KROutdoorActivityInfoPtr> &arriving,
                                                  const QList<KROutdoorActivityInfoPtr> &local)
{
    for (const KROutdoorActivityInfoPtr &a : arriving) {
        const auto match = std::find_if(local.cbegin(), local.cend(), [&](const KROutdoorActivityInfoPtr &l) {
            return l->activityID == a->activityID && l->groupId == a->groupId;
        });
        if (match == local.cend())
            continue;
        const KROutdoorActivityInfoPtr &l = *match;
        // Makes the following save write to the existing row.
        a->storeID = l->storeID;
        a->trackStoreIDUrl = l->trackStoreIDUrl;
        a->teamNumber = l->teamNumber;
        a->teamName = l->teamName;
        // The local status wins over the one that arrived.
        a->status = l->status;
        if (a->groupId == 0)
            continue;
        // Only fills gaps: if point 7 is signed locally and unsigned in the arriving event, it
        // takes the local time, while a point signed on both sides keeps the arriving time. Local
        // points that the arriving event does not list are not added.
        for (const KRActivitySingPointPtr &signedPoint : l->signPoints) {
            if (!signedPoint->isSigned())
                continue;
            for (const KRActivitySingPointPtr &point : a->signPoints)
                if (point->pointID == signedPoint->pointID && !point->isSigned())
                    point->signTime = signedPoint->signTime;
        }
    }
}

// ---- deletion and signed points

void ActivityManager::deleteActivityMessageInSeverAndLocalWithActivityInfo(const KROutdoorActivityInfoPtr &event,
                                                                           Completion completion)
{
    if (!event)
        return;
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("groupId"), event->groupId);
    parameters.insert(QStringLiteral("activityId"), event->activityID);
    // A second deletion cancels one still in flight. The engine answers nobody for that one, so
    // it is answered here as a transport failure, its row kept: a caller showing "正在删除..."
    // always hears back.
    auto call = std::make_shared<PendingDeletion>();
    call->completion = std::move(completion);
    std::shared_ptr<PendingDeletion> cancelled;
    {
        // Covers the swap only. finishDeletion locks the same mutex, so this scope has to end
        // before it is called.
        QMutexLocker lock(&m_deletionMutex);
        cancelled = std::exchange(m_pendingDeletion, call);
    }
    if (cancelled)
        finishDeletion(cancelled, kEventNoReplyCode, false, eventNoReplyText());
    sendEventRequest(kEventDeletePath, parameters, [event, call](const QVariant &response, bool success) {
        ActivityManager &manager = sharedManager();
        {
            QMutexLocker lock(&manager.m_deletionMutex);
            // A later deletion may have taken the slot; only the call's own entry is cleared.
            if (manager.m_pendingDeletion == call)
                manager.m_pendingDeletion.reset();
        }
        // The server comes first and the local row second, so a request that failed leaves the row
        // in place and the user can try again.
        if (!success) {
            manager.finishDeletion(call, kEventNoReplyCode, false, eventNoReplyText());
            return;
        }
        const QVariantMap reply = response.toMap();
        const int code = intValueForKey(reply, QStringLiteral("errCode"));
        // A reply that beat its cancel still deletes: the server has dropped the registration.
        if (code == 0 && !manager.deleteOutdoorActivity(event)) {
            // The server has accepted but the row is still stored; a code of its own tells this
            // apart from a lost connection.
            manager.finishDeletion(call, kLocalDeletionRefusedCode, false, KRLocalizedString(QStringLiteral("删除失败")));
            return;
        }
        // Also reached with a nonzero errCode: the row is then kept and the caller gets the
        // server's code and text.
        manager.finishDeletion(call, code, true, stringForKey(reply, QStringLiteral("errMsg")));
    });
}

// A cancel and a reply may reach this from different threads. The flag is checked and set under
// the mutex, so the first one answers and the second returns. The completion runs outside the lock
// and may therefore start another deletion.
void ActivityManager::finishDeletion(const std::shared_ptr<PendingDeletion> &call, int code, bool success,
                                     const QString &message)
{
    Completion completion;
    {
        QMutexLocker lock(&m_deletionMutex);
        if (call->answered)
            return;
        call->answered = true;
        completion = std::move(call->completion);
    }
    // Completions belong to the main thread, where the engine answers; a cancel may come from a
    // store call on a background queue.
    if (completion)
        platform::Dispatch::runOnMain([completion = std::move(completion), code, success, message] {
            completion(code, success, message);
        });
}

void ActivityManager::refreashActivitySignedPointArrayWithActivityInfo(const KROutdoorActivityInfoPtr &event,
                                                                       PointsCompletion completion)
{
    if (!event)
        return;
    // The request names the group only; the returned points are matched to the event's by pointID.
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("groupId"), event->groupId);
    // As with the sync: the reload this one cancels is answered as a transport failure.
    auto call = std::make_shared<PendingPoints>();
    call->completion = std::move(completion);
    if (const std::shared_ptr<PendingPoints> cancelled = std::exchange(m_pendingPoints, call)) {
        // Marks the displaced reload as answered, so a reply that still arrives for it is dropped
        // and does not touch its event.
        cancelled->answered = true;
        if (PointsCompletion done = std::exchange(cancelled->completion, {}))
            platform::Dispatch::asyncOnMain([done = std::move(done)] {
                done(kEventNoReplyCode, std::nullopt, false, eventNoReplyText());
            });
    }
    sendEventRequest(kEventGroupSignPath, parameters, [event, call](const QVariant &response, bool success) {
        if (call->answered)
            return;
        call->answered = true;
        ActivityManager &manager = sharedManager();
        // Released before the completion runs, which may itself start another reload.
        if (manager.m_pendingPoints == call)
            manager.m_pendingPoints.reset();
        const PointsCompletion completion = std::exchange(call->completion, {});
        if (!success) {
            if (completion)
                completion(kEventNoReplyCode, std::nullopt, false, eventNoReplyText());
            return;
        }
        const QVariantMap reply = response.toMap();
        const int code = intValueForKey(reply, QStringLiteral("errCode"));
        const QString message = stringForKey(reply, QStringLiteral("errMsg"));
        // A refusal leaves the event's points untouched. The completion gets no list but success
        // true, since the server did answer.
        if (code != 0) {
            if (completion)
                completion(code, std::nullopt, true, message);
            return;
        }
        QList<KRActivitySingPointPtr> points;
        for (const QVariant &item : reply.value(QStringLiteral("signInPoint")).toList())
            if (item.typeId() == QMetaType::QVariantMap)
                points.append(KRActivitySingPoint::initWithDict(item.toMap()));
        // An empty list does not wipe the points the event has; the completion still gets code 0
        // and that empty list.
        if (!points.isEmpty()) {
            for (const KRActivitySingPointPtr &point : points) {
                if (point->isSigned())
                    continue;
                // The server may not know of a sign-in made on this device. If point 7 comes back
                // unsigned but is signed in the event, the local time is carried over before the
                // new list replaces the old one.
                for (const KRActivitySingPointPtr &old : event->signPoints)
                    if (old->pointID == point->pointID && old->isSigned())
                        point->signTime = old->signTime;
            }
            event->signPoints = points;
            // Saved before the note is posted, so the save has been tried by the time observers
            // look.
            manager.saveOutdoorActivity(event);
            postEventServerUpdate(event);
        }
        if (completion)
            completion(0, points, true, message);
    });
}

// ---- events of no account

void ActivityManager::boundAtivityToAccount()
{
    // Owner 0 is nobody's account, so without a login there is nothing to bind to.
    const qint64 uid = userId();
    if (uid == 0)
        return;
    const QList<KROutdoorActivityInfoPtr> unowned = getTempAccountActivity();
    if (unowned.isEmpty())
        return;
    const QString message =
        KRLocalizedString(QStringLiteral("有%1个活动是在未登录时保存的，是否将它们归入当前账号？")).arg(unowned.size());
    // One answer covers the whole list as it stood when the question was put. The uid is captured
    // along with it, because the login can change before the user answers.
    ask(message, [unowned, uid](bool yes) {
        if (!yes)
            return; // they stay unowned, for nobody's account
        ActivityManager &manager = sharedManager();
        if (manager.userId() != uid)
            return; // another user logged in meanwhile
        // Each event is bound separately; one that the store refuses does not hold up the rest.
        for (const KROutdoorActivityInfoPtr &event : unowned)
            manager.bindUnownedActivity(event, uid);
    });
}

// Adds sign-ins from one record to another without overwriting: a point is filled only if it is
// unsigned in the target, and time and rank are taken together. Points missing from the target are
// not added.
void ActivityManager::mergeSignIns(const KROutdoorActivityInfoPtr &into, const KROutdoorActivityInfo &from)
{
    for (const KRActivitySingPointPtr &signedPoint : from.signPoints) {
        if (!signedPoint || !signedPoint->isSigned())
            continue;
        for (const KRActivitySingPointPtr &point : into->signPoints) {
            if (point && point->pointID == signedPoint->pointID && !point->isSigned()) {
                point->signTime = signedPoint->signTime;
                point->signRank = signedPoint->signRank;
            }
        }
    }
    // The target's own recorded track comes first; the other one only fills an empty place.
    if (into->trackStoreIDUrl.isEmpty())
        into->trackStoreIDUrl = from.trackStoreIDUrl;
}

bool ActivityManager::bindUnownedActivity(const KROutdoorActivityInfoPtr &event, qint64 uid)
{
    if (!event)
        return false;
    // The account's row is written first; the unowned row goes only once that is stored, and
    // quietly: the watcher keeps the reminders and the watch entry of the account's row.
    const KROutdoorActivityInfoPtr accountCopy =
        event->groupId == 0 ? nullptr : eventStore()->activityInfoOfID(event->activityID, event->groupId, uid);
    // The merge is made on copies, points too: a refused save leaves both records as stored.
    const auto copyOf = [](const KROutdoorActivityInfo &from) {
        auto copy = std::make_shared<KROutdoorActivityInfo>(from);
        // Copying the record copies a list of shared pointers, so both records would still hold
        // the same points. Giving the copy its own keeps mergeSignIns from changing the record in
        // the store's cache.
        for (KRActivitySingPointPtr &point : copy->signPoints)
            if (point)
                point = std::make_shared<KRActivitySingPoint>(*point);
        return copy;
    };
    KROutdoorActivityInfoPtr kept;
    // The newer content wins and takes the other's sign-ins. With the account at 300 and the
    // unowned copy at 200 the account's content stays; at 200 and 200 the unowned content is used.
    if (accountCopy && accountCopy->activityUpdateTime > event->activityUpdateTime) {
        // The account holds a newer copy of the group: it takes the sign-ins made logged out.
        kept = copyOf(*accountCopy);
        mergeSignIns(kept, *event);
    } else {
        kept = copyOf(*event);
        kept->setUserId(uid);
        // Without this the save would find the unowned row by its ID and write to it, and the
        // removal at the end would then delete the event just bound. The account's own row, if
        // there is one, takes its place below.
        kept->storeID.reset();
        if (accountCopy) {
            mergeSignIns(kept, *accountCopy);
            kept->storeID = accountCopy->storeID;
        }
    }
    if (!saveOutdoorActivity(kept))
        return false; // asked again at the next login, the sign-ins still on the unowned row
    return eventStore()->removeOutdoorActivityQuietly(event);
}

// ---- store pass-throughs

bool ActivityManager::saveOutdoorActivity(const KROutdoorActivityInfoPtr &event)
{
    return eventStore()->saveOutdoorActivity(event);
}

bool ActivityManager::deleteOutdoorActivity(const KROutdoorActivityInfoPtr &event)
{
    return eventStore()->deleteOutdoorActivity(event);
}

bool ActivityManager::deleteOutdoorActivityWihtId(qint64 activityId, qint64 groupId)
{
    // While nobody is logged in userId() is 0, so this and the lookups below then work on the
    // unowned rows.
    return eventStore()->deleteOutdoorActivityWihtId(activityId, groupId, userId());
}

QList<KROutdoorActivityInfoPtr> ActivityManager::allActivityInfoOfID(qint64 activityId)
{
    return eventStore()->allActivityInfoOfID(activityId, userId());
}

KROutdoorActivityInfoPtr ActivityManager::activityInfoOfID(qint64 activityId, qint64 groupId)
{
    return eventStore()->activityInfoOfID(activityId, groupId, userId());
}

QList<KROutdoorActivityInfoPtr> ActivityManager::getActivitiesOnGoingAtTime(const QDateTime &time, double threshold,
                                                                            quint64 status)
{
    return eventStore()->getActivitiesOnGoingAtTime(time, threshold, status, userId());
}

QList<KROutdoorActivityInfoPtr> ActivityManager::getActivitiesByStatus(quint64 status)
{
    return eventStore()->getActivitiesByStatus(status, userId());
}

QList<KROutdoorActivityInfoPtr> ActivityManager::getActivitiesByGoingStatus(qint8 goingState)
{
    return eventStore()->getActivitiesByGoingStatus(goingState, userId());
}

QList<KROutdoorActivityInfoPtr> ActivityManager::getAllActivities()
{
    // While somebody is logged in this includes events of no account, unless the account holds the
    // same event and group itself.
    return eventStore()->getAllActivitiesWithUserId(userId());
}

KorvaTrackInfoPtr ActivityManager::getActivityRouteWithTrackId(qint64 trackId)
{
    return eventStore()->getActivityRouteWithTrackId(trackId);
}

QList<KROutdoorActivityInfoPtr> ActivityManager::getTempAccountActivity()
{
    // Asks for owner 0 whoever is logged in, which is how boundAtivityToAccount finds what is left
    // to bind.
    return eventStore()->getTempAccountActivity();
}

// Rebuilds the event kept with a track from its coded map. No map, or an event id of 0, means the
// track has no event and gives null. Nothing is stored here.
KROutdoorActivityInfoPtr ActivityManager::activityFromTrackOuting(const std::optional<QVariantMap> &outing)
{
    if (!outing)
        return nullptr;
    const KROutdoorActivityInfoPtr event = KROutdoorActivityInfo::initWithCoder(*outing);
    if (event->activityID == 0)
        return nullptr;
    // The event of a track the user holds is the user's (no account's while logged out).
    if (event->userId() == 0)
        event->setUserId(sharedManager().userId());
    return event;
}
