/*
 * Carries the outing requests of the logged-in user and keeps what they bring. The user's own
 * lists are walked page by page into the database, with one shared timer that repeats the types
 * that failed. Single reads go through OutingReads and report success, failure or replacement by
 * another read. The unpaged member read also writes a sorted, reduced copy to a file per outing,
 * from which screens draw their lists. Answers can outlive the handle, so the list walk and the
 * timer check a shared alive flag before they touch it; `m_mutex` guards the serials, the retry
 * state and the observer tokens.
 */
#include "Outings/Services/Business/KRActivityBusinessHandle.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Core/Files/LocalFileManager.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Services/Business/OutingReads.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcOutingBusiness, "pendari.outing.business")

using platform::Dispatch;
using platform::NotificationCenter;

namespace {

QMutex &instanceMutex()
{
    static QMutex mutex;
    return mutex;
}

QString networkFailedText() { return KRLocalizedString(QStringLiteral("网络不给力哦")); }

// (errCode, errMsg) of a reply; the transport failure when there is none.
std::pair<qint32, QString> codeOf(const QVariant &response, bool success)
{
    // A reply that is not a map counts as a transport failure too, since no error code can be read
    // from it.
    if (!success || response.typeId() != QMetaType::QVariantMap)
        return {KRActivityBusinessHandle::kNetworkFailedCode, networkFailedText()};
    const QVariantMap reply = response.toMap();
    return {intValueForKey(reply, QStringLiteral("errCode")), stringForKey(reply, QStringLiteral("errMsg"))};
}

// Used when the transport failed: without a map in the reply the text is empty, so callers can
// tell silence from a message of the server.
QString messageOf(const QVariant &response) { return stringForKey(response.toMap(), QStringLiteral("errMsg")); }

QVariantMap authenticatedPublicBlock() { return NSParameterHelper::basicParameterWithAuthInfo(true); }

// Every outing call goes through the session request, so "authCode" rides in a header.
void get(const QString &path, const QVariantMap &parameters, bool cancelPrevious, HttpClientEngine::Completion completion)
{
    HttpClientEngine::shareClientEngine().sessionRequest(
        "GET", path, parameters, cancelPrevious,
        [completion](const QVariant &, const QVariant &response, bool success) { completion(response, success); });
}

// A read under the shared rule: (reply, success, cancelled), once, on the main thread.
using ReadCompletion = std::function<void(const QVariant &response, bool success, bool cancelled)>;
// Turns the end of a read into two flags. Answered sets success, Cancelled sets cancelled, and any
// other end leaves both false, which the callers treat as a failure.
void readShared(const QString &path, const QVariantMap &parameters, ReadCompletion completion)
{
    OutingReads::read(path, parameters, [completion = std::move(completion)](OutingReads::End end, const QVariant &reply) {
        completion(reply, end == OutingReads::End::Answered, end == OutingReads::End::Cancelled);
    });
}

// No list at all gives nullopt, an empty list gives an empty result; callers can tell the two
// apart. Entries that are no map, or that the record type rejects, are skipped, so the result can
// be shorter than the list.
template <class Record>
std::optional<QList<std::shared_ptr<Record>>> recordsOf(const QVariant &list)
{
    if (list.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<std::shared_ptr<Record>> records;
    for (const QVariant &entry : list.toList()) {
        if (entry.typeId() == QMetaType::QVariantMap) {
            if (auto record = Record::initWithDictionary(entry.toMap()))
                records.append(record);
        }
    }
    return records;
}

QVariantMap onlyKeys(const QVariant &value, std::initializer_list<const char *> keys)
{
    const QVariantMap source = value.toMap();
    QVariantMap kept;
    // A key the source lacks stays absent and is not stored as a null value, so later contains()
    // checks still hold.
    for (const char *key : keys) {
        const QString name = QLatin1String(key);
        if (source.contains(name))
            kept.insert(name, source.value(name));
    }
    return kept;
}

// What the sign-up list and the member cells show of an entry, nothing more.
QVariantMap shownPartOfEntry(const QVariantMap &entry)
{
    // Both inner maps are put in even when they end up empty; the two keys further down are copied
    // only if the entry has them.
    QVariantMap shown;
    shown.insert(QStringLiteral("memberInfo"),
                 onlyKeys(entry.value(QStringLiteral("memberInfo")),
                          {"userId", "nickName", "userName", "avatarUrl", "sourceType", "gender", "level", "userSettingInfo",
                           "role", "orderNum", "signature"}));
    shown.insert(QStringLiteral("applyInfo"),
                 onlyKeys(entry.value(QStringLiteral("applyInfo")),
                          {"name", "contactPhone", "insuranceType", "insuranceNum", "insuranceState", "emergencyContactName",
                           "emergencyContactPhone", "outingMessage", "gatherSite", "gatherTime"}));
    for (const char *key : {"role", "appraiseBaseInfo"}) {
        if (entry.contains(QLatin1String(key)))
            shown.insert(QLatin1String(key), entry.value(QLatin1String(key)));
    }
    return shown;
}

} // namespace

// ---- lifecycle

KRActivityBusinessHandle &KRActivityBusinessHandle::sharedInstance()
{
    QMutexLocker lock(&instanceMutex());
    return platform::Shared<KRActivityBusinessHandle>::instance();
}

platform::Shared<KRActivityBusinessHandle>::Hold KRActivityBusinessHandle::hold()
{
    return platform::Shared<KRActivityBusinessHandle>::hold();
}

bool KRActivityBusinessHandle::hasSharedInstance() { return platform::Shared<KRActivityBusinessHandle>::exists(); }

// The mutex covers just the release of the instance. The files are deleted after it is unlocked,
// so slow disk work does not hold up sharedInstance().
void KRActivityBusinessHandle::releaseSharedInstance(const QString &userDirectory)
{
    {
        QMutexLocker lock(&instanceMutex());
        platform::Shared<KRActivityBusinessHandle>::release();
    }
    deleteMemberCaches(userDirectory);
}

KRActivityBusinessHandle::KRActivityBusinessHandle() = default;

// The flag is cleared before anything else is torn down: a callback may hold a strong reference to
// it for a moment, and then only the value tells it that the handle is going.
KRActivityBusinessHandle::~KRActivityBusinessHandle()
{
    *m_alive = false;
    if (m_retry != 0)
        Dispatch::cancel(m_retry);
    for (quint64 token : std::as_const(m_observerTokens))
        NotificationCenter::defaultCenter().removeObserver(token);
}

// Sets up the push observer and, for a logged-in user, loads both lists. It may run again: the
// tokens of the earlier run are removed before a new observer is registered, so a push is not
// applied twice.
void KRActivityBusinessHandle::prepareForHandle()
{
    auto &center = NotificationCenter::defaultCenter();
    KorvaneIMSocketHandle::handlePushesInOrder(kModuleLetter);
    // One registration however often this runs.
    {
        QMutexLocker lock(&m_mutex);
        for (quint64 token : std::as_const(m_observerTokens))
            center.removeObserver(token);
        m_observerTokens.clear();
    }
    // The block keeps nothing of the handle: a push may arrive on a socket thread while
    // logout drops the handle on the main thread.
    const quint64 token = center.observe<SeverDataPushNote>([](const SeverDataPushNote &note) {
        if (const KorvaneIMPackageSendPtr &push = note.push)
            applyOutingPush(*push);
    });
    {
        QMutexLocker lock(&m_mutex);
        m_observerTokens.append(token);
    }
    if (!AccountManager::hasLoggedIn())
        return;
    // No completion is passed: the result of these two walks is the refreshed database.
    getActivityListwithGetActivityType(kJoinedList, {});
    getActivityListwithGetActivityType(kPublishedList, {});
}

// ---- the user's lists

void KRActivityBusinessHandle::getActivityListwithGetActivityType(qint32 type, ListBlock completion)
{
    quint64 serial = 0;
    {
        QMutexLocker lock(&m_mutex);
        // Each walk of a type takes the next number, the first one 1. Starting a new walk thereby
        // makes those still under way outdated, without cancelling their requests.
        serial = ++m_listSerials[type];
    }
    loadListPage(type, serial, {}, 1, std::move(completion));
}

bool KRActivityBusinessHandle::isLatestWalk(qint32 type, quint64 serial) const
{
    QMutexLocker lock(&m_mutex);
    return m_listSerials.value(type) == serial;
}

// Fetches one page and calls itself for the next, carrying along the records gathered so far. The
// completion is called once for the whole walk: with the full list after the last page, or with
// the error of the page that failed.
void KRActivityBusinessHandle::loadListPage(qint32 type, quint64 serial, QList<KRActivityBaseInfoPtr> gathered,
                                            qint32 pageIndex, ListBlock completion)
{
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("type"), QString::number(type));
    parameters.insert(QStringLiteral("currPageIndex"), QString::number(pageIndex));
    parameters.insert(QStringLiteral("pageSize"), QString::number(kListPageSize));
    parameters.insert(QStringLiteral("ver"), 1);
    const std::weak_ptr<bool> alive = m_alive;
    get(QStringLiteral("outing/reqMyOutingBriefInfoList"), parameters, false,
        [this, alive, type, serial, gathered, pageIndex, completion](const QVariant &response, bool success) mutable {
            // The lock keeps the flag in memory during the block; its value says whether the
            // handle still stands.
            const auto live = alive.lock();
            if (!live || !*live)
                return; // logged out meanwhile: nothing more is asked or told
            const auto [code, message] = codeOf(response, success);
            if (code != 0) {
                // Only the newest walk may ask for a retry: when an older one fails, its successor
                // is already fetching the same list. The older walk's completion is told of the
                // failure all the same.
                if (isLatestWalk(type, serial))
                    scheduleRetry(type);
                if (completion)
                    completion(code, message, 1, std::nullopt);
                return;
            }
            const QVariantMap reply = response.toMap();
            const auto page = recordsOf<KRActivityBaseInfo>(reply.value(QStringLiteral("outingBriefInfos")))
                                  .value_or(QList<KRActivityBaseInfoPtr>());
            gathered.append(page);
            // A full page means there may be more. A list of exactly two full pages therefore
            // costs a third request, whose empty page ends the walk.
            if (page.size() >= kListPageSize) {
                loadListPage(type, serial, gathered, pageIndex + 1, completion);
                return;
            }
            platform::PerformId idleRetry = 0;
            bool latest = false;
            {
                QMutexLocker lock(&m_mutex);
                latest = m_listSerials.value(type) == serial;
                if (latest)
                    m_failedTypes.remove(type);
                // The attempt count goes back to 0 only when no type is left to retry; while the
                // other list still fails, the longer delay stays. The timer id is taken out under
                // the lock and cancelled after it.
                if (m_failedTypes.isEmpty()) {
                    m_failedAttempts = 0;
                    std::swap(idleRetry, m_retry); // nothing left to retry
                }
            }
            if (idleRetry != 0)
                Dispatch::cancel(idleRetry);
            // An older walk's list is older than the one on its way, and than pushes since.
            if (latest) {
                // The database gets the list as a whole after the last page, so a walk that breaks
                // off midway leaves the stored one as it was.
                const auto store = KRActivityDataBaseManager::manager();
                if (type == kPublishedList)
                    store->refreshLocalPublishActivityDataWithPublishedActivity(gathered);
                else
                    store->refreshLocalJointedActivityDataWithJointedActivitys(gathered);
            }
            if (completion)
                completion(0, message, intValueForKey(reply, QStringLiteral("insuranceMode")), gathered);
        });
}

double KRActivityBusinessHandle::nextRetryDelay() const
{
    QMutexLocker lock(&m_mutex);
    // The first attempt waits kFirstRetrySeconds, the second twice that, the third four times,
    // until kLongestRetrySeconds caps it.
    double delay = kFirstRetrySeconds;
    for (int i = 1; i < m_failedAttempts; ++i)
        delay = std::min(delay * 2, kLongestRetrySeconds);
    return delay;
}

QSet<qint32> KRActivityBusinessHandle::pendingRetryTypes() const
{
    QMutexLocker lock(&m_mutex);
    return m_failedTypes;
}

bool KRActivityBusinessHandle::hasRetryTimer() const
{
    QMutexLocker lock(&m_mutex);
    return m_retry != 0;
}

// Notes the type as failed and starts the timer unless one is running. If both lists fail
// together, the second only joins the set: the count goes up by one and a single timer serves
// both.
void KRActivityBusinessHandle::scheduleRetry(qint32 type)
{
    {
        QMutexLocker lock(&m_mutex);
        m_failedTypes.insert(type);
        // A second failure while the timer runs joins it: one timer, never a chain.
        if (m_retry != 0)
            return;
        ++m_failedAttempts;
    }
    // nextRetryDelay() takes the mutex itself, so it is called after the block above has let go of
    // it.
    const double delay = nextRetryDelay();
    const std::weak_ptr<bool> alive = m_alive;
    const platform::PerformId id = Dispatch::after(delay, [this, alive] {
        const auto live = alive.lock();
        if (live && *live)
            retryFailedLists();
    });
    QMutexLocker lock(&m_mutex);
    m_retry = id;
}

void KRActivityBusinessHandle::retryFailedLists()
{
    QSet<qint32> types;
    {
        QMutexLocker lock(&m_mutex);
        // The timer has fired, so its id is cleared first; otherwise a failure of the requests
        // below would find it set and start no new timer. The types are copied because each
        // request takes the mutex again. They stay in the failed set until a walk succeeds.
        m_retry = 0;
        types = m_failedTypes;
    }
    for (qint32 type : std::as_const(types))
        getActivityListwithGetActivityType(type, {});
}

// ---- single requests

void KRActivityBusinessHandle::loadActivityInfoByid(qint64 activityId, qint8 source, DetailBlock completion)
{
    // Returns without calling the completion, so a caller must not wait for an answer to id 0.
    if (activityId == 0)
        return;
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("outingId"), activityId);
    parameters.insert(QStringLiteral("source"), int(source));
    parameters.insert(QStringLiteral("ver"), 1);
    readShared(QStringLiteral("outing/reqOutingDetail"), parameters, [completion](const QVariant &response, bool success, bool cancelled) {
        if (!completion)
            return;
        if (cancelled) {
            completion(kCancelledCode, nullptr, false);
            return;
        }
        if (!success || response.typeId() != QMetaType::QVariantMap) {
            // The code is 0 here although nothing arrived, so the last argument has to be checked
            // before the code.
            completion(0, nullptr, false);
            return;
        }
        const QVariantMap reply = response.toMap();
        // The flag true means that a reply came, not that the server agreed: a nonzero errCode is
        // passed on with it.
        completion(intValueForKey(reply, QStringLiteral("errCode")),
                   KRActivityInfo::initWithDictionary(reply.value(QStringLiteral("outingDetailInfo")).toMap()), true);
    });
}

void KRActivityBusinessHandle::getActivitySignTimesWithActivityIDs(const std::optional<QList<qint64>> &activityIds,
                                                                   SignTimesBlock completion)
{
    // The session block rides in the URL; the ids go as a JSON body, none without a list.
    QByteArray body;
    // Nullopt and an empty list differ: the first sends an empty body with no content type, the
    // second a JSON object with an empty array.
    if (activityIds) {
        QVariantList ids;
        for (qint64 id : *activityIds)
            ids.append(id);
        body = QJsonDocument::fromVariant(QVariantMap{{QStringLiteral("outingIds"), ids}}).toJson(QJsonDocument::Compact);
    }
    HttpClientEngine::shareClientEngine().sessionPostRequest(
        QStringLiteral("outing/reqOutingSignTimes"), body, activityIds ? QStringLiteral("application/json") : QString(),
        authenticatedPublicBlock(),
        [completion](const QVariant &response, bool success) {
            if (!completion)
                return;
            // An error reply carries no times: it is a failure, not an empty list.
            const auto [code, message] = codeOf(response, success);
            if (code != 0) {
                completion(success ? message : messageOf(response), false, std::nullopt);
                return;
            }
            completion(message, true, arrayForKey(response.toMap(), QStringLiteral("outingSignTimes")));
        });
}

// The paged read hands its records to the caller and leaves the member cache alone; one page would
// otherwise overwrite the full list there.
void KRActivityBusinessHandle::getActivityMembersWithActivityID(qint64 activityId, qint8 source, PageInfo page,
                                                                MemberPageBlock completion)
{
    QVariantMap parameters = authenticatedPublicBlock();
    parameters.insert(QStringLiteral("outingId"), activityId);
    parameters.insert(QStringLiteral("source"), int(source));
    parameters.insert(QStringLiteral("ver"), 2);
    MutableDictionaryPageInfo::addParametersFromPageInfo(parameters, page);
    readShared(QStringLiteral("outing/reqOutingMembers"), parameters, [completion](const QVariant &response, bool success, bool cancelled) {
        if (!completion)
            return;
        if (cancelled) {
            completion(QString(), std::nullopt, false, true);
            return;
        }
        const auto [code, message] = codeOf(response, success);
        if (code != 0) {
            // An error of the server brings its own text. When the transport failed, the text is
            // what the reply holds, mostly nothing, and not the general network message.
            completion(success ? message : messageOf(response), std::nullopt, false, false);
            return;
        }
        completion(message, recordsOf<KRActivityMemberApplyInfo>(response.toMap().value(QStringLiteral("memberApplyInfo"))), true,
                   false);
    });
}

// The read without pages, which refreshes the member cache. Its completion gets no records: the
// caller reads them with memberCacheOfActivity().
void KRActivityBusinessHandle::getActivityMembersWithActivityID(qint64 activityId, qint8 source, MemberCacheBlock completion)
{
    QVariantMap parameters = authenticatedPublicBlock();
    parameters.insert(QStringLiteral("outingId"), activityId);
    parameters.insert(QStringLiteral("source"), int(source));
    parameters.insert(QStringLiteral("ver"), 2);
    readShared(QStringLiteral("outing/reqOutingMembers"), parameters,
        [activityId, completion](const QVariant &response, bool success, bool cancelled) {
            if (cancelled) {
                if (completion)
                    completion(QString(), false, true);
                return;
            }
            const auto [code, message] = codeOf(response, success);
            // The cache is written before the completion runs, so a caller that reads it there
            // finds the new list. A failed or replaced read leaves the old file in place.
            if (success && code == 0)
                classificationAndSortingJsonDataWithJson(response.toMap(), activityId);
            if (completion)
                completion(success ? message : messageOf(response), success && code == 0, false);
        });
}

void KRActivityBusinessHandle::getActivityCommentWithActivityID(qint64 activityId, qint8 source, PageInfo page,
                                                                CommentBlock completion)
{
    QVariantMap parameters = authenticatedPublicBlock();
    parameters.insert(QStringLiteral("outingId"), activityId);
    parameters.insert(QStringLiteral("source"), int(source));
    MutableDictionaryPageInfo::addParametersFromPageInfo(parameters, page);
    readShared(QStringLiteral("outing/reqOutingComments"), parameters, [completion](const QVariant &response, bool success, bool cancelled) {
        if (!completion)
            return;
        if (cancelled) {
            completion(QString(), std::nullopt, false, true);
            return;
        }
        const auto [code, message] = codeOf(response, success);
        if (code != 0) {
            completion(success ? message : messageOf(response), std::nullopt, false, false);
            return;
        }
        // The records may be nullopt even on success, namely when the reply has no list under this
        // key.
        completion(message, recordsOf<KRActivityCommentInfo>(response.toMap().value(QStringLiteral("commentInfos"))), true,
                   false);
    });
}

// ---- member cache

QString KRActivityBusinessHandle::memberCacheFolder() { return memberCacheFolderOf(gUserDirectory()); }

QString KRActivityBusinessHandle::memberCacheFolderOf(const QString &userDirectory)
{
    return userDirectory + QStringLiteral("/activityMembers");
}

QString KRActivityBusinessHandle::memberCachePath(qint64 activityId)
{
    // The outing 42 is kept in activityID42.txt inside the current user's folder, so each user has
    // caches of their own.
    return memberCacheFolder() + QStringLiteral("/activityID%1.txt").arg(activityId);
}

// Sorts the members of a reply into role groups, counts them and stores the result as the outing's
// cache. It returns false when the folder or the file could not be written.
bool KRActivityBusinessHandle::classificationAndSortingJsonDataWithJson(const QVariantMap &reply, qint64 activityId)
{
    std::optional<QVariantMap> publisher;
    // Roles in the order of the cache: staff, stay-behind, finance, members, applicants.
    constexpr int kOrder[] = {4, 3, 6, 2, 1};
    // Entries are gathered per role in the order of the reply; kOrder later sets the order of the
    // groups.
    QMap<int, QVariantList> byRole;
    QSet<qint64> seen;
    for (const QVariant &value : reply.value(QStringLiteral("memberApplyInfo")).toList()) {
        const QVariantMap entry = value.toMap();
        const QVariantMap member = entry.value(QStringLiteral("memberInfo")).toMap();
        const int role = charValueForKey(member, QStringLiteral("role"));
        if (role == 5) {
            publisher = shownPartOfEntry(entry); // a later publisher entry replaces an earlier one
            continue;
        }
        // Entries with a role outside the list are neither shown nor counted.
        if (std::find(std::begin(kOrder), std::end(kOrder), role) == std::end(kOrder))
            continue;
        // The same member twice would be counted twice.
        const qint64 uid = longLongValueForKey(member, QStringLiteral("userId"));
        const QString key = stringForKey(member, QStringLiteral("userId"));
        // The number is the mark if there is one, otherwise the hash of the id's text. For two
        // entries with the same id the first one wins. Entries without an id cannot be compared
        // and are all kept.
        if (uid != 0 || !key.isEmpty()) {
            const qint64 mark = uid != 0 ? uid : qint64(qHash(key));
            if (seen.contains(mark))
                continue;
            seen.insert(mark);
        }
        byRole[role].append(shownPartOfEntry(entry));
    }
    QVariantList ordered;
    // Without a publisher there is no blank first entry: nobody is counted who is not there.
    if (publisher)
        ordered.append(*publisher);
    // Applicants, role 1, are counted apart from the rest. A publisher, three members and two
    // applicants give 4 confirmed, 2 waiting and 6 in all.
    qint64 confirmed = publisher ? 1 : 0;
    for (int role : kOrder) {
        // Appends the entries of the group one by one; a role nobody has adds nothing.
        ordered.append(byRole.value(role));
        if (role != 1)
            confirmed += byRole.value(role).size();
    }
    const qint64 waiting = byRole.value(1).size();
    const QVariantMap cache{{QStringLiteral("MemberInfoArr"), ordered},
                            {QStringLiteral("AuditSuccessNum"), confirmed},
                            {QStringLiteral("NeedAuditNum"), waiting},
                            {QStringLiteral("AllNum"), confirmed + waiting}};
    if (!QDir().mkpath(memberCacheFolder()))
        return false;
    // Owner-only folder: the file is never readable by others, not even while it is written.
    QFile::setPermissions(memberCacheFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = memberCachePath(activityId);
    QString error;
    if (!platform::KeyedArchiver::archiveRootObject(cache, path, &error)) {
        qCWarning(lcOutingBusiness) << "the member list of an outing was not cached";
        return false;
    }
    // Other people's phones and policy numbers: readable by this user only.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Nullopt stands for no usable cache, be it missing, unreadable or not a map. An outing without
// members gives a map with an empty list instead.
std::optional<QVariantMap> KRActivityBusinessHandle::memberCacheOfActivity(qint64 activityId)
{
    const auto stored = platform::KeyedArchiver::unarchiveObjectWithFile(memberCachePath(activityId));
    if (!stored || stored->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return stored->toMap();
}

// An empty argument means the current user's folder. At logout the caller can name the folder
// itself, so the deletion does not depend on who is current by then.
void KRActivityBusinessHandle::deleteMemberCaches(const QString &userDirectory)
{
    const QString user = userDirectory.isEmpty() ? gUserDirectory() : userDirectory;
    if (user.isEmpty())
        return; // no user folder: nothing of anyone's to delete, and never "/activityMembers"
    QDir folder(memberCacheFolderOf(user));
    if (folder.exists())
        folder.removeRecursively();
}
