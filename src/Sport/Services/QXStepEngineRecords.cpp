// What becomes of stored pieces: today's merge and upload, the history merge, and the
// automatic sport records of walks no recording covered.
#include "Sport/Services/QXStepEngine.h"

#include "Base/Dates/DateUtility.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportAccount.h"
#include "Sport/Services/SportBackupLink.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLoggingCategory>

// Turns stored step pieces into larger units along three paths. Pieces after the last covered
// moment become sport records, and a cursor in the user defaults marks how far that has gone.
// Today's pieces are merged in memory and uploaded, and a merged piece replaces its parts in the
// store only once the server has given it an id. History goes one day row at a time, with the
// upload callback starting the next. Both the record path and today's merge read pieces under
// m_lock, but today's uploads start after it is released.
Q_DECLARE_LOGGING_CATEGORY(lcStepEngine)

using platform::Clock;
using platform::NotificationCenter;
using platform::UserDefaults;

namespace {

const QString kTimeCursor = QStringLiteral("timeCursor");
// Offset 180 is still handled and 181 ends the chain, so a pass from 0 looks at 181 day rows at
// most.
constexpr quint64 kHistoryMergeLastOffset = 180;

std::optional<QDateTime> storedCursor()
{
    const QDateTime cursor = UserDefaults::standardUserDefaults().objectForKey(kTimeCursor).toDateTime();
    if (!cursor.isValid())
        return std::nullopt;
    return cursor.toUTC();
}

// Pieces another account counted stay out of this user's merges and records.
QList<QXStepObjectPtr> ownedPieces(const QList<QXStepObjectPtr> &pieces, qint64 uid)
{
    // With uid 7, owners 0, 7 and 9 leave the pieces of 0 and 7. With uid 0, when nobody is logged
    // in, only ownerless pieces pass.
    QList<QXStepObjectPtr> owned;
    for (const auto &piece : pieces)
        if (piece->ownerId() == 0 || piece->ownerId() == uid)
            owned.append(piece);
    return owned;
}

} // namespace

// Moves the cursor forward only: with 10:00 stored, 09:30 and 10:00 are ignored and 10:05 is
// written. A record made out of order therefore cannot reopen time that is already covered.
void QXStepEngine::handleCursorTime(const QDateTime &date)
{
    if (!date.isValid())
        return;
    const auto cursor = storedCursor();
    if (cursor && !(date > *cursor))
        return;
    UserDefaults::standardUserDefaults().setObject(date.toUTC(), kTimeCursor);
    UserDefaults::standardUserDefaults().synchronize();
}

// Takes the later of the cursor and the last track's end: a cursor at 10:00 and a track ending at
// 11:30 give 11:30. If neither exists, the start of the first stored piece serves. With no piece
// either the result is empty, and no automatic record is made.
std::optional<QDateTime> QXStepEngine::lastSportEndDate()
{
    auto tracks = TrackDataManager::manager();
    const KorvaTrackInfoPtr last = tracks ? tracks->lastSportInfo() : nullptr;
    const auto cursor = storedCursor();
    std::optional<QDateTime> result;
    if (!cursor) {
        if (last && last->endTime().isValid())
            result = last->endTime();
    } else if (last && last->endTime().isValid()) {
        result = std::max(*cursor, last->endTime().toUTC());
    } else {
        result = cursor;
    }
    if (!result) {
        auto steps = QXStepDataManager::manager();
        const QXStepObjectPtr first = steps ? steps->firstStepInfo() : nullptr;
        if (first && first->startTime().isValid())
            result = first->startTime();
    }
    return result;
}

// Cuts the pieces after lastSportEndDate into runs and hands each finished run to
// createSportRecordByStepData. That call happens with m_lock held, so whatever is reached from
// there must allow for it.
void QXStepEngine::tryAutoCreatSportRecordUntilDate(const std::optional<QDateTime> &date)
{
    if (isTrackRecording())
        return;
    std::lock_guard lock(m_lock);
    const auto last = lastSportEndDate();
    // An invalid date means now, but it still closes the last run, because the test at the end
    // only asks whether a date was given.
    const QDateTime until = date && date->isValid() ? *date : Clock::now();
    if (!last || !(until > *last))
        return;
    auto steps = QXStepDataManager::manager();
    if (!steps)
        return;
    // A failed fetch counts as an empty list, so the call ends with the cursor unmoved and the
    // same span is read again next time.
    const QList<QXStepObjectPtr> pieces =
        ownedPieces(steps->fetchStepObjectsFrom(last->addSecs(1), until).value_or(QList<QXStepObjectPtr>()),
                    SportAccount::loggedInUserId());
    if (pieces.isEmpty())
        return;

    QList<QXStepObjectPtr> run;
    // A long gap or a change of day ends a run: a piece ending at 23:58 and one starting at 00:01
    // are split however short the gap. A single piece that itself crosses midnight is not cut. The
    // same test, with until as the next start, tells whether the last run is over.
    auto closes = [](const QXStepObjectPtr &previous, const QDateTime &next) {
        return previous->endTime().secsTo(next) >= kRunGap || DateUtility::isOtherDayFromDate(next, previous->endTime());
    };
    for (const auto &piece : pieces) {
        if (!run.isEmpty() && closes(run.last(), piece->startTime())) {
            createSportRecordByStepData(run);
            run.clear();
        }
        run.append(piece);
    }
    // The last run stays open while it may still grow, unless the caller draws a line.
    if (!run.isEmpty() && (date || closes(run.last(), until) || isTrackRecording()))
        createSportRecordByStepData(run);
}

// Sums a run into one record from its earliest start to its latest end, so the order of the pieces
// does not matter. A run of kAutoRecordSteps steps or fewer makes no record and leaves the cursor
// alone, so it is read again until a later record moves the last end past it.
void QXStepEngine::createSportRecordByStepData(const QList<QXStepObjectPtr> &pieces)
{
    if (pieces.isEmpty())
        return;
    qint64 steps = 0;
    double calories = 0, mileage = 0;
    QDateTime start, end;
    qint64 owner = pieces.first()->ownerId();
    for (const auto &piece : pieces) {
        steps += piece->stepCount();
        calories += piece->caloriesExhausted();
        mileage += piece->totalMileage();
        if (!start.isValid() || piece->startTime() < start)
            start = piece->startTime();
        if (!end.isValid() || piece->endTime() > end)
            end = piece->endTime();
        // The owner survives only if all pieces agree. Owners 7 and 7 keep 7; 0 and 7 drop to 0,
        // which then stays, and the logged-in user becomes the creator.
        if (piece->ownerId() != owner)
            owner = 0;
    }
    if (steps <= kAutoRecordSteps)
        return;

    auto info = KorvaTrackInfo::create();
    const auto user = SportAccount::loggedInUserInfo();
    // The record belongs to whoever counted the steps, so the sport backup never sends one
    // account's walk under another's login.
    const qint64 creator = owner != 0 ? owner : (user ? user->uid : 0);
    if (creator != 0) {
        info->setCreaterId(creator);
        // The name is set only when the logged-in user is the creator, so one user's nickname
        // never lands beside another's id.
        if (user && user->uid == creator)
            info->setCreaterName(user->nickName);
    }
    info->setStartTime(start);
    info->setEndTime(end);
    info->setCreateTime(Clock::now());
    info->setFragmentId(-1);
    info->setSportType(19);
    info->setCaloriesExhausted(calories);
    info->setStepCount(quint64(steps));
    info->setTotalMileage(mileage);
    // The time is the whole span, gaps between pieces included: 1200 m in 600 s gives 2 m/s. An
    // empty or negative span gives 0 instead of a division by zero.
    const double seconds = double(start.msecsTo(end)) / 1000.0;
    info->setAvgSpeed(seconds > 0 ? mileage / seconds : 0);
    info->setIsRecording(false);
    info->setStoreMark(KorvaTrackInfo::StoreMarkSport);
    const KorvaTrackDataPtr data = KorvaTrackData::create({}, std::nullopt, info);
    auto tracks = TrackDataManager::manager();
    if (!tracks || !tracks->saveTrackData(data))
        qCWarning(lcStepEngine) << "the walk from" << start << "could not be kept as a sport record";
    handleCursorTime(end);
    SportBackupLink::shared().tryBackupSportData(info);
    NotificationCenter::defaultCenter().post(isNeedRefreshSportViewsNotification);
}

// Builds a new piece and leaves the parts untouched; its serverId is 0 whatever ids the parts had.
// The span is widened while the times are added, so totalTime leaves out the gaps between pieces.
// Fewer than two pieces give null.
QXStepObjectPtr QXStepEngine::mergeStepDatas(const QList<QXStepObjectPtr> &pieces)
{
    if (pieces.size() < 2)
        return nullptr;
    auto merged = QXStepObject::create();
    qint64 owner = pieces.first()->ownerId();
    for (const auto &piece : pieces) {
        if (!merged->startTime().isValid() || piece->startTime() < merged->startTime())
            merged->setStartTime(piece->startTime());
        if (!merged->endTime().isValid() || piece->endTime() > merged->endTime())
            merged->setEndTime(piece->endTime());
        merged->setStepCount(merged->stepCount() + piece->stepCount());
        merged->setCaloriesExhausted(merged->caloriesExhausted() + piece->caloriesExhausted());
        merged->setTotalMileage(merged->totalMileage() + piece->totalMileage());
        merged->setTotalTime(merged->totalTime() + piece->totalTime());
        merged->setPauseTime(merged->pauseTime() + piece->pauseTime());
        // The first non-zero owner wins, so 0 followed by 7 gives 7. mergeTodayStepData filters by
        // owner first, so two accounts do not meet here.
        if (piece->ownerId() != 0)
            owner = owner == 0 ? piece->ownerId() : owner;
    }
    merged->setOwnerId(owner);
    return merged;
}

// If A and B lie close together and C follows after kRunGap or more, the result is A and B with
// their merged piece, then C alone if it has no server id yet. Only gaps are tested, since the
// fetch starts at today. A run of two or more is merged even if its parts were uploaded before.
QList<QXStepEngine::MergeEntry> QXStepEngine::mergeTodayStepData()
{
    std::lock_guard lock(m_lock);
    auto steps = QXStepDataManager::manager();
    if (!steps)
        return {};
    const QList<QXStepObjectPtr> pieces = ownedPieces(
        steps->fetchStepObjectsFrom(DateUtility::today(), Clock::now()).value_or(QList<QXStepObjectPtr>()),
        SportAccount::loggedInUserId());
    QList<MergeEntry> entries;
    QList<QXStepObjectPtr> run;
    auto close = [&] {
        if (run.size() >= 2)
            entries.append({nullptr, run, mergeStepDatas(run)});
        else if (run.size() == 1 && run.first()->serverId() < 1)
            entries.append({run.first(), {}, nullptr});
        run.clear();
    };
    for (const auto &piece : pieces) {
        if (!run.isEmpty() && run.last()->endTime().secsTo(piece->startTime()) >= kRunGap)
            close();
        run.append(piece);
    }
    // The loop closes a run only when the next one begins, so the last run has to be closed here.
    // With no pieces this adds nothing.
    close();
    return entries;
}

void QXStepEngine::mergedTodayStepDataAndUploadToServer()
{
    SportBackupLink &backup = SportBackupLink::shared();
    for (const MergeEntry &entry : mergeTodayStepData()) {
        if (entry.piece) {
            const QXStepObjectPtr piece = entry.piece;
            // The id is saved with the piece before idStored is told, so idStored never hears of
            // an id whose save failed.
            backup.tryBackupStepData(piece, [piece](qint64 serverId) {
                if (serverId <= 0)
                    return; // nothing new to store
                piece->setServerId(serverId);
                auto store = QXStepDataManager::manager();
                if (store && store->saveStepInfo(piece))
                    SportBackupLink::shared().idStored(*piece);
                else
                    qCWarning(lcStepEngine) << "the id of an uploaded piece could not be stored; it is looked up before any new post";
            });
            continue;
        }
        const QList<QXStepObjectPtr> old = entry.old;
        const QXStepObjectPtr merged = entry.merged;
        // The parts stay until an id arrives and the replacement succeeds. After a failure they
        // are still there for the next merge.
        backup.tryBackupStepData(merged, [old, merged](qint64 serverId) {
            if (serverId <= 0)
                return;
            auto store = QXStepDataManager::manager();
            merged->setServerId(serverId);
            if (!store || !store->replaceStepDatas(old, merged)) {
                qCWarning(lcStepEngine) << "today's merged piece could not replace its parts; they stay";
                return;
            }
            SportBackupLink::shared().idStored(*merged);
            platform::Dispatch::runOnMain([] { NotificationCenter::defaultCenter().post(kStepEngineDidSaveOneSportInfo); });
        });
    }
    std::weak_ptr<bool> alive = m_alive;
    platform::Dispatch::runOnMain([alive] {
        platform::Dispatch::after(10, [alive] {
            if (alive.lock())
                SportBackupLink::shared().tryUploadAllUnBackupStepData({});
        });
    });
}

void QXStepEngine::mergeHistoryStepDataByDayOffset(quint64 offset)
{
    mergeHistoryStep(offset, SportAccount::loggedInUserId());
}

// Handles one day row, then moves to the next offset, directly for a day with nothing to merge and
// otherwise from the upload callback, so a chain has one upload under way at a time. The account
// is checked again at each step, so a logout or a switch ends the chain.
void QXStepEngine::mergeHistoryStep(quint64 offset, qint64 uid)
{
    if (offset > kHistoryMergeLastOffset || uid == 0 || SportAccount::loggedInUserId() != uid)
        return;
    auto steps = QXStepDataManager::manager();
    if (!steps)
        return;
    // The same predicate goes to the sum and to the later replacement, so both work on the same
    // owner's pieces.
    const platform::Predicate owned = QXStepDataManager::ownedBy(uid);
    const QList<QVariantMap> days = steps->stepMilesAndCaloriesSumValueBasedOnUnit(2, {qint64(offset), 1}, owned);
    if (days.isEmpty())
        return;
    const QVariantMap day = days.first();
    if (day.value(QStringLiteral("count")).toLongLong() <= 1)
        return mergeHistoryStep(offset + 1, uid);

    const qint64 index = day.value(QStringLiteral("daysSince")).toLongLong();
    const QList<QDateTime> bounds = DateUtility::beginAndEndDateOfUnitSince2010(index, DateUtility::CalendarUnit::Day);
    auto merged = QXStepObject::create();
    // The merged piece spans the whole day, not just the time from the first walk to the last.
    if (bounds.size() == 2) {
        merged->setStartTime(bounds.at(0));
        merged->setEndTime(bounds.at(1));
    }
    merged->setStepCount(day.value(QStringLiteral("stepCount")).toLongLong());
    merged->setTotalTime(day.value(QStringLiteral("totalTime")).toLongLong());
    merged->setCaloriesExhausted(day.value(QStringLiteral("caloriesExhausted")).toDouble());
    merged->setTotalMileage(day.value(QStringLiteral("totalMileage")).toDouble());
    merged->setPauseTime(day.value(QStringLiteral("pauseTime")).toLongLong());
    merged->setOwnerId(uid);
    std::weak_ptr<bool> alive = m_alive;
    // The alive test must come first, because the engine may be gone when the reply arrives and
    // the last line uses it. The chain goes on after a failed upload or replacement too, so one
    // day does not hold up the rest.
    SportBackupLink::shared().tryBackupStepData(merged, [this, alive, merged, index, owned, offset, uid](qint64 serverId) {
        if (!alive.lock())
            return;
        if (serverId > 0) {
            merged->setServerId(serverId);
            auto store = QXStepDataManager::manager();
            if (store && store->replaceStepDataOfDay(index, owned, merged))
                SportBackupLink::shared().idStored(*merged);
            else
                qCWarning(lcStepEngine) << "a day's merged piece could not replace its parts; they stay";
        }
        mergeHistoryStep(offset + 1, uid);
    });
}
