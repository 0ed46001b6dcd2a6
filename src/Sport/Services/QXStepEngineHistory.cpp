// The platform's step history: the pedometer for the last seven days, the health store before.
#include "Sport/Services/QXStepEngine.h"

#include "Base/Dates/DateUtility.h"
#include "Platform/Device/HealthStore.h"
#include "Platform/Device/Pedometer.h"
#include "Platform/Foundation/Clock.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportAccount.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcStepHistory, "pendari.sport.stephistory")

using platform::Clock;
using platform::HealthStore;
using platform::Pedometer;
using platform::PedometerData;
using platform::StepSample;

namespace {

// Splits a window into about 480 queries before the 60 and 600 s limits apply. Windows up to 8
// hours use 60 s chunks, and windows of 80 hours or more use 600 s.
constexpr qint64 kChunksPerWindow = 480;
constexpr qint64 kShortestChunk = 60;  // s
constexpr qint64 kLongestChunk = 600;  // s
constexpr qint64 kJoinableGap = 100;   // s between two chunks of one piece

bool isWithinPedometerHistory(const QDateTime &start)
{
    // The limit is inclusive, and a start in the future gives a negative distance, so it counts as
    // within the history too.
    return start.secsTo(Clock::now()) <= QXStepEngine::kPedometerHistory;
}

QDateTime startOfLocalDay(const QDateTime &date)
{
    // Falls back to the date itself when no start of day can be had, so callers get a value they
    // can compare without a check.
    return DateUtility::startTimeOfADay(date).value_or(date);
}

bool isSameLocalDay(const QDateTime &a, const QDateTime &b) { return DateUtility::datePart(a) == DateUtility::datePart(b); }

void saveHistoryPieces(const QList<QXStepObjectPtr> &pieces)
{
    if (pieces.isEmpty())
        return;
    // A refused save leaves the store's latest piece where it was, so the next launch reads
    // the same history again instead of losing it.
    auto store = QXStepDataManager::manager();
    if (!store || !store->saveMoreStepObjects(pieces))
        qCWarning(lcStepHistory) << "the step history read could not be stored;" << pieces.size() << "pieces wait";
}

double secondsBetween(const QDateTime &a, const QDateTime &b) { return double(a.msecsTo(b)) / 1000.0; }

// A health-store sample cut to [start, end], its count in proportion to the part kept.
StepSample clipped(const StepSample &sample, const QDateTime &start, const QDateTime &end, bool capped)
{
    StepSample out = sample;
    const double length = secondsBetween(sample.startDate, sample.endDate);
    auto share = [&](double kept) {
        // A sample without duration has no part to measure, so it keeps its full count instead of
        // dividing by zero.
        const double s = length > 0 ? kept / length : 1.0;
        return capped ? std::min(s, 1.0) : s;
    };
    // Steps are taken as spread evenly over the sample: 100 steps from 10:00 to 10:10, cut to a
    // window starting at 10:04, keep 360 of 600 s and so 60 steps.
    if (sample.startDate < start) {
        out.startDate = start;
        out.steps = sample.steps * share(secondsBetween(start, sample.endDate));
    } else if (sample.endDate > end) {
        out.endDate = end;
        out.steps = sample.steps * share(secondsBetween(sample.startDate, end));
    }
    return out;
}

} // namespace

bool QXStepEngine::isPedometerAvailable() { return Pedometer::isStepCountingAvailable(); }

// Finds out by asking for the last minute of data and looking only at the error. Any outcome other
// than NotAuthorized counts as permission, including other errors; a device without step counting
// answers false without a query.
void QXStepEngine::isPedometerAuthered(std::function<void(bool)> block)
{
    if (!block)
        return;
    if (!isPedometerAvailable())
        return block(false);
    const QDateTime now = Clock::now();
    Pedometer::shared().queryPedometerDataFromDate(now.addSecs(-60), now, [block](auto, Pedometer::Error error) {
        block(error != Pedometer::NotAuthorized);
    });
}

void QXStepEngine::countOfStepByStartTime(const QDateTime &start, const QDateTime &end,
                                          std::function<void(qint64)> completion)
{
    if (!completion)
        return;
    if (!start.isValid() || !end.isValid() || !(start < end))
        return completion(-1);
    // The start alone picks the source, so a window is never split between pedometer and health
    // store.
    if (start.secsTo(Clock::now()) < kPedometerHistory && isPedometerAvailable()) {
        Pedometer::shared().queryPedometerDataFromDate(start, end, [completion](std::optional<PedometerData> data,
                                                                              Pedometer::Error error) {
            // A failed query reports 0, the same as a window without steps; -1 is kept for a bad
            // window.
            completion(error == Pedometer::NoError && data ? data->numberOfSteps : 0);
        });
        return;
    }
    HealthStore::shared().executeStepSampleQuery(start, end, [start, end, completion](QList<StepSample> samples, bool ok) {
        quint64 total = 0;
        if (ok) {
            for (const StepSample &sample : samples)
                total = quint64(double(total) + clipped(sample, start, end, false).steps);
        }
        completion(qint64(total));
    });
}

// Makes one piece per sample, without joining neighbours, and hands the pieces to the store itself
// before returning them. The caller must not save them again.
QList<QXStepObjectPtr> QXStepEngine::translateAppleStepData(const QList<StepSample> &samples, qint64 owner)
{
    QList<QXStepObjectPtr> pieces;
    for (const StepSample &sample : samples) {
        if (!sample.startDate.isValid() || !sample.endDate.isValid())
            continue;
        QDateTime end = sample.endDate;
        // A piece never crosses midnight: one across it ends on the last second of its first day.
        if (!isSameLocalDay(sample.startDate, end))
            end = startOfLocalDay(end).addSecs(-1);
        auto piece = QXStepObject::create();
        piece->setStartTime(sample.startDate);
        piece->setEndTime(end);
        piece->setStepCount(qint64(sample.steps));
        // The distance is an estimate from steps and duration here, while pedometer pieces carry
        // the distance the platform reported. It uses the shortened end, so a piece cut at
        // midnight spreads its whole count over less time.
        const auto cost = inputStepCount(piece->stepCount(), secondsBetween(sample.startDate, end));
        piece->setCaloriesExhausted(cost.calories);
        piece->setTotalMileage(cost.miles);
        piece->setOwnerId(owner);
        pieces.append(piece);
    }
    saveHistoryPieces(pieces);
    return pieces;
}

void QXStepEngine::translateAppleStepDataToLocalByStartTime(const QDateTime &start, const QDateTime &end,
                                                            std::function<void(QList<QXStepObjectPtr>)> completion)
{
    auto reply = [completion](QList<QXStepObjectPtr> pieces) {
        if (completion)
            completion(std::move(pieces));
    };
    if (!start.isValid() || !end.isValid() || !(start < end))
        return reply({});
    // Read before the query goes out, so the pieces belong to whoever was logged in when the
    // history was asked for, even if the account changes before the reply.
    const qint64 owner = SportAccount::loggedInUserId();
    HealthStore::shared().executeStepSampleQuery(start, end, [start, end, owner, reply](QList<StepSample> samples, bool ok) {
        if (!ok)
            qCWarning(lcStepHistory) << "query step data from apple failed";
        // A failed query and an empty one look alike to the caller: an empty list, with nothing
        // stored.
        if (!ok || samples.isEmpty())
            return reply({});
        QList<StepSample> inWindow;
        for (const StepSample &sample : samples)
            inWindow.append(clipped(sample, start, end, true));
        reply(translateAppleStepData(inWindow, owner));
    });
}

qint64 QXStepEngine::pedometerChunkSeconds(const QDateTime &from, const QDateTime &to)
{
    // A one-day window gives 86400 / 480 = 180 s; a full seven days would give 1260 s and is held
    // at 600.
    const double seconds = secondsBetween(from, to) / double(kChunksPerWindow);
    return qint64(std::clamp(seconds, double(kShortestChunk), double(kLongestChunk)));
}

QList<QXStepObjectPtr> QXStepEngine::analysisPedometerData(const QList<PedometerData> &chunks, qint64 owner)
{
    QList<QXStepObjectPtr> pieces;
    std::optional<PedometerData> current;
    double metres = 0; // of the current piece
    // The platform hands distances over as 32-bit floats; a chunk without one adds nothing.
    auto distanceOf = [](const PedometerData &chunk) { return chunk.distance ? double(float(*chunk.distance)) : 0.0; };
    auto emitPiece = [&] {
        auto piece = QXStepObject::create();
        piece->setStartTime(current->startDate);
        piece->setEndTime(current->endDate);
        piece->setStepCount(current->numberOfSteps);
        piece->setTotalMileage(metres);
        // Calories are worked out once over the whole span of the joined piece, including the
        // short pauses bridged between its chunks.
        piece->setCaloriesExhausted(
            inputStepCount(current->numberOfSteps, secondsBetween(current->startDate, current->endDate)).calories);
        piece->setOwnerId(owner);
        pieces.append(piece);
    };
    for (const PedometerData &chunk : chunks) {
        // The list runs backwards in time, so the gap lies between this chunk's end and the
        // current piece's start. With the piece starting at 10:10:00, a chunk ending at 10:09:00
        // joins (60 s), while one ending at 10:08:00 opens a new piece (120 s). The same-day test
        // keeps 23:59:59 and 00:00:00 apart although they are 1 s from each other.
        if (current && current->startDate.isValid() && chunk.endDate.secsTo(current->startDate) <= kJoinableGap
            && isSameLocalDay(chunk.endDate, current->startDate)) {
            // Only the start moves back; the end stays that of the newest chunk.
            current->startDate = chunk.startDate;
            current->numberOfSteps += chunk.numberOfSteps;
            metres += distanceOf(chunk);
            continue;
        }
        if (current)
            emitPiece();
        current = chunk;
        metres = distanceOf(chunk);
    }
    // The loop emits a piece only when the next one begins, so the oldest is still open here.
    if (current)
        emitPiece();
    return pieces;
}

QDateTime QXStepEngine::pedometerCursor() const
{
    std::lock_guard lock(m_walkMutex);
    return m_pedometerCursor;
}

bool QXStepEngine::pedometerTranslateStepDataFrom(const QDateTime &from, const QDateTime &to,
                                                  std::function<void(QList<QXStepObjectPtr>)> completion)
{
    if (!from.isValid() || !to.isValid() || !(from < to))
        return false;
    if (!isWithinPedometerHistory(from) || !isPedometerAvailable()) {
        translateAppleStepDataToLocalByStartTime(from, to, std::move(completion));
        return true;
    }
    PedometerWindow window{from, to, std::move(completion)};
    {
        std::lock_guard lock(m_walkMutex);
        // A valid cursor doubles as the sign that a walk is running. Testing and setting it under
        // one lock keeps two callers from both starting a walk.
        if (m_pedometerCursor.isValid()) {
            m_waitingWindows.append(std::move(window));
            return true;
        }
        m_pedometerCursor = to;
    }
    // Called with the lock released, because the walk ends in finishPedometerWalk, which takes the
    // same non-recursive mutex.
    startPedometerWalk(std::move(window));
    return true;
}

void QXStepEngine::startPedometerWalk(PedometerWindow window)
{
    // Chunks are read from the end backwards, each reply asking for the chunk before it; a
    // failed chunk is asked for again, and one that keeps failing leaves the rest of the window
    // for the next mark instead of skipping it.
    struct Walk
    {
        PedometerWindow window;
        qint64 owner = 0;
        qint64 chunk = 0;
        QDateTime cursor;
        int attempts = 0;
        QList<PedometerData> chunks; // newest first
        std::function<void()> step;
    };
    auto walk = std::make_shared<Walk>();
    walk->owner = SportAccount::loggedInUserId();
    walk->chunk = pedometerChunkSeconds(window.from, window.to);
    walk->cursor = window.to;
    walk->window = std::move(window);
    // A reply can arrive after the engine is gone; this tells the callback whether its members may
    // still be touched.
    std::weak_ptr<bool> alive = m_alive;
    // The step is stored inside the walk, so a strong pointer here would form a cycle and never
    // free it. The pending query's callback holds the strong reference instead.
    std::weak_ptr<Walk> weakWalk = walk;
    walk->step = [this, alive, weakWalk] {
        const std::shared_ptr<Walk> walk = weakWalk.lock();
        if (!walk)
            return;
        const QDateTime cursor = walk->cursor;
        QDateTime chunkStart = cursor.addSecs(-walk->chunk);
        // A chunk stays within one local day: with 600 s chunks and the cursor at 00:05, the start
        // would be 23:55 the day before, so it becomes 00:00.
        if (!isSameLocalDay(chunkStart, cursor))
            chunkStart = startOfLocalDay(cursor);
        chunkStart = std::max(walk->window.from, chunkStart);
        Pedometer::shared().queryPedometerDataFromDate(
            chunkStart, cursor, [this, alive, walk, chunkStart, cursor](std::optional<PedometerData> data, Pedometer::Error error) {
                if (error != Pedometer::NoError || !data) {
                    // The cursor hasn't moved, so the same chunk is asked for again. The third
                    // failure in a row falls through to the ending below; a success resets the
                    // count.
                    if (++walk->attempts < kChunkAttempts)
                        return walk->step();
                    qCWarning(lcStepHistory) << "a pedometer chunk failed" << walk->attempts << "times; the rest waits";
                } else {
                    walk->attempts = 0;
                    // Chunks without steps are left out, so quiet time shows up as a gap between
                    // chunks, which is what analysisPedometerData splits on.
                    if (data->numberOfSteps != 0)
                        walk->chunks.append(*data);
                    if (chunkStart > walk->window.from) {
                        // At midnight the cursor steps on to 23:59:59 of the day before. Left at
                        // 00:00:00, the next chunk would be cut to that same moment and the walk
                        // would never get further back.
                        walk->cursor = chunkStart == startOfLocalDay(cursor) ? chunkStart.addSecs(-1) : chunkStart;
                        return walk->step();
                    }
                }
                const bool unfinished = walk->attempts >= kChunkAttempts;
                // What was read before a lasting failure is still joined and stored; only the
                // older remainder is put off.
                const auto pieces = analysisPedometerData(walk->chunks, walk->owner);
                saveHistoryPieces(pieces);
                auto completion = walk->window.completion;
                const QDateTime from = walk->window.from;
                walk->step = nullptr; // the walk ends here
                if (alive.lock()) {
                    if (unfinished) {
                        std::lock_guard lock(m_gapMutex);
                        // The failed chunk ends at the cursor, so the part still owed runs from
                        // the window's start to there. If 08:00 to 16:00 fails at cursor 12:00,
                        // 08:00 to 12:00 is kept for later.
                        m_failedGaps.append({from, cursor});
                    }
                    finishPedometerWalk();
                }
                // Runs even when the engine is gone, and after the next waiting window has been
                // started.
                if (completion)
                    completion(pieces);
            });
    };
    walk->step();
}

void QXStepEngine::finishPedometerWalk()
{
    PedometerWindow next;
    {
        std::lock_guard lock(m_walkMutex);
        while (!m_waitingWindows.isEmpty()) {
            next = m_waitingWindows.takeFirst();
            // Tested again because the window may have aged past seven days while it waited its
            // turn.
            if (isWithinPedometerHistory(next.from) && isPedometerAvailable())
                break;
            // Out of the pedometer's reach by now: the health store answers it.
            translateAppleStepDataToLocalByStartTime(next.from, next.to, std::move(next.completion));
            // Clears the window just handed to the health store; otherwise its valid end would
            // make it look like the next one to walk if the queue is now empty.
            next = {};
        }
        // Passes the cursor straight to the next window, or makes it invalid when none is left,
        // all under the lock, so a new request either queues or finds no walk running.
        m_pedometerCursor = next.to;
        if (!next.to.isValid())
            return;
    }
    startPedometerWalk(std::move(next));
}
