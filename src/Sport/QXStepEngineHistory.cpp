// The platform's step history: the pedometer for the last seven days, the health store before.
#include "Sport/QXStepEngine.h"

#include "Platform/Device/HealthStore.h"
#include "Platform/Device/Pedometer.h"
#include "Platform/Foundation/Clock.h"
#include "Sport/QXStepDataManager.h"
#include "Sport/SportAccount.h"

#include <cmath>

using platform::Clock;
using platform::HealthStore;
using platform::Pedometer;

namespace {

constexpr qint64 kSliceSeconds = 600; // the pedometer history is read in ten-minute slices

// Only the start decides. A range that begins more than seven days ago goes to the health store as
// a whole, even if it ends today.
bool isWithinPedometerHistory(const QDateTime &start)
{
    return start.secsTo(Clock::now()) < QXStepEngine::kPedometerHistory;
}

// Calories and mileage are not measured: they are worked out from the step count and the length of
// the span in seconds.
QXStepObjectPtr pieceOf(const QDateTime &start, const QDateTime &end, qint64 steps, qint64 owner)
{
    auto piece = QXStepObject::create();
    piece->setStartTime(start);
    piece->setEndTime(end);
    piece->setStepCount(steps);
    const auto cost = QXStepEngine::inputStepCount(steps, double(start.secsTo(end)));
    piece->setCaloriesExhausted(cost.calories);
    piece->setTotalMileage(cost.miles);
    piece->setOwnerId(owner);
    return piece;
}

void saveHistoryPieces(const QList<QXStepObjectPtr> &pieces)
{
    if (pieces.isEmpty())
        return;
    if (auto store = QXStepDataManager::manager())
        store->saveMoreStepObjects(pieces);
}

} // namespace

bool QXStepEngine::isPedometerAvailable() { return Pedometer::isStepCountingAvailable(); }

// Finds out about permission by querying the last minute of steps. Only NotAuthorized counts as a
// refusal; another error still reports true. Without step counting the block runs at once with
// false, otherwise in the reply to the query.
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

// Reports -1 for an invalid, empty or reversed range, and 0 when the pedometer query fails or
// brings no data, so a caller can tell a bad request from a missing count. A recent range also
// goes to the health store if the device has no pedometer.
void QXStepEngine::countOfStepByStartTime(const QDateTime &start, const QDateTime &end,
                                          std::function<void(qint64)> completion)
{
    if (!completion)
        return;
    if (!start.isValid() || !end.isValid() || !(start < end))
        return completion(-1);
    if (isWithinPedometerHistory(start) && isPedometerAvailable()) {
        Pedometer::shared().queryPedometerDataFromDate(start, end, [completion](std::optional<platform::PedometerData> data,
                                                                              Pedometer::Error error) {
            completion(error == Pedometer::NoError && data ? data->numberOfSteps : 0);
        });
        return;
    }
    HealthStore::shared().executeStepSampleQuery(start, end, [start, end, completion](QList<platform::StepSample> samples, bool) {
        platform::StepSamples inRange;
        inRange.setSamples(samples);
        completion(qint64(std::llround(inRange.stepsBetween(start, end))));
    });
}

// Returns true when the reading was taken on; the pieces then come through completion. On false,
// completion is not called: the range is bad, the pedometer is unavailable or another pedometer
// walk is running.
bool QXStepEngine::pedometerTranslateStepDataFrom(const QDateTime &from, const QDateTime &to,
                                                  std::function<void(QList<QXStepObjectPtr>)> completion)
{
    if (!from.isValid() || !to.isValid() || !(from < to))
        return false;
    // Taken once up front, so a change of login while replies are pending does not file the pieces
    // under another account.
    const qint64 owner = SportAccount::loggedInUserId();
    if (!isWithinPedometerHistory(from)) {
        HealthStore::shared().executeStepSampleQuery(from, to, [from, to, owner, completion](QList<platform::StepSample> samples, bool) {
            QList<QXStepObjectPtr> pieces;
            for (const platform::StepSample &sample : samples) {
                // A sample that overlaps an edge is clipped to the requested range and contributes
                // just its steps inside it. Each sample is counted alone, so it becomes a piece of
                // its own.
                const QDateTime start = std::max(sample.startDate, from);
                const QDateTime end = std::min(sample.endDate, to);
                platform::StepSamples one;
                one.setSamples({sample});
                const qint64 steps = qint64(std::llround(one.stepsBetween(start, end)));
                if (steps > 0 && start < end)
                    pieces.append(pieceOf(start, end, steps, owner));
            }
            saveHistoryPieces(pieces);
            if (completion)
                completion(pieces);
        });
        return true;
    }
    // Availability is tested first, so the flag stays clear when there is nothing to run.
    // exchange() tests and sets in one step, so two callers cannot both start a walk.
    if (!isPedometerAvailable() || m_translationRunning.exchange(true))
        return false;

    // Slices are read from the end backwards; each reply asks for the slice before it.
    struct Walk
    {
        QDateTime from;
        QList<QXStepObjectPtr> pieces;
        std::function<void(const QDateTime &)> next;
    };
    auto walk = std::make_shared<Walk>();
    walk->from = from;
    std::weak_ptr<bool> alive = m_alive;
    // The pending query holds the walk; the walk holds its step only weakly, so nothing cycles.
    std::weak_ptr<Walk> weakWalk = walk;
    // For 10:00 to 10:25 the slices are 10:15-10:25, 10:05-10:15 and 10:00-10:05. The last start
    // equals walk->from, which ends the walk on the next call.
    walk->next = [this, alive, weakWalk, owner, completion](const QDateTime &sliceEnd) {
        const std::shared_ptr<Walk> walk = weakWalk.lock();
        if (!walk)
            return;
        if (!(sliceEnd > walk->from)) {
            saveHistoryPieces(walk->pieces);
            // The flag belongs to the engine, so it is touched only while the alive token exists;
            // the pieces are saved and delivered either way. It is cleared before completion runs,
            // so completion may start the next translation.
            if (alive.lock())
                m_translationRunning = false;
            if (completion)
                completion(walk->pieces);
            return;
        }
        const QDateTime sliceStart = std::max(walk->from, sliceEnd.addSecs(-kSliceSeconds));
        Pedometer::shared().queryPedometerDataFromDate(
            sliceStart, sliceEnd, [walk, owner, sliceStart, sliceEnd](std::optional<platform::PedometerData> data, Pedometer::Error error) {
                // A failed or empty slice is left out and the walk goes on. Prepending puts the
                // pieces in order of time although they are read backwards.
                if (error == Pedometer::NoError && data && data->numberOfSteps > 0)
                    walk->pieces.prepend(pieceOf(sliceStart, sliceEnd, data->numberOfSteps, owner));
                walk->next(sliceStart);
            });
    };
    // The local walk pointer keeps the object alive for this first call; after that the reply
    // lambdas do.
    walk->next(to);
    return true;
}
