/*
 * Keeps the logged-in user's tracks, sport records and steps backed up, and fetches the records
 * and steps the device lacks. Login, sign-out, setting changes, network changes and newly stored
 * tracks all lead to main-thread methods that check the login and the limits, then hand uploads to
 * the upload managers. Step downloads walk back in time window by window, switching between the
 * main thread for requests and a one-thread pool for the store. A run number, raised on stop,
 * makes late step replies harmless to a newer walk.
 */
#include "Sport/Services/AutoBackupHelper.h"

#include "Core/Network/NetworkSession.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/ApplicationLifecycle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Points/Services/Backup/AutoUploadInterestPoint.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/QXStepEngine.h"
#include "Sport/Services/SportBackupLink.h"
#include "Sport/Services/SportDeletedRecords.h"
#include "Sport/Services/SportDownloadManager.h"
#include "Sport/Services/SportRecordDeleter.h"
#include "Sport/Services/SportUploadManager.h"
#include "Sport/Services/StepAssistObject.h"
#include "Tracks/Services/Backup/BackupLogging.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QCoreApplication>
#include <QThreadPool>

using platform::Dispatch;
using platform::NotificationCenter;

namespace {

constexpr qint64 kPageSize = 20;
constexpr qint64 kDayMs = 86400000;

// Zero stands for nobody logged in, which the callers test before they start work.
qint64 loggedInUserId() { return NetworkSession::current().currentUserId(); }

SettingManager &settings() { return SettingManager::defaultManager(); }

// Pieces a step reply names that the store does not hold yet.
QList<qint64> missingIds(const QVariant &ids)
{
    QList<qint64> missing;
    auto store = QXStepDataManager::manager();
    if (!store)
        return missing;
    for (const QVariant &id : ids.toList()) {
        // An id that is no number converts to 0 and is dropped, and a repeated one is taken once:
        // 5, 5, 0, 9 with 9 already stored gives just 5.
        const qint64 serverId = id.toLongLong();
        if (serverId > 0 && store->countByServerid(serverId) == 0 && !missing.contains(serverId))
            missing.append(serverId);
    }
    return missing;
}

} // namespace

// Receives the sport downloads; the manager holds its delegate weakly.
class AutoBackupHelper::SportDownloads : public SportDownloadManagerDelegate
{
public:
    explicit SportDownloads(AutoBackupHelper *owner) : m_owner(owner) {}
    void didDownloadTrack(SportDownloadManager *, const KorvaTrackDataPtr &track) override
    {
        if (m_owner)
            m_owner->didDownloadSport(track);
    }
    void didFailSportId(SportDownloadManager *, qint64 sportId) override
    {
        if (m_owner)
            m_owner->didFailSport(sportId);
    }
    // Becomes null when the helper is destroyed, so a late delivery is dropped.
    QPointer<AutoBackupHelper> m_owner;
};

AutoBackupHelper &AutoBackupHelper::sharedInstance()
{
    return platform::Shared<AutoBackupHelper>::instance();
}

bool AutoBackupHelper::exists()
{
    return platform::Shared<AutoBackupHelper>::exists();
}

void AutoBackupHelper::tryReleaseSharedInstance()
{
    if (!exists())
        return;
    // The destructor does not cancel uploads or downloads itself, so they are stopped here while
    // the helper is still whole.
    sharedInstance().stop();
    platform::Shared<AutoBackupHelper>::reset();
}

AutoBackupHelper::AutoBackupHelper()
    : m_sportAssist(std::make_unique<SportAssistObject>(this))
    , m_sportDownloads(std::make_unique<SportDownloadManager>())
    , m_sportDownloadDelegate(std::make_shared<SportDownloads>(this))
    , m_stepQueue(std::make_unique<QThreadPool>())
{
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread())
        moveToThread(QCoreApplication::instance()->thread());
    // One thread keeps store lookups and saves in the order they were queued, so a lookup queued
    // after a save sees the saved pieces.
    m_stepQueue->setMaxThreadCount(1);
    m_sportDownloads->setDelegate(m_sportDownloadDelegate);

    QPointer<AutoBackupHelper> self(this);
    // Wraps a handler so that it runs on the main thread whichever thread posts the note. The
    // helper may be gone by the time the work runs, so self is tested there and not at posting.
    auto onMain = [self](std::function<void(AutoBackupHelper &)> work) {
        return [self, work](const platform::Notification &) {
            Dispatch::runOnMain([self, work] {
                if (self)
                    work(*self);
            });
        };
    };
    auto &center = NotificationCenter::defaultCenter();
    center.addObserver(this, kDidFinishLogBusinessHandleNote, nullptr,
                       onMain([](AutoBackupHelper &helper) { helper.loginFinished(); }));
    center.addObserver(this, kDidFinishSignOutBusinessHandleNote, nullptr,
                       onMain([](AutoBackupHelper &helper) { helper.stop(); }));
    // A new track starts the whole track walk, so older tracks still waiting are picked up along
    // with it.
    center.observe<AddNewTrackToDataBaseNote>(this, [self](const AddNewTrackToDataBaseNote &) {
        Dispatch::runOnMain([self] {
            if (self)
                self->trackAutoUpload();
        });
    });
    center.addObserver(this, platform::UIApplicationDidReceiveMemoryWarningNotification, nullptr,
                       onMain([](AutoBackupHelper &helper) { helper.memoryWarning(); }));

    for (const QString &property : {QStringLiteral("trackAutoBackup"), QStringLiteral("trackWifiBackupOnly"),
                                    QStringLiteral("sportAutoBackup"), QStringLiteral("sportWifiBackupOnly")}) {
        // The tokens are kept because the destructor has to take these observers off the setting
        // manager one by one.
        m_settingObservers.append(settings().addObserver(
            property,
            [self, property](const QVariant &, const QVariant &value) {
                const bool on = value.toBool();
                Dispatch::runOnMain([self, property, on] {
                    if (self)
                        self->settingChanged(property, on);
                });
            },
            this));
    }

    m_wifiReachability = new InternetReachability(this);
    // Connected before the notifier starts, so that a status reported during the start is not
    // missed.
    connect(m_wifiReachability, &InternetReachability::statusChanged, this,
            [this](InternetReachability::Status status) { reachablityChangedHandler(status); });
    m_wifiReachability->startNotifier();
}

AutoBackupHelper::~AutoBackupHelper()
{
    // A caller still waiting for a period download hears its completion even now. It is posted and
    // not called here, so it does not run inside a half-destroyed helper.
    if (std::function<void()> done = std::exchange(m_periodDone, {}))
        Dispatch::asyncOnMain(std::move(done));
    // The order matters: dropping the flag makes pool jobs return at their first test, clear()
    // discards those not yet begun, and waitForDone() waits for the one that may be running before
    // the members go.
    m_alive.reset();
    m_stepQueue->clear();
    m_stepQueue->waitForDone();
    NotificationCenter::defaultCenter().removeObserver(this);
    // At shutdown the setting manager may be gone already; asking first avoids reaching for it
    // through defaultManager().
    if (platform::Shared<SettingManager>::exists())
        for (quint64 token : std::as_const(m_settingObservers))
            SettingManager::defaultManager().removeObserver(token);
}

bool AutoBackupHelper::onWifi() const
{
    return m_wifiReachability && m_wifiReachability->isReachableViaWiFi();
}

// Wi-Fi passes whatever the option says; otherwise the Wi-Fi-only option must be off. This is no
// test for a connection: offline with the option off, the answer is still true.
bool AutoBackupHelper::tracksAllowed() const { return onWifi() || !settings().trackWifiBackupOnly(); }
bool AutoBackupHelper::sportsAllowed() const { return onWifi() || !settings().sportWifiBackupOnly(); }

void AutoBackupHelper::start()
{
    QPointer<AutoBackupHelper> self(this);
    Dispatch::runOnMain([self] {
        if (!self)
            return;
        self->trackAutoUpload();
        self->sportAutoUpload();
    });
}

void AutoBackupHelper::stop()
{
    TrackBackUpManager::sharedInstance().stopAllBackUpTasks();
    SportUploadManager::sharedInstance().cancelAllTasks();
    m_sportDownloads->cancelAllTask();
    m_sportAssist->cancelAllRequest();
    // Tested directly, because stepAssistObject() would create an assistant merely to cancel
    // nothing.
    if (m_stepAssist)
        m_stepAssist->cancelAllRequest();
    SportBackupLink::shared().cancelStepRequests();
    m_stepQueue->clear();
    stopStepWork();
}

// The cancelled requests and the dropped queue work answer nothing more: the walk ends here,
// and a period's caller hears its completion once.
void AutoBackupHelper::stopStepWork()
{
    // Step replies remember the run number they started with, so raising it makes the walk and the
    // period's finish ignore whatever still arrives.
    ++m_stepRun;
    // A filled m_periodDone tells a period download from a walk. The exchange empties it first, so
    // the completion cannot be called a second time, and posting it lets the stop finish before
    // the caller reacts.
    if (std::function<void()> done = std::exchange(m_periodDone, {})) {
        m_isStepDownloading = false;
        Dispatch::asyncOnMain(std::move(done));
    } else if (m_isStepDownloading) {
        endStepWalk();
    }
}

// ---- tracks

void AutoBackupHelper::trackAutoUpload()
{
    const qint64 uid = loggedInUserId();
    if (uid == 0 || !settings().trackAutoBackup() || !tracksAllowed())
        return;
    TrackBackUpManager &queue = TrackBackUpManager::sharedInstance();
    // Tasks left over from before are resumed ahead of the search for new ones.
    queue.resumUnfinishedTasks();
    auto store = TrackDataManager::manager();
    if (!store)
        return;
    // All pages are collected before the first task is queued, so nothing that queueing changes in
    // a record can shift the offsets being read.
    KorvaTrackInfoList candidates;
    // With 45 tracks the offsets 0, 20 and 40 give 20, 20 and 5 records, and the empty page at 60
    // ends the loop. A failed read counts as an empty page and ends it too.
    for (qint64 location = 0;; location += kPageSize) {
        const KorvaTrackInfoList page =
            store->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack, {location, kPageSize})
                .value_or(KorvaTrackInfoList());
        if (page.isEmpty())
            break;
        candidates += page;
    }
    for (const KorvaTrackInfoPtr &info : std::as_const(candidates)) {
        // A creator of 0 means no owner is recorded; such a track goes up under the present login.
        if (info->createrId() != 0 && info->createrId() != uid)
            continue; // another user's track never goes up under this login
        if (info->isRecording() || info->trackBackUpMarkStatus() != TrackBackUpManager::kStateNone)
            continue;
        if (TrackAssistObject::isCloudDeletedLocalTrack(*info))
            continue; // deleted from the cloud by the user: it stays on the device only
        info->setUploadattAchment(true);
        queue.addTrackBackUpTaskForTrack(info);
    }
}

void AutoBackupHelper::tryBackupTrack(const KorvaTrackInfoPtr &info)
{
    // The store mark is a set of bits, so a record that carries other marks besides the track one
    // still passes.
    if (!info || !(info->storeMark() & KorvaTrackInfo::StoreMarkTrack))
        return;
    const qint64 uid = loggedInUserId();
    if (uid == 0 || !settings().trackAutoBackup() || !tracksAllowed())
        return;
    if (info->createrId() != 0 && info->createrId() != uid)
        return;
    if (TrackAssistObject::isCloudDeletedLocalTrack(*info))
        return;
    info->setUploadattAchment(true);
    TrackBackUpManager::sharedInstance().addTrackBackUpTaskForTrack(info);
}

// ---- sport records

void AutoBackupHelper::tryBackupSportData(const KorvaTrackInfoPtr &record)
{
    if (!record || !(record->storeMark() & KorvaTrackInfo::StoreMarkSport))
        return;
    const qint64 uid = loggedInUserId();
    // A record with any other backup state than None is left alone, which keeps finished ones from
    // going up again.
    if (uid == 0 || !settings().sportAutoBackup() || !sportsAllowed()
        || record->sportsBackUpMarkStatus() != qint8(SportBackupState::None))
        return;
    if (record->createrId() != 0 && record->createrId() != uid)
        return;
    SportUploadManager &uploads = SportUploadManager::sharedInstance();
    // The upload manager is asked by the local id, so a record that already has a task does not
    // get a second one.
    if (!uploads.taskWithLocalTrackId(record->storeID()))
        uploads.uploadSportData(record);
}

void AutoBackupHelper::sportAutoUpload()
{
    if (loggedInUserId() == 0 || !settings().sportAutoBackup() || !sportsAllowed()) {
        // Unlike the track walk, which just returns, this also cancels sport uploads already under
        // way when they are no longer allowed.
        SportUploadManager::sharedInstance().cancelAllTasks();
        return;
    }
    walkSportRecords(true);
}

void AutoBackupHelper::tryBackupLocalSportData()
{
    // Needs a login and nothing else: the automatic backup setting and the Wi-Fi-only option are
    // not consulted here, in contrast to sportAutoUpload.
    if (loggedInUserId() == 0) {
        SportUploadManager::sharedInstance().cancelAllTasks();
        return;
    }
    walkSportRecords(false);
}

void AutoBackupHelper::walkSportRecords(bool)
{
    const qint64 uid = loggedInUserId();
    auto store = TrackDataManager::manager();
    if (!store || uid == 0)
        return;
    SportUploadManager &uploads = SportUploadManager::sharedInstance();
    // What this user left unsent at their last logout goes first.
    uploads.resumeWaitingTasks();
    for (qint64 location = 0;; location += kPageSize) {
        const KorvaTrackInfoList page =
            store->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkSport, {location, kPageSize})
                .value_or(KorvaTrackInfoList());
        if (page.isEmpty())
            break;
        for (const KorvaTrackInfoPtr &record : page) {
            if (record->createrId() != 0 && record->createrId() != uid)
                continue;
            if (record->isRecording() || record->sportsBackUpMarkStatus() != qint8(SportBackupState::None))
                continue;
            // resumeWaitingTasks() may have brought back a task for this very record, hence the
            // check even at the first page.
            if (!uploads.taskWithLocalTrackId(record->storeID()))
                uploads.uploadSportData(record);
        }
    }
}

// ---- settings and network

void AutoBackupHelper::settingChanged(const QString &property, bool on)
{
    TrackBackUpManager &tracks = TrackBackUpManager::sharedInstance();
    SportUploadManager &sports = SportUploadManager::sharedInstance();
    if (property == QLatin1String("trackAutoBackup")) {
        if (on)
            trackAutoUpload();
        else
            tracks.stopAllBackUpTasks();
    } else if (property == QLatin1String("trackWifiBackupOnly")) {
        // Off allows mobile data as well: the backups may go on, and start if they were waiting.
        if (!on || onWifi())
            trackAutoUpload();
        else
            tracks.stopAllBackUpTasks();
    } else if (property == QLatin1String("sportAutoBackup")) {
        if (on)
            sportAutoUpload();
        else
            sports.cancelAllTasks();
    } else if (property == QLatin1String("sportWifiBackupOnly")) {
        // Switched on while on mobile data, the option cancels the uploads; switched on while on
        // Wi-Fi, or switched off, it leads to a new walk. That walk still checks sportAutoBackup,
        // so this option alone cannot start backups that are turned off.
        if (!on || onWifi())
            sportAutoUpload();
        else
            sports.cancelAllTasks();
    }
}

void AutoBackupHelper::reachablityChangedHandler(InternetReachability::Status status)
{
    switch (status) {
    case InternetReachability::ReachableViaWiFi:
        qCInfo(lcTrackBackup) << "isReachableViaWiFi";
        start();
        break;
    case InternetReachability::ReachableViaWWAN:
        qCInfo(lcTrackBackup) << "isReachableViaWWAN";
        // Each kind is stopped by its own option, so sport uploads may end here while track
        // backups carry on over mobile data.
        if (settings().sportWifiBackupOnly())
            SportUploadManager::sharedInstance().cancelAllTasks();
        if (settings().trackWifiBackupOnly())
            TrackBackUpManager::sharedInstance().stopAllBackUpTasks();
        start(); // what mobile data may carry goes on
        break;
    default:
        qCInfo(lcTrackBackup) << "Unreachable";
        break;
    }
}

void AutoBackupHelper::loginFinished()
{
    start();
    // A step walk or period download already running is left to finish. The 7 counts windows that
    // brought new pieces, not days.
    if (!m_isStepDownloading)
        fetchStepDataFromCloud(std::nullopt, 7);
}

void AutoBackupHelper::memoryWarning()
{
    // Only what can be made again goes; backups and downloads keep running.
    if (!m_isStepDownloading && m_stepAssist)
        m_stepAssist.reset();
}

// ---- steps

StepAssistObject &AutoBackupHelper::stepAssistObject()
{
    // Made on demand, because memoryWarning() may have dropped it. It does so only while no step
    // download runs, so the reference should be used at once and not kept.
    if (!m_stepAssist)
        m_stepAssist = std::make_unique<StepAssistObject>();
    return *m_stepAssist;
}

void AutoBackupHelper::tryUploadAllUnBackupStepData(std::function<void()> completion)
{
    SportBackupLink::shared().tryUploadAllUnBackupStepData(std::move(completion));
}

void AutoBackupHelper::tryBackupStepData(const QXStepObjectPtr &piece, StepIdCompletion completion)
{
    SportBackupLink::shared().tryBackupStepData(piece, std::move(completion));
}

void AutoBackupHelper::fetchStepDataFromCloud(const std::optional<QDateTime> &date, quint64 limit)
{
    if (loggedInUserId() == 0)
        return;
    m_isStepDownloading = true;
    // Without a date the walk starts at the present with a fresh count; with one it goes back from
    // that date and keeps the count reached so far.
    if (!date)
        m_stepDownloadCount = 0;
    stepWindow(date, limit);
}

void AutoBackupHelper::endStepWalk()
{
    m_stepDownloadCount = 0;
    m_isStepDownloading = false;
    // Posted however the walk ended, even when it failed or stored nothing, so listeners learn
    // that it is over.
    Dispatch::runOnMain([] { NotificationCenter::defaultCenter().post(kStepEngineDidSaveOneSportInfo); });
}

void AutoBackupHelper::stepWindow(const std::optional<QDateTime> &date, quint64 limit)
{
    const qint64 uid = loggedInUserId();
    const qint64 end = date ? date->toMSecsSinceEpoch() : platform::Clock::now().toMSecsSinceEpoch();
    // Three things end the walk: the login is gone, enough windows have brought something new, or
    // the floor has been reached.
    if (uid == 0 || m_stepDownloadCount >= limit || end <= kStepFloorMs) {
        endStepWalk();
        return;
    }
    // The first window runs from local midnight two days ago to now: at 15:00 on the 10th it
    // begins at 00:00 on the 8th. Later windows reach 72 hours back from the previous beginning,
    // so the next one starts on the 5th.
    qint64 begin = date ? end - 3 * kDayMs : QDateTime(platform::Clock::now().toLocalTime().date(), QTime(0, 0)).toMSecsSinceEpoch() - 2 * kDayMs;
    begin = std::max(begin, kStepFloorMs);
    QPointer<AutoBackupHelper> self(this);
    const quint64 run = m_stepRun;
    // True while the helper lives and no stop has come since this window was asked for; the reply
    // handlers test it before touching anything.
    const auto current = [self, run] { return self && self->m_stepRun == run; };
    // The next window is asked from the reply's handler: one request at a time.
    const auto next = [self, begin, limit] {
        // This window's beginning, cut to whole seconds, becomes the end of the next older one.
        // self is used unchecked, so current() has to be tested before next is called.
        self->stepWindow(QDateTime::fromMSecsSinceEpoch(begin / 1000 * 1000, Qt::UTC), limit);
    };
    // A second is added on both sides so that pieces on a window's edge are not lost. Neighbouring
    // windows overlap because of it, and the store lookup filters out pieces already saved.
    stepAssistObject().queryStepIdByUserid(
        uid, QString::number(begin - 1000), QString::number(end + 1000),
        [self, uid, current, next](StepAssistObject &, const QVariant &ids, const std::optional<StepAssistError> &error) {
            if (!current())
                return;
            // A failed window is no empty one: asking for the next at once would run through
            // every window in a burst while the server fails.
            if (error)
                return self->endStepWalk();
            // An empty window is passed over without counting, so a gap in the user's steps does
            // not use up the limit.
            if (ids.toList().isEmpty())
                return next();
            self->storeNewPieces(ids, uid, [self, current, next](PiecesOutcome outcome) {
                if (!current())
                    return;
                if (outcome == PiecesOutcome::Failed)
                    return self->endStepWalk();
                // Only windows that stored something count. With a limit of 7 the walk passes
                // freely through periods the device already holds and goes on until seven windows
                // were of use or the floor is met.
                if (outcome == PiecesOutcome::Stored)
                    ++self->m_stepDownloadCount;
                next();
            });
        });
}

// Fetches and stores the pieces of ids the store lacks.
void AutoBackupHelper::storeNewPieces(const QVariant &ids, qint64 uid, std::function<void(PiecesOutcome)> done)
{
    QPointer<AutoBackupHelper> self(this);
    // Pool jobs test this flag because a QPointer is not meant to be checked off its object's
    // thread; self is tested again once back on the main thread.
    std::weak_ptr<bool> alive = m_alive;
    m_stepQueue->start([self, alive, ids, uid, done] {
        if (!alive.lock())
            return;
        const QList<qint64> missing = missingIds(ids);
        // Requests are made on the main thread, so the work alternates: lookup on the pool,
        // download from here, saving on the pool, and the outcome on the main thread again.
        Dispatch::runOnMain([self, missing, uid, done] {
            if (!self)
                return;
            if (missing.isEmpty())
                return done(PiecesOutcome::NoneNew);
            self->stepAssistObject().downloadStepDataByStepId(
                missing, [self, uid, done](StepAssistObject &, const QVariant &pieces, const std::optional<StepAssistError> &error) {
                    if (!self)
                        return;
                    if (error)
                        return done(PiecesOutcome::Failed);
                    if (loggedInUserId() != uid)
                        return done(PiecesOutcome::NoneNew); // a login change meanwhile: nothing goes to the wrong account
                    QList<QXStepObjectPtr> objects;
                    // Entries that give no step object are skipped; the rest get the owner they
                    // were asked for, which was compared with the present login just above.
                    for (const QVariant &entry : pieces.toList())
                        if (QXStepObjectPtr piece = QXStepObject::initWithDict(entry)) {
                            piece->setOwnerId(uid);
                            objects.append(piece);
                        }
                    std::weak_ptr<bool> alive = self->m_alive;
                    self->m_stepQueue->start([alive, self, objects, done] {
                        if (!alive.lock())
                            return;
                        // A refused save stores nothing; the pieces stay missing for the next walk.
                        auto store = objects.isEmpty() ? nullptr : QXStepDataManager::manager();
                        const bool stored = store && store->saveMoreStepObjects(objects);
                        // An empty list is noted apart from the save's result: stored is false for
                        // it too, and it would otherwise be taken for a failure and end the walk.
                        Dispatch::runOnMain([self, none = objects.isEmpty(), stored, done] {
                            NotificationCenter::defaultCenter().post(kStepEngineDidSaveOneSportInfo);
                            if (self)
                                done(none     ? PiecesOutcome::NoneNew
                                     : stored ? PiecesOutcome::Stored
                                              : PiecesOutcome::Failed);
                        });
                    });
                });
        });
    });
}

void AutoBackupHelper::fetchStepDataBegin(const QDateTime &begin, const QDateTime &end, std::function<void()> completion)
{
    const qint64 uid = loggedInUserId();
    // A request that cannot be served still calls its completion, at once and inside this call.
    // Begin must lie before end; equal times are refused.
    if (m_isStepDownloading || uid == 0 || !begin.isValid() || !end.isValid() || begin >= end) {
        if (completion)
            completion();
        return;
    }
    m_isStepDownloading = true;
    // A missing completion is replaced by an empty function, since stopStepWork() recognises a
    // period download by m_periodDone being set.
    m_periodDone = completion ? std::move(completion) : [] {};
    QPointer<AutoBackupHelper> self(this);
    const quint64 run = m_stepRun;
    auto finish = [self, run] {
        if (!self || self->m_stepRun != run)
            return; // stopped: the completion was called then
        // The flag is cleared and the stored completion taken out before it is called, so the
        // completion may itself ask for another period.
        self->m_isStepDownloading = false;
        if (std::function<void()> done = std::exchange(self->m_periodDone, {}))
            done();
    };
    stepAssistObject().queryStepIdByUserid(
        uid, QString::number(begin.toMSecsSinceEpoch() - 1000), QString::number(end.toMSecsSinceEpoch() + 1000),
        [self, uid, finish](StepAssistObject &, const QVariant &ids, const std::optional<StepAssistError> &error) {
            // An error, an empty answer and a stored period all end in the same completion, which
            // carries no result; the caller has to look in the store.
            if (!self || error || ids.toList().isEmpty())
                return finish();
            self->storeNewPieces(ids, uid, [finish](PiecesOutcome) { finish(); });
        });
}

// ---- sport records from the cloud

bool AutoBackupHelper::isSportDownloading() const
{
    std::lock_guard lock(m_indexMutex);
    return !m_indexSet.isEmpty();
}

void AutoBackupHelper::fetchSportDataFromCloud()
{
    const qint64 uid = loggedInUserId();
    if (uid != 0)
        m_sportAssist->querySportIdListWithUserId(uid);
}

void AutoBackupHelper::querySportIdList(SportAssistObject &, const QVariant &ids, const NetworkAssistResponse &response)
{
    if (!response.isSuccess()) {
        // A failed query posts the same note as a finished download, so that listeners do not wait
        // for records that will not come.
        NotificationCenter::defaultCenter().post(kDidDownloadSportDataNote);
        return;
    }
    const QVariantList list = ids.toList();
    {
        // Records deleted here that the server still lists are asked for again; the ones it
        // no longer lists are done with.
        QList<qint64> serverIds;
        for (const QVariant &id : list)
            serverIds.append(id.toLongLong());
        SportRecordDeleter::shared().serverListedIds(serverIds);
    }
    auto store = TrackDataManager::manager();
    QList<qint64> wanted;
    // Read from the back, so the last id listed is downloaded first: 3, 7, 9 is asked for as 9, 7,
    // 3. Records deleted on this device, already stored or listed twice are left out.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const qint64 sportId = it->toLongLong();
        if (sportId > 0 && store && !SportDeletedRecords::contains(sportId) && !store->trackInfoByTrackOrSportID(sportId, KorvaTrackInfo::StoreMarkSport)
            && !wanted.contains(sportId))
            wanted.append(sportId);
    }
    {
        // The whole batch is entered before the first download starts. Otherwise a quick first
        // record could empty the set and announce the end too early.
        std::lock_guard lock(m_indexMutex);
        for (qint64 sportId : std::as_const(wanted))
            m_indexSet.insert(sportId);
    }
    if (wanted.isEmpty()) {
        NotificationCenter::defaultCenter().post(kDidDownloadSportDataNote);
        return;
    }
    for (qint64 sportId : std::as_const(wanted))
        m_sportDownloads->downloadSportDataWithId(sportId);
}

void AutoBackupHelper::didDownloadSport(const KorvaTrackDataPtr &track)
{
    const KorvaTrackInfoPtr info = track ? track->trackInfo() : nullptr;
    if (!info)
        return;
    const qint64 uid = loggedInUserId();
    // A record of another user, or one arriving after sign-out, is not stored, but it still leaves
    // the index below so that the batch can end.
    if (uid != 0 && (info->createrId() == 0 || info->createrId() == uid)) {
        info->setStoreMark(KorvaTrackInfo::StoreMarkSport);
        // Marked as backed up before saving, so walkSportRecords() does not send the downloaded
        // record up again.
        info->setSportsBackUpMarkStatus(qint8(SportBackupState::BackedUp));
        if (info->createrId() == 0)
            info->setCreaterId(uid);
        // Refused, the record is still missing from the store, so the next walk fetches it again.
        auto store = TrackDataManager::manager();
        if (!store || !store->saveTrackData(track))
            qCWarning(lcTrackBackup) << "a downloaded sport record could not be stored";
    }
    removeSportDownloadIndex(info->sportId());
}

void AutoBackupHelper::didFailSport(qint64 sportId)
{
    removeSportDownloadIndex(sportId);
}

void AutoBackupHelper::removeSportDownloadIndex(qint64 sportId)
{
    bool empty = false;
    {
        std::lock_guard lock(m_indexMutex);
        // An id that is not in the set, such as one reported twice, stops here, so the closing
        // note is not posted again for it.
        if (!m_indexSet.remove(sportId))
            return;
        empty = m_indexSet.isEmpty();
    }
    // Posted after the lock is released, because a listener may call isSportDownloading(), which
    // takes the same mutex.
    if (empty)
        NotificationCenter::defaultCenter().post(kDidDownloadSportDataNote);
}
