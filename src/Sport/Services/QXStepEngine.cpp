// The step engine: the state machine, the current piece and the gap syncs.
#include "Sport/Services/QXStepEngine.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/Helper.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Lifecycle/ServiceAlerts.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/ApplicationLifecycle.h"
#include "Platform/Foundation/CalendarDay.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportAccount.h"
#include "Sport/Services/SportHelper.h"
#include "Sport/Services/SportRecorderLink.h"
#include "Core/Files/LocalFileManager.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>
#include <cmath>

// Counts steps into one growing piece and hands it to QXStepDataManager when a walk, a sport or a
// day ends. Detector callbacks hop to the main thread and add to the current piece, while
// heartbeats advance the quiet counters that move the engine between Listening and Walking. The
// current piece is also kept in a file, so an ended process can resume it, and pieces of a past
// day that the store refuses wait in a held list with its own file. Time the engine did not see is
// queued as gaps and filled from the pedometer one at a time. m_lock covers saves and the held
// list, m_gapMutex the gap queue, and closures check the m_alive token before they touch the
// engine.
Q_LOGGING_CATEGORY(lcStepEngine, "pendari.sport.engine")

using platform::Clock;
using platform::NotificationCenter;
using platform::UserDefaults;

namespace {

// Holds the last time markNowDate ran; its next call measures the gap from this value.
const QString kTerminaterTime = QStringLiteral("terminaterTime");
// Above this many steps a save is only logged in more detail; the piece is stored all the same.
constexpr qint64 kLargePiece = 10000;

UserDefaults &defaults() { return UserDefaults::standardUserDefaults(); }

bool autoRecordingStep() { return SettingManager::defaultManager().autoRecordingStep(); }

} // namespace

QXStepEngine &QXStepEngine::shareStepEngine()
{
    return platform::Shared<QXStepEngine>::instance();
}

QXStepEngine::QXStepEngine()
{
    // Only a missing cursor is seeded, so a restart keeps the one already stored.
    if (!defaults().objectForKey(QStringLiteral("timeCursor")).isValid())
        handleCursorTime(Clock::now());
    if (const auto archived = platform::KeyedArchiver::unarchiveObjectWithFile(currentStepArchivePath())) {
        // If decoding yields nothing, currentStep() later builds an empty piece. m_archived is
        // still set because a file exists, which makes the next reset remove it.
        m_currentStep = QXStepObject::decode(archived->toMap());
        m_archived = true;
    }
    if (const auto held = platform::KeyedArchiver::unarchiveObjectWithFile(heldDayPiecesArchivePath())) {
        for (const QVariant &piece : held->toList()) {
            if (QXStepObjectPtr decoded = QXStepObject::decode(piece.toMap()))
                m_heldDayPieces.append(decoded);
        }
    }
    // Starting from today means the heartbeat sees no day change for an archived piece of an
    // earlier day. handleStepOnMain catches that one by its start time on the next step.
    m_lastSeenDay = DateUtility::datePart(Clock::now());
    // Must follow the loading of both archives: the gap sync this may start saves the current
    // piece and the held ones.
    markNowDate();
    if (SportAccount::hasLoggedIn()) {
        std::weak_ptr<bool> alive = m_alive;
        platform::Dispatch::after(30, [this, alive] {
            platform::Dispatch::async(platform::QueuePriority::Default, [this, alive] {
                if (alive.lock())
                    mergeHistoryStepDataByDayOffset(7);
            });
        });
    }
}

QXStepEngine::~QXStepEngine()
{
    // Expiring the token first turns every closure still waiting in a queue into a no-op. The
    // pending archive is then written here, since the timer that would have written it no longer
    // will.
    m_alive.reset();
    if (m_archivePending)
        writeCurrentStepArchive();
    removeAllOberver();
    if (m_stepDetector) {
        // The delegate is cleared before the stop, so the detector holds no pointer to an engine
        // that is going away.
        m_stepDetector->setDelegate(nullptr);
        m_stepDetector->stop();
    }
}

// Creates the detector on first use. The destructor and stopEngine test m_stepDetector directly,
// so that shutting down does not create one.
KorvaStepDetector &QXStepEngine::stepDetector()
{
    if (!m_stepDetector) {
        m_stepDetector = std::make_unique<KorvaStepDetector>();
        m_stepDetector->setDelegate(this);
    }
    return *m_stepDetector;
}

QString QXStepEngine::currentStepArchivePath()
{
    return QDir(LocalFileManager::documentDirectory()).filePath(QStringLiteral("currentStepObject"));
}

QString QXStepEngine::heldDayPiecesArchivePath()
{
    return QDir(LocalFileManager::documentDirectory()).filePath(QStringLiteral("heldStepObjects"));
}

QList<QXStepObjectPtr> QXStepEngine::heldDayPieces() const
{
    // The method is const but locking changes the mutex, hence the cast. The returned list is a
    // copy, yet its pieces are the same shared objects the engine holds.
    std::lock_guard lock(const_cast<std::recursive_mutex &>(m_lock));
    return m_heldDayPieces;
}

// ---- lifecycle

void QXStepEngine::startEngine()
{
    if (m_state != Off)
        return;
    // Clearing old observers before adding new ones keeps a restart from handling each
    // notification twice.
    removeAllOberver();
    stepDetector().stop();
    addObservers();
    // Set directly, so starting posts no state note. It has to precede updateMotionUpdates, which
    // leaves the detector stopped while the state is Off.
    m_state = Listening;
    updateMotionUpdates();
    if (!isTrackRecording()) {
        auto store = QXStepDataManager::manager();
        const QXStepObjectPtr last = store ? store->lastStepInfo() : nullptr;
        // The seconds since the last stored piece count as quiet ticks already passed, so a long
        // absence can trigger the automatic record at once. A clock set back would give a negative
        // value, which becomes 0.
        if (last && last->endTime().isValid())
            setSaveSportCheck(std::max<qint64>(0, last->endTime().secsTo(Clock::now())));
    }
}

// stopSportRecording returns to Listening and may restart the detector, so the detector is stopped
// after it. Without a sport the current piece is not saved here; it stays current.
void QXStepEngine::stopEngine()
{
    if (m_isSport)
        stopSportRecording();
    if (m_stepDetector)
        m_stepDetector->stop();
    removeAllOberver();
    setState(Off);
}

// A sport enters Walking at once, without the step threshold that all-day counting must pass in
// handleStepOnMain.
void QXStepEngine::startSportRecording(qint64 sportType)
{
    m_isSport = true;
    m_sportType = sportType;
    setState(Walking);
    updateMotionUpdates();
}

void QXStepEngine::stopSportRecording()
{
    // Saved while m_isSport is still true, because only then are distance and calories taken from
    // the recorder.
    saveCurrentStepData();
    m_isSport = false;
    m_sportType = -1;
    setState(Listening);
    updateMotionUpdates();
}

// The accelerometer runs only while steps are counted (all day, or for a step sport) and the
// machine has one: a 60 Hz stream that nobody counts costs wake-ups and battery.
void QXStepEngine::updateMotionUpdates()
{
    KorvaStepDetector &detector = stepDetector();
    const bool counting = m_state != Off && (m_isSport || autoRecordingStep());
    if (counting && detector.motionManager().isAccelerometerAvailable())
        detector.start();
    else
        detector.stop();
}

void QXStepEngine::addObservers()
{
    // Becoming active is when time spent suspended shows up as a gap.
    m_observers.observeForNotification(platform::UIApplicationDidBecomeActiveNotification, nullptr,
                                       [this](const void *) { markNowDate(); });
    m_observers.observeForNotification(platform::NSCalendarDayChangedNotification, nullptr, [this](const void *) {
        // Updated before the save, so the next heartbeat does not handle the same midnight again.
        m_lastSeenDay = DateUtility::datePart(Clock::now());
        saveNowDataOnNewDayComing();
    });
    m_observers.observe<DidReceivedUserLogResponseNote>([this](const DidReceivedUserLogResponseNote &) {
        tryAutoCreatSportRecordUntilDate(Clock::now());
        handleCursorTime(Clock::now());
    });
    m_observers.observeForNotification(kHeartBeatNote, nullptr, [this](const void *) { heartBeat(); });
    m_observers.observe<RecordingStepSettingDidChangeNote>([this](const RecordingStepSettingDidChangeNote &) {
        // A running sport goes on counting whatever the setting says. Otherwise the call saves the
        // all-day piece and returns to Listening.
        if (!m_isSport)
            stopSportRecording();
    });
    m_countingObserver = SettingManager::defaultManager().addObserver(
        QStringLiteral("autoRecordingStep"), [this](const QVariant &, const QVariant &) { updateMotionUpdates(); });
}

void QXStepEngine::removeAllOberver()
{
    m_observers.unobserveForAllNotifications();
    // The existence check avoids creating the settings manager during shutdown merely to remove an
    // observer from it. An id of 0 means none is registered.
    if (m_countingObserver && platform::Shared<SettingManager>::exists())
        SettingManager::defaultManager().removeObserver(m_countingObserver);
    m_countingObserver = 0;
}

// ---- the state machine

void QXStepEngine::checkDayChange()
{
    // The day change arrives with the heartbeat: the first tick of a new local day saves the
    // piece of the day before.
    const QDate today = DateUtility::datePart(Clock::now());
    if (m_lastSeenDay.isValid() && today != m_lastSeenDay) {
        m_lastSeenDay = today;
        saveNowDataOnNewDayComing();
    }
    m_lastSeenDay = today;
}

// The day check comes before the setting check, so days still roll over when all-day counting is
// off. During a sport no counter advances in Walking, so a pause never ends the sport.
void QXStepEngine::heartBeat()
{
    checkDayChange();
    if (!autoRecordingStep())
        return;
    if (m_state == Listening) {
        setStartCheck(m_startCheck + 1);
        setSaveSportCheck(m_saveSportCheck + 1);
    } else if (m_state == Walking && !m_isSport) {
        setStopCheck(m_stopCheck + 1);
    }
}

// Counts quiet ticks in Listening; handleStepOnMain sets it back to 0 with each step. When
// m_checkRate ticks pass and the piece holds fewer than m_checkCount steps, those steps are
// dropped as stray movement.
void QXStepEngine::setStartCheck(qint64 value)
{
    if (value == m_startCheck)
        return;
    m_startCheck = value;
    if (m_checkRate <= value && currentStep()->stepCount() < m_checkCount) {
        // Assigned directly, since going through the setter would run these checks again.
        m_startCheck = 0;
        resetCurrentStepInfo();
    }
}

// Counts quiet ticks in Walking. At m_checkEnd the walk is over and its piece is saved; if the
// store refuses it, the piece stays current and later steps add to it.
void QXStepEngine::setStopCheck(qint64 value)
{
    if (value == m_stopCheck)
        return;
    m_stopCheck = value;
    if (m_checkEnd <= value) {
        m_stopCheck = 0;
        saveCurrentStepData();
        setState(Listening);
    }
}

void QXStepEngine::setSaveSportCheck(qint64 value)
{
    if (value == m_saveSportCheck)
        return;
    m_saveSportCheck = value;
    // Compared with >= because startEngine can pass a value far beyond the limit in a single call.
    if (value >= kAutoRecordTicks) {
        tryAutoCreatSportRecordUntilDate(std::nullopt);
        m_saveSportCheck = 0;
    }
}

// All counters restart, so quiet time gathered in one state never counts in the next. The note
// goes out last and observers find the new state in place.
void QXStepEngine::setState(qint64 state)
{
    if (state == m_state)
        return;
    m_state = state;
    m_startCheck = 0;
    m_stopCheck = 0;
    m_saveSportCheck = 0;
    NotificationCenter::defaultCenter().post(StepEngineStateDidChangedNote{state}, this);
}

// ---- steps

void QXStepEngine::foundNewStep(KorvaStepDetector *, quint64 count)
{
    if (count == 0)
        return;
    // Each step refreshes the stored time, so a gap above kGapThreshold means that long without
    // steps or activation.
    markNowDate();
    std::weak_ptr<bool> alive = m_alive;
    Helper::mainThreadExcute([this, alive, count] {
        if (alive.lock())
            handleStepOnMain(count);
    });
}

void QXStepEngine::handleStepOnMain(quint64 count)
{
    // A piece begun on an earlier day is closed first, so these steps go to today. With no piece
    // yet, currentStep() makes one that starts now and the test is false.
    if (DateUtility::isOtherDayFromDate(Clock::now(), currentStep()->startTime()))
        saveNowDataOnNewDayComing();
    if (!autoRecordingStep() && !m_isSport)
        return;
    if (m_state == Listening)
        setStartCheck(0);
    else if (m_state == Walking && !m_isSport)
        setStopCheck(0);
    // Tested before the new steps are added, so the switch comes one callback late. With a
    // threshold of 10 and single steps, the 11th brings the count to 11 and the 12th switches to
    // Walking.
    if (currentStep()->stepCount() > m_checkCount && m_state == Listening)
        setState(Walking);
    currentStepInfoAppendStepCount(qint64(count), std::nullopt, m_isSport);
}

// Never returns null: a missing piece is created empty, starting and ending now, and owned by the
// account logged in at that moment.
QXStepObjectPtr QXStepEngine::currentStep()
{
    if (!m_currentStep) {
        m_currentStep = QXStepObject::create();
        const QDateTime now = Clock::now();
        m_currentStep->setStartTime(now);
        m_currentStep->setEndTime(now);
        m_currentStep->setOwnerId(SportAccount::loggedInUserId());
    }
    return m_currentStep;
}

void QXStepEngine::currentStepInfoAppendStepCount(qint64 count, const std::optional<QDateTime> &endDate, bool isSport)
{
    if (count == 0)
        return;
    const QXStepObjectPtr piece = currentStep();
    const QDateTime now = Clock::now();
    piece->setStepCount(piece->stepCount() + count);
    // A piece whose first step has just arrived starts one second earlier, so its span is not
    // empty. saveCurrentStepData skips a piece whose start is not before its end.
    if (piece->stepCount() <= 1)
        piece->setStartTime(now.addSecs(-1));
    const QDateTime end = endDate && endDate->isValid() ? *endDate : now;
    if (isSport) {
        currentStepInfoHandleSportData();
    } else {
        // Measured from the piece's previous end, so it must come before setEndTime below. A step
        // half a second after the last gives 0.5; zero or negative values become one second in
        // inputStepCount.
        const double stepTime = double(piece->endTime().msecsTo(end)) / 1000.0;
        const StepCost cost = inputStepCount(count, stepTime);
        piece->setCaloriesExhausted(piece->caloriesExhausted() + cost.calories);
        piece->setTotalMileage(piece->totalMileage() + cost.miles);
    }
    piece->setEndTime(end);
    archiveCurrentStep();
    NotificationCenter::defaultCenter().post(stepEngineCurrentStepDidChanged, piece.get());
}

// Overwrites instead of adding, because the recorder supplies running totals for the day. Calling
// it again before a save therefore counts nothing twice.
void QXStepEngine::currentStepInfoHandleSportData()
{
    const QXStepObjectPtr piece = currentStep();
    const SportRecorderLink &recorder = SportRecorderLink::shared();
    piece->setTotalMileage(recorder.dayDistance());
    piece->setCaloriesExhausted(recorder.dayCalories());
}

QXStepEngine::StepCost QXStepEngine::inputStepCount(qint64 stepCount, double stepTime)
{
    const auto user = SportAccount::loggedInUserInfo();
    // Stride is 0.4 of the height: 170 cm gives 1.7 * 0.4 = 0.68 m, the same as the default used
    // when no height is known.
    const double stride = user && user->height > 0 ? double(user->height) / 100.0 * 0.4 : 0.68;
    const double weight = user && user->weight > 0 ? double(user->weight) : 60.0;
    const double n = double(stepCount);
    const double time = stepTime > 0 ? stepTime : 1.0;
    // Steps per minute. Two steps in one second give 120, which selects mode 1 below, and with the
    // default stride a speed of 2 * 0.68 * 3.6 = 4.896 km/h.
    const double cadence = std::clamp(std::fabs(n) / time * 60.0, 1.0, 500.0);
    const double speed = std::fabs(n) * stride / time * 3.6;
    const double coefficient = SportHelper::getCoefficientWith(cadence > 110 ? 1 : 0, speed, false);
    // Steps divided by cadence are minutes walked. The floor of 100 keeps standing still from
    // counting as walking: two steps in a minute count as 0.02 minutes, not as 1.
    const double raw = n * weight * coefficient / std::max(cadence, 100.0);
    const double low = 0.01 * n;
    const double high = 0.06 * n;
    // A negative count swaps the two limits, and std::clamp needs them in order. For -10 steps low
    // is -0.1 and high is -0.6, so the result is kept between -0.6 and -0.1.
    const double calories = n >= 1 ? std::clamp(raw, low, high) : std::min(std::max(raw, high), low);
    return {calories, n * stride};
}

// A walk changes the piece with every step: it reaches the disk at once, then at most once a
// second, the last change within a second of it (or when the engine goes).
void QXStepEngine::archiveCurrentStep()
{
    if (!m_currentStep)
        return;
    const double now = Clock::currentTime();
    // A negative last time means nothing has been written yet. A clock set back also writes at
    // once, since the computed delay would otherwise exceed the interval.
    if (m_lastArchiveTime < 0 || now - m_lastArchiveTime >= kArchiveInterval || now < m_lastArchiveTime) {
        writeCurrentStepArchive();
        return;
    }
    m_archivePending = true;
    if (m_archiveScheduled)
        return;
    m_archiveScheduled = true;
    std::weak_ptr<bool> alive = m_alive;
    platform::Dispatch::after(kArchiveInterval - (now - m_lastArchiveTime), [this, alive] {
        if (!alive.lock())
            return;
        m_archiveScheduled = false;
        // A reset or a direct write in the meantime clears the pending flag, and then the timer
        // has nothing to do.
        if (m_archivePending)
            writeCurrentStepArchive();
    });
}

void QXStepEngine::writeCurrentStepArchive()
{
    m_archivePending = false;
    if (!m_currentStep)
        return;
    // Noted even when the write fails, so a failing disk is retried at the archive interval and
    // not with every step.
    m_lastArchiveTime = Clock::currentTime();
    QString error;
    if (platform::KeyedArchiver::archiveRootObject(m_currentStep->encode(), currentStepArchivePath(), &error))
        m_archived = true;
    else
        qCWarning(lcStepEngine).noquote() << "cannot keep the current piece:" << error;
}

// Lets the caller see or change the current piece just before it is saved. No piece is created for
// it, and the action is skipped when there is none.
void QXStepEngine::saveStepDataByTillAction(const std::function<void(const QXStepObjectPtr &)> &action)
{
    if (m_currentStep && action)
        action(m_currentStep);
    saveCurrentStepData();
}

void QXStepEngine::saveCurrentStepData()
{
    std::lock_guard lock(m_lock);
    // Past days are offered to the store first, but their refusal does not hold back the current
    // piece.
    if (!storeHeldDayPieces())
        qCInfo(lcStepEngine) << "steps of a past day still wait for the store";
    // This reference keeps the piece alive when the save below resets m_currentStep.
    const QXStepObjectPtr piece = m_currentStep;
    if (!piece || piece->stepCount() <= 0 || !(piece->startTime() < piece->endTime()))
        return;
    if (m_isSport) {
        // Takes the recorder's totals once more, so distance covered since the last step is
        // included.
        currentStepInfoHandleSportData();
    } else if (piece->stepCount() > kLargePiece) {
        qCInfo(lcStepEngine).noquote() << QStringLiteral("one large stepData %1").arg(piece->stepCount());
        if (auto store = QXStepDataManager::manager()) {
            for (const auto &stored : store->fetchStepObjectsFrom(DateUtility::today(), Clock::now()).value_or(QList<QXStepObjectPtr>()))
                qCInfo(lcStepEngine).noquote() << QStringLiteral("~~~ %1 %2-%3").arg(stored->stepCount())
                                                      .arg(stored->startTime().toString(Qt::ISODate), stored->endTime().toString(Qt::ISODate));
        }
    }
    if (saveStepInfo(piece))
        mergedTodayStepDataAndUploadToServer();
}

// A false answer has two outcomes: an invalid piece, or one with no more than m_checkCount steps,
// is dropped and a new one begins, while a piece the store refuses stays current.
bool QXStepEngine::saveStepInfo(const QXStepObjectPtr &piece)
{
    if (!piece || !piece->startTime().isValid() || !piece->endTime().isValid() || piece->caloriesExhausted() < 0
        || piece->totalMileage() < 0 || piece->stepCount() <= m_checkCount) {
        resetCurrentStepInfo();
        return false;
    }
    if (DateUtility::isOtherDayFromDate(piece->endTime(), piece->startTime()))
        piece->setEndTime(DateUtility::todayByDate(piece->endTime()).addSecs(-1));
    auto store = QXStepDataManager::manager();
    if (!store || !store->saveStepInfo(piece))
        return false; // stays current; the next save tries again
    resetCurrentStepInfo();
    NotificationCenter::defaultCenter().post(kStepEngineDidSaveOneSportInfo);
    return true;
}

void QXStepEngine::resetCurrentStepInfo()
{
    // The listening state machine resets every other quiet second: an empty piece that never
    // reached the disk only moves its times on, and nothing on disk or on screen changes.
    if (m_currentStep && m_currentStep->stepCount() == 0 && !m_archived) {
        const QDateTime now = Clock::now();
        m_currentStep->setStartTime(now);
        m_currentStep->setEndTime(now);
        m_currentStep->setOwnerId(SportAccount::loggedInUserId());
        return;
    }
    m_currentStep.reset();
    m_archivePending = false;
    // The file goes with the piece, or the next start would load steps that are already stored.
    // Clearing the pending flag first stops a waiting timer from writing it back.
    QFile::remove(currentStepArchivePath());
    m_archived = false;
    const QXStepObjectPtr fresh = currentStep();
    NotificationCenter::defaultCenter().post(stepEngineCurrentStepDidChanged, fresh.get());
}

void QXStepEngine::holdDayPiece(const QXStepObjectPtr &piece)
{
    std::lock_guard lock(m_lock);
    m_heldDayPieces.append(piece);
    // Refused, the pieces are held in memory: only an end of the process before the store
    // takes them loses them, and never into another day.
    if (!writeHeldDayPieces())
        qCWarning(lcStepEngine) << "the steps of a past day are held in memory only";
    // Today starts a piece of its own; the old one lives on in the held list and its file.
    if (m_currentStep == piece) {
        m_currentStep.reset();
        m_archivePending = false;
        QFile::remove(currentStepArchivePath());
        m_archived = false;
        const QXStepObjectPtr fresh = currentStep();
        NotificationCenter::defaultCenter().post(stepEngineCurrentStepDidChanged, fresh.get());
    }
}

// Answers true only when no piece is waiting any more. Pieces go straight to the store, without
// the threshold and the reset of the current piece that the engine's own saveStepInfo applies.
bool QXStepEngine::storeHeldDayPieces()
{
    std::lock_guard lock(m_lock);
    if (m_heldDayPieces.isEmpty())
        return true;
    auto store = QXStepDataManager::manager();
    if (!store)
        return false;
    const qsizetype before = m_heldDayPieces.size();
    // The predicate does the saving: each piece is offered once, the stored ones leave the list,
    // and a refusal does not stop those after it.
    m_heldDayPieces.removeIf([&](const QXStepObjectPtr &piece) { return store->saveStepInfo(piece); });
    if (m_heldDayPieces.size() == before)
        return false;
    // Stored, a piece left in the file would only be offered to the store again.
    if (!writeHeldDayPieces())
        qCWarning(lcStepEngine) << "the file of past days' steps still names stored pieces";
    NotificationCenter::defaultCenter().post(kStepEngineDidSaveOneSportInfo);
    return m_heldDayPieces.isEmpty();
}

bool QXStepEngine::writeHeldDayPieces()
{
    if (m_heldDayPieces.isEmpty())
        return !QFile::exists(heldDayPiecesArchivePath()) || QFile::remove(heldDayPiecesArchivePath());
    QVariantList pieces;
    for (const QXStepObjectPtr &piece : std::as_const(m_heldDayPieces))
        pieces.append(piece->encode());
    QString error;
    if (platform::KeyedArchiver::archiveRootObject(pieces, heldDayPiecesArchivePath(), &error))
        return true;
    qCWarning(lcStepEngine).noquote() << "cannot keep the steps of a past day:" << error;
    return false;
}

void QXStepEngine::saveNowDataOnNewDayComing()
{
    const QDateTime midnight = DateUtility::today();
    if (m_currentStep)
        m_currentStep->setEndTime(midnight.addSecs(-1));
    const QXStepObjectPtr dayBefore = m_currentStep;
    saveCurrentStepData();
    // Still current with its steps: the store refused it. It waits beside today's piece.
    if (dayBefore && m_currentStep == dayBefore && dayBefore->stepCount() > 0)
        holdDayPiece(dayBefore);
    // Only after the save: a sport piece reads the recorder's day totals, which would otherwise
    // already be reset.
    SportRecorderLink::shared().resetDayStatistics();
    if (!m_isSport)
        tryAutoCreatSportRecordUntilDate(midnight.addSecs(-1));
    // Today's piece starts at 00:00:01, two seconds after the end given to the day before, so the
    // two spans cannot overlap.
    currentStep()->setStartTime(midnight.addSecs(1));
}

bool QXStepEngine::isTrackRecording()
{
    // Any status other than Idle counts as recording.
    return SportRecorderLink::shared().status() != TrackRecordingManager::Idle;
}

bool QXStepEngine::isStepSportRecording() const
{
    return isTrackRecording() && SportHelper::isStepActive(SportRecorderLink::shared().recordingSportType());
}

// ---- gaps

bool QXStepEngine::isSyncingGap() const
{
    std::lock_guard lock(m_gapMutex);
    // A queued gap counts as syncing even when none is being processed at this moment.
    return m_gapSyncRunning || !m_pendingGaps.isEmpty();
}

void QXStepEngine::markNowDate()
{
    const QDateTime previous = defaults().objectForKey(kTerminaterTime).toDateTime();
    const QDateTime now = Clock::now();
    // The new time is stored before any sync begins, so the same gap is not measured again by the
    // next call.
    defaults().setObject(now, kTerminaterTime);
    defaults().synchronize();
    {
        // A gap that arrives while another is synced waits for it instead of being lost.
        std::lock_guard lock(m_gapMutex);
        // Gaps set aside as failed are queued again on each call, ahead of the new one.
        m_pendingGaps.append(m_failedGaps);
        m_failedGaps.clear();
        if (previous.isValid() && previous.secsTo(now) > kGapThreshold)
            m_pendingGaps.append({previous.toUTC(), now});
        // A running chain takes the added gaps itself; starting a second would sync two at once.
        if (m_gapSyncRunning || m_pendingGaps.isEmpty())
            return;
        m_gapSyncRunning = true;
    }
    startNextGapSync();
}

void QXStepEngine::startNextGapSync()
{
    std::pair<QDateTime, QDateTime> gap;
    {
        std::lock_guard lock(m_gapMutex);
        if (m_pendingGaps.isEmpty()) {
            // Cleared under the same lock as the emptiness test. A gap added at this moment is
            // either seen here or finds the flag down and starts a new chain.
            m_gapSyncRunning = false;
            return;
        }
        gap = m_pendingGaps.takeFirst();
    }
    std::weak_ptr<bool> alive = m_alive;
    // The next gap starts only from this callback, so every path through syncGap must call it. A
    // path that did not would leave m_gapSyncRunning set and later gaps waiting.
    syncGap(gap.first, gap.second, [this, alive] {
        if (alive.lock())
            startNextGapSync();
    });
}

void QXStepEngine::syncGap(const QDateTime &previous, const QDateTime &now, std::function<void()> done)
{
    if (previous.secsTo(now) < kPedometerHistory) {
        trySynicStepDataWithAppleBegin(previous, now, std::move(done));
        return;
    }
    // 518400 seconds are six days. A long gap is fetched in two parts, the recent one first: on
    // the 10th that is from the 4th at 00:00 to now, then the older part up to the 3rd at
    // 23:59:59.
    const QDateTime sixDaysBack = DateUtility::today().addSecs(-518400);
    trySynicStepDataWithAppleBegin(sixDaysBack, now, [this, previous, sixDaysBack, done] {
        trySynicStepDataWithAppleBegin(previous, sixDaysBack.addSecs(-1), done);
    });
}

// Fills one span from the pedometer and calls done on each path, including an empty or reversed
// span and a query that does not start.
void QXStepEngine::trySynicStepDataWithAppleBegin(const QDateTime &begin, const QDateTime &end, std::function<void()> done)
{
    auto finish = [done] {
        if (done)
            done();
    };
    if (!begin.isValid() || !end.isValid() || !(begin < end))
        return finish();
    const bool stepSport = isStepSportRecording();
    std::weak_ptr<bool> alive = m_alive;
    // Within one day a step sport needs only the number of steps, added to its current piece, as
    // distance and calories come from the recorder. A span that crosses midnight takes the longer
    // way below.
    if (stepSport && !DateUtility::isOtherDayFromDate(end, begin)) {
        countOfStepByStartTime(begin, end, [this, alive, finish](qint64 count) {
            Helper::mainThreadExcute([this, alive, count] {
                if (alive.lock() && count > 0)
                    currentStepInfoAppendStepCount(count, std::nullopt, true);
            });
            finish();
        });
        return;
    }
    if (!stepSport && !autoRecordingStep())
        return finish();
    // The current piece is closed first, so the steps fetched for the gap do not mix with it.
    saveCurrentStepData();
    const bool started = pedometerTranslateStepDataFrom(begin, end, [this, alive, stepSport, finish](QList<QXStepObjectPtr>) {
        if (!alive.lock())
            return finish();
        platform::Dispatch::runOnMain([] { NotificationCenter::defaultCenter().post(kStepEngineDidSaveOneSportInfo); });
        {
            // Held across both steps, so that a save from another thread cannot fall between the
            // automatic record and the merge.
            std::lock_guard lock(m_lock);
            if (!stepSport)
                tryAutoCreatSportRecordUntilDate(std::nullopt);
            mergedTodayStepDataAndUploadToServer();
        }
        finish();
    });
    // Without a started query this call is what lets the next gap proceed.
    if (!started)
        finish();
}

// ---- the motion permission

void QXStepEngine::tryShowAuthorAlert()
{
    if (!isPedometerAvailable())
        return;
    std::weak_ptr<bool> alive = m_alive;
    isPedometerAuthered([this, alive](bool authorised) {
        if (authorised)
            return;
        // The alert is always raised from the main queue, whichever thread the permission answer
        // arrives on.
        platform::Dispatch::asyncOnMain([this, alive] {
            if (alive.lock())
                showCMPedometerAlert();
        });
    });
}

void QXStepEngine::showCMPedometerAlert()
{
    // One alert at a time: the flag stays up until either button runs closed, so repeated requests
    // do not stack.
    if (m_alertShowing)
        return;
    m_alertShowing = true;
    std::weak_ptr<bool> alive = m_alive;
    auto closed = [this, alive] {
        if (alive.lock())
            m_alertShowing = false;
    };
    ServiceAlert alert;
    alert.look = ServiceAlert::Look::StyledCard;
    alert.title = KRLocalizedString(QStringLiteral("允许维克萨途岚宝访问您的运动与健身，以便记录步数"));
    alert.buttons = {{KRLocalizedString(QStringLiteral("取消")), ServiceAlert::Button::Role::Cancel, closed, {}},
                     {KRLocalizedString(QStringLiteral("允许")), ServiceAlert::Button::Role::Default, closed,
                      QUrl(QStringLiteral("app-settings:"))}};
    // Nothing shown (no presenter), nothing to wait for.
    if (!ServiceAlerts::show(alert))
        m_alertShowing = false;
}
